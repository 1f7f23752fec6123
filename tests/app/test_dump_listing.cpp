// The --dump listing as people and git read it: Windows-1252 text shown as
// UTF-8, and git showing a changed database through it.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "ItemStore.h"
#include "TestEnvironment.h"
#include "clsDatabase.h"
#include "clsVellixItem.h"

namespace {
class DumpListingTest : public VellixTest {
  protected:
    // Runs a shell command in the temporary folder; returns its exit status, with
    // its standard output in output_.
    int Shell(const std::string& command) {
        const std::string out = PathOf("shell-out.txt");
        int status = std::system(("cd '" + dir_.string() + "' && { " + command + "; } >'" + out +
                                  "' 2>'" + PathOf("shell-err.txt") + "'")
                                     .c_str());
        output_ = ReadFile(out);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Errors() const { return ReadFile(PathOf("shell-err.txt")); }

    // Saves a database of the root list and one text item per name.
    void SaveDatabase(const std::string& path, const std::vector<std::string>& names,
                      const std::string& text) {
        gDatabase->TargetApp = 0;
        ASSERT_TRUE(gDatabase->AddNewDatabase());
        std::string children;
        for (const std::string& name : names) {
            int32_t index = GetItemCount();
            auto item = std::make_unique<clsVellixItem>();
            item->FillDefaultItemStruct(kKindText, name);
            item->SetText(text);
            gDatabase->AppendInfoItem(name, std::move(item), false, index);
            children += (children.empty() ? "" : ",") + std::to_string(index);
        }
        InfoItems[0]->SetList(children);
        gDatabase->InfoPalmName = "Listing";
        gDatabase->SetFileName(PathOf(path));
        ASSERT_TRUE(gDatabase->SaveDatabase(false));
    }

    std::string output_;
};

// What a byte of 0x80..0xFF looks like in the listing: the UTF-8 of its
// Windows-1252 character, or \xNN for the five bytes the code page leaves
// undefined.
std::string ListedByte(unsigned char byte) {
    static const char* const kHighControls[32] = {
        "\xE2\x82\xAC", "\\x81",        "\xE2\x80\x9A", "\xC6\x92",     "\xE2\x80\x9E",
        "\xE2\x80\xA6", "\xE2\x80\xA0", "\xE2\x80\xA1", "\xCB\x86",     "\xE2\x80\xB0",
        "\xC5\xA0",     "\xE2\x80\xB9", "\xC5\x92",     "\\x8D",        "\xC5\xBD",
        "\\x8F",        "\\x90",        "\xE2\x80\x98", "\xE2\x80\x99", "\xE2\x80\x9C",
        "\xE2\x80\x9D", "\xE2\x80\xA2", "\xE2\x80\x93", "\xE2\x80\x94", "\xCB\x9C",
        "\xE2\x84\xA2", "\xC5\xA1",     "\xE2\x80\xBA", "\xC5\x93",     "\\x9D",
        "\xC5\xBE",     "\xC5\xB8",
    };
    if (byte < 0xA0) return kHighControls[byte - 0x80];
    // From 0xA0 on, Windows-1252 is Latin-1: the character's number is the byte.
    return {static_cast<char>(0xC0 | byte >> 6), static_cast<char>(0x80 | (byte & 0x3F))};
}

TEST_F(DumpListingTest, ListsEveryHighByteOfNamesAndTextsReadably) {
    // A name holds at most 49 bytes: four names of 32 cover 0x80..0xFF.
    std::vector<std::string> names(4);
    std::vector<std::string> listedNames(4);
    std::string text, listedText;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        names[(byte - 0x80) / 32] += static_cast<char>(byte);
        listedNames[(byte - 0x80) / 32] += ListedByte(static_cast<unsigned char>(byte));
        text += static_cast<char>(byte);
        listedText += ListedByte(static_cast<unsigned char>(byte));
    }
    SaveDatabase("high.pdb", names, text);

    ASSERT_EQ(Shell("'" VELLIX_BINARY "' --dump high.pdb"), 0) << Errors();
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string item = "item " + std::to_string(i + 1) + ": text \"" + listedNames[i] +
                                 "\"\n  characters: 128\n  | \"" + listedText + "\"\n";
        EXPECT_NE(output_.find(item), std::string::npos) << item << "\n" << output_;
    }
}

// With the .gitattributes line and the textconv setting of the README, git diff
// shows a renamed item as the lines of the listing it changes.
TEST_F(DumpListingTest, GitDiffShowsAChangedNameThroughTheListing) {
    if (Shell("git --version") != 0) GTEST_SKIP() << "git is not installed";
    std::filesystem::create_directory(PathOf("repo"));
    SaveDatabase("repo/parts.pdb", {"Fasteners", "About"}, "Text");
    WriteFile(PathOf("repo/.gitattributes"), "*.pdb diff=vellix\n");
    // Only the repository's own settings count, never the user's or the system's.
    const std::string git =
        "HOME='" + dir_.string() + "' XDG_CONFIG_HOME='" + dir_.string() +
        "' GIT_CONFIG_NOSYSTEM=1 git -C repo -c user.name=Test -c user.email=test@example.org "
        "-c commit.gpgsign=false ";
    ASSERT_EQ(Shell(git + "init -q && " + git +
                    "config diff.vellix.textconv \"'" VELLIX_BINARY "' --dump\" && " + git +
                    "add . && " + git + "commit -q -m Parts"),
              0)
        << Errors();

    gDatabase->SetFileName(PathOf("repo/parts.pdb"));
    ASSERT_TRUE(gDatabase->OpenDatabase(false));
    // "Écrous": stored as Windows-1252, listed as UTF-8.
    InfoItems[1]->Name = std::string(1, '\xC9') + "crous";
    const std::string listed = "\u00C9crous";
    ASSERT_TRUE(gDatabase->SaveDatabase(false));

    ASSERT_EQ(Shell(git + "diff --no-color --no-ext-diff"), 0) << Errors();
    // The listing's lines that changed, and no others.
    std::vector<std::string> changed;
    std::istringstream diff(output_);
    for (std::string line; std::getline(diff, line);) {
        const bool header = line.rfind("---", 0) == 0 || line.rfind("+++", 0) == 0;
        if (!header && !line.empty() && (line[0] == '-' || line[0] == '+')) {
            changed.push_back(line);
        }
    }
    const std::vector<std::string> expected = {
        "-  children (2): 1 \"Fasteners\", 2 \"About\"",
        "+  children (2): 1 \"" + listed + "\", 2 \"About\"",
        "-item 1: text \"Fasteners\"",
        "+item 1: text \"" + listed + "\"",
    };
    EXPECT_EQ(changed, expected) << output_;
}
}  // namespace
