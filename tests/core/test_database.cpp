/*
 * Tests of creating, opening and saving Palm databases through gDatabase, working on files in a
 * per-test folder. Images come from the EveryKindDatabase and PdbImage builders or a stored golden
 * file, and each test compares the saved bytes with them and checks CalcDBSize against real file
 * sizes. The scripted hooks stand in for every dialog: answers must be queued before the call that
 * asks for them, and each request, message and progress value is recorded for checking afterwards.
 * Opening needs SetFileName first, because OpenDatabase and SaveDatabase take the stored name.
 */
#include <algorithm>
#include <filesystem>

#include "AtomicFile.h"
#include "FileDialogs.h"
#include "Globals.h"
#include "ItemStore.h"
#include "TargetApps.h"
#include "TestEnvironment.h"
#include "clsDatabase.h"
#include "clsSettings.h"
#include "test_database_images.h"

using namespace testdb;

namespace {

// Adds two helpers to VellixTest, whose PathOf, WriteFile, ReadFile, hooks and dir_ the tests use
// throughout.
class DatabaseTest : public VellixTest {
  protected:
    // Writes an image and opens it as the current database.
    void OpenImage(const std::string& fileName, const std::string& image) {
        // The file must exist before the name is set and OpenDatabase reads it. An ASSERT inside
        // this void helper only ends the helper, not the test that called it.
        WriteFile(PathOf(fileName), image);
        gDatabase->SetFileName(PathOf(fileName));
        ASSERT_TRUE(gDatabase->OpenDatabase(false))
            << ::testing::PrintToString(hooks->MessageTexts());
    }
    // Saves under a new name and returns the file's bytes.
    std::string SaveAs(const std::string& fileName) {
        gDatabase->SetFileName(PathOf(fileName));
        // EXPECT rather than ASSERT, because the helper returns a value. After a failed save the
        // file is still read, so a later comparison of bytes fails as well.
        EXPECT_TRUE(gDatabase->SaveDatabase(false))
            << ::testing::PrintToString(hooks->MessageTexts());
        return ReadFile(PathOf(fileName));
    }
};

TEST_F(DatabaseTest, NewDatabaseIsTheSmallestFile) {
    // Setting TargetApp before AddNewDatabase means no target application is asked for, as the
    // empty targetAppRequests below confirms.
    gDatabase->TargetApp = 0;
    gDatabase->AddNewDatabase();
    ASSERT_EQ(GetItemCount(), 1);
    EXPECT_EQ(InfoItems[0]->Name, "Untitled");
    EXPECT_EQ(InfoItems[0]->GetType(), kKindList);
    EXPECT_EQ(gDatabase->InfoPalmName, "NONE");
    EXPECT_EQ(gDatabase->GetFileName(), "");
    EXPECT_FALSE(gDatabase->IsDirty());
    EXPECT_TRUE(hooks->targetAppRequests.empty());
    EXPECT_EQ(gDatabase->CalcDBSize(), 154);

    // The expected bytes work out as follows. A 78-byte header ends in a record count of 2. Two
    // 8-byte entries point at offsets 94 and 102. The 8-byte record 0 fills 94 to 102, and the
    // root item's record (a 50-byte name field and a two-byte zero) fills 102 + 52 = 154, the size
    // CalcDBSize gave.
    std::string expected = NameField("NONE", 32);
    expected += BE16(0) + BE16(1) + BE32(1) + BE32(1) + std::string(16, '\0');
    expected += "VxDBVxRd" + std::string(8, '\0') + BE16(2);
    expected += BE32(94) + std::string(4, '\0') + BE32(102) + std::string(4, '\0');
    expected += std::string("\x00\x01\x00\x01\x00\x00\x01\x00", 8);
    expected += NameField("Untitled", 50) + BE16(0);

    std::string written = SaveAs("new.pdb");
    EXPECT_EQ(written.size(), 154u);
    EXPECT_EQ(written, expected);
    EXPECT_FALSE(gDatabase->IsDirty());
}

TEST_F(DatabaseTest, NewDatabaseAsksForTheTargetApplication) {
    OpenImage("old.pdb", EveryKindDatabase().Build());

    // A choice names the root item and sets the row.
    gDatabase->TargetApp = -1;
    // With TargetApp at -1, AddNewDatabase asks for a target application. The queued answer picks
    // row 2 and the name of the root item.
    hooks->targetAppAnswers.push_back({2, "Stock list"});
    gDatabase->AddNewDatabase();
    ASSERT_EQ(hooks->targetAppRequests.size(), 1u);
    EXPECT_EQ(hooks->targetAppRequests[0].second, "Untitled");
    EXPECT_EQ(gDatabase->TargetApp, 2);
    ASSERT_EQ(GetItemCount(), 1);
    EXPECT_EQ(InfoItems[0]->Name, "Stock list");
    EXPECT_EQ(gDatabase->GetFileName(), "");
    std::string written = SaveAs("chosen.pdb");
    // Offset 60 holds the 4-byte type and then the 4-byte creator, the 8 bytes written "VxDBVxRd"
    // in the header of a new database.
    EXPECT_EQ(written.substr(60, 8), TargetAppTypes[2] + TargetAppCreators[2]);

    // Closing the dialog without a choice cancels: the open database, its name
    // and its changes stay as they were.
    OpenImage("old.pdb", EveryKindDatabase().Build());
    // A cancelled request still counts as a request (2 in all), but AddNewDatabase returns false
    // and leaves the seven open items, their names and the dirty flag alone.
    const std::string oldName = gDatabase->GetFileName();
    gDatabase->SetDirty(true);
    gDatabase->TargetApp = -1;
    hooks->targetAppAnswers.push_back(ScriptedPlatformHooks::kCancelTargetApp);
    EXPECT_FALSE(gDatabase->AddNewDatabase());
    EXPECT_EQ(hooks->targetAppRequests.size(), 2u);
    EXPECT_EQ(GetItemCount(), 7);
    EXPECT_EQ(InfoItems[0]->Name, "Contents");
    EXPECT_EQ(gDatabase->GetFileName(), oldName);
    EXPECT_EQ(gDatabase->InfoPalmName, "Parts");
    EXPECT_TRUE(gDatabase->IsDirty());
}

TEST_F(DatabaseTest, OpensEveryKindAndWritesItBackUnchanged) {
    const std::string image = EveryKindDatabase().Build();
    OpenImage("every.pdb", image);
    ASSERT_EQ(GetItemCount(), 7);
    EXPECT_EQ(gDatabase->InfoPalmName, "Parts");
    EXPECT_EQ(gDatabase->TargetApp, 0);
    EXPECT_FALSE(gDatabase->IsDirty());
    const char* names[] = {"Contents", "Read me", "Logo", "Prices", "Inventory", "Bearing", "More"};
    const int16_t kinds[] = {0, 1, 2, 3, 3, 4, 0};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(InfoItems[i]->Name, names[i]);
        EXPECT_EQ(InfoItems[i]->GetType(), kinds[i]);
        // Record 0 is not an item, so item i sits in record i + 1. The lists below give children
        // by item index.
        EXPECT_EQ(InfoItems[i]->RecordNum, i + 1);
    }
    EXPECT_EQ(InfoItems[0]->GetList(), "1,2,3,4,5,6");
    EXPECT_EQ(InfoItems[5]->GetList(), "1,3");
    EXPECT_EQ(InfoItems[6]->GetList(), "1,1,6");

