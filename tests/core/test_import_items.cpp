/*
 * Exercises the import routines against files written into the test folder: plain text, list files
 * whose lines name items, bar-separated tables, stock files that name further text and list files,
 * and bitmaps. Each test writes a file with WriteFile, imports it into a fresh item, and compares
 * the kind, text, list, table bytes or raw data with expected values, together with the messages
 * captured by hooks. The fixture gives every test a new database whose item 0 is the root.
 * AddItems appends named items after the root so list lines have names to resolve against. Empty
 * paths and cancelled dialogs are driven through hooks->openAnswers and checked through
 * hooks->openRequests.
 */
#include <filesystem>
#include <limits>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/stat.h>
#endif

#include "ImportRoutines.h"
#include "ItemNameResolver.h"
#include "ItemStore.h"
#include "TableLayout.h"
#include "TestEnvironment.h"
#include "clsDatabase.h"
#include "clsSettings.h"
#include "clsVellixItem.h"
#include "test_items_helpers.h"

using itemtest::AsString;
using itemtest::FromHex;

namespace {
// Fixture for import tests that need a live database; hooks->messages collects every message an
// import raises.
class ImportItemsTest : public VellixTest {
  protected:
    // The base setup runs first so the environment exists before target app 0 is chosen and the
    // new database is made.
    void SetUp() override {
        VellixTest::SetUp();
        gDatabase->TargetApp = 0;
        gDatabase->AddNewDatabase();
    }
    // Appends named items to the database.
    void AddItems(std::initializer_list<const char*> names) {
        // The names become items 1, 2, 3 and so on, in the order given.
        for (const char* name : names) {
            // Each name is placed at the current item count, which is the end of the store.
            int32_t index = GetItemCount();
            auto item = std::make_unique<clsVellixItem>();
            // The false flag asks for no renumbering of references, which an item placed at the
            // end does not need.
            gDatabase->AppendInfoItem(name, std::move(item), false, index);
        }
    }
    // Returns the table data as a string so it can be compared with FromHex output in one
    // EXPECT_EQ.
    std::string TableBytes(clsVellixItem& item) {
        std::vector<uint8_t> data;
        item.GetTableData(data);
        return AsString(data);
    }
};

// Trailing line ends and a NUL tail are dropped, while inner and leading blanks and line ends
// survive; a leading lone LF in a file without CR comes back as CR LF.
TEST_F(ImportItemsTest, TextDropsTrailingLineEndsOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"ab\r\ncd\r\n\r\n", "ab\r\ncd"},
        {"\r\n\r\n", ""},
        {"  keep blanks  \r\n", "  keep blanks  "},
        {std::string("x\0\r\n", 4), "x"},
        // A file holding a CR keeps every byte: a lone LF stays (it reads back as
        // CR LF after a save).
        {"lone\nLF\n\nx\r\ny", "lone\nLF\n\nx\r\ny"},
        // A file with no CR has LF line ends, stored as the CR LF file is.
        {"\nfirst", "\r\nfirst"},
        {"ab\ncd\n\n", "ab\r\ncd"},
    };
    for (const auto& [contents, text] : cases) {
        WriteFile("t.txt", contents);
        clsVellixItem item;
        std::string path = "t.txt";
        ASSERT_TRUE(item.ImportSingleTextItem(path));
        EXPECT_EQ(item.GetType(), kKindText);
        EXPECT_EQ(item.GetText(), text);
    }
}

