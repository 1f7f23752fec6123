/*
 * Exports a database into a .vlx folder, converts that folder back and compares both sides, in the
 * Windows-1252 CR LF form and the UTF-8 LF form. ExportAndConvert is the path every round trip
 * takes: it records the database image and each item's serialized record, exports, drops the
 * database, converts the export from inside its folder and records the same again. ExpectExact
 * then wants no inexact lines and identical bytes, while ExpectFaithful lets items the report
 * names differ. Further tests cover file-name bases, repeatable output, refusal of non-empty
 * folders and failed writes, the last through the export's test hooks, which TearDown resets.
 */
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <set>

#include "../../bench/BenchDatabase.h"
#include "Bitmap.h"
#include "ByteStream.h"
#include "ItemStore.h"
#include "TableLayout.h"
#include "TestEnvironment.h"
#include "VellixError.h"
#include "VlxExport.h"
#include "clsDatabase.h"
#include "clsSettings.h"

namespace fs = std::filesystem;

namespace {
// One item as the editor holds it: its name, its kind and the bytes WriteOutItem gives; the
// defaulted == compares all three, so a round trip must keep each of them.
struct ItemImage {
    std::string name;
    int16_t kind = 0;
    std::string record;
    bool operator==(const ItemImage&) const = default;
};

// Serializes every item in InfoItems order, so the image at index i is item i and images from
// before and after an export line up by item number.
std::vector<ItemImage> ItemImages() {
    std::vector<ItemImage> images;
    for (const auto& item : InfoItems) {
        ItemImage image{item->Name, item->GetType(), {}};
        ByteWriter out(image.record);
        item->WriteOutItem(out);
        images.push_back(std::move(image));
    }
    return images;
}

// Both sides of one export and conversion; the after fields stay empty when the conversion fails.
struct RoundTrip {
    ExportReport report;
    std::string fileBefore, fileAfter;
    std::vector<ItemImage> itemsBefore, itemsAfter;
    // The records of the items in the file the database was opened from, when
    // it was, and in the converted one.
    std::vector<std::string> recordsOpened, recordsAfter;
};

// The item records of a database file (item i is record i + 1), each as long as
// the file gives it.
std::vector<std::string> ItemRecords(const std::string& image) {
    // Reads n bytes at offset at as a big-endian number, e.g. the bytes 0x01 0x2C give 300.
    auto be = [&](size_t at, size_t n) {
        uint32_t v = 0;
        for (size_t k = 0; k < n; ++k) v = v << 8 | static_cast<uint8_t>(image[at + k]);
        return v;
    };
    // The record count from the header's two bytes at 76; each record then has an 8-byte entry
    // from offset 78 whose first 4 bytes give where its data starts.
    const size_t count = be(76, 2);
    std::vector<std::string> records;
    // Starting at r = 1 skips the first record, so records[i] belongs to item i; with count 3 only
    // records 1 and 2 are taken.
    for (size_t r = 1; r < count; ++r) {
        // A record ends where the next one starts, and the last one at the end of the image; e.g.
        // record 1 reads its start from bytes 86 to 89 and its end from bytes 94 to 97.
        const size_t end = r + 1 < count ? be(78 + 8 * (r + 1), 4) : image.size();
        const size_t start = be(78 + 8 * r, 4);
        records.push_back(image.substr(start, end - start));
    }
    return records;
}

// True when any inexact line of the report starts with prefix; ExpectFaithful uses it to skip
// items the export said it could not write exactly.
bool Reported(const ExportReport& report, const std::string& prefix) {
    return std::any_of(report.inexact.begin(), report.inexact.end(),
                       [&](const std::string& line) { return line.starts_with(prefix); });
}

// The quote after the number keeps items apart: "item 1 \"" does not match a line for item 10,
// which begins "item 10 \"".
std::string ItemPrefix(size_t index) {
    return "item " + std::to_string(index) + " \"";
}

// A new item of the kind with the default contents FillDefaultItemStruct gives, which the helpers
// below then overwrite.
std::unique_ptr<clsVellixItem> MakeItem(int16_t kind, const std::string& name) {
    auto item = std::make_unique<clsVellixItem>();
    item->FillDefaultItemStruct(kind, name);
    return item;
}

std::unique_ptr<clsVellixItem> TextItem(const std::string& name, const std::string& text) {
    auto item = MakeItem(kKindText, name);
    item->SetText(text);
    return item;
}

std::unique_ptr<clsVellixItem> ListItem(const std::string& name,
                                        const std::vector<int16_t>& children) {
    auto item = MakeItem(kKindList, name);
    item->PutIntListToType(children);
    return item;
}

// Builds the table's contents with BuildTableData from rows, columns, column widths and cells in
// row order; longLayout asks for the long table layout.
std::unique_ptr<clsVellixItem> TableItem(const std::string& name, size_t rows, size_t cols,
                                         const std::vector<uint8_t>& widths,
                                         const std::vector<std::string>& cells,
                                         bool longLayout = false) {
    auto item = MakeItem(kKindTable, name);
    item->SetTableData(BuildTableData(rows, cols, widths, cells, longLayout));
    return item;
}

// The two forms each round-trip test runs in.
constexpr ExportTextForm kForms[] = {ExportTextForm::Windows1252CrLf, ExportTextForm::Utf8Lf};

// Gives each form its own folder, e.g. "gen1" and "gen1-utf8", so the second export never meets
// the first one's files.
std::string FolderName(const std::string& base, ExportTextForm form) {
    return base + (form == ExportTextForm::Utf8Lf ? "-utf8" : "");
}

class VlxExportTest : public VellixTest {
  protected:
    // Replaces the database with a new one for TargetApp 0; the ASSERT returns only from this
    // helper, so the calling test goes on after a failure here.
    void NewDatabase(const std::string& palmName) {
        gDatabase->TargetApp = 0;
        ASSERT_TRUE(gDatabase->AddNewDatabase());
        gDatabase->InfoPalmName = palmName;
    }