    // Before any save, the size CalcDBSize computes must already equal the length of the image
    // that was read.
    EXPECT_EQ(gDatabase->CalcDBSize(), static_cast<int64_t>(image.size()));
    EXPECT_EQ(SaveAs("every.pdb"), image);
}

// Another program may fill a name field to its last byte, leaving no NUL.
// The name is cut to what the field can give back, so saving is stable.
TEST_F(DatabaseTest, NameFieldsWithoutANulAreCutToWhatTheyCanHold) {
    // The header name becomes 32 'A' bytes with no NUL. Record 2 (item 1, "Read me") gets 48 bytes
    // of 0xE9, a space and 0xD9: 50 bytes with no NUL. Only 49 bytes fit before a NUL, and the cut
    // then ends in a space, which is dropped. That leaves 48 bytes, and 31 for the header name.
    std::string image = EveryKindDatabase().Build();
    image.replace(0, 32, std::string(32, 'A'));
    const size_t nameAt = RecordOffset(image, 2);
    image.replace(nameAt, 50, std::string(48, '\xE9') + " \xD9");
    OpenImage("full.pdb", image);
    EXPECT_EQ(gDatabase->InfoPalmName, std::string(31, 'A'));
    EXPECT_EQ(InfoItems[1]->Name, std::string(48, '\xE9'));
    const std::string first = SaveAs("full.pdb");
    EXPECT_EQ(first.substr(nameAt, 50), NameField(std::string(48, '\xE9'), 50));
    gDatabase->SetFileName(PathOf("full.pdb"));
    ASSERT_TRUE(gDatabase->OpenDatabase(false));
    // Opening the first save and saving again must give the same bytes, which shows the cut name
    // is stable.
    EXPECT_EQ(SaveAs("again.pdb"), first);
}