// Items are 0 "Contents", 1 " Bolts ", 2 "Nuts" and 3 "Bolts", so the item count is 4.
TEST_F(ImportItemsTest, ListNamesResolveInOrderOfPreference) {
    InfoItems[0]->Name = "Contents";
    AddItems({" Bolts ", "Nuts", "Bolts"});  // items 1, 2, 3
    ItemNameResolver titles({"New One", "Nuts", "New Two"});
    // "Bolts" finds item 1 even though item 1 is stored as " Bolts ", so blanks around names do
    // not stop a match. A pending title at position p in the resolver becomes item 4 + p, so "New
    // Two" is 6 and "New One" is 4. "Nuts" is also a pending title, but "nuts" matches nothing.
    WriteFile("l.lst", "Bolts\r\n Contents \r\nNew Two\r\nnuts\r\nNew One\r\nMissing\r\nAlso gone");
    clsVellixItem item;
    std::string path = "l.lst";
    ASSERT_TRUE(item.ImportListItem(path, titles));
    // Existing names win (first of two), pending titles count from the item count,
    // names compare with case, and "Contents" is the root's own name here.
    EXPECT_EQ(item.GetList(), "1,0,6,4");
    // All unmatched lines go into one message, in file order and joined by commas.
    EXPECT_EQ(hooks->MessageTexts(),
              std::vector<std::string>{"List Items nuts,Missing,Also gone not found."});

    // With the root renamed, the line "Contents" can only reach item 0 through the fixed name.
    InfoItems[0]->Name = "Root";
    ItemNameResolver none;
    WriteFile("c.lst", "Contents\r\n");
    clsVellixItem root;
    path = "c.lst";
    ASSERT_TRUE(root.ImportListItem(path, none));
    EXPECT_EQ(root.GetList(), "0");  // the root by its fixed name
}

// Every line that names nothing is reported, a blank one too (as an empty name),
// even when it is the only one.
TEST_F(ImportItemsTest, ListNamesNotFoundAreAllReported) {
    AddItems({"Bolts", "Nuts"});  // items 1 and 2
    const struct {
        std::string file;
        std::string children;
        std::string message;
    } cases[] = {
        {"Bolts\r\n   \r\nNuts", "1,2", "List Items  not found."},
        {"\r\nGone\r\n\r\nNuts", "2", "List Items ,Gone, not found."},
        {"Gone\r\n", "", "List Items Gone not found."},
        {"Nuts\r\nBolts\r\n", "2,1", ""},
    };
    // Messages are cleared for each case so each one is judged alone; a case with no unmatched
    // line must raise no message at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        hooks->messages.clear();
        WriteFile("l.lst", c.file);
        clsVellixItem item;
        ItemNameResolver none;
        std::string path = "l.lst";
        ASSERT_TRUE(item.ImportListItem(path, none));
        EXPECT_EQ(item.GetList(), c.children);
        EXPECT_EQ(hooks->MessageTexts(), c.message.empty() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{c.message});
    }
}

// Each case imports through ImportInfoItem as a table. The widths flag makes the first line a row
// of column widths rather than cells. A case with no bytes expects the import to fail, keep the
// default table and explain why.
TEST_F(ImportItemsTest, TableFiles) {
    struct Case {
        std::string file;
        bool widths;
        std::string bytes;  // the table data, or "" when the default table stays
        std::string message;
    };
    // The expected data for the first case, where rows of three, two and one fields make a table
    // of three columns.
    const std::string threeByThree = "03 03 32 32 32 61 00 62 00 63 00 64 00 65 00 00 66 00 00 00";
    // With widths on, "one line" is used up as the widths line and leaves no row. An empty file
    // has no column whichever flag is set.
    const Case cases[] = {
        {"a|b|c\r\nd|e\r\nf", false, threeByThree, ""},
        {"20|300|x\r\na|b|c\r\nd|e\r\nf\r\n", true,
         "03 03 14 FA 00 61 00 62 00 63 00 64 00 65 00 00 66 00 00 00", ""},
        {"-5|2.5|3.5\r\n a | b \r\n", true, "01 03 00 02 04 61 00 62 00 00", ""},
        // Widths beyond every range are clamped like any other.
        {"99999999999999999999|1e400|-1e400|-99999999999999999999\r\na", true,
         "01 04 FA FA 00 00 61 00 00 00 00", ""},
        {"a|b|\r\n", false, "01 02 32 32 61 00 62 00", ""},
        {"a||b", false, "01 03 32 32 32 61 00 00 62 00", ""},
        {"one line", true, "",
         "Number of table rows less than 1.\r\nImport aborted: default table created."},
        {"", false, "",
         "Number of table columns less than 1.\r\nImport aborted: default table created."},
        {"", true, "",
         "Number of table columns less than 1.\r\nImport aborted: default table created."},
    };
    // A default table is built for every case so that a refused import can be compared with it;
    // the result must be true exactly when bytes are expected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        hooks->messages.clear();
        WriteFile("t.tbl", c.file);
        clsVellixItem item;
        ItemNameResolver none;
        bool imported = item.ImportInfoItem("t.tbl", none, kKindTable, "T", c.widths);
        EXPECT_EQ(imported, !c.bytes.empty());
        clsVellixItem defaults;
        defaults.FillDefaultTable();
        EXPECT_EQ(TableBytes(item), c.bytes.empty() ? TableBytes(defaults) : FromHex(c.bytes));
        if (c.message.empty()) {
            EXPECT_TRUE(hooks->messages.empty());
        } else {
            EXPECT_EQ(hooks->MessageTexts(), std::vector<std::string>{c.message});
        }
    }
}

