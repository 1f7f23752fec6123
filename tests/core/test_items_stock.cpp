/*
 * Checks stock items. A stock item is a 12-byte header of six big-endian words, then barcode, SKU
 * and description strings, then label/value pairs, then 16-bit links. Word 3 holds the barcode
 * length, word 4 the pair count and word 5 the link count. The fields pass through a StockItemList
 * of typed values: three strings, then alternating string and float, then int16 links. The tests
 * cover reading, writing, adding and deleting pairs, setting links as comma text, display strings,
 * and the limits the header words impose. They also check the typed-value packing underneath.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "TypedValues.h"
#include "VellixError.h"
#include "clsVellixItem.h"
#include "test_items_helpers.h"

namespace {
using namespace itemtest;
using List = std::vector<int16_t>;

// The default stock item: words 0 to 2 are zero, word 3 is 15 (the barcode's length), there are 2
// pairs and no links. Strings end in NUL, and each value is a 4-byte big-endian float.
const std::string kDefaultStock =
    "00 00 00 00 00 00 00 0F 00 02 00 00 " + ToHex("EXAMPLE#BARCODE") + " 00 " +
    ToHex("Example SKU") + " 00 " + ToHex("This is the description area for the barcode item!") +
    " 00 " + ToHex("Qty1") + " 00 3F 8C CC CD " + ToHex("Qty2") + " 00 40 06 66 66";

clsVellixItem DefaultStock() {
    clsVellixItem item;
    item.FillDefaultItemStruct(kKindStock, "S");
    return item;
}

// Barcode, SKU and description, then pairs and links as given.
StockItemList Fields(std::vector<std::pair<std::string, float>> pairs, List links) {
    // The first three elements are always the barcode, SKU and description strings.
    StockItemList fields{std::string("B"), std::string("S"), std::string("D")};
    for (auto& [label, value] : pairs) {
        fields.emplace_back(label);
        fields.emplace_back(value);
    }
    // Links come last, as int16 values, after every label and value.
    for (int16_t link : links) fields.emplace_back(link);
    return fields;
}

TEST(StockItems, TheDefaultStockItem) {
    clsVellixItem item = DefaultStock();
    // 109 bytes of kind data, so an item size of 171.
    EXPECT_EQ(item.GetItemSize(), 62 + 109);
    EXPECT_EQ(ToHex(Write(item)), ToHex(FromHex(kDefaultStock)));
    EXPECT_EQ(item.GetStockHeader()[3], 15);

    clsVellixItem back = ReadItem(kKindStock, FromHex(kDefaultStock));
    StockItemList fields, expected;
    back.GetStockItemList(fields);
    item.GetStockItemList(expected);
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(back.GetStockItemLabel(1), "Qty2");
    EXPECT_EQ(back.GetStockItemValue(0), 1.1f);
    EXPECT_EQ(back.GetStockPairCount(), 2);
    EXPECT_EQ(back.GetStockLinkCount(), 0);
    EXPECT_EQ(back.GetList(), "");
}

TEST(StockItems, NoPairsNoLinksIsHeaderAndThreeStrings) {
    clsVellixItem item = DefaultStock();
    StockItemList fields{std::string("12"), std::string(""), std::string("d")};
    item.SetStockItemList(fields);
    EXPECT_EQ(ToHex(Write(item)), "00 00 00 00 00 00 00 02 00 00 00 00 31 32 00 00 64 00");
}

TEST(StockItems, CarriedWordsSurviveAndTheBarcodeLengthIsRewritten) {
    // Words 0..2 hold 1, 2, 3; word 3 claims 9 for a 1-character barcode.
    const std::string record = FromHex(
        "00 01 00 02 00 03 00 09 00 01 00 02 41 00 42 00 43 00 4C 00 C0 20 00 00 00 07 FF FF");
    // The record has barcode "A", SKU "B", description "C", one pair "L" with value -2.5, and
    // links 7 and -1.
    clsVellixItem item = ReadItem(kKindStock, record);
    EXPECT_EQ(item.GetStockItemValue(0), -2.5f);
    EXPECT_EQ(item.GetList(), "7,-1");
    std::string expected = record;
    // Byte 7 is the low byte of word 3. Writing recomputes the barcode length to 1, while words 0
    // to 2 are written back as they were read.
    expected[7] = 1;
    EXPECT_EQ(ToHex(Write(item)), ToHex(expected));
    EXPECT_EQ(ToHex(Write(item)), ToHex(expected));  // rewriting changes nothing more
}

TEST(StockItems, ValuesKeepTheirExactBits) {
    // A quiet NaN with a payload and a denormal read and write back unchanged.
    const std::string record =
        FromHex("00 00 00 00 00 00 00 00 00 02 00 00 00 00 00 61 00 7F C0 00 01 62 00 00 00 00 01");
    clsVellixItem item = ReadItem(kKindStock, record);
    EXPECT_EQ(ToHex(Write(item)), ToHex(record));
}

TEST(StockItems, AddingAndDeletingPairsKeepsLinks) {
    clsVellixItem item = DefaultStock();
    item.SetList("4,9");
    int16_t position = 0;
    // Position 0 inserts before the first pair; the links stay after the pairs.
    item.AddStockItemToList("Price", 9.5f, position);
    EXPECT_EQ(item.GetStockPairCount(), 3);
    EXPECT_EQ(item.GetStockItemLabel(0), "Price");
    EXPECT_EQ(item.GetStockItemLabel(1), "Qty1");
    EXPECT_EQ(item.GetList(), "4,9");
    EXPECT_EQ(ReadItem(kKindStock, Write(item)).GetStockItemValue(0), 9.5f);

    position = -3;  // a negative position becomes 0, also for the caller
    item.AddStockItemToList("Neg", 1, position);
    EXPECT_EQ(position, 0);
    position = 99;  // beyond the last pair: appended after it
    item.AddStockItemToList("End", 2, position);
    EXPECT_EQ(position, 4);
    EXPECT_EQ(item.GetStockItemLabel(4), "End");

    // Five pairs now exist. Deleting index 4 removes the last one, and -1 and the new out-of-range
    // 4 are ignored, which leaves 4 pairs.
    item.DeleteStockItemFromList(4);  // the last pair
    item.DeleteStockItemFromList(-1);
    item.DeleteStockItemFromList(4);  // no longer a pair
    EXPECT_EQ(item.GetStockPairCount(), 4);
    EXPECT_EQ(item.GetList(), "4,9");
    StockItemList fields;
    item.GetStockItemList(fields);
    // Four pairs give 8 fields, plus 3 strings and 2 links.
    EXPECT_EQ(fields.size(), 2 * 4 + 3 + 2u);
    // The image follows every change at once.
    EXPECT_EQ(Write(item).size(), item.RawData().size());
    EXPECT_THROW(item.GetStockItemLabel(4), VellixError);
    EXPECT_THROW(item.GetStockItemValue(-1), VellixError);
}

TEST(StockItems, LinksAreSetAsACommaList) {
    clsVellixItem item = DefaultStock();
    // Deleting pair 1 leaves one pair, so three strings, two pair fields and two links make seven
    // fields.
    item.DeleteStockItemFromList(1);
    item.SetList("3,5");
    StockItemList fields;
    item.GetStockItemList(fields);
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[5], TypedValue(int16_t{3}));
    EXPECT_EQ(fields[6], TypedValue(int16_t{5}));
    EXPECT_EQ(item.GetList(), "3,5");
    EXPECT_EQ(item.GetStockLinkCount(), 2);
    const std::string hex = ToHex(Write(item));
    // The last 11 hex characters are the two link words, written after the last pair.
    EXPECT_EQ(hex.substr(hex.size() - 11), "00 03 00 05");

    List list{77};
    EXPECT_EQ(item.GetIntList(list), 2);
    EXPECT_EQ(list, (List{3, 5}));
    item.PutIntListToType({6});
    EXPECT_EQ(item.GetList(), "6");
    item.SetList("");
    EXPECT_EQ(item.GetList(), "");
    EXPECT_EQ(item.GetIntList(list), 0);
    EXPECT_EQ(list, (List{3, 5}));
    EXPECT_EQ(ToHex(Write(item).substr(10, 2)), "00 00");  // word 5
}

TEST(StockItems, FillStockItemListSelectsAnExistingEntry) {
    clsVellixItem item = DefaultStock();
    int16_t position = 2;
    item.AddStockItemToList("Big", 12345678.0f, position);
    // Requested index and expected index: a value past the end becomes the last entry (2), and a
    // negative value becomes 0.
    const std::pair<int16_t, int16_t> selections[] = {{7, 2}, {-1, 0}, {1, 1}, {3, 2}};
    for (auto [index, selected] : selections) {
        int16_t Index = index;
        EXPECT_EQ(item.FillStockItemList(Index),
                  (std::vector<std::string>{"Qty1 : 1.1", "Qty2 : 2.1", "Big : 1.234568E+07"}));
        EXPECT_EQ(Index, selected) << index;
    }
    item.SetStockItemList(Fields({}, {}));
    int16_t Index = 5;
    EXPECT_TRUE(item.FillStockItemList(Index).empty());
    // With no pairs, Index is left as the caller set it.
    EXPECT_EQ(Index, 5);  // nothing to select
}

TEST(StockItems, ValuesShowWithSevenSignificantDigits) {
    const std::pair<float, const char*> cases[] = {
        {1.1f, "1.1"},
        {2.1f, "2.1"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {-2.5f, "-2.5"},
        {1.0f / 3, "0.3333333"},
        {100.0f, "100"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(FormatStockValue(value), text) << text;
}

TEST(StockItems, SetStockItemListTakesTheShapeItIsGiven) {
    clsVellixItem item = DefaultStock();
    item.SetList("8");
    // The pair count and link count come from the shape of the list alone. The earlier link "8" is
    // replaced, not kept.
    item.SetStockItemList(Fields({{"a", 1}, {"b", 2}, {"c", 3}}, {1, 2}));
    EXPECT_EQ(item.GetStockPairCount(), 3);
    EXPECT_EQ(item.GetList(), "1,2");
    clsVellixItem back = ReadItem(kKindStock, Write(item));
    EXPECT_EQ(back.GetStockItemLabel(2), "c");
    EXPECT_EQ(back.GetList(), "1,2");

    StockItemList wrongValue = Fields({{"a", 1}}, {});
    wrongValue[4] = int16_t{1};  // a value that is no float would shift every field
    StockItemList unset = Fields({{"a", 1}}, {});
    unset[3] = std::monostate();
    StockItemList linkInside = Fields({{"a", 1}, {"b", 2}}, {});
    // An int16 placed between pairs would be read as a link in the middle of the pairs.
    linkInside.insert(linkInside.begin() + 5, int16_t{4});
    const StockItemList refused[] = {
        {},
        {std::string("only two"), std::string("")},
        wrongValue,
        unset,
        linkInside,
        Fields({{std::string("a\0b", 3), 1}}, {}),
        {std::string(32768, 'B'), std::string(), std::string()},
    };
    // Each refused list must leave the written data exactly as before.
    const std::string before = Write(item);
    for (const StockItemList& fields : refused) {
        EXPECT_THROW(item.SetStockItemList(fields), VellixError);
        EXPECT_EQ(Write(item), before);
    }
    // 32767 is the largest barcode length that word 3 can hold.
    item.SetStockItemList({std::string(32767, 'B'), std::string(), std::string()});
    EXPECT_EQ(item.GetStockHeader()[3], 32767);
}

TEST(StockItems, CountsTheHeaderCannotHoldAreRefused) {
    clsVellixItem item = DefaultStock();
    // 32767 pairs fills the pair-count word; one more must be refused, and the item must still
    // write and read back at the limit.
    std::vector<std::pair<std::string, float>> pairs(32767, {"", 0.5f});
    item.SetStockItemList(Fields(pairs, {}));
    int16_t position = 0;
    EXPECT_THROW(item.AddStockItemToList("one more", 1, position), VellixError);
    EXPECT_EQ(item.GetStockPairCount(), 32767);
    EXPECT_EQ(ReadItem(kKindStock, Write(item)).GetStockPairCount(), 32767);

    clsVellixItem links = DefaultStock();
    EXPECT_THROW(links.PutIntListToType(List(32768, 1)), VellixError);
    links.PutIntListToType(List(32767, 1));
    EXPECT_EQ(ReadItem(kKindStock, Write(links)).GetStockLinkCount(), 32767);
    EXPECT_THROW(links.SetList("40000"), VellixError);

    int16_t zero = 0;
    // A label holding a NUL cannot be stored, since labels end at NUL.
    EXPECT_THROW(links.AddStockItemToList(std::string("\0", 1), 1, zero), VellixError);
}

TEST(StockItems, AStockItemWithoutFieldsRefusesFieldOperations) {
    clsVellixItem item;
    // Set to the stock kind without FillDefaultItemStruct, the item has no fields, so field
    // operations are refused.
    item.SetType(kKindStock);
    int16_t position = 0;
    EXPECT_THROW(item.AddStockItemToList("a", 1, position), VellixError);
    EXPECT_THROW(item.SetList("1"), VellixError);
    EXPECT_EQ(item.GetList(), "");
    int16_t Index = 0;
    EXPECT_TRUE(item.FillStockItemList(Index).empty());
    // With no fields the item writes a single zero byte.
    EXPECT_EQ(Write(item), std::string(1, '\0'));
}

TEST(StockItems, BarcodesLongerThanTheirLengthWordAreRefusedOnReading) {
    // Word 3 says 32767, but the barcode that follows is 32768 bytes long before its NUL, so
    // reading must fail.
    std::string record = FromHex("00 00 00 00 00 00 7F FF 00 00 00 00");
    record += std::string(32768, 'B') + std::string(3, '\0');
    EXPECT_THROW(ReadItem(kKindStock, record), VellixError);
}

TEST(TypedValues, EachElementByTheTypeItHolds) {
    const std::vector<TypedValue> values = {std::string("ab"), std::monostate(), 1.1f, int16_t{-2},
                                            std::string("")};
    std::vector<uint8_t> data = {7, 7, 7};
    // Packing starts at offset 1 and keeps byte 0. A string writes its bytes and a NUL, monostate
    // writes nothing, a float writes 4 big-endian bytes and an int16 writes 2. The return is the
    // end offset: 1 + 3 + 4 + 2 + 1 = 11.
    EXPECT_EQ(PackTypedValues(values, data, 1), 1 + 3 + 4 + 2 + 1u);
    EXPECT_EQ(ToHex(AsString(data)), "07 61 62 00 3F 8C CC CD FF FE 00");

    std::vector<TypedValue> back = {std::string("x"), std::monostate(), 0.0f, int16_t{1},
                                    std::string("y")};
    // Unpacking reads each element by the type it already holds and returns where it stopped, here
    // the end of the data.
    EXPECT_EQ(UnpackTypedValues(back, data, 1), data.size());
    EXPECT_EQ(back, values);

    std::vector<TypedValue> tooMany = back;
    tooMany.emplace_back(int16_t{0});
    // A sixth element finds no bytes left, so unpacking fails.
    EXPECT_THROW(UnpackTypedValues(tooMany, data, 1), VellixError);
    EXPECT_THROW(PackTypedValues({std::string("a\0", 2)}, data, 0), VellixError);
    EXPECT_EQ(data.size(), 11u);  // unchanged
}
}  // namespace