TEST_F(DatabaseTest, SavedFileOfOurOwnReadsBackByteForByte) {
    const std::string golden = ReadFile(std::string(VELLIX_TEST_DATA) + "/core/db/every_kind.pdb");
    // The size check catches an empty or truncated test-data file before the comparison runs.
    ASSERT_GT(golden.size(), 1000u);
    OpenImage("golden.pdb", golden);
    EXPECT_EQ(SaveAs("golden.pdb"), golden);
}

TEST_F(DatabaseTest, CalcDBSizeMatchesTheFileAfterEdits) {
    OpenImage("every.pdb", EveryKindDatabase().Build());
    // Inserts one item of each kind from kKindList to kKindStock at position 1 + kind, giving 12
    // items. A few lists are then rewritten, one of them to empty.
    for (int16_t kind = kKindList; kind <= kKindStock; ++kind) {
        ASSERT_TRUE(gDatabase->InsertVellixItem("New " + std::to_string(kind), kind, 1 + kind));
    }
    InfoItems[1]->SetList("5,9,2,2");
    InfoItems[5]->SetList("3,8");
    InfoItems[11]->SetList("");
    // The size is taken before saving. It must match both the written file and the figure
    // CalcDBSize gives after the file is opened again.
    const int64_t expected = gDatabase->CalcDBSize();
    EXPECT_EQ(static_cast<int64_t>(SaveAs("edited.pdb").size()), expected);

    gDatabase->SetFileName(PathOf("edited.pdb"));
    ASSERT_TRUE(gDatabase->OpenDatabase(false));
    EXPECT_EQ(GetItemCount(), 12);
    EXPECT_EQ(gDatabase->CalcDBSize(), expected);
}

TEST_F(DatabaseTest, HeldHeaderBytesAndTheTargetApplicationSurvive) {
    PdbImage db = EveryKindDatabase();
    // The leading and trailing spaces in this name are trimmed on reading, as the "Spare parts"
    // check shows.
    db.name = "  Spare parts ";
    db.attributes = 0x0008;
    db.version = 7;
    db.created = 0xC0000001;
    db.modified = 0xC0000002;
    db.backup = 0x11223344;
    db.modificationNumber = 0x55667788;
    db.appInfo = 0x0A0B0C0D;
    db.sortInfo = 0x01020304;
    db.uniqueIdSeed = 0x99AABBCC;
    db.nextRecordList = 0xDDEEFF00;
    db.type = TargetAppTypes[2];
    db.creator = TargetAppCreators[2];
    db.entryTail = std::string("\x40\x12\x34\x56", 4);
    db.otherEntryTail = std::string("\x60\x00\x00\x07", 4);
    const std::string image = db.Build();
    OpenImage("foreign.pdb", image);
    EXPECT_EQ(gDatabase->InfoPalmName, "Spare parts");
    EXPECT_EQ(gDatabase->TargetApp, 2);

    const std::string written = SaveAs("copy.pdb");
    ASSERT_EQ(written.size(), image.size());
    EXPECT_EQ(written.substr(0, 32), NameField("Spare parts", 32));
    // Attributes, version and both dates are not kept: they are written as 0, 1, 1, 1, just as for
    // a new database. Bytes 44 to 60 and 68 to 78, which include the record count at 76, come back
    // unchanged.
    EXPECT_EQ(written.substr(32, 12), BE16(0) + BE16(1) + BE32(1) + BE32(1));
    EXPECT_EQ(written.substr(44, 16), image.substr(44, 16));
    EXPECT_EQ(written.substr(60, 8), TargetAppTypes[2] + TargetAppCreators[2]);
    EXPECT_EQ(written.substr(68, 10), image.substr(68, 10));
    // Every entry carries the attributes and unique ID of record 0.
    for (size_t r = 0; r < 8; ++r) {
        // otherEntryTail does not survive. EntryAt(8) is the first byte after the eight entries
        // (record 0 and seven items), so the check after this loop covers all the record data.
        EXPECT_EQ(written.substr(EntryAt(r) + 4, 4), db.entryTail) << "record " << r;
    }
    EXPECT_EQ(written.substr(EntryAt(8)), image.substr(EntryAt(8)));
}