// The table import counts columns without storing the fields of every line.
TEST(ImportRoutinesCount, CountBarFieldsAgreesWithTheSplitter) {
    // For every line and every cap, including 0, the counter must give what the splitter gives, as
    // well as cap + 1 when a line holds more fields than the cap.
    const std::string lines[] = {"", "|", "||", "a|b|", "a||b", "|a", "a|b|c|d", "a|b|c|"};
    for (const std::string& line : lines) {
        for (int32_t maxFields : {0, 1, 2, 3, 25000}) {
            std::vector<std::string> fields;
            EXPECT_EQ(CountBarFields(line, maxFields), SplitBarFields(fields, line, maxFields))
                << line << " F=" << maxFields;
        }
    }
}

TEST_F(ImportItemsTest, LargeTablesTakeTheLongLayoutOrAreRefused) {
    std::string tall;
    // The 300 one-cell rows end with a line end, which adds no row; this test only checks the
    // start of the resulting data.
    for (int i = 0; i < 300; ++i) tall += "c\r\n";
    WriteFile("tall.tbl", tall);
    clsVellixItem item;
    std::string path = "tall.tbl";
    ASSERT_TRUE(item.ImportTableItem(path, false));
    EXPECT_EQ(TableBytes(item).substr(0, 6), FromHex("FB 01 2C 00 01 32"));

    std::string row;
    // Each row ends in a bar that starts no field, so every row has 260 fields. 260 × 260 = 67600
    // cells, which is over the 64000 limit, so this import is refused with the message below.
    for (int i = 0; i < 260; ++i) row += "x|";
    std::string square;
    for (int i = 0; i < 260; ++i) square += row + "\r\n";
    WriteFile("square.tbl", square);
    path = "square.tbl";
    clsVellixItem refused;
    hooks->messages.clear();
    EXPECT_FALSE(refused.ImportTableItem(path, false));
    EXPECT_EQ(hooks->MessageTexts(),
              std::vector<std::string>{
                  "Total Rows * Total Columns is greater than 64000.\rThis table is to large."});
}

