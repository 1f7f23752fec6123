#include <filesystem>
#include <fstream>
#include <functional>

#include "DatabaseCheck.h"
#include "Globals.h"
#include "ItemStore.h"
#include "TestEnvironment.h"
#include "VellixError.h"
#include "clsDatabase.h"
#include "clsSettings.h"
#include "test_database_images.h"

using namespace testdb;

namespace {

struct DamageCase {
    const char* what;
    std::function<void(std::string&)> damage;
    std::vector<std::string> mentions;  // besides the file's name
};

void SetRecordCount(std::string& image, uint16_t count) {
    image.replace(76, 2, BE16(count));
}

// Record r + 1 holds item r of EveryKindDatabase; its kind data starts 50 bytes in.
size_t DataOf(const std::string& image, size_t item) {
    return RecordOffset(image, item + 1) + 50;
}

const std::vector<DamageCase>& DamageCases() {
    static const std::vector<DamageCase> cases = {
        {"empty file", [](std::string& b) { b.clear(); }, {"78"}},
        {"header cut short", [](std::string& b) { b.resize(77); }, {"78"}},
        {"directory only", [](std::string& b) { SetRecordCount(b, 1); }, {"counts 1 record;"}},
        {"no records", [](std::string& b) { SetRecordCount(b, 0); }, {"counts 0 records"}},
        {"more items than indexes reach",
         [](std::string& b) { SetRecordCount(b, 32769); },
         {"32768 items", "32767"}},
        {"record list past the end",
         [](std::string& b) { SetRecordCount(b, 7000); },
         {"record list"}},
        {"record 0 inside the record list",
         [](std::string& b) { SetRecordOffset(b, 0, 100); },
         {"record 0"}},
        {"records out of order",
         [](std::string& b) {
             uint32_t third = RecordOffset(b, 3);
             SetRecordOffset(b, 3, RecordOffset(b, 4));
             SetRecordOffset(b, 4, third);
         },
         {"record 4"}},
        {"record past the end",
         [](std::string& b) { SetRecordOffset(b, 7, static_cast<uint32_t>(b.size() + 1)); },
         {"record 7"}},
        {"offset beyond 2 GB",
         [](std::string& b) { SetRecordOffset(b, 7, 0xFFFFFFF0u); },
         {"record 7"}},
        {"directory too short",
         [](std::string& b) { SetRecordOffset(b, 1, RecordOffset(b, 0) + 10); },
         {"item directory", "7 items"}},
        {"record shorter than its name",
         [](std::string& b) { SetRecordOffset(b, 2, RecordOffset(b, 1) + 20); },
         {"item 0"}},
        {"list with more children than its record",
         [](std::string& b) { b.replace(DataOf(b, 0), 2, BE16(40)); },
         {"item 0 (\"Contents\")"}},
        {"bitmap longer than its record",
         [](std::string& b) { b.replace(DataOf(b, 2) + 16, 2, BE16(0x100)); },
         {"item 2 (\"Logo\")"}},
        {"short table with more cells than its record",
         [](std::string& b) { b[DataOf(b, 3)] = static_cast<char>(200); },
         {"item 3 (\"Prices\")"}},
        {"long table with more cells than its record",
         [](std::string& b) { b.replace(DataOf(b, 4) + 1, 2, BE16(0xFFFF)); },
         {"item 4 (\"Inventory\")"}},
        {"stock with more pairs than its record",
         [](std::string& b) { b.replace(DataOf(b, 5) + 8, 2, BE16(50)); },
         {"item 5 (\"Bearing\")"}},
        {"file cut inside the last item",
         [](std::string& b) { b.resize(RecordOffset(b, 7) + 53); },
         {"item 6 (\"More\")"}},
        {"unknown kind",
         [](std::string& b) { b.replace(RecordOffset(b, 0) + 4 + 4 * 2, 2, BE16(5)); },
         {"item 2 (\"Logo\")", "kind 5"}},
        {"negative kind",
         [](std::string& b) { b.replace(RecordOffset(b, 0) + 4 + 4 * 1, 2, BE16(0xFFFF)); },
         {"item 1 (\"Read me\")", "kind -1"}},
    };
    return cases;
}

TEST_F(VellixTest, DamagedFilesAreRefusedAndTheOpenDatabaseStays) {
    const std::string good = EveryKindDatabase().Build();
    WriteFile(PathOf("good.pdb"), good);
    gDatabase->SetFileName(PathOf("good.pdb"));
    ASSERT_TRUE(gDatabase->OpenDatabase(false));
    gDatabase->SetDirty(true);
    const std::string before = gDatabase->BuildDatabaseImage();

    for (const DamageCase& damaged : DamageCases()) {
        SCOPED_TRACE(damaged.what);
        std::string bad = good;
        damaged.damage(bad);
        ASSERT_NE(bad, good);
        WriteFile(PathOf("bad.pdb"), bad);

        // Straight from memory: the error names the file, and nothing changes.
        gDatabase->SetFileName(PathOf("good.pdb"));
        try {
            gDatabase->LoadDatabaseImage(bad, PathOf("bad.pdb"));
            ADD_FAILURE() << "accepted";
        } catch (const VellixError& error) {
            EXPECT_NE(std::string(error.what()).find(PathOf("bad.pdb")), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(gDatabase->GetFileName(), PathOf("good.pdb"));

        // Through the Open command's path: reported once, naming the file and the item.
        hooks->messages.clear();
        gDatabase->SetFileName("");
        hooks->openAnswers.push_back("bad.pdb");
        EXPECT_FALSE(gDatabase->OpenDatabase(false));
        ASSERT_EQ(hooks->messages.size(), 1u);
        const std::string& text = hooks->messages[0].text;
        EXPECT_EQ(hooks->messages[0].title, kAppTitle);
        EXPECT_NE(text.find(PathOf("bad.pdb")), std::string::npos) << text;
        for (const std::string& mention : damaged.mentions) {
            EXPECT_NE(text.find(mention), std::string::npos) << text;
        }
        EXPECT_EQ(gDatabase->GetFileName(), "");
        EXPECT_TRUE(gDatabase->IsDirty());
        EXPECT_EQ(gDatabase->BuildDatabaseImage(), before);
    }
}

// Files that other programs write may carry bytes the editor does not: a gap
// after the record list, padding after a record. They are read, not refused.
TEST_F(VellixTest, GapsBetweenRecordsAreRead) {
    std::string image = EveryKindDatabase().Build();
    const std::string written = image;
    image.insert(RecordOffset(image, 0), 2, '\0');
    for (size_t r = 0; r < 8; ++r) SetRecordOffset(image, r, RecordOffset(image, r) + 2);
    image.insert(RecordOffset(image, 3), 5, '\x7F');  // after the text of item 1
    for (size_t r = 3; r < 8; ++r) SetRecordOffset(image, r, RecordOffset(image, r) + 5);
    gDatabase->LoadDatabaseImage(image, PathOf("padded.pdb"));
    ASSERT_EQ(GetItemCount(), 7);
    EXPECT_EQ(InfoItems[2]->Name, "Logo");
    EXPECT_EQ(gDatabase->BuildDatabaseImage(), written);
}

// A damaged database is reported with the names of its items. With logging on,
// neither a link planted as its log nor line breaks in an item's name may carry
// text from the file anywhere else: the log is appended only to a regular file,
// and a name's control characters are escaped in the message.
TEST_F(VellixTest, ADamagedDatabaseCannotRedirectOrForgeTheLog) {
    namespace fs = std::filesystem;
    gSettings->GetSetting("Log Errors");
    gSettings->SetSetting("Log Errors", "1");
    PdbImage db = EveryKindDatabase();
    db.items[2].name = "Logo\r\n\r\nforged entry";
    std::string image = db.Build();
    image.replace(DataOf(image, 2) + 16, 2, BE16(0x100));  // the bitmap runs past its record
    WriteFile(PathOf("evil.pdb"), image);
    WriteFile(PathOf("victim.txt"), "precious\n");

    // A link in the log's place is not followed.
    fs::create_symlink(PathOf("victim.txt"), PathOf("evil.log"));
    gDatabase->SetFileName(PathOf("evil.pdb"));
    EXPECT_FALSE(gDatabase->OpenDatabase(false));
    EXPECT_EQ(ReadFile(PathOf("victim.txt")), "precious\n");
    EXPECT_TRUE(fs::is_symlink(PathOf("evil.log")));
    ASSERT_EQ(hooks->messages.size(), 1u);
    EXPECT_NE(hooks->messages[0].text.find("(The error log"), std::string::npos);

    // In a real log, the name cannot start lines of its own.
    fs::remove(PathOf("evil.log"));
    EXPECT_FALSE(gDatabase->OpenDatabase(false));
    const std::string log = ReadFile(PathOf("evil.log"));
    EXPECT_NE(log.find("item 2 (\"Logo\\x0D\\x0A\\x0D\\x0Aforged entry\")"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("\r\nforged"), std::string::npos) << log;
}
}  // namespace

namespace {
constexpr uintmax_t k2GB = uintmax_t{2} << 30;

// Files far longer than their records need: each is read only as far as its
// items reach (the tails are sparse, so they take no room on disk). A record
// that runs on far past its item is damage, reported by the check and refused
// on opening; a little padding after an item is kept as before.
struct LongFileCase {
    const char* what;
    std::function<void(const std::string& path)> write;
    const char* openMessage;  // "" when the file opens
    int32_t problemItem;      // -2 when the check finds nothing
    const char* problem;
};

TEST_F(VellixTest, AFileIsReadOnlyAsFarAsItsRecordsNeed) {
    const std::string everyKind = EveryKindDatabase().Build();
    const std::vector<LongFileCase> cases = {
        {"2 GB of zeros",
         [](const std::string& path) {
             WriteFile(path, "");
             std::filesystem::resize_file(path, k2GB);
         },
         "counts 0 records", -1, "0 records"},
        {"a database followed by 2 GB of zeros",
         [&](const std::string& path) {
             WriteFile(path, everyKind);
             std::filesystem::resize_file(path, everyKind.size() + k2GB);
         },
         "item 6 (\"More\"): its record runs 2147483648 bytes past the end of the item", 6,
         "runs 2147483648 bytes past the end of the item"},
        {"a record stretched over 2 GB before the last",
         [&](const std::string& path) {
             std::string image = everyKind;
             const uint32_t last = RecordOffset(image, 7);
             SetRecordOffset(image, 7, static_cast<uint32_t>(k2GB));
             WriteFile(path, image.substr(0, last));
             std::filesystem::resize_file(path, k2GB);
             std::ofstream(path, std::ios::binary | std::ios::app) << image.substr(last);
         },
         "item 5 (\"Bearing\"): its record runs", 5, "past the end of the item"},
        {"padding after the last item",
         [&](const std::string& path) { WriteFile(path, everyKind + std::string(1000, '\0')); }, "",
         -2, ""},
        {"a text longer than the first read",
         [](const std::string& path) {
             PdbImage db = EveryKindDatabase();
             db.items[1].data = TextData(std::string(300000, 'x'));
             WriteFile(path, db.Build());
         },
         "", -2, ""},
    };
    for (const LongFileCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = PathOf("long.pdb");
        std::filesystem::remove(path);
        c.write(path);
        hooks->messages.clear();
        gDatabase->SetFileName(path);
        const bool opened = gDatabase->OpenDatabase(false);
        if (*c.openMessage == '\0') {
            ASSERT_TRUE(opened);
            // What was read is written back: the items came whole.
            const std::string written = gDatabase->BuildDatabaseImage();
            EXPECT_EQ(ReadFile(path).substr(0, written.size()), written);
        } else {
            EXPECT_FALSE(opened);
            ASSERT_EQ(hooks->messages.size(), 1u);
            EXPECT_NE(hooks->messages[0].text.find(c.openMessage), std::string::npos)
                << hooks->messages[0].text;
        }
        const std::vector<CheckProblem> problems = CheckDatabaseFile(path);
        if (c.problemItem == -2) {
            EXPECT_TRUE(problems.empty()) << problems.front().what;
        } else {
            ASSERT_EQ(problems.size(), 1u) << problems.back().what;
            EXPECT_EQ(problems[0].item, c.problemItem);
            EXPECT_NE(problems[0].what.find(c.problem), std::string::npos) << problems[0].what;
        }
    }
    // The padding is not dropped silently: saving would, and the export says so.
    gDatabase->SetFileName(PathOf("padded.pdb"));
    WriteFile(PathOf("padded.pdb"), everyKind + std::string(1000, '\0'));
    ASSERT_TRUE(gDatabase->OpenDatabase(false));
    EXPECT_NE(gDatabase->StoredOtherwise(*InfoItems[6]).find("1008 bytes"), std::string::npos);
}
}  // namespace
