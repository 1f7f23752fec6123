/*
 * Tests the database checker. Each case starts from EveryKindDatabase, edits its items before
 * Build or its bytes after, runs CheckDatabaseImage, and compares the problems in order by item, a
 * substring of the text, and the name reported. Further tests pin down the line that FormatProblem
 * writes for a problem. They also show that checking other images leaves the loaded gDatabase, its
 * edits and its flags unchanged, and shows no messages.
 */
#include <functional>

#include "DatabaseCheck.h"
#include "DatabaseDump.h"
#include "ItemStore.h"
#include "TestEnvironment.h"
#include "clsDatabase.h"
#include "test_database_images.h"

using namespace testdb;

namespace {

// Record r + 1 holds item r of EveryKindDatabase; its kind data starts 50 bytes in.
size_t DataOf(const std::string& image, size_t item) {
    // Item 6 reads from record 7, so DataOf(b, 6) is record 7's offset plus 50.
    return RecordOffset(image, item + 1) + 50;
}

void SetWord(std::string& image, size_t at, uint16_t value) {
    // Replaces exactly two bytes, so the image keeps its size and later offsets stay valid; 0xFFFF
    // is then read back as -1 and 0x8000 as -32768.
    image.replace(at, 2, BE16(value));
}

// Item -1 marks a problem with the file as a whole rather than with one item; mention only needs
// to occur somewhere in the problem's text.
struct Expected {
    int32_t item;
    std::string mention;
    // The name the problem gives, when not the item's own (or empty when unread).
    const char* name = nullptr;
};

// Either hook may be null. The test applies change, then Build, then damage, so one case can use
// either layer.
struct CheckCase {
    const char* what;
    std::function<void(PdbImage&)> change;     // on the items, before the bytes are laid out
    std::function<void(std::string&)> damage;  // on the bytes
    std::vector<Expected> problems;            // in file order
};

// The file name "f" is only a placeholder; this text is printed only when an expectation fails.
std::string ShowProblems(const std::vector<CheckProblem>& problems) {
    std::string text;
    for (const CheckProblem& problem : problems) text += FormatProblem("f", problem) + "\n";
    return text;
}

const std::vector<CheckCase>& CheckCases() {
    // Built once and returned by reference, so both tests below run the same cases.
    static const std::vector<CheckCase> cases = {
        {"dangling child link",
         nullptr,
         [](std::string& b) { SetWord(b, DataOf(b, 6) + 2 + 2 * 2, 7); },
         {{6, "child 3 of 3 names item 7, but the items run from 0 to 6"}}},
        {"negative child link",
         nullptr,
         [](std::string& b) { SetWord(b, DataOf(b, 0) + 2, 0xFFFF); },
         {{0, "child 1 of 6 names item -1"}}},
        {"negative child count",
         nullptr,
         [](std::string& b) { SetWord(b, DataOf(b, 6), 0x8000); },
         {{6, "the list counts -32768 children"}}},
        {"dangling stock link",
         nullptr,
         [](std::string& b) { SetWord(b, RecordOffset(b, 7) - 2, 40); },
         {{5, "link 2 of 2 names item 40"}}},
        {"file cut inside the last item",
         nullptr,
         [](std::string& b) { b.resize(RecordOffset(b, 7) + 53); },
         {{6, "needs"}}},
        {"record shorter than its name",
         nullptr,
         [](std::string& b) { SetRecordOffset(b, 2, RecordOffset(b, 1) + 20); },
         {{0, "20 bytes, too few for the 50-byte name"}}},
        {"records out of order",
         nullptr,
         [](std::string& b) {
             // Swapping the two offsets makes record 3 start after record 4. The expectation for
             // this case shows how the checker reads that.
             const uint32_t third = RecordOffset(b, 3);
             SetRecordOffset(b, 3, RecordOffset(b, 4));
             SetRecordOffset(b, 4, third);
         },
         // Record 4 is lost; record 3 then holds the table, read as item 2's bitmap.
         {{3, "before the record in front of it"}, {2, "needs", "Prices"}}},
        {"record past the end",
         nullptr,
         [](std::string& b) { SetRecordOffset(b, 7, static_cast<uint32_t>(b.size() + 1)); },
         {{6, "past the end of the file"}}},
        {"item count mismatch",
         nullptr,
         [](std::string& b) { SetWord(b, RecordOffset(b, 0) + 2, 9); },
         {{-1, "the item directory counts 9 items, the header 7"}}},
        {"unknown kind",
         nullptr,
         [](std::string& b) { SetWord(b, RecordOffset(b, 0) + 4 + 4 * 2, 5); },
         {{2, "unknown kind 5"}}},
        {"bitmap rows too short for the width",
         nullptr,
         [](std::string& b) { SetWord(b, DataOf(b, 2) + 4, 0); },
         {{2, "rows of 0 bytes are too short for its width of 8 pixels"}}},
        {"bitmap rows that cannot be decoded",
         [](PdbImage& db) { db.items[2].data.replace(16, 2, BE16(3)); },
         nullptr,
         {{2, "the bitmap cannot be decoded"}}},
        {"bitmap rows longer than the size word",
         [](PdbImage& db) { db.items[2].data.replace(16, 2, BE16(5)); },
         nullptr,
         {{2, "compressed rows take 6 bytes, more than the 5"}}},
        {"bitmap wider than a side can be",
         [](PdbImage& db) {
             // The header words give 40000 x 1 pixels with 5000-byte rows, and enough zero bytes
             // follow that the only complaint is the size.
             db.items[2].data = BE16(40000) + BE16(1) + BE16(5000) + BE16(0) +
                                std::string(8, '\0') + std::string(5000, '\0');
         },
         nullptr,
         {{2, "40000 x 1 pixels"}}},
        {"table widths out of range",
         nullptr,
         [](std::string& b) {
             // Both bytes fall in the width list; the message names the first bad width and only
             // counts the other.
             b[DataOf(b, 3) + 2] = static_cast<char>(0xFF);
             b[DataOf(b, 3) + 4] = static_cast<char>(0xFB);
         },
         {{3, "column 1 of the table has the width 255 (and 1 more column)"}}},
        {"table with more rows than a table may have",
         [](PdbImage& db) { db.items[4].data = "\xFB" + BE16(65000) + BE16(0); },
         nullptr,
         {{4, "65000 rows and 0 columns, more than the 64000 cells"}}},
        {"table cells past its record",
         nullptr,
         [](std::string& b) { b[DataOf(b, 3)] = static_cast<char>(200); },
         {{3, "needs 600 texts"}}},
        {"stock record with a negative count",
         nullptr,
         [](std::string& b) { SetWord(b, DataOf(b, 5) + 8, 0xFFFF); },
         {{5, "negative"}}},
        {"stock barcode length word wrong",
         nullptr,
         [](std::string& b) { SetWord(b, DataOf(b, 5) + 6, 3); },
         {{5, "barcode 3 characters, but it has 13"}}},
        // Damage that leaves nothing after it readable ends the check.
        {"empty file",
         nullptr,
         [](std::string& b) { b.clear(); },
         {{-1, "fewer than the 78 of a Palm database header; nothing after it can be read"}}},
        {"record list past the end",
         nullptr,
         [](std::string& b) { SetWord(b, 76, 7000); },
         {{-1, "record list of 7000 records runs past the end; nothing after"}}},
        {"directory inside the record list",
         nullptr,
         [](std::string& b) { SetRecordOffset(b, 0, 100); },
         {{-1, "item directory (record 0) starts at offset 100, inside the record list"}}},
        {"directory too short",
         nullptr,
         [](std::string& b) { SetRecordOffset(b, 1, RecordOffset(b, 0) + 10); },
         {{-1, "the item directory holds 10 bytes, too few for 7 items"}}},
    };
    // Each case's problems are listed in the order the checker reports them.
    return cases;
}

// A clean database must give an empty list, even at the edges of the allowed ranges.
TEST_F(VellixTest, ASoundDatabaseHasNoProblems) {
    PdbImage db = EveryKindDatabase();
    // Ends of the ranges a sound file may use.
    db.items.push_back({3, "Wide", std::string("\x01\x01\xFA", 3) + std::string(1, '\0')});
    // After the two pushes there are 9 items, numbered 0 to 8, so child 8 is the highest link that
    // may still be valid.
    db.items.push_back({0, "Last", ListData({0, 8})});
    const std::vector<CheckProblem> problems = CheckDatabaseImage(db.Build(), "sound.pdb");
    // On failure the problems are shown with their text.
    EXPECT_TRUE(problems.empty()) << ShowProblems(problems);
}

TEST_F(VellixTest, EachDamageGivesItsProblemWithTheItem) {
    for (const CheckCase& damaged : CheckCases()) {
        SCOPED_TRACE(damaged.what);
        PdbImage db = EveryKindDatabase();
        // Item changes go before Build so the layout follows them; byte damage goes after and
        // bypasses it.
        if (damaged.change) damaged.change(db);
        std::string bytes = db.Build();
        if (damaged.damage) damaged.damage(bytes);
        const std::vector<CheckProblem> problems = CheckDatabaseImage(bytes, "bad.pdb");
        // ASSERT rather than EXPECT, so the indexing below stays inside both vectors.
        ASSERT_EQ(problems.size(), damaged.problems.size()) << ShowProblems(problems);
        for (size_t p = 0; p < problems.size(); ++p) {
            EXPECT_EQ(problems[p].item, damaged.problems[p].item) << ShowProblems(problems);
            EXPECT_NE(problems[p].what.find(damaged.problems[p].mention), std::string::npos)
                << ShowProblems(problems);
            // An item whose name field could be read is named as stored.
            if (damaged.problems[p].name) {
                // An explicit name covers a problem found while reading one item's bytes as
                // another's, as with the swapped records.
                EXPECT_EQ(problems[p].name, damaged.problems[p].name);
            } else if (problems[p].item >= 0 && !problems[p].name.empty()) {
                // Compares with db after change, so a renamed item would be expected under its new
                // name.
                EXPECT_EQ(problems[p].name, db.items[problems[p].item].name);
            }
        }
    }
}

// Control characters in the path and in the item name come out as \x plus two uppercase hex
// digits. Item -1 gives no item part.
TEST_F(VellixTest, ProblemLinesNameTheFileAndTheItemWithControlsEscaped) {
    const struct {
        CheckProblem problem;
        std::string line;
    } cases[] = {
        {{-1, "", "the header counts 0 records"}, "dir/a\\x0Ab.pdb: the header counts 0 records"},
        {{2, "Logo\r\nforged", "unknown kind 5"},
         "dir/a\\x0Ab.pdb: item 2 \"Logo\\x0D\\x0Aforged\": unknown kind 5"},
    };
    // The same path with a newline is used for both cases, so the path is escaped whether or not
    // an item is named.
    for (const auto& c : cases) EXPECT_EQ(FormatProblem("dir/a\nb.pdb", c.problem), c.line);
}

// The window may hold a database while another file is checked.
TEST_F(VellixTest, CheckingLeavesTheOpenDatabaseAlone) {
    // Builds a visible state: a renamed database, an edited name, the dirty flag and a current
    // item. The check must not touch any of it.
    PdbImage open = EveryKindDatabase();
    open.name = "Open one";
    gDatabase->LoadDatabaseImage(open.Build(), PathOf("open.pdb"));
    InfoItems[3]->Name = "edited";
    gDatabase->SetDirty(true);
    gDatabase->nCurrentItem = 3;
    // Snapshots of the dump and the rebuilt image, taken after the edits, are what the end of the
    // test compares against.
    const std::string dump = DumpDatabase();
    const std::string image = gDatabase->BuildDatabaseImage();

    // Every image the other test feeds the checker, plus a sound one.
    std::vector<std::string> checked = {EveryKindDatabase().Build()};
    for (const CheckCase& damaged : CheckCases()) {
        PdbImage db = EveryKindDatabase();
        if (damaged.change) damaged.change(db);
        checked.push_back(db.Build());
        if (damaged.damage) damaged.damage(checked.back());
    }
    // The results are ignored; only side effects on gDatabase and the hooks matter here.
    for (const std::string& bytes : checked) CheckDatabaseImage(bytes, PathOf("other.pdb"));

    EXPECT_EQ(DumpDatabase(), dump);
    EXPECT_EQ(gDatabase->BuildDatabaseImage(), image);
    EXPECT_EQ(gDatabase->GetFileName(), PathOf("open.pdb"));
    EXPECT_TRUE(gDatabase->IsDirty());
    EXPECT_EQ(gDatabase->nCurrentItem, 3);
    // Checking reports through its return value alone and shows no message.
    EXPECT_TRUE(hooks->messages.empty());
}

}  // namespace