TEST_F(ImportItemsTest, StockFiles) {
    AddItems({"Bolts", "Nuts"});
    WriteFile("desc.txt", "Line one\r\nLine two\r\n");
    WriteFile("links.lst", "Nuts\r\nBolts\r\n");
    // The folder holds its own links.lst naming only "Bolts", so the later backslash path can be
    // told apart from the top-level links.lst.
    std::filesystem::create_directory("sub");
    WriteFile("sub/links.lst", "Bolts\r\n");
    const std::string full =
        "12345\r\nSKU-9\r\ndesc.txt\r\nlinks.lst\r\nQty\r\n2.5\r\nPrice\r\n3\r\n";

    clsVellixItem item;
    std::string path = "s.stk";
    WriteFile(path, full);
    ItemNameResolver none;
    ASSERT_TRUE(item.ImportStockItem(path, none));
    StockItemList fields;
    item.GetStockItemList(fields);
    EXPECT_EQ(fields, (StockItemList{"12345", "SKU-9", "Line one\r\nLine two", "Qty", 2.5f, "Price",
                                     3.0f, int16_t{2}, int16_t{1}}));
    EXPECT_EQ(item.GetStockHeader()[3], 5);

    // Backslashes name folders; four lines alone give no pairs; missing files and
    // blank lines give no description and no links.
    WriteFile(path, "B\r\nS\r\n nothing.txt \r\nsub\\links.lst\r\n");
    // " nothing.txt " names no file, so the description is empty, and sub\links.lst gives the
    // single link 1.
    clsVellixItem four;
    ASSERT_TRUE(four.ImportStockItem(path, none));
    four.GetStockItemList(fields);
    EXPECT_EQ(fields, (StockItemList{"B", "S", "", int16_t{1}}));

    // Short files read the missing lines as empty; a lone label keeps the value 0.
    WriteFile(path, "B\r\n");
    clsVellixItem shortFile;
    ASSERT_TRUE(shortFile.ImportStockItem(path, none));
    shortFile.GetStockItemList(fields);
    EXPECT_EQ(fields, (StockItemList{"B", "", ""}));
    WriteFile(path, "B\r\nS\r\n\r\n\r\nLabel\r\n");
    clsVellixItem lone;
    hooks->messages.clear();
    ASSERT_TRUE(lone.ImportStockItem(path, none));
    lone.GetStockItemList(fields);
    EXPECT_EQ(fields, (StockItemList{"B", "S", "", "Label", 0.0f}));
    // A lone label raises exactly one message, and that message mentions its missing value line.
    ASSERT_EQ(hooks->messages.size(), 1u);
    EXPECT_NE(hooks->messages[0].text.find("has no value line"), std::string::npos);

    // Values beyond the range of a single-precision number keep the largest one.
    WriteFile(path, "B\r\nS\r\n\r\n\r\nBig\r\n1e300\r\nHuge\r\n1e400\r\nLow\r\n-1e300\r\n");
    clsVellixItem large;
    ASSERT_TRUE(large.ImportStockItem(path, none));
    large.GetStockItemList(fields);
    // 1e300 and even 1e400 both come back as the largest float, and -1e300 as its negative, so no
    // value ends up as infinity.
    const float most = std::numeric_limits<float>::max();
    EXPECT_EQ(fields, (StockItemList{"B", "S", "", "Big", most, "Huge", most, "Low", -most}));
}

// The parsers work on bytes alone: the files a stock file names are handed in,
// so none of them needs to exist.
TEST_F(ImportItemsTest, ParsersTakeBytesAndReadNoFile) {
    AddItems({"Bolts"});
    ItemNameResolver titles({"New"});
    // ImportStockData takes the stock text, the contents of the two named files in order, the
    // resolver and a path. With items 0 and 1, "New" resolves to the pending title 2 + 0 = 2, and
    // "Bolts" resolves to 1.
    clsVellixItem stock;
    ASSERT_TRUE(stock.ImportStockData("1\r\nS\r\nabout.txt\r\nlinks.lst\r\nQty\r\n2\r\n",
                                      {"About\r\n", "New\r\nBolts"}, titles, "s.stk"));
    StockItemList fields;
    stock.GetStockItemList(fields);
    EXPECT_EQ(fields, (StockItemList{"1", "S", "About", "Qty", 2.0f, int16_t{2}, int16_t{1}}));

    clsVellixItem table;
    // "x|y" without a widths line gives one row of two columns and raises no message.
    ASSERT_TRUE(table.ImportTableData("x|y", false));
    EXPECT_EQ(TableBytes(table), FromHex("01 02 32 32 78 00 79 00"));
    EXPECT_TRUE(hooks->messages.empty());
}

