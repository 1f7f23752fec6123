#include <filesystem>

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
    EXPECT_TRUE(gDatabase->fileDirtyFlag);
    EXPECT_EQ(hooks->MessageTexts(),
              std::vector<std::string>{"no-such.bmp not found for Logo\r\nDefault Item Created."});
    EXPECT_FALSE(std::filesystem::exists("Parts.pdb"));  // saving is the caller's step
}

TEST_F(VlxImportTest, KindFieldsAndNames) {
    WriteFile("root.lst", "Second\r\n");
    ASSERT_TRUE(
        Import("o.pdb\r\nN\r\n0\r\nRoot,0,root.lst\r\nFirst,word,x.txt\r\n"
               "Second,-3,y.txt\r\nThird,1.5,z\r\n"));
    EXPECT_EQ(InfoItems[0]->GetList(), "2");
    EXPECT_EQ(InfoItems[1]->GetType(), kKindList);    // no digits: a list
    EXPECT_EQ(InfoItems[2]->GetType(), kKindList);    // negative: a list
    EXPECT_EQ(InfoItems[3]->GetType(), kKindBitmap);  // 1.5 rounds to the even 2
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
}  // namespace