    // Exports into folder, converts the export as a fresh program would (from
    // inside the folder, with the column widths setting the report asks for) and
    // keeps both sides.
    RoundTrip ExportAndConvert(const std::string& folder,
                               ExportTextForm form = ExportTextForm::Windows1252CrLf,
                               const std::string& opened = "") {
        RoundTrip trip;
        // The opened file's records are split before anything is exported, for ExpectFaithful to
        // compare the converted records against.
        if (!opened.empty()) trip.recordsOpened = ItemRecords(opened);
        trip.fileBefore = gDatabase->BuildDatabaseImage();
        trip.itemsBefore = ItemImages();
        const std::string out = PathOf(folder);
        trip.report = ExportVellixFolder(out, false, form);
        // The .vlx is taken to be the last file the export writes; the conversion below opens that
        // path.
        EXPECT_TRUE(trip.report.written.back().ends_with(".vlx"));

        // The exported database is dropped so the conversion cannot build on what the export left
        // in memory.
        gDatabase.reset();
        gSettings->GetSetting("Import Column Widths");
        // The conversion reads its column widths according to this setting, so it is set from what
        // the report says the export needs.
        gSettings->SetSetting("Import Column Widths",
                              trip.report.needsImportColumnWidths ? "1" : "0");
        // The conversion runs from inside the folder, where the .vlx names its files; the working
        // directory goes back to dir_ before the result is checked, so a failed conversion does
        // not leave later tests in the export folder.
        fs::current_path(out);
        std::string vlx = trip.report.written.back();
        const bool converted = gDatabase->ImportVellixFormat(vlx, true);
        fs::current_path(dir_);
        EXPECT_TRUE(converted);
        // Returning here leaves the after fields empty, so any later ExpectExact or ExpectFaithful
        // fails on them.
        if (!converted) return trip;
        trip.fileAfter = gDatabase->BuildDatabaseImage();
        trip.itemsAfter = ItemImages();
        trip.recordsAfter = ItemRecords(trip.fileAfter);
        return trip;
    }

    // Every item without an inexact line comes back byte for byte, as the
    // editor held it and as the file it was opened from stored it, and with no
    // line at all so does the whole file.
    static void ExpectFaithful(const RoundTrip& trip) {
        ASSERT_EQ(trip.itemsAfter.size(), trip.itemsBefore.size());
        // Records are compared only when the caller passed the file the database was opened from.
        if (!trip.recordsOpened.empty()) {
            ASSERT_EQ(trip.recordsAfter.size(), trip.recordsOpened.size());
        }
        for (size_t i = 0; i < trip.itemsBefore.size(); ++i) {
            // Items named in the report may come back changed; only the others must match.
            if (Reported(trip.report, ItemPrefix(i))) continue;
            EXPECT_EQ(trip.itemsAfter[i], trip.itemsBefore[i]) << "item " << i;
            if (!trip.recordsOpened.empty()) {
                // Comparing the printed forms gives the same verdict as comparing the bytes, and a
                // failure shows the records with their bytes escaped.
                EXPECT_EQ(::testing::PrintToString(trip.recordsAfter[i]),
                          ::testing::PrintToString(trip.recordsOpened[i]))
                    << "item " << i;
            }
        }
        // The whole file must match only when nothing at all was reported inexact, since any
        // reported item changes its bytes.
        if (trip.report.inexact.empty()) {
            EXPECT_EQ(trip.fileAfter, trip.fileBefore);
        }
    }

