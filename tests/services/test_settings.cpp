/*
 * Tests clsSettings, reached through gSettings, which keeps one section of an ini file in the
 * configuration folder. Each key is read from the file once and then cached. SetSetting changes
 * only the cache, and Save writes the changed values and the window geometry in one write.
 * Resetting gSettings drops the cache, and its next use loads the file anew, which is how the
 * tests check what was saved. The file is edited line by line, so foreign sections, comments and
 * links survive.
 */
#include <filesystem>

#include "IniFile.h"
#include "TestEnvironment.h"
#include "clsSettings.h"

namespace {
class SettingsTest : public VellixTest {};

TEST_F(SettingsTest, LivesInTheConfigurationFolder) {
    EXPECT_EQ(gSettings->GetFilePath(), SettingsPath());
    EXPECT_EQ(gSettings->GetSection(), "Vellix Editor Settings");
}

// The first read of a missing file creates the file with the key written empty, and one setting is
// then cached.
TEST_F(SettingsTest, FirstReadCreatesTheFileWithAnEmptyKey) {
    ASSERT_FALSE(std::filesystem::exists(SettingsPath()));
    EXPECT_EQ(gSettings->GetSetting("Log Errors"), "");
    EXPECT_EQ(ReadFile(SettingsPath()), "[Vellix Editor Settings]\nLog Errors=\n");
    EXPECT_EQ(gSettings->GetNumSettings(), 1);
}

TEST_F(SettingsTest, KeysCompareWithoutCaseAndAreCachedOnce) {
    std::filesystem::create_directories(dir_ / "config");
    // The section and key match in any case, and the blanks around "=" are trimmed.
    WriteFile(SettingsPath(), "[vellix editor settings]\nLOG ERRORS = 1\n");
    EXPECT_EQ(gSettings->GetSetting("Log Errors"), "1");
    // The file changes behind the cache's back: cached keys are not re-read.
    WriteFile(SettingsPath(), "[Vellix Editor Settings]\nLog Errors=0\n");
    // Still "1": the cached value is used, and no second key is counted.
    EXPECT_EQ(gSettings->GetSetting("log errors"), "1");
    EXPECT_EQ(gSettings->GetNumSettings(), 1);
}

TEST_F(SettingsTest, InitSettingTellsAbsentFromEmpty) {
    std::filesystem::create_directories(dir_ / "config");
    WriteFile(SettingsPath(), "[Vellix Editor Settings]\nColor Coded=\n");
    // For a key present in the file, even empty, InitSetting returns false and keeps the file's
    // value. For an absent key it returns true and caches the given default.
    EXPECT_FALSE(gSettings->InitSetting("Color Coded", "1"));
    EXPECT_EQ(gSettings->GetSetting("Color Coded"), "");
    EXPECT_TRUE(gSettings->InitSetting("Realistic Size", "1"));
    EXPECT_EQ(gSettings->GetSetting("Realistic Size"), "1");
    // The absent key was written at once, with an empty value.
    IniFile file;
    file.Load(SettingsPath());
    // The default is only cached; the file holds the key with an empty value.
    EXPECT_EQ(file.Get("Vellix Editor Settings", "Realistic Size"), "");
}

TEST_F(SettingsTest, SetSettingReportsChangesAndSaveWritesTheCache) {
    EXPECT_EQ(gSettings->GetSetting("nFont"), "");
    // SetSetting returns whether the cached value changed. "NFONT" is the same key, so setting "3"
    // again returns false.
    EXPECT_TRUE(gSettings->SetSetting("nFont", "3"));
    EXPECT_FALSE(gSettings->SetSetting("NFONT", "3"));
    EXPECT_TRUE(gSettings->SetSetting("nFont", "2"));
    // Not yet in the file: changes reach it through Save.
    IniFile before;
    before.Load(SettingsPath());
    // "" rather than std::nullopt, because the first GetSetting wrote the key empty.
    EXPECT_EQ(before.Get("Vellix Editor Settings", "nFont"), "");

    EXPECT_TRUE(gSettings->SetSetting("Recent File0", "/data/a.pdb"));  // new key
    // Save returns how many changed settings it wrote, here nFont and Recent File0.
    EXPECT_EQ(gSettings->Save(), 2);
    gSettings.reset();
    EXPECT_EQ(gSettings->GetSetting("nfont"), "2");
    EXPECT_EQ(gSettings->GetSetting("Recent File0"), "/data/a.pdb");
}

// The window's place rides along with the settings: one write of the file
// holds both, in sections of their own, and a new start reads it back.
TEST_F(SettingsTest, WindowGeometryIsSavedWithTheSettings) {
    EXPECT_EQ(gSettings->GetWindowGeometry(), "");
    EXPECT_EQ(gSettings->GetSetting("nFont"), "");
    gSettings->SetWindowGeometry("AdnQywADAAA=");
    gSettings->SetSetting("nFont", "1");
    IniFile before;
    before.Load(SettingsPath());
    // The geometry is not in the file before Save.
    EXPECT_EQ(before.Get("Vellix Editor Window", "Geometry"), std::nullopt);
    // The count covers settings only. The geometry goes into its own "Vellix Editor Window"
    // section, as the check below confirms by finding no Geometry key among the settings.
    EXPECT_EQ(gSettings->Save(), 1);
    gSettings.reset();
    EXPECT_EQ(gSettings->GetWindowGeometry(), "AdnQywADAAA=");
    EXPECT_EQ(gSettings->GetSetting("nFont"), "1");
    IniFile after;
    after.Load(SettingsPath());
    EXPECT_EQ(after.Get("Vellix Editor Settings", "Geometry"), std::nullopt);
}

TEST_F(SettingsTest, ValueInTheFileWinsOverSetSettingOfANewKey) {
    std::filesystem::create_directories(dir_ / "config");
    WriteFile(SettingsPath(), "[Vellix Editor Settings]\nTable Grid Lines=1\n");
    // A key not yet cached is reported as changed, but the next GetSetting loads the file's value,
    // and that value wins.
    EXPECT_TRUE(gSettings->SetSetting("Table Grid Lines", "0"));
    EXPECT_EQ(gSettings->GetSetting("Table Grid Lines"), "1");
}

TEST_F(SettingsTest, OtherSectionsKeysAndCommentsSurviveAWrite) {
    std::filesystem::create_directories(dir_ / "config");
    const std::string original =
        "; written by hand\r\n"
        "[Other Program]\r\n"
        "Log Errors=keep me\r\n"
        "\r\n"
        "[Vellix Editor Settings]\r\n"
        "; my comment\r\n"
        "Color Coded=1\r\n"
        "Unknown Key=x\r\n"
        "\r\n"
        "[Last]\r\n"
        "a=b\r\n";
    WriteFile(SettingsPath(), original);
    EXPECT_EQ(gSettings->GetSetting("Color Coded"), "1");
    gSettings->SetSetting("Color Coded", "0");
    // Log Errors exists only in another section, so here it is new. It is added after this
    // section's last entry, before the blank line.
    gSettings->GetSetting("Log Errors");
    gSettings->SetSetting("Log Errors", "1");
    gSettings->Save();
    // CR LF endings, comments, unknown keys and other sections are kept as written.
    EXPECT_EQ(ReadFile(SettingsPath()),
              "; written by hand\r\n"
              "[Other Program]\r\n"
              "Log Errors=keep me\r\n"
              "\r\n"
              "[Vellix Editor Settings]\r\n"
              "; my comment\r\n"
              "Color Coded=0\r\n"
              "Unknown Key=x\r\n"
              "Log Errors=1\r\n"
              "\r\n"
              "[Last]\r\n"
              "a=b\r\n");
}

TEST_F(SettingsTest, LongValuesAreCutTo255Characters) {
    std::filesystem::create_directories(dir_ / "config");
    WriteFile(SettingsPath(), "[Vellix Editor Settings]\nRecent File0=" + std::string(300, 'x'));
    // A value read from the file is cut to 255 characters.
    EXPECT_EQ(gSettings->GetSetting("Recent File0"), std::string(255, 'x'));
}

TEST_F(SettingsTest, AnUnusableFileGivesDefaultsAndNeverCrashes) {
    // The settings "file" is a folder: it can be neither read nor written.
    std::filesystem::create_directories(SettingsPath());
    EXPECT_EQ(gSettings->GetSetting("Log Errors"), "");
    EXPECT_TRUE(gSettings->SetSetting("Log Errors", "1"));
    EXPECT_EQ(gSettings->GetSetting("Log Errors"), "1");
    // The change is still counted and the failed write raises nothing; the folder is left as it
    // was.
    EXPECT_EQ(gSettings->Save(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(SettingsPath()));
}
// Dotfile setups keep the settings file elsewhere and link it into place.
TEST_F(SettingsTest, ALinkedSettingsFileIsWrittenWhereItLives) {
    namespace fs = std::filesystem;
    fs::create_directories("dotfiles");
    fs::create_directories(fs::path(SettingsPath()).parent_path());
    WriteFile("dotfiles/brackwell.ini", "; mine\n[Vellix Editor Settings]\nnFont=2\n");
    // The settings path becomes a link to the file under dotfiles.
    fs::create_symlink(PathOf("dotfiles/brackwell.ini"), SettingsPath());

    EXPECT_EQ(gSettings->GetSetting("nFont"), "2");
    gSettings->SetSetting("nFont", "3");
    gSettings->Save();
    // Save writes through the link into its target. The link itself and the target's comment line
    // stay in place.
    EXPECT_TRUE(fs::is_symlink(SettingsPath()));
    EXPECT_EQ(ReadFile(PathOf("dotfiles/brackwell.ini")),
              "; mine\n[Vellix Editor Settings]\nnFont=3\n");
}
}  // namespace
