/*
 * Tests the item class on its own: the defaults of a new item, the size and bytes each kind
 * writes, whether reading back what was written gives the same bytes, which kinds hold lists, and
 * how records cut short or holding impossible counts are refused. Write, ReadItem, Record, ToHex
 * and FromHex come from the test helpers. Each case builds an item, writes it, and then compares
 * the bytes as hex or reads them into a new item of the same kind.
 */
#include <gtest/gtest.h>

#include <functional>

#include "VellixError.h"
#include "clsVellixItem.h"
#include "test_items_helpers.h"

namespace {
using namespace itemtest;

// One item of every kind with contents beyond the defaults.
std::vector<clsVellixItem> OneOfEachKind() {
    // The index order, list, text, bitmap, table, stock, matches the listType table used below.
    std::vector<clsVellixItem> items(5);
    items[0].FillDefaultItemStruct(kKindList, "List");
    items[0].SetList("3,7,12");
    items[1].FillDefaultItemStruct(kKindText, "Text");
    items[1].SetText("ab\r\ncd \r\nlast");
    items[2].FillDefaultItemStruct(kKindBitmap, "Bitmap");
    items[3].FillDefaultItemStruct(kKindTable, "Table");
    items[4].FillDefaultItemStruct(kKindStock, "Stock");
    items[4].SetList("1,2");
    return items;
}

TEST(Items, ANewItemIsAnEmptyList) {
    clsVellixItem item;
    EXPECT_EQ(item.GetType(), kKindList);
    EXPECT_TRUE(item.IsTypeListType());
    EXPECT_EQ(item.Name, "");
    EXPECT_EQ(item.RecordNum, 0);
    EXPECT_EQ(item.GetItemSize(), 64);
    EXPECT_EQ(ToHex(Write(item)), "00 00");
}

// Bitmap, table and stock items with only their kind set report size 63 and write a single byte;
// so does a default text item.
TEST(Items, KindsWithoutContentsHoldOneByte) {
    for (int16_t kind : {kKindBitmap, kKindTable, kKindStock}) {
        clsVellixItem item;
        item.SetType(kind);
        EXPECT_EQ(item.GetItemSize(), 63) << kind;
        EXPECT_EQ(ToHex(Write(item)), "00") << kind;
    }
    clsVellixItem text;
    text.FillDefaultItemStruct(kKindText, "T");
    EXPECT_EQ(text.GetItemSize(), 63);
}

TEST(Items, EveryKindWritesWhatItReadsByteForByte) {
    for (clsVellixItem& item : OneOfEachKind()) {
        const std::string first = Write(item);
        // Each item is read back under its own kind and must write the same bytes, size and list.
        clsVellixItem back = ReadItem(item.GetType(), first);
        EXPECT_EQ(Write(back), first) << item.Name;
        EXPECT_EQ(back.GetItemSize(), item.GetItemSize()) << item.Name;
        EXPECT_EQ(back.GetList(), item.GetList()) << item.Name;
    }
}

TEST(Items, OnlyListAndStockHoldLists) {
    std::vector<clsVellixItem> items = OneOfEachKind();
    const bool listType[] = {true, false, false, false, true};
    for (size_t kind = 0; kind < items.size(); ++kind) {
        EXPECT_EQ(items[kind].IsTypeListType(), listType[kind]) << kind;
        if (listType[kind]) continue;
        EXPECT_EQ(items[kind].GetList(), "");
        // The vector starts with one element, so a return of 0 shows that the count reflects the
        // item, not the vector.
        std::vector<int16_t> list{8};
        EXPECT_EQ(items[kind].GetIntList(list), 0);
        EXPECT_THROW(items[kind].SetList("1"), VellixError);
    }
}

// FillDefaultItemStruct sets the kind, the name and the contents of that kind, but leaves the text
// that an earlier SetList stored.
TEST(Items, DefaultsSetKindAndNameAndKeepTheRest) {
    clsVellixItem item;
    item.SetList("4,5");
    item.FillDefaultItemStruct(kKindTable, "Prices");
    EXPECT_EQ(item.GetType(), kKindTable);
    EXPECT_EQ(item.Name, "Prices");
    EXPECT_EQ(item.GetItemSize(), 62 + 24);
    EXPECT_EQ(item.GetText(), "4,5");  // the old list text is not cleared

    item.FillDefaultItemStruct(kKindList, "Back");
    EXPECT_EQ(item.GetList(), "");
    // Switching back to a list gives an empty list with 24 bytes of raw data.
    EXPECT_EQ(item.RawData().size(), 24u);
}

TEST(Items, AKindOutsideTheCodesReadsAndWritesNothing) {
    // 5, -1 and 0x7FFF are all outside the kind codes, and for each of them the item holds nothing
    // it can write.
    for (int16_t kind : {int16_t{5}, int16_t{-1}, int16_t{0x7FFF}}) {
        clsVellixItem item;
        item.SetText("3");
        item.FillDefaultItemStruct(kind, "Odd");
        EXPECT_EQ(item.GetType(), kind);
        EXPECT_EQ(item.GetText(), "3");
        EXPECT_EQ(item.GetItemSize(), 0);
        EXPECT_EQ(item.GetRawDataSize(), 0);
        EXPECT_EQ(Write(item), "");
        EXPECT_FALSE(item.IsTypeListType());

        // Position 0 after the read shows that the kind consumed none of the record's two bytes.
        std::string record = Record("\x01\x02");
        ByteReader in(record, "odd.pdb");
        item.ReadInItem(in, kItemNameWidth);
        EXPECT_EQ(in.Position(), 0u);
    }
}

TEST(Items, RecordsCutShortAreRefused) {
    struct Case {
        const char* what;
        int16_t kind;
        const char* hex;
    };
    // Each case is either cut short or holds counts that its bytes cannot satisfy.
    const Case cases[] = {
        {"list: no count", kKindList, ""},
        {"list: half a count", kKindList, "00"},
        {"list: children missing", kKindList, "00 03 00 01 00"},
        {"text: no NUL", kKindText, "61 62 20 0A"},
        {"text: nothing", kKindText, ""},
        {"table: widths cut", kKindTable, "02 03 4B 4B"},
        {"table: last cell open", kKindTable, "01 02 4B 4B 61 00 62"},
        {"table: a cell missing", kKindTable, "02 01 4B 61 00"},
        {"table: long header cut", kKindTable, "FB 00 01 00"},
        {"table: huge counts", kKindTable, "FB FF FF FF FF"},
        {"stock: header cut", kKindStock, "00 00 00 00 00 00 00 00 00 00 00"},
        {"stock: description open", kKindStock,
         "00 00 00 00 00 00 00 00 00 00 00 00 41 00 42 00 43"},
        {"stock: value cut", kKindStock,
         "00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 4C 00 3F 8C CC"},
        {"stock: link cut", kKindStock, "00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 05"},
        {"stock: huge counts", kKindStock, "00 00 00 00 00 00 00 00 7F FF 7F FF 00 00 00"},
        {"stock: negative count", kKindStock, "00 00 00 00 00 00 00 00 FF FF 00 00 00 00 00"},
        {"bitmap: header cut", kKindBitmap, "00 20 00 02 00 04 00 00 00 00 00 00 00 00 00"},
        {"bitmap: pixels cut", kKindBitmap,
         "00 20 00 02 00 04 00 00 00 00 00 00 00 00 00 00 FF FF FF FF 00"},
        {"bitmap: size cut", kKindBitmap, "00 20 00 02 00 04 00 01 00 00 00 00 00 00 00 00 00"},
        {"bitmap: rows cut", kKindBitmap,
         "00 20 00 02 00 04 00 01 00 00 00 00 00 00 00 00 00 03 80 FF"},
        {"bitmap: pad byte missing", kKindBitmap,
         "00 08 00 01 00 04 00 01 00 00 00 00 00 00 00 00 00 02 80 FF"},
    };
    // Every case must throw a VellixError whose message contains "test.pdb: item 1"; a read that
    // returns fails the test.
    for (const Case& c : cases) {
        try {
            ReadItem(c.kind, FromHex(c.hex));
            ADD_FAILURE() << c.what << " was read";
        } catch (const VellixError& error) {
            EXPECT_NE(std::string(error.what()).find("test.pdb: item 1"), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
}
}  // namespace