    // The strict check: no inexact line, every item and the whole database file byte for byte.
    static void ExpectExact(const RoundTrip& trip) {
        EXPECT_EQ(trip.report.inexact, std::vector<std::string>{});
        EXPECT_EQ(trip.itemsAfter, trip.itemsBefore);
        EXPECT_EQ(trip.fileAfter, trip.fileBefore);
    }

    // Names, references and contents that look awkward but that the files can say.
    void BuildAwkwardDatabase();
};

TEST_F(VlxExportTest, GeneratedDatabasesOfEveryKindComeBackExactly) {
    // Two sizes and seeds, each in both forms.
    for (auto [count, seed] : {std::pair{300, 1u}, std::pair{900, 77u}}) {
        for (ExportTextForm form : kForms) {
            const std::string folder = FolderName("gen" + std::to_string(seed), form);
            SCOPED_TRACE(folder);
            gDatabase->LoadDatabaseImage(benchdb::GenerateDatabase(count, seed), PathOf("gen.pdb"));
            // The generator may end a text in a line break, which the text import
            // drops (a case of its own below); without it every item can come back.
            for (const auto& item : InfoItems) {
                // Only text items are trimmed; e.g. a text "abc\r\n" becomes "abc", and any run of
                // CRs and LFs at the end goes, not just one.
                if (item->GetType() != kKindText) continue;
                std::string text = item->GetText();
                while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) {
                    text.pop_back();
                }
                item->SetText(text);
            }
            // The trimmed database is what gets exported and compared, so ExpectExact sees no
            // inexact line for the trimmed texts.
            ExpectExact(ExportAndConvert(folder, form));
        }
    }
}

// Generated databases as they are, line breaks at the end of texts and all:
// each item the report does not name comes back with the bytes of its record.
TEST_F(VlxExportTest, GeneratedDatabasesComeBackAsFarAsReported) {
    // The image loaded is also passed as the opened file, so each unreported item's record must
    // match the generated bytes.
    for (auto [count, seed] : {std::pair{400, 3u}, std::pair{1500, 20240611u}}) {
        for (ExportTextForm form : kForms) {
            const std::string folder = FolderName("raw" + std::to_string(seed), form);
            SCOPED_TRACE(folder);
            const std::string image = benchdb::GenerateDatabase(count, seed);
            gDatabase->LoadDatabaseImage(image, PathOf("gen.pdb"));
            ExpectFaithful(ExportAndConvert(folder, form, image));
        }
    }
}

TEST_F(VlxExportTest, TheExampleConversionComesBackExactly) {
    // The examples folder is found from the test data folder, two levels up.
    const fs::path examples = fs::path(VELLIX_TEST_DATA) / ".." / ".." / "examples";
    // The example .vlx names its files relative to its folder, so the conversion runs from inside
    // it.
    fs::current_path(examples);
    std::string vlx = (examples / "parts.vlx").string();
    const bool converted = gDatabase->ImportVellixFormat(vlx, true);
    fs::current_path(dir_);
    ASSERT_TRUE(converted);
    // The database as the conversion built it, in both forms.
    const std::string image = gDatabase->BuildDatabaseImage();
    for (ExportTextForm form : kForms) {
        SCOPED_TRACE(FolderName("parts", form));
        gDatabase->LoadDatabaseImage(image, PathOf("parts.pdb"));
        ExpectExact(ExportAndConvert(FolderName("parts", form), form));
    }
}

// Names, references and contents that look awkward but that the files can say.
TEST_F(VlxExportTest, AwkwardButExpressibleItemsComeBackExactly) {
    // The database is built again for each form, since the previous round trip left the converted
    // one in its place.
    for (ExportTextForm form : kForms) {
        SCOPED_TRACE(FolderName("odd", form));
        BuildAwkwardDatabase();
        ExpectExact(ExportAndConvert(FolderName("odd", form), form));
    }
}

