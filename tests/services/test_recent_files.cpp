/*
 * Tests clsRecentFile, the four-entry recent file list kept in the settings as "Recent File0" to
 * "Recent File3" and shown through an attached RecentFileMenu. FakeRecentFileMenu records each
 * caption and the separator state. The fixture attaches it in SetUp and detaches it in TearDown,
 * so the global list is left with no pointer to the fixture's menu. Pushes and removals write the
 * settings file and refresh all four menu entries.
 */
#include <array>
#include <string>
#include <vector>

#include "IniFile.h"
#include "TestEnvironment.h"
#include "clsRecentFile.h"
#include "clsSettings.h"

namespace {

// Records what the list shows in the File menu.
class FakeRecentFileMenu : public RecentFileMenu {
  public:
    // The index checks stop the test at an out-of-range entry. A hidden entry is recorded as
    // "(hidden)" whatever its caption.
    void SetRecentFileEntry(int index, const std::string& caption, bool visible) override {
        ASSERT_GE(index, 0);
        ASSERT_LT(index, clsRecentFile::kCount);
        captions[index] = visible ? caption : "(hidden)";
        ++entryCalls;
    }
    void SetRecentFileSeparatorVisible(bool visible) override { separatorVisible = visible; }

    // "?" marks an entry the list never set.
    std::array<std::string, clsRecentFile::kCount> captions{"?", "?", "?", "?"};
    bool separatorVisible = true;
    int entryCalls = 0;
};

class RecentFilesTest : public VellixTest {
  protected:
    void SetUp() override {
        VellixTest::SetUp();
        gRecentFiles->AttachMenu(&menu);
    }
    void TearDown() override {
        gRecentFiles->AttachMenu(nullptr);
        VellixTest::TearDown();
    }

    // Creates the file so that it may be pushed; returns its full path.
    std::string Existing(const std::string& name) {
        // PushRecentFile does not add names of files that do not exist, so each file is created
        // first.
        WriteFile(PathOf(name), "x");
        return PathOf(name);
    }
    void PushAll(const std::vector<std::string>& names) {
        for (const auto& name : names) gRecentFiles->PushRecentFile(Existing(name));
    }
    std::vector<std::string> Entries() {
        std::vector<std::string> entries;
        for (int i = 0; i < clsRecentFile::kCount; ++i)
            entries.push_back(gRecentFiles->GetRecentFile(i));
        return entries;
    }
    // The entries as written to the settings file, not as cached.
    std::vector<std::string> EntriesInFile() {
        IniFile file;
        EXPECT_TRUE(file.Load(SettingsPath()));
        std::vector<std::string> entries;
        for (int i = 0; i < clsRecentFile::kCount; ++i)
            entries.push_back(file.Get(clsSettings::kSection, "Recent File" + std::to_string(i))
                                  .value_or("<none>"));
        return entries;
    }