// Every row of the target application table is recognised when a file is opened
// and written back as it came; a type and creator that match no row (or match
// parts of two rows) are kept byte for byte.
TEST_F(DatabaseTest, OpeningRecognisesTheTargetApplicationAndSavingKeepsIt) {
    struct Case {
        std::string type, creator;
        int16_t row;
    };
    std::vector<Case> cases;
    for (int16_t row = 0; row < kTargetAppCount; ++row) {
        cases.push_back({TargetAppTypes[row], TargetAppCreators[row], row});
    }
    cases.push_back({"DATA", "zzzz", clsDatabase::kUnknownTargetApp});
    // Type of row 2 with the creator of row 3: each half matches a row, but not the same one, so
    // no row is recognised.
    cases.push_back({TargetAppTypes[2], TargetAppCreators[3], clsDatabase::kUnknownTargetApp});
    // The explicit length 4 keeps the leading NUL byte. "\x80" is split from "abc" because a hex
    // escape would otherwise swallow the hex digits a, b and c.
    cases.push_back({std::string("\0\x01\xff ", 4),
                     std::string("\x80"
                                 "abc",
                                 4),
                     clsDatabase::kUnknownTargetApp});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + "/" + c.creator);
        PdbImage db = EveryKindDatabase();
        db.type = c.type;
        db.creator = c.creator;
        const std::string image = db.Build();
        OpenImage("target.pdb", image);
        EXPECT_EQ(gDatabase->TargetApp, c.row);
        EXPECT_EQ(SaveAs("target-copy.pdb").substr(60, 8), c.type + c.creator);
    }
}

TEST_F(DatabaseTest, TheLargestDatabaseOpensAndSaves) {
    gDatabase->TargetApp = 0;
    gDatabase->AddNewDatabase();
    InfoItems.reserve(kMaxItemCount);
    while (GetItemCount() < kMaxItemCount) {
        // The kind is chosen by the count before inserting. Index 0 is the root list, and index
        // 32766 was inserted when the count was 32766, so it is a list too and can take SetList.
        const int16_t kind = GetItemCount() % 2 ? kKindText : kKindList;
        ASSERT_TRUE(gDatabase->InsertVellixItem("Item", kind, GetItemCount()));
    }
    // One insert beyond kMaxItemCount is refused.
    EXPECT_FALSE(gDatabase->InsertVellixItem("One too many", kKindText, GetItemCount()));
    InfoItems[0]->SetList("1,32766");
    InfoItems[32766]->SetList("32765");
    // Progress is reported only while screenDisplayFlag is set, as the next test shows.
    gDatabase->screenDisplayFlag = true;

    gDatabase->SetFileName(PathOf("large.pdb"));
    ASSERT_TRUE(gDatabase->SaveDatabase(true));
    const std::string written = ReadFile(PathOf("large.pdb"));
    // The record count at offset 76 is one more than the items, because record 0 comes first:
    // 32767 items give 32768.
    EXPECT_EQ(GetBE16(written, 76), 32768);
    EXPECT_EQ(static_cast<int64_t>(written.size()), gDatabase->CalcDBSize());
    // The progress bar moves a few hundred times, not once per item.
    EXPECT_GT(hooks->progress.size(), 10u);
    // At least 11 and at most 399 progress calls for about 32767 items means the bar is updated in
    // steps, with every value kept within 0 to 1000.
    EXPECT_LT(hooks->progress.size(), 400u);
    for (double value : hooks->progress) {
        EXPECT_GE(value, 0.0);
        EXPECT_LE(value, 1000.0);
    }

    hooks->progress.clear();
    gDatabase->SetFileName(PathOf("large.pdb"));
    ASSERT_TRUE(gDatabase->OpenDatabase(true));
    EXPECT_EQ(GetItemCount(), kMaxItemCount);
    EXPECT_EQ(InfoItems[0]->GetList(), "1,32766");
    EXPECT_EQ(InfoItems[32766]->GetList(), "32765");
    EXPECT_EQ(InfoItems[32766]->RecordNum, 32767);
    EXPECT_GT(hooks->progress.size(), 10u);
    EXPECT_LT(hooks->progress.size(), 400u);
    EXPECT_EQ(SaveAs("large2.pdb"), written);
}