void VlxExportTest::BuildAwkwardDatabase() {
    NewDatabase("Odd names");
    // The root lists item 7 before items 4 to 6 and itself as the last child, 0.
    InfoItems[0] = ListItem("Home", {1, 2, 3, 7, 0});
    InfoItems.push_back(TextItem("", "a\r\nb"));            // 1: empty name
    InfoItems.push_back(TextItem("  Spaced  ", ""));        // 2: outer blanks, empty text
    InfoItems.push_back(ListItem("Sub", {5, 3, 0, 6}));     // 3: forward, self, root
    // Column widths 20, 0 and 250 with six of nine cells empty, among them the last two.
    InfoItems.push_back(TableItem("T", 3, 3, {20, 0, 250},  // 4: empty last cells
                                  {"a", "", "", "", "", "", "x", "", "y"}));
    auto stock = MakeItem(kKindStock, "S");  // 5
    // The stock list mixes strings, floats and int16 values, with -0.0f, 1e-45f (which rounds to
    // the smallest positive denormal float) and 3.4e38f near the float maximum, so the export must
    // write each float so it reads back to the same bits.
    stock->SetStockItemList({std::string("4006381333931"), std::string(" sku "),
                             std::string("Desc\r\nline two"), std::string("Qty"), 3.0f,
                             std::string(""), -0.0f, std::string("Tiny"), 1e-45f,
                             std::string("Big"), 3.4e38f, std::string("Third"), 0.1f, int16_t{1},
                             int16_t{4}, int16_t{5}});
    InfoItems.push_back(std::move(stock));
    // A bitmap item left with the defaults MakeItem gives.
    InfoItems.push_back(MakeItem(kKindBitmap, "Logo"));  // 6: the default bitmap
    // A line feed with no carriage return, in the name and in the text.
    InfoItems.push_back(TextItem("line\nfeed", "lone\nfeed"));
    auto bare = MakeItem(kKindStock, "Bare");
    bare->SetStockItemList({std::string(""), std::string(""), std::string("")});
    InfoItems.push_back(std::move(bare));
    // A one-column table of 251 rows stored in the long layout; the inexact cases below show a
    // one-row table in that layout being reported.
    InfoItems.push_back(TableItem("Long", 251, 1, {50}, std::vector<std::string>(251, "r"), true));
}

// European names and texts, every character Windows-1252 holds, and texts whose
// Windows-1252 bytes look like UTF-8 come back in both forms; the UTF-8 form is
// UTF-8 with LF line ends where that says the same.
TEST_F(VlxExportTest, EuropeanNamesAndTextsComeBackInBothForms) {
    // Bytes 1 to 255 in order, all but NUL, for a text that holds every other byte.
    std::string everyByte;
    for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
    // Wrapped in a lambda so each form gets the database built afresh.
    auto build = [&] {
        NewDatabase("Caf\xE9 Men\xFC");
        InfoItems[0] = ListItem("Contents", {1, 2, 3, 4, 5, 6});
        InfoItems.push_back(
            TextItem("Cr\xE8me br\xFBl\xE9\x65", "Caramel \x96 \x80\x35\r\nZweite"));
        InfoItems.push_back(TextItem("Zw\xF6lf \xC4pfel \x96 \x80\x35", everyByte + "x"));
        // Windows-1252 bytes that read as UTF-8: "\xC3\xA9" is UTF-8 for one
        // character, and a text may begin with the bytes of the byte order mark.
        InfoItems.push_back(TextItem("\xC3\xA9", "\xEF\xBB\xBF\xC3\xA9"));
        InfoItems.push_back(TableItem("Gr\xF6\xDF\x65n", 2, 2, {50, 50},
                                      {"Gr\xF6\xDF\x65", "\x80\x31", "\xC3\xA9", "line\nfeed"}));
        auto stock = MakeItem(kKindStock, "\xC4pfel");
        stock->SetStockItemList({std::string("4006381333931"), std::string("SKU-\xC4"),
                                 std::string("Zw\xF6lf \xC4pfel\r\nfrisch"), std::string("Preis"),
                                 5.0f, int16_t{1}, int16_t{4}});
        InfoItems.push_back(std::move(stock));
        // A description whose line feeds follow no carriage return.
        auto lone = MakeItem(kKindStock, "Lone");
        lone->SetStockItemList(
            {std::string("1"), std::string("S"), std::string("eins\nzwei \xC4"), int16_t{0}});
        InfoItems.push_back(std::move(lone));
    };
    for (ExportTextForm form : kForms) {
        const std::string folder = FolderName("european", form);
        SCOPED_TRACE(folder);
        build();
        const RoundTrip trip = ExportAndConvert(folder, form);
        ExpectExact(trip);
        const std::string vlx = ReadFile(trip.report.written.back());
        if (form == ExportTextForm::Utf8Lf) {
            // The UTF-8 file opens with EF BB BF and writes the Windows-1252 E9 and FC as C3 A9
            // and C3 BC, with LF alone between the lines.
            EXPECT_TRUE(vlx.starts_with("\xEF\xBB\xBF")) << vlx;
            EXPECT_NE(vlx.find("\nCaf\xC3\xA9 Men\xC3\xBC\n0\n"), std::string::npos) << vlx;
            EXPECT_EQ(vlx.find('\r'), std::string::npos) << vlx;
        } else {
            // The Windows-1252 form writes the name's bytes as held, between CR LF line ends.
            EXPECT_NE(vlx.find("\r\nCaf\xE9 Men\xFC\r\n0\r\n"), std::string::npos) << vlx;
        }
        // Every text file of the UTF-8 form is UTF-8 or plain ASCII.
        for (const std::string& path : trip.report.written) {
            // Bitmaps are binary and the Windows-1252 form may hold any byte, so only text files
            // of the UTF-8 form are checked.
            if (form != ExportTextForm::Utf8Lf || path.ends_with(".bmp")) continue;
            const std::string bytes = ReadFile(path);
            const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x80;
            });
            // A file may skip the mark only when every byte is below 0x80.
            EXPECT_TRUE(ascii || bytes.starts_with("\xEF\xBB\xBF")) << path;
        }
    }
}