    FakeRecentFileMenu menu;
};

TEST_F(RecentFilesTest, NewestFirstAndTheOldestDropsOut) {
    // Five pushes go into four slots: the newest comes first, and A, the first pushed, falls off.
    PushAll({"A.pdb", "B.pdb", "C.pdb", "D.pdb", "E.pdb"});
    const std::vector<std::string> expected{PathOf("E.pdb"), PathOf("D.pdb"), PathOf("C.pdb"),
                                            PathOf("B.pdb")};
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(EntriesInFile(), expected);
    // Each caption is "&N " plus the path, with N counting from 1.
    EXPECT_EQ(menu.captions[0], "&1 " + PathOf("E.pdb"));
    EXPECT_EQ(menu.captions[3], "&4 " + PathOf("B.pdb"));
    EXPECT_TRUE(menu.separatorVisible);
}

TEST_F(RecentFilesTest, AListedNameMovesToTheTopWithoutDuplicates) {
    // Pushing B again removes its old entry and puts it first. Nothing drops out, since only four
    // distinct names are listed.
    PushAll({"B.pdb", "C.pdb", "D.pdb", "E.pdb", "B.pdb"});
    EXPECT_EQ(Entries(), (std::vector<std::string>{PathOf("B.pdb"), PathOf("E.pdb"),
                                                   PathOf("D.pdb"), PathOf("C.pdb")}));
}

TEST_F(RecentFilesTest, LetterCaseAndBlanksDoNotMakeANewEntry) {
    PushAll({"Parts.pdb", "Tools.pdb"});
    // The same name written differently; the file exists under that name too.
    const std::string shouted = Existing("PARTS.PDB");
    gRecentFiles->PushRecentFile(shouted);
    auto entries = Entries();
    // The listed entry matches in any case and is replaced by the new spelling, so two entries
    // remain.
    EXPECT_EQ(entries[0], shouted);
    EXPECT_EQ(entries[1], PathOf("Tools.pdb"));
    EXPECT_EQ(entries[2], "");

    // The stored entry is edited behind the list's back, with blanks around it and a different
    // case. The push still matches it, so surrounding blanks are ignored as well.
    gSettings->SetSetting("Recent File1", "  " + PathOf("tools.pdb") + "  ");
    gRecentFiles->PushRecentFile(PathOf("Tools.pdb"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{PathOf("Tools.pdb"), shouted, "", ""}));
}

TEST_F(RecentFilesTest, MissingOrEmptyNamesOnlyRefresh) {
    PushAll({"A.pdb"});
    menu = FakeRecentFileMenu{};
    // A missing file is not added, but all four menu entries are still refreshed.
    gRecentFiles->PushRecentFile(PathOf("gone.pdb"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{PathOf("A.pdb"), "", "", ""}));
    EXPECT_EQ(menu.entryCalls, 4);
    EXPECT_EQ(menu.captions[0], "&1 " + PathOf("A.pdb"));
    EXPECT_EQ(menu.captions[1], "(hidden)");

    // The start-up call fills the menu from a settings file written earlier.
    gRecentFiles.reset();
    gSettings.reset();
    menu = FakeRecentFileMenu{};
    gRecentFiles->AttachMenu(&menu);
    gRecentFiles->PushRecentFile("");
    EXPECT_EQ(menu.captions[0], "&1 " + PathOf("A.pdb"));
    EXPECT_TRUE(menu.separatorVisible);
}

TEST_F(RecentFilesTest, RemovingShiftsUpAndHidesEmptyEntries) {
    PushAll({"B.pdb", "C.pdb", "D.pdb", "E.pdb"});
    // Removal shifts the later entries up and empties the last slot.
    gRecentFiles->RemoveRecentFile(1);
    const std::vector<std::string> expected{PathOf("E.pdb"), PathOf("C.pdb"), PathOf("B.pdb"), ""};
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(EntriesInFile(), expected);
    EXPECT_EQ(menu.captions[1], "&2 " + PathOf("C.pdb"));
    EXPECT_EQ(menu.captions[3], "(hidden)");
    EXPECT_TRUE(menu.separatorVisible);

    // Once every entry is gone, the separator is hidden too.
    for (int i = 0; i < 3; ++i) gRecentFiles->RemoveRecentFile(0);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(menu.captions,
              (std::array<std::string, 4>{"(hidden)", "(hidden)", "(hidden)", "(hidden)"}));
    EXPECT_FALSE(menu.separatorVisible);

    // An index out of range changes nothing.
    PushAll({"A.pdb"});
    // Indexes outside 0 to 3 are ignored, and GetRecentFile of such an index gives "".
    gRecentFiles->RemoveRecentFile(7);
    gRecentFiles->RemoveRecentFile(-1);
    EXPECT_EQ(Entries(), (std::vector<std::string>{PathOf("A.pdb"), "", "", ""}));
    EXPECT_EQ(gRecentFiles->GetRecentFile(4), "");
}

}  // namespace
