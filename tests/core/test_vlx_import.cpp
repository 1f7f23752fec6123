#include <filesystem>
#include <set>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "Globals.h"
#include "ItemStore.h"
#include "TestEnvironment.h"
#include "clsDatabase.h"
#include "clsSettings.h"
#include "test_items_helpers.h"

using itemtest::FromHex;

namespace {
class VlxImportTest : public VellixTest {
  protected:
    bool Import(const std::string& vlx) {
        WriteFile("db.vlx", vlx);
        std::string path = PathOf("db.vlx");
        return gDatabase->ImportVellixFormat(path, true);
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& item : InfoItems) names.push_back(item->Name);
        return names;
    }
    void SetSetting(const std::string& key, const std::string& value) {
        gSettings->GetSetting(key);
        gSettings->SetSetting(key, value);
    }
};

TEST_F(VlxImportTest, BuildsTheDatabaseWithForwardReferences) {
    WriteFile("contents.lst", "Bolts\r\nLogo\r\nSizes\r\n");
    WriteFile("bolts.txt", "M3 and M4\r\n");
    WriteFile("sizes.tbl", "a|b\r\n");
    WriteFile("widget.stk", "123\r\nSKU\r\n\r\nwidget.lst\r\nQty\r\n1\r\n");
    WriteFile("widget.lst", "Bolts\r\nWidget\r\n");
    ASSERT_TRUE(
        Import("Parts.pdb,ignored\r\nParts List, too\r\n2,x\r\nContents,0,contents.lst\r\n"
               "\r\nBolts,1,bolts.txt\r\n  \r\nLogo,2,no-such.bmp\r\nSizes,3,sizes.tbl\r\n"
               "Widget,4,widget.stk\r\n"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Contents", "Bolts", "Logo", "Sizes", "Widget"}));
    EXPECT_EQ(InfoItems[0]->GetList(), "1,2,3");  // blank lines take no index
    EXPECT_EQ(InfoItems[1]->GetText(), "M3 and M4");
    EXPECT_EQ(InfoItems[2]->GetType(), kKindBitmap);
    EXPECT_EQ(InfoItems[3]->GetType(), kKindTable);
    EXPECT_EQ(InfoItems[4]->GetList(), "1,4");  // a stock item may link to itself
    EXPECT_EQ(gDatabase->GetFileName(), PathOf("Parts.pdb"));
    EXPECT_EQ(gDatabase->InfoPalmName, "Parts List");
    EXPECT_EQ(gDatabase->TargetApp, 2);
    EXPECT_TRUE(gDatabase->IsDirty());
    EXPECT_EQ(hooks->MessageTexts(),
              std::vector<std::string>{"no-such.bmp not found for Logo\r\nDefault Item Created."});
    EXPECT_FALSE(std::filesystem::exists("Parts.pdb"));  // saving is the caller's step
}

TEST_F(VlxImportTest, KindFieldsAndNames) {
    WriteFile("root.lst", "Second\r\n");
    ASSERT_TRUE(
        Import("o.pdb\r\nN\r\n0\r\nRoot,0,root.lst\r\nFirst,word,x.txt\r\n"
               "Second,-3,y.txt\r\nThird,1.5,z\r\nFourth,-99999999999999999999,w\r\n"
               "Fifth,-1e400,v\r\n"));
    EXPECT_EQ(InfoItems[0]->GetList(), "2");
    EXPECT_EQ(InfoItems[1]->GetType(), kKindList);    // no digits: a list
    EXPECT_EQ(InfoItems[2]->GetType(), kKindList);    // negative: a list
    EXPECT_EQ(InfoItems[3]->GetType(), kKindBitmap);  // 1.5 rounds to the even 2
    EXPECT_EQ(InfoItems[4]->GetType(), kKindList);    // negative beyond every range
    EXPECT_EQ(InfoItems[5]->GetType(), kKindList);
}

TEST_F(VlxImportTest, RefusedFilesChangeNothing) {
    gDatabase->TargetApp = 0;
    gDatabase->AddNewDatabase();
    InfoItems[0]->Name = "Kept";
    struct Case {
        std::string vlx;
        std::string expected;  // part of the message
    };
    const Case cases[] = {
        {"o.pdb\r\nN\r\n0\r\n", "has fewer than four lines"},
        {"o.pdb\r\nN\r\n0\r\nRoot,0,r.lst\r\nNo fields here\r\n", "line 5: an item line needs"},
        {"o.pdb\r\nN\r\n0\r\nRoot,0,r.lst\r\nName,1\r\n", "line 5: an item line needs"},
        {"o.pdb\r\nN\r\n0\r\nRoot,0,r.lst\r\nA,1,a\r\nB,7,b\r\n", "line 6: the kind 7"},
        {"o.pdb\r\nN\r\n4\r\nRoot,0,r.lst\r\n", "line 3: the target application 4"},
        // Numbers beyond every range name no kind and no row either.
        {"o.pdb\r\nN\r\n0\r\nRoot,0,r.lst\r\nA,99999999999999999999,a\r\n",
         "line 5: the kind 99999999999999999999 names no kind"},
        {"o.pdb\r\nN\r\n0\r\nRoot,1e400,r.lst\r\n", "line 4: the kind 1e400 names no kind"},
        {"o.pdb\r\nN\r\n99999999999999999999\r\nRoot,0,r.lst\r\n",
         "line 3: the target application 99999999999999999999 is no row"},
        {"o.pdb\r\nN\r\n1e400,x\r\nRoot,0,r.lst\r\n",
         "line 3: the target application 1e400 is no row"},
        {"o.pdb\r\nN\r\n-1e400\r\nRoot,0,r.lst\r\n",
         "line 3: the target application -1e400 is no row"},
        {"o.pdb\r\nN\r\n0\r\nRoot\r\n", "line 4: an item line needs"},
        // A name field ends at its first NUL: the saved database would lose the rest.
        {std::string("o.pdb\r\nN\r\n0\r\nRoot,0,r.lst\r\nA\0b,1,a\r\n", 36),
         "line 5: the item name holds a NUL"},
        {std::string("o.pdb\r\nN\0x\r\n0\r\nRoot,0,r.lst\r\n", 29),
         "line 2: the database name holds a NUL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vlx);
        hooks->messages.clear();
        EXPECT_FALSE(Import(c.vlx));
        ASSERT_EQ(hooks->messages.size(), 1u);
        EXPECT_NE(hooks->messages[0].text.find(c.expected), std::string::npos)
            << hooks->messages[0].text;
        EXPECT_NE(hooks->messages[0].text.find("db.vlx"), std::string::npos);
        EXPECT_EQ(Names(), std::vector<std::string>{"Kept"});
    }
}

TEST_F(VlxImportTest, TargetRowMinusOneAsksOrTakesTheFirstRow) {
    hooks->targetAppAnswers = {{3, "Chosen"}};
    hooks->openAnswers = {""};  // the root names no file: its file is asked for, and not given
    ASSERT_TRUE(Import("o.pdb\r\nN\r\n-1\r\nRoot,0,\r\n"));
    EXPECT_EQ(gDatabase->TargetApp, 3);  // the choice stands
    EXPECT_EQ(hooks->targetAppRequests.size(), 1u);
    EXPECT_EQ(hooks->openRequests.size(), 1u);

    CommandLineMode = true;  // nobody to ask
    ASSERT_TRUE(Import("o.pdb\r\nN\r\n-1\r\nRoot,0,\r\n"));
    EXPECT_EQ(gDatabase->TargetApp, 0);
    EXPECT_EQ(hooks->targetAppRequests.size(), 1u);
    EXPECT_EQ(hooks->openRequests.size(), 1u);
}

TEST_F(VlxImportTest, LoggingStartsAFreshLogBesideTheNewDatabase) {
    SetSetting("Log Errors", "1");
    WriteFile("Parts.log", "old entries\r\n\r\n");
    ASSERT_TRUE(Import("Parts.pdb\r\nN\r\n0\r\nRoot,0,missing.lst\r\n"));
    EXPECT_EQ(ReadFile("Parts.log"),
              "missing.lst not found for Root\r\nDefault Item Created.\r\n\r\n");
}

TEST_F(VlxImportTest, ImportedDatabaseSavesToExpectedBytes) {
    WriteFile("r.lst", "T\r\n");
    WriteFile("t.txt", "Hi\r\n");
    ASSERT_TRUE(Import("out.pdb\r\nDB\r\n0\r\nIndex,0,r.lst\r\nT,1,t.txt\r\n"));
    ASSERT_TRUE(gDatabase->SaveDatabase(false));
    const std::string header = "44 42 00" + std::string(29 * 3, ' ') +  // "DB", NUL, spaces
                               "";
    std::string bytes = ReadFile("out.pdb");
    ASSERT_EQ(bytes.size(), 78u + 3 * 8 + 4 + 2 * 4 + 50 + 4 + 50 + 3);
    EXPECT_EQ(bytes.substr(0, 3), FromHex("44 42 00"));
    EXPECT_EQ(bytes.substr(60, 8), "VxDBVxRd");
    EXPECT_EQ(bytes.substr(76, 2), FromHex("00 03"));
    // Directory: format 1, two items, list then text, record numbers 1 and 2.
    EXPECT_EQ(bytes.substr(102, 12), FromHex("00 01 00 02 00 00 01 00 00 01 02 00"));
    EXPECT_EQ(bytes.substr(114 + 50, 4), FromHex("00 01 00 01"));  // root: child 1
    EXPECT_EQ(bytes.substr(bytes.size() - 3), FromHex("48 69 00"));
}
TEST_F(VlxImportTest, TheLogStaysInTheOutputFolder) {
    SetSetting("Log Errors", "1");
    std::filesystem::create_directory("sub");
    // The old rule cut the last three characters of the whole path, so an output
    // "ab" in "sub/" logged to "sublog" beside the folder, and removed it first.
    WriteFile("sublog", "someone else's file");
    ASSERT_TRUE(Import("sub/ab\r\nN\r\n0\r\nRoot,0,missing.lst\r\n"));
    EXPECT_EQ(ReadFile("sublog"), "someone else's file");
    EXPECT_EQ(ReadFile("sub/ab.log"),
              "missing.lst not found for Root\r\nDefault Item Created.\r\n\r\n");
}

// Line 1 names the output, which the conversion replaces. It may not name
// anything but a regular file or a new name, nor a file the conversion is
// made from; such a file is refused before anything is written.
TEST_F(VlxImportTest, AnOutputThatIsNoPlainNewFileIsRefused) {
    namespace fs = std::filesystem;
    SetSetting("Log Errors", "1");
    WriteFile("contents.lst", "Notes\r\n");
    WriteFile("notes.txt", "Some notes");
    fs::create_directory("folder");
    fs::create_symlink("notes.txt", "alias.txt");
    const std::string items = "Contents,0,contents.lst\r\nNotes,1,notes.txt\r\n";
    struct Case {
        std::string output;  // line 1
        std::string expected;
    };
    std::vector<Case> cases = {
        {"db.vlx", "line 1: the output file is this .vlx file itself"},
        {"./db.vlx", "line 1: the output file is this .vlx file itself"},
        {PathOf("db.vlx"), "line 1: the output file is this .vlx file itself"},
        {"contents.lst", "line 1: the output file is the item file of line 4"},
        {"folder/../notes.txt", "line 1: the output file is the item file of line 5"},
        {"alias.txt", "line 1: the output file is the item file of line 5"},
        {"folder", "line 1: Cannot write"},
        // The name would reach the system as "victim".
        {std::string("victim\0.pdb", 11), "line 1: the output file name holds a NUL"},
    };
#ifndef _WIN32
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    cases.push_back({"pipe", "not a regular file"});
#endif
    auto listing = [] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(".")) {
            names.insert(entry.path().filename().string());
        }
        return names;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        hooks->messages.clear();
        const std::string vlx = c.output + "\r\nN\r\n0\r\n" + items;
        WriteFile("db.vlx", vlx);
        const std::set<std::string> before = listing();
        EXPECT_FALSE(Import(vlx));
        ASSERT_EQ(hooks->messages.size(), 1u);
        EXPECT_NE(hooks->messages[0].text.find(c.expected), std::string::npos)
            << hooks->messages[0].text;
        // Nothing was written or removed but the refusal in the log of no
        // database: no "victim", the inputs as they were.
        std::set<std::string> after = listing();
        after.erase("Error.log");
        fs::remove("Error.log");
        EXPECT_EQ(after, before);
        EXPECT_EQ(ReadFile("db.vlx"), vlx);
        EXPECT_EQ(ReadFile("contents.lst"), "Notes\r\n");
        EXPECT_EQ(ReadFile("notes.txt"), "Some notes");
    }
    EXPECT_TRUE(fs::is_directory("folder"));
    EXPECT_TRUE(fs::is_symlink("alias.txt"));
#ifndef _WIN32
    EXPECT_TRUE(fs::is_fifo("pipe"));
#endif
    // A new name, and a regular file made from other files, are written.
    ASSERT_TRUE(Import("fresh.pdb\r\nN\r\n0\r\n" + items));
    ASSERT_TRUE(gDatabase->SaveDatabase(false));
    ASSERT_TRUE(Import("fresh.pdb\r\nN\r\n0\r\n" + items));
    EXPECT_TRUE(gDatabase->SaveDatabase(false));
}

// Paths inside .vlx and .stk files are Windows-1252 text; this file system
// keeps names in UTF-8.
TEST_F(VlxImportTest, Windows1252PathsAreFoundAndWrittenInTheSystemsEncoding) {
    namespace fs = std::filesystem;
    WriteFile("R\xC3\xA9sum\xC3\xA9.txt", "My r\xE9sum\xE9");  // "Résumé.txt"
    WriteFile("Caf\xC3\xA9.lst", "R\xE9sum\xE9\r\n");          // "Café.lst"
    WriteFile("S\xC3\xA9rie.stk", "1\r\nSKU\r\nD\xE9tail.txt\r\nLi\xE9ns.lst\r\n");
    WriteFile("D\xC3\xA9tail.txt", "Details");
    WriteFile("Li\xC3\xA9ns.lst", "R\xE9sum\xE9\r\n");
    // A name stored with the bytes as written is still found.
    WriteFile("Na\xEFve.txt", "raw bytes");
    ASSERT_TRUE(
        Import("Cr\xE8me.pdb\r\nN\r\n0\r\nContents,0,Caf\xE9.lst\r\n"
               "R\xE9sum\xE9,1,R\xE9sum\xE9.txt\r\nS\xE9rie,4,S\xE9rie.stk\r\n"
               "Na\xEFve,1,Na\xEFve.txt\r\n"));
    EXPECT_EQ(hooks->MessageTexts(), std::vector<std::string>{});
    EXPECT_EQ(InfoItems[0]->GetList(), "1");
    EXPECT_EQ(InfoItems[1]->Name, "R\xE9sum\xE9");  // names stay Windows-1252
    EXPECT_EQ(InfoItems[1]->GetText(), "My r\xE9sum\xE9");
    StockItemList fields;
    InfoItems[2]->GetStockItemList(fields);
    EXPECT_EQ(fields, (StockItemList{"1", "SKU", "Details", int16_t{1}}));
    EXPECT_EQ(InfoItems[3]->GetText(), "raw bytes");
    // The output is written under the name the user sees: "Crème.pdb".
    EXPECT_EQ(gDatabase->GetFileName(), PathOf("Cr\xC3\xA8me.pdb"));
    ASSERT_TRUE(gDatabase->SaveDatabase(false));
    EXPECT_TRUE(fs::exists(PathOf("Cr\xC3\xA8me.pdb")));
}
}  // namespace