TEST_F(VlxExportTest, EachInexactCaseGivesItsLine) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string prefix;  // "item N \"" or "database "
        std::string phrase;
    };
    // Adds a one-row, two-column table as item 2, after the base database's root and note.
    auto addTable = [](std::vector<std::string> cells, bool longLayout) {
        InfoItems.push_back(TableItem("T", 1, 2, {50, 50}, cells, longLayout));
    };
    const std::vector<Case> cases = {
        {"comma in a name", [] { InfoItems[1]->Name = "a,b"; }, ItemPrefix(1), "comma"},
        {"NUL in a name", [] { InfoItems[1]->Name = std::string("a\0b", 3); }, ItemPrefix(1),
         "NUL"},
        {"shared name",
         [] {
             // A second item named "Note" that the root also lists, so two children share a name.
             InfoItems.push_back(TextItem("Note", "y"));
             InfoItems[0]->PutIntListToType({1, 2});
         },
         ItemPrefix(0), "child 2 refers to item 2, which a list file can name only as"},
        {"text ending in a line break", [] { InfoItems[1]->SetText("x\r\n"); }, ItemPrefix(1),
         "ends in a carriage return"},
        {"link to a missing item",
         [] {
             // Child 40 refers past the two items the database has.
             InfoItems[0]->PutIntListToType({1, 40});
         },
         ItemPrefix(0), "item 40, which does not exist"},
        {"bar in a cell",
         [&] {
             addTable({"a|b", "c"}, false);
         },
         ItemPrefix(2), "\"|\""},
        {"blank around a cell",
         [&] {
             addTable({" a", "c"}, false);
         },
         ItemPrefix(2), "trims"},
        {"small table in the long layout",
         [&] {
             addTable({"a", "b"}, true);
         },
         ItemPrefix(2), "long layout"},
        {"bitmap stored uncompressed",
         [] {
             auto item = MakeItem(kKindBitmap, "B");
             std::vector<uint8_t> image(16 + 8, 0);
             // The 8 bytes after the first 16 are 2 rows of 4 row bytes, all zero.
             image[1] = 32, image[3] = 2, image[5] = 4;  // 32 x 2, row bytes 4
             item->SetBitmapData(image);
             InfoItems.push_back(std::move(item));
         },
         ItemPrefix(2), "uncompressed"},
        {"text stored with a line feed alone",
         [] {
             InfoItems[1]->SetText("a\nb");
             // Building and reloading the image makes the editor hold the text as a stored
             // database gives it, not as SetText left it.
             gDatabase->LoadDatabaseImage(gDatabase->BuildDatabaseImage(), "lf.pdb");
         },
         ItemPrefix(1), "line feed with no space before it"},
        {"held header fields",
         [] {
             std::string image = gDatabase->BuildDatabaseImage();
             // A changed header field, reloaded; the report's line for it starts with "database "
             // instead of an item prefix.
             image[70] = 7;  // unique ID seed
             gDatabase->LoadDatabaseImage(image, "held.pdb");
         },
         "database ", "header"},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        for (ExportTextForm form : kForms) {
            const std::string folder = FolderName("case" + std::to_string(k), form);
            SCOPED_TRACE(std::string(cases[k].what) + " " + folder);
            // Each case starts from the same base: item 0 "Contents" listing item 1, a text "Note"
            // holding "x"; the change then alters it.
            NewDatabase("Cases");
            InfoItems[0]->Name = "Contents";
            InfoItems[0]->PutIntListToType({1});
            InfoItems.push_back(TextItem("Note", "x"));
            cases[k].change();
            RoundTrip trip = ExportAndConvert(folder, form);
            const auto& lines = trip.report.inexact;
            // One line must both start with the case's prefix and hold its phrase, so a phrase
            // about another item does not count.
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.starts_with(cases[k].prefix) &&
                       line.find(cases[k].phrase) != std::string::npos;
            })) << ::testing::PrintToString(lines);
            // Everything the report leaves out must still come back exactly.
            ExpectFaithful(trip);
        }
    }
}