TEST_F(DatabaseTest, ProgressIsShownOnlyOnceTheWindowIsThere) {
    OpenImage("every.pdb", EveryKindDatabase().Build());
    gDatabase->SetFileName(PathOf("every.pdb"));
    // Passing true is not enough on its own: with screenDisplayFlag unset, neither opening nor
    // saving reports progress.
    ASSERT_TRUE(gDatabase->OpenDatabase(true));
    ASSERT_TRUE(gDatabase->SaveDatabase(true));
    EXPECT_TRUE(hooks->progress.empty());
    gDatabase->screenDisplayFlag = true;
    ASSERT_TRUE(gDatabase->OpenDatabase(false));
    EXPECT_TRUE(hooks->progress.empty());
    ASSERT_TRUE(gDatabase->OpenDatabase(true));
    EXPECT_FALSE(hooks->progress.empty());
}

TEST_F(DatabaseTest, AMissingFileKeepsTheOpenDatabase) {
    const std::string image = EveryKindDatabase().Build();
    OpenImage("every.pdb", image);
    const std::string before = gDatabase->BuildDatabaseImage();

    // A stored name of a file that is gone.
    gDatabase->SetFileName("gone.pdb");
    // A stored name that points at nothing fails with one OK message naming the full path. Both
    // the name and the loaded database stay as they were.
    EXPECT_FALSE(gDatabase->OpenDatabase(false));
    ASSERT_EQ(hooks->messages.size(), 1u);
    EXPECT_EQ(hooks->messages[0].text, "File : " + PathOf("gone.pdb") + " not found.");
    EXPECT_EQ(hooks->messages[0].title, kAppTitle);
    EXPECT_EQ(hooks->messages[0].buttons, MessageButtons::OK);
    EXPECT_EQ(gDatabase->GetFileName(), PathOf("gone.pdb"));
    EXPECT_EQ(gDatabase->BuildDatabaseImage(), before);

    // Without a name the user is asked; a cancelled dialog says nothing.
    gDatabase->SetFileName("");
    // An empty answer from the open dialog stands for cancel. It fails without adding a message,
    // so the count stays at 1.
    hooks->openAnswers.push_back("");
    EXPECT_FALSE(gDatabase->OpenDatabase(false));
    ASSERT_EQ(hooks->openRequests.size(), 1u);
    EXPECT_EQ(hooks->openRequests[0].title, "Select a Palm Database:");
    EXPECT_EQ(hooks->openRequests[0].filterSet, 0);
    EXPECT_EQ(hooks->openRequests[0].filterIndex, 1);
    EXPECT_EQ(hooks->messages.size(), 1u);

    // A chosen file that does not exist is refused whichever button is pressed.
    for (MessageAnswer answer : {MessageAnswer::OK, MessageAnswer::Cancel}) {
        // Each time round, the message shows the name as chosen, not the full path, and gives OK
        // and Cancel. Either answer ends with the open failing.
        hooks->openAnswers.push_back("nowhere.pdb");
        hooks->messageAnswers.push_back(answer);
        const size_t before = hooks->messages.size();
        EXPECT_FALSE(gDatabase->OpenDatabase(false));
        ASSERT_EQ(hooks->messages.size(), before + 1);
        EXPECT_EQ(hooks->messages.back().text,
                  "nowhere.pdb not found.  Please try a different file.");
        EXPECT_EQ(hooks->messages.back().title, "Vellix Tools");
        EXPECT_EQ(hooks->messages.back().buttons, MessageButtons::OKCancel);
    }
    EXPECT_EQ(gDatabase->GetFileName(), "");
    EXPECT_EQ(gDatabase->BuildDatabaseImage(), before);

    // A chosen file that exists is opened and its full name kept.
    hooks->openAnswers.push_back("every.pdb");
    // A chosen file that exists is opened, and its stored name becomes the full path.
    EXPECT_TRUE(gDatabase->OpenDatabase(false));
    EXPECT_EQ(gDatabase->GetFileName(), PathOf("every.pdb"));
}

TEST_F(DatabaseTest, FileNamesAreStoredInFull) {
    // Surrounding spaces are trimmed and a relative name is stored as its full path; a name of
    // spaces only is stored empty.
    gDatabase->SetFileName("  parts.pdb ");
    EXPECT_EQ(gDatabase->GetFileName(), PathOf("parts.pdb"));
    gDatabase->SetFileName("   ");
    EXPECT_EQ(gDatabase->GetFileName(), "");
}