TEST_F(ImportItemsTest, MissingFilesGiveTheDefaultItem) {
    ItemNameResolver none;
    // A folder, or a FIFO that no program writes to, is no file to import:
    // reading the FIFO would wait for ever.
    std::filesystem::create_directory("folder.dat");
    std::vector<std::string> paths{"gone.dat", "folder.dat"};
#if defined(__unix__) || defined(__APPLE__)
    // The test depends on the FIFO being created; mode 0600 gives read and write to the owner
    // only.
    ASSERT_EQ(mkfifo("fifo.dat", 0600), 0);
    paths.push_back("fifo.dat");
#endif
    for (const std::string& path : paths) {
        // Kinds 0 to 4 are tried for every path. A failed import must leave the kind, the name and
        // the raw data of a default item of that kind, and raise one not-found message.
        for (int16_t kind = 0; kind <= 4; ++kind) {
            SCOPED_TRACE(path + " kind " + std::to_string(kind));
            hooks->messages.clear();
            clsVellixItem item;
            EXPECT_FALSE(item.ImportInfoItem(path, none, kind, "Widget", false));
            clsVellixItem expected;
            expected.FillDefaultItemStruct(kind, "Widget");
            EXPECT_EQ(item.GetType(), kind);
            EXPECT_EQ(item.Name, "Widget");
            EXPECT_EQ(item.RawData(), expected.RawData());
            EXPECT_EQ(
                hooks->MessageTexts(),
                std::vector<std::string>{path + " not found for Widget\r\nDefault Item Created."});
        }
    }
}

TEST_F(ImportItemsTest, BitmapImporter) {
    clsVellixItem item;
    std::string path = "missing.bmp";
    EXPECT_FALSE(item.ImportBitmapItem(path));
    EXPECT_EQ(hooks->MessageTexts(),
              std::vector<std::string>{
                  "missing.bmp not found.\r\nImport Aborted: Default bitmap created."});

    path.clear();  // asks, and a cancelled dialog leaves the item alone
    hooks->openAnswers.push_back("");
    // The cancelled dialog is still recorded once, with the bitmap title and filter set 2.
    EXPECT_FALSE(item.ImportBitmapItem(path));
    ASSERT_EQ(hooks->openRequests.size(), 1u);
    EXPECT_EQ(hooks->openRequests[0].title, "Select a Windows bitmap file:");
    EXPECT_EQ(hooks->openRequests[0].filterSet, 2);

    WriteFile("four.bmp", std::string(62, '\0'));  // no pixels: a failed conversion
    ItemNameResolver none;
    clsVellixItem failed;
    // The failed conversion through ImportInfoItem must leave exactly the raw data of
    // FillDefaultBitmap.
    EXPECT_FALSE(failed.ImportInfoItem("four.bmp", none, kKindBitmap, "Logo", false));
    clsVellixItem expected;
    expected.FillDefaultBitmap();
    EXPECT_EQ(failed.RawData(), expected.RawData());
}

TEST_F(ImportItemsTest, EmptyPathsAskWithTheirFilter) {
    // Each kind that imports text asks with the same title but its own filter index. The bitmap
    // importer instead uses filterSet 2.
    const std::pair<int16_t, int16_t> kinds[] = {
        {kKindText, 1}, {kKindTable, 3}, {kKindList, 4}, {kKindStock, 5}};
    ItemNameResolver none;
    for (const auto& [kind, filter] : kinds) {
        hooks->openRequests.clear();
        hooks->openAnswers.push_back("");  // cancelled
        clsVellixItem item;
        // The queued empty answer cancels the dialog, so every import here fails.
        EXPECT_FALSE(item.ImportInfoItem("", none, kind, "Asked", false));
        ASSERT_EQ(hooks->openRequests.size(), 1u);
        EXPECT_EQ(hooks->openRequests[0].title, "Open Text File:");
        EXPECT_EQ(hooks->openRequests[0].filterIndex, filter);
    }
}
}  // namespace