TEST_F(VlxExportTest, DatabasesFromTheFuzzCorpusComeBackAsFarAsReported) {
    const fs::path corpus = fs::path(VELLIX_TEST_DATA) / ".." / ".." / "fuzz" / "corpus" / "pdb";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(corpus)) files.push_back(entry.path());
    // Sorting fixes each file's index, and so its folder name, from run to run.
    std::sort(files.begin(), files.end());
    size_t opened = 0;
    for (size_t k = 0; k < files.size(); ++k) {
        for (ExportTextForm form : kForms) {
            const std::string folder = FolderName("fuzz" + std::to_string(k), form);
            SCOPED_TRACE(files[k].filename().string() + " " + folder);
            // Each file is loaded into a fresh database, so one file's state cannot carry into the
            // next.
            gDatabase.reset();
            const std::string image = ReadFile(files[k].string());
            // A file counts only when it both loads and builds back to an image; a VellixError
            // from either skips it for this form.
            try {
                gDatabase->LoadDatabaseImage(image, files[k].string());
                gDatabase->BuildDatabaseImage();
            } catch (const VellixError&) {
                continue;  // files the editor refuses are no export's concern
            }
            ++opened;
            ExpectFaithful(ExportAndConvert(folder, form, image));
        }
    }
    // At least one corpus file must have been exported, so the test cannot pass with nothing
    // checked.
    EXPECT_GT(opened, 0u);
}

// Upper-cases the base and cuts it at the first dot before the lookup, e.g. "Con.txt" becomes
// "CON" and is reserved; a base with no dot is looked up whole.
bool IsReservedOnWindows(std::string base) {
    for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    base = base.substr(0, base.find('.'));
    static const std::set<std::string> reserved = {
        "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
        "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    return reserved.count(base) > 0;
}

TEST(VlxExportFileNames, AreSafeUniqueAndStable) {
    // Case variants, path characters, reserved device names, trailing dots and blanks, empty and
    // blank names, control bytes, a Windows-1252 byte and a 300-character name.
    const std::vector<std::string> names = {
        "Bolts",     "bolts",
        "BOLTS",     "a/b\\c:d*e?f\"g<h>i|j",
        "trailing.", "trailing ",
        "con",       "Con.txt",
        "nul",       "COM1",
        "lpt9",      "aux.",
        "",          "   ",
        "...",       std::string("tab\there\x01\x7f", 11),
        "\xe9t\xe9", std::string(300, 'x'),
        "x-y_z",     "Contents",
    };
    std::set<std::string> seen;
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        // Both functions must give bases of at most 48 characters drawn from letters, digits, "-"
        // and "_" only, never a reserved device name.
        for (const std::string& base :
             {ItemFileBase(static_cast<int32_t>(i), names[i]), SafeFileBase(names[i])}) {
            EXPECT_LE(base.size(), 48u);
            for (unsigned char c : base) {
                EXPECT_TRUE(std::isalnum(c) || c == '-' || c == '_') << base;
            }
            EXPECT_FALSE(IsReservedOnWindows(base)) << base;
            if (!base.empty()) {
                EXPECT_NE(base.back(), '.');
            }
        }
        std::string item = ItemFileBase(static_cast<int32_t>(i), names[i]);
        // The same index and name must give the same base on every call.
        EXPECT_EQ(item, ItemFileBase(static_cast<int32_t>(i), names[i]));
        // Bases are compared lower-cased, so "Bolts", "bolts" and "BOLTS" must still differ after
        // case is dropped.
        for (char& c : item) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(seen.insert(item).second) << item;
    }
}