TEST_F(DatabaseTest, AFailedSaveKeepsTheOldFile) {
    OpenImage("every.pdb", EveryKindDatabase().Build());
    const std::string old = ReadFile(PathOf("every.pdb"));
    ASSERT_TRUE(gDatabase->InsertVellixItem("Extra", kKindText, 1));
    gDatabase->SetDirty(true);
    gSettings->SetSetting("Log Errors", "1");

    // The disk fills up halfway through the file.
    AtomicFileWriter::FailAfterBytesForTests(300);
    // The writer fails after 300 bytes. The limit is reset straight after the call, before any
    // ASSERT could end the test and leave it set for later saves.
    EXPECT_FALSE(gDatabase->SaveDatabase(false));
    AtomicFileWriter::FailAfterBytesForTests(-1);
    ASSERT_EQ(hooks->messages.size(), 1u);
    EXPECT_NE(hooks->messages[0].text.find(PathOf("every.pdb")), std::string::npos);
    EXPECT_NE(hooks->messages[0].text.find("not saved"), std::string::npos);
    EXPECT_EQ(ReadFile(PathOf("every.pdb")), old);
    EXPECT_TRUE(gDatabase->IsDirty());
    // The log of a database lies beside it.
    EXPECT_NE(ReadFile(PathOf("every.log")).find("not saved"), std::string::npos);

    // An item that cannot be written stops the save before anything is written.
    InfoItems[4]->SetType(9);
    // Inserting "Extra" at index 1 moved "Prices" from index 3 to 4, which is why the message
    // names item 4. Kind 9 makes the save fail before any file is touched.
    EXPECT_FALSE(gDatabase->SaveDatabase(false));
    ASSERT_EQ(hooks->messages.size(), 2u);
    EXPECT_NE(hooks->messages[1].text.find("item 4 (\"Prices\")"), std::string::npos);
    EXPECT_EQ(ReadFile(PathOf("every.pdb")), old);
    // The kind is restored so that the final save can succeed.
    InfoItems[4]->SetType(kKindTable);

    // A file that cannot be created, and a database without a name.
    gSettings->SetSetting("Log Errors", "0");
    // With logging off, a missing folder and an empty file name each add one message and fail.
    gDatabase->SetFileName(PathOf("no/such/folder/x.pdb"));
    EXPECT_FALSE(gDatabase->SaveDatabase(false));
    EXPECT_EQ(hooks->messages.size(), 3u);
    gDatabase->SetFileName("");
    EXPECT_FALSE(gDatabase->SaveDatabase(false));
    EXPECT_EQ(hooks->messages.size(), 4u);

    // Nothing but the database and its log is left in the folder.
    std::vector<std::string> files;
    // Only the database and its log may remain, so none of the failed saves leaves another file in
    // the folder.
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"every.log", "every.pdb"}));

    gDatabase->SetFileName(PathOf("every.pdb"));
    EXPECT_TRUE(gDatabase->SaveDatabase(false));
    EXPECT_FALSE(gDatabase->IsDirty());
    // The one inserted item adds 63 bytes to the file.
    EXPECT_EQ(ReadFile(PathOf("every.pdb")).size(), old.size() + 63);
}

TEST_F(DatabaseTest, SavingThroughALinkWritesItsTargetAndKeepsTheLink) {
    namespace fs = std::filesystem;
    // These paths are relative to the current folder, while PathOf builds full names for the same
    // files. The relative link target is read from the link's own folder.
    fs::create_directory("library");
    WriteFile(PathOf("library/every.pdb"), EveryKindDatabase().Build());
    fs::create_symlink("library/every.pdb", "every.pdb");
    gDatabase->SetFileName(PathOf("every.pdb"));
    ASSERT_TRUE(gDatabase->OpenDatabase(false));
    gDatabase->InfoPalmName = "Changed";
    ASSERT_TRUE(gDatabase->SaveDatabase(false)) << ::testing::PrintToString(hooks->MessageTexts());
    // Saving writes through to the link's target, so the link is still a link and the stored name
    // still names the link.
    EXPECT_TRUE(fs::is_symlink("every.pdb"));
    EXPECT_EQ(ReadFile(PathOf("library/every.pdb")), gDatabase->BuildDatabaseImage());
    EXPECT_EQ(ReadFile(PathOf("library/every.pdb")).substr(0, 8), std::string("Changed\0", 8));
    EXPECT_EQ(gDatabase->GetFileName(), PathOf("every.pdb"));
}
}  // namespace
