/*
 * Checks table items and the string-list helpers they use. Table data starts with rows and
 * columns, stored either as single bytes or, after a first byte of 251 or more, as big-endian
 * 16-bit words. Next come one width byte per column and rows times columns NUL-terminated cells.
 * Items must keep either layout byte for byte, refuse data that is not exactly one table, and
 * handle sizes well past 100000 bytes. BuildTableData, PackStringList, UnpackStringList and
 * ReadStringList are tested for their offsets, their return values and what they refuse.
 */
#include <gtest/gtest.h>

#include "StringLists.h"
#include "TableLayout.h"
#include "VellixError.h"
#include "clsVellixItem.h"
#include "test_items_helpers.h"

namespace {
using namespace itemtest;
using Strings = std::vector<std::string>;

// 2 rows and 3 columns, three widths of 75, then six NUL-terminated cells.
const char* const kDefaultTable =
    "02 03 4B 4B 4B 48 69 00 48 49 00 48 49 00 48 69 00 48 69 32 00 48 49 00";

// The layout and cells of table data.
std::pair<TableLayout, Strings> Cells(const std::vector<uint8_t>& data) {
    ByteReader in(data.data(), data.size(), "table");
    TableLayout layout = ReadTableLayout(in);
    Strings cells;
    // Unpacking must end exactly at the end of the data, so no byte follows the last cell.
    EXPECT_EQ(UnpackStringList(cells, layout.CellCount(), data, layout.cellsOffset), data.size());
    return {layout, cells};
}

TEST(TableItems, TheDefaultTable) {
    clsVellixItem item;
    item.FillDefaultItemStruct(kKindTable, "T");
    EXPECT_EQ(ToHex(Write(item)), kDefaultTable);

    clsVellixItem back = ReadItem(kKindTable, FromHex(kDefaultTable));
    std::vector<uint8_t> data;
    back.GetTableData(data);
    auto [layout, cells] = Cells(data);
    EXPECT_FALSE(layout.isLong);
    EXPECT_EQ(layout.rows, 2u);
    EXPECT_EQ(layout.cols, 3u);
    EXPECT_EQ(std::vector<uint8_t>(data.begin() + 2, data.begin() + 5),
              (std::vector<uint8_t>{75, 75, 75}));
    EXPECT_EQ(cells, (Strings{"Hi", "HI", "HI", "Hi", "Hi2", "HI"}));
}

TEST(TableItems, BothLayoutsReadBackAsThemselves) {
    Strings cells(251, "");
    cells[0] = "first";
    cells[250] = "last";
    const std::vector<uint8_t> longTable = BuildTableData(251, 1, {50}, cells, true);
    // Marker FB, then rows 00 FB (251) and columns 00 01, width 0x32, then the first cell.
    EXPECT_EQ(ToHex(AsString(longTable).substr(0, 7)), "FB 00 FB 00 01 32 66");

    // A first byte of 252 to 255 marks the long layout like 251.
    std::string marked = AsString(longTable);
    // The marker byte is written back as read, not normalised to 251.
    marked[0] = static_cast<char>(0xFF);

    const std::string cases[] = {
        AsString(longTable),
        marked,
        FromHex("05 00"),              // no columns: no widths, no cells
        FromHex("00 02 0A 0B"),        // no rows
        FromHex("01 02 00 FA 00 00"),  // empty cells are lone NULs
        FromHex("FB 00 00 00 00"),
    };
    for (const std::string& data : cases) {
        clsVellixItem item = ReadItem(kKindTable, data);
        EXPECT_EQ(ToHex(Write(item)), ToHex(data));
    }
    auto [layout, read] = Cells(AsBytes(marked));
    EXPECT_TRUE(layout.isLong);
    EXPECT_EQ(read, cells);
}

TEST(TableItems, TablesBeyondTheOldBufferAreReadAndWritten) {
    // 400 x 300 cells of "cell" is 600000 bytes, far beyond 100000.
    Strings cells(400 * 300, "cell");
    const std::vector<uint8_t> data =
        BuildTableData(400, 300, std::vector<uint8_t>(300, 40), cells, true);
    clsVellixItem item;
    item.FillDefaultItemStruct(kKindTable, "Big");
    item.SetTableData(data);
    const std::string written = Write(item);
    EXPECT_EQ(written, AsString(data));
    EXPECT_EQ(Cells(ReadItem(kKindTable, written).RawData()).second, cells);
}

TEST(TableItems, SetTableDataTakesOnlyWholeTables) {
    clsVellixItem item;
    item.FillDefaultItemStruct(kKindTable, "T");
    std::vector<uint8_t> data;
    item.GetTableData(data);
    item.SetTableData(data);  // the same array leaves the item unchanged
    EXPECT_EQ(ToHex(Write(item)), kDefaultTable);

    const std::string refused[] = {
        std::string(kDefaultTable) + " 00",  // a byte after the last cell
        "02 03 4B 4B 4B 48 69 00",           // cells missing
        "02 03 4B",                          // widths missing
        "",
        "FB 01 00 01 00",
    };
    for (const std::string& hex : refused) {
        EXPECT_THROW(item.SetTableData(AsBytes(FromHex(hex))), VellixError) << hex;
        EXPECT_EQ(ToHex(Write(item)), kDefaultTable);
    }
}

TEST(TableItems, BuildTableDataRefusesWhatALayoutCannotHold) {
    auto build = [](size_t rows, size_t cols, bool longLayout) {
        return BuildTableData(rows, cols, std::vector<uint8_t>(cols, 50), Strings(rows * cols, "x"),
                              longLayout);
    };
    EXPECT_THROW(build(251, 1, false), VellixError);  // 251 would read as the marker
    // A single column byte holds at most 255 columns.
    EXPECT_THROW(build(1, 256, false), VellixError);
    EXPECT_THROW(build(65536, 1, true), VellixError);
    EXPECT_THROW(build(1, 65536, true), VellixError);
    // 2 count bytes, 255 widths, and each cell "x" plus its NUL.
    EXPECT_EQ(build(250, 255, false).size(), 2 + 255 + 250 * 255 * 2u);
    // Byte 1 is the high byte of the 16-bit row count, 0xFF for 65535.
    EXPECT_EQ(build(65535, 1, true)[1], 0xFF);

    EXPECT_THROW(BuildTableData(1, 2, {50}, {"a", "b"}, false), VellixError);  // one width short
    EXPECT_THROW(BuildTableData(1, 2, {50, 50}, {"a"}, false), VellixError);   // one cell short
    EXPECT_THROW(BuildTableData(1, 1, {50}, {std::string("a\0b", 3)}, false), VellixError);
}

TEST(StringLists, PackAndUnpack) {
    std::vector<uint8_t> data = {9, 8, 7, 6, 5};
    // Packs three strings at offset 2, ignores "unused" and cuts off everything after. The return
    // is the end offset: 2 + 3 + 1 + 2 = 8.
    EXPECT_EQ(PackStringList({"ab", "", "c", "unused"}, 3, data, 2), 8u);
    EXPECT_EQ(ToHex(AsString(data)), "09 08 61 62 00 00 63 00");
    Strings strings{"old", "old", "old", "old"};
    // The list is replaced by exactly the number of strings asked for, so the fourth "old" goes.
    EXPECT_EQ(UnpackStringList(strings, 3, data, 2), 8u);
    EXPECT_EQ(strings, (Strings{"ab", "", "c"}));
    EXPECT_EQ(PackStringList({}, 0, data, 3), 3u);  // nothing to pack cuts at the start
    EXPECT_EQ(data.size(), 3u);

    std::vector<uint8_t> kept = {1, 2};
    EXPECT_THROW(PackStringList({"a", std::string("b\0", 2)}, 2, kept, 0), VellixError);
    EXPECT_THROW(PackStringList({"a"}, 2, kept, 0), VellixError);
    // Refused packs leave the array untouched.
    EXPECT_EQ(kept, (std::vector<uint8_t>{1, 2}));

    // The second string has no NUL, a count of a billion is more than two bytes can hold, and
    // offset 5 is past the data.
    EXPECT_THROW(UnpackStringList(strings, 2, AsBytes(FromHex("61 00 62")), 0), VellixError);
    EXPECT_THROW(UnpackStringList(strings, 1000000000, AsBytes(FromHex("00 00")), 0), VellixError);
    EXPECT_THROW(UnpackStringList(strings, 1, AsBytes(FromHex("00")), 5), VellixError);
}

TEST(StringLists, ReadStringListStopsAfterNStrings) {
    const std::string bytes = FromHex("61 00 00 62 63 00 64");
    ByteReader in(bytes, "cells");
    std::vector<uint8_t> data = {1, 2, 3};
    // Appends the three strings to data from offset 1 on and returns the end offset, 1 + 6 = 7.
    // The reader stops after the sixth byte, before "d".
    EXPECT_EQ(ReadStringList(in, 3, data, 1), 7u);
    EXPECT_EQ(ToHex(AsString(data)), "01 61 00 00 62 63 00");
    EXPECT_EQ(in.Position(), 6u);
    EXPECT_THROW(ReadStringList(in, 1, data, 0), VellixError);  // "d" has no NUL

    // NULs close together and far apart, across the eight-byte steps of the count.
    std::string cells;
    for (int run : {0, 0, 3, 0, 9, 1, 0, 0, 0, 17, 2, 8, 7, 0, 15})
        cells += std::string(run, 'c') + '\0';
    cells += "open";
    size_t n = 0;
    for (size_t end = 0; end < cells.size(); ++end) {
        if (cells[end] != '\0') continue;
        ByteReader all(cells, "cells");
        std::vector<uint8_t> read;
        // Reading n strings must stop right after the nth NUL, for every n up to the last one.
        EXPECT_EQ(ReadStringList(all, ++n, read, 0), end + 1) << n;
        EXPECT_EQ(all.Position(), end + 1);
    }
    ByteReader all(cells, "cells");
    // "open" has no NUL, so asking for one string more than exist fails.
    EXPECT_THROW(StringListLength(all, n + 1), VellixError);
}
}  // namespace