TEST_F(VlxExportTest, ExportingTheSameDatabaseTwiceWritesTheSameFiles) {
    gDatabase->LoadDatabaseImage(benchdb::GenerateDatabase(120, 5), PathOf("gen.pdb"));
    // Pairs each written file's path relative to its folder with its bytes, in the order the
    // report lists them, so order, names and contents must all match.
    auto names = [](const ExportReport& report, const std::string& folder) {
        std::vector<std::pair<std::string, std::string>> files;
        for (const std::string& path : report.written) {
            files.emplace_back(fs::relative(path, folder).string(), ReadFile(path));
        }
        return files;
    };
    EXPECT_EQ(names(ExportVellixFolder(PathOf("one"), false), PathOf("one")),
              names(ExportVellixFolder(PathOf("two"), false), PathOf("two")));
}

TEST_F(VlxExportTest, RefusesAFolderThatHoldsAnythingUnlessForced) {
    NewDatabase("Parts");
    fs::create_directory(PathOf("out"));
    WriteFile(PathOf("out/keep.txt"), "mine");
    // Without force a folder holding any entry is refused before anything is written; the folder
    // still holds only keep.txt.
    EXPECT_THROW(ExportVellixFolder(PathOf("out"), false), VellixError);
    EXPECT_EQ(std::distance(fs::directory_iterator(PathOf("out")), fs::directory_iterator()), 1);

    const ExportReport report = ExportVellixFolder(PathOf("out"), true);
    // A new database's root alone gives one list file plus the .vlx, and with force the foreign
    // file stays beside them.
    EXPECT_EQ(report.written.size(), 2u);  // the root's list and the .vlx
    EXPECT_EQ(ReadFile(PathOf("out/keep.txt")), "mine");
}

TEST_F(VlxExportTest, AFailedWriteNamesTheFileAndTheFilesWrittenBefore) {
    NewDatabase("Parts");
    InfoItems[0]->Name = "Contents";
    InfoItems.push_back(TextItem("B", "text"));
    // A directory where the text file would go makes that write fail after the root's list file
    // was written.
    fs::create_directories(PathOf("out/1-B.txt"));  // a folder where the text file goes
    try {
        ExportVellixFolder(PathOf("out"), true);
        FAIL() << "the export went through";
    } catch (const VellixError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("1-B.txt"), std::string::npos) << message;
        EXPECT_NE(message.find("0-Contents.lst"), std::string::npos) << message;
    }
    // The file written before the failure stays, and the .vlx, written last, never appears.
    EXPECT_TRUE(fs::is_regular_file(PathOf("out/0-Contents.lst")));
    EXPECT_FALSE(fs::exists(PathOf("out/Parts.vlx")));
}

// Names of the folder's entries, sorted so comparisons do not depend on directory order.
std::vector<std::string> EntriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class VlxExportSafetyTest : public VlxExportTest {
  protected:
    // The hooks are reset here too, so a test that fails before resetting them cannot make the
    // next test's exports fail.
    void TearDown() override {
        SetExportHookForTests(nullptr);
        FailExportAfterBytesForTests(-1);
        VlxExportTest::TearDown();
    }

    // A root naming one text item: files 0-Contents.lst, 1-Note.txt, Parts.vlx.
    void NoteDatabase(const std::string& text) {
        NewDatabase("Parts");
        InfoItems[0]->Name = "Contents";
        InfoItems[0]->PutIntListToType({1});
        InfoItems.push_back(TextItem("Note", text));
    }
};

// A link planted under an export's file name once the folder was found empty is
// never written through, with force or without: the export stops there, and the
// file it points to keeps its bytes.
TEST_F(VlxExportSafetyTest, ALinkPlantedAfterTheCheckIsNeverFollowed) {
    for (bool force : {false, true}) {
        SCOPED_TRACE(force ? "force" : "empty folder");
        const std::string out = PathOf(force ? "forced" : "plain");
        const std::string victim = PathOf("victim");
        WriteFile(victim, "victim's bytes");
        NoteDatabase("note text");
        // The hook plants a link to the victim under the text file's name, after the export has
        // checked the folder.
        SetExportHookForTests([&] { fs::create_symlink(victim, out + "/1-Note.txt"); });
        try {
            ExportVellixFolder(out, force);
            FAIL() << "the export went through";
        } catch (const VellixError& error) {
            // Without force the entry is reported as having appeared after the folder was found
            // empty; with force, as something that is not a regular file.
            const std::string why = force ? "an entry that is no regular file has that name"
                                          : "an entry of that name appeared in the folder after "
                                            "it was found empty, and is left as it was";
            EXPECT_EQ(std::string(error.what()),
                      "Cannot write " + out + "/1-Note.txt: " + why +
                          ".\r\nThese new files were written and stay (1):\r\n" + out +
                          "/0-Contents.lst");
        }
        // The link itself stays in place, and the folder holds only the list file and the link.
        EXPECT_TRUE(fs::is_symlink(out + "/1-Note.txt"));
        EXPECT_EQ(EntriesOf(out), (std::vector<std::string>{"0-Contents.lst", "1-Note.txt"}));
        EXPECT_EQ(ReadFile(victim), "victim's bytes");
        // The hook's lambda refers to this iteration's out and victim, so it is cleared before
        // they go out of scope.
        SetExportHookForTests(nullptr);
    }
}

// An export that fails in the middle of a file, into a new folder or over an
// old export (with a hard-link snapshot of it): what was cut short is gone, every
// old file is whole, the snapshot is untouched, and the message tells which
// files are new, which were replaced and which are as they were. The case that
// does not fail shows a complete export over the snapshot.
TEST_F(VlxExportSafetyTest, AFailedOrForcedExportKeepsOldFilesWhole) {
    struct Case {
        const char* what;
        bool overOld;
        bool fails;
        std::string message;  // "OUT" stands for the folder
    };
    const std::vector<Case> cases = {
        {"new folder", false, true,
         "Cannot write OUT/1-Note.txt: No space left on device.\r\nWhat was written of it was "
         "removed.\r\nThese new files were written and stay (1):\r\nOUT/0-Contents.lst"},
        {"over an old export", true, true,
         "Cannot write OUT/1-Note.txt: No space left on device.\r\nThese files were replaced by "
         "new ones (1):\r\nOUT/0-Contents.lst\r\nThese files are left as they were (2):\r\n"
         "OUT/1-Note.txt\r\nOUT/Parts.vlx"},
        {"over an old export, no failure", true, false, ""},
    };
    const std::vector<std::string> names = {"0-Contents.lst", "1-Note.txt", "Parts.vlx"};
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.what);
        const std::string out = PathOf("out" + std::to_string(k));
        const std::string snap = PathOf("snap" + std::to_string(k));
        std::vector<std::string> oldBytes;
        // An old export of a 500-byte note is made first, and hard links to its files form the
        // snapshot; a hard link shares the file's bytes, so any write into an old file in place
        // would show in the snapshot too.
        if (c.overOld) {
            NoteDatabase(std::string(500, 'o'));
            ExportVellixFolder(out, false);
            fs::create_directory(snap);
            for (const std::string& name : names) {
                fs::create_hard_link(out + "/" + name, snap + "/" + name);
                oldBytes.push_back(ReadFile(out + "/" + name));
            }
        }
        // The new note, 500 'n' bytes, differs from the old one in every byte.
        NoteDatabase(std::string(500, 'n'));
        if (c.fails) {
            // Past the list file and halfway into the text file.
            FailExportAfterBytesForTests(
                static_cast<int64_t>(std::string("Note\r\n").size() + 250));
        }
        std::string message;
        ExportReport report;
        try {
            report = ExportVellixFolder(out, c.overOld);
        } catch (const VellixError& error) {
            message = error.what();
        }
        // Reset at once so the exports of the next cases do not fail.
        FailExportAfterBytesForTests(-1);
        std::string expected = c.message;
        // Puts the real folder in place of each "OUT" in the expected message.
        for (size_t at; (at = expected.find("OUT")) != std::string::npos;) {
            expected.replace(at, 3, out);
        }
        EXPECT_EQ(message, expected);
        // No temporary or partial file is left beside the export's own files.
        std::vector<std::string> present = names;
        // Into a new folder only the list file written before the failure remains; over an old
        // export all three names are present.
        if (c.fails && !c.overOld) present = {"0-Contents.lst"};
        EXPECT_EQ(EntriesOf(out), present);
        if (!c.fails) {
            // A complete export over the old one lists all three files as replaced, and the note
            // holds the new bytes.
            EXPECT_EQ(report.replaced.size(), names.size());
            EXPECT_EQ(ReadFile(out + "/1-Note.txt"), std::string(500, 'n'));
        }
        if (c.overOld) {
            for (size_t i = 0; i < names.size(); ++i) {
                // The snapshot keeps the old bytes in every case, which holds only if new files
                // took the old names' places instead of being written into the old files.
                EXPECT_EQ(ReadFile(snap + "/" + names[i]), oldBytes[i]) << names[i];
            }
            if (c.fails) {
                // After the failure the old note is whole, and Parts.vlx is still the very file
                // the snapshot links to, never replaced.
                EXPECT_EQ(ReadFile(out + "/1-Note.txt"), oldBytes[1]);
                EXPECT_TRUE(fs::equivalent(out + "/Parts.vlx", snap + "/Parts.vlx"));
            }
        }
    }
}
}  // namespace
