/*
 * Checks list and text items. A list is written as a big-endian count followed by one signed
 * 16-bit index per child, and its comma text is stored exactly as given. Lists whose count or
 * values do not fit 16 bits are refused when set, or when written if the text came from another
 * kind. Text items store CR LF as a space and LF, store a lone CR as a space, and end with a NUL.
 * Reading turns LF back into CR LF.
 */
#include <gtest/gtest.h>

#include <memory>

#include "VellixError.h"
#include "clsVellixItem.h"
#include "test_items_helpers.h"

namespace {
using namespace itemtest;
using List = std::vector<int16_t>;

// Starts from the default list item so that only the children differ between cases.
clsVellixItem ListItem(const std::string& children) {
    clsVellixItem item;
    item.FillDefaultItemStruct(kKindList, "L");
    item.SetList(children);
    return item;
}

TEST(ListItems, ChildrenAreCountThenBigEndianIndexes) {
    const std::pair<std::string, std::string> cases[] = {
        {"3,7,12", "00 03 00 03 00 07 00 0C"},
        {"", "00 00"},
        {"3,", "00 01 00 03"},
        {"3,,5", "00 03 00 03 00 00 00 05"},
        {"5,5,1", "00 03 00 05 00 05 00 01"},  // never sorted or de-duplicated
        {"-1,32767,-32768", "00 03 FF FF 7F FF 80 00"},
    };
    for (const auto& [children, hex] : cases) {
        clsVellixItem item = ListItem(children);
        EXPECT_EQ(item.GetList(), children);  // stored unchanged
        EXPECT_EQ(ToHex(Write(item)), hex) << children;
    }
    EXPECT_EQ(ReadItem(kKindList, FromHex("00 03 00 03 00 07 00 0C")).GetList(), "3,7,12");
    EXPECT_EQ(ReadItem(kKindList, FromHex("00 02 FF FF 80 00")).GetList(), "-1,-32768");
    // A count of 0 or less is an empty list; the bytes after it are not read.
    EXPECT_EQ(ReadItem(kKindList, FromHex("FF FE 00 01")).GetList(), "");
    // An empty list still writes its two-byte count, so the size is 62 + 2.
    EXPECT_EQ(ListItem("").GetItemSize(), 64);
}

TEST(ListItems, IntListAccessors) {
    clsVellixItem item = ListItem("");
    List list{42};
    // With no children the count is 0 and the caller's vector is not touched.
    EXPECT_EQ(item.GetIntList(list), 0);
    EXPECT_EQ(list, List{42});  // left as it was

    item.PutIntListToType({1, 4, 5});
    EXPECT_EQ(item.GetList(), "1,4,5");
    EXPECT_EQ(item.GetIntList(list), 3);
    EXPECT_EQ(list, (List{1, 4, 5}));
    item.PutIntListToType({});
    EXPECT_EQ(item.GetList(), "");
}

TEST(ListItems, ListsNoRecordCanHoldAreRefusedWhenSet) {
    std::string tooMany;
    // 32768 entries is one more than the 16-bit signed count can hold.
    for (int i = 0; i < 32768; ++i) tooMany += "1,";
    clsVellixItem item = ListItem("2,3");
    for (const std::string& list : {std::string("1,40000"), std::string("-40000"), tooMany}) {
        EXPECT_THROW(item.SetList(list), VellixError);
        // A refused list leaves the stored text as it was.
        EXPECT_EQ(item.GetList(), "2,3");  // unchanged
    }
    EXPECT_THROW(item.PutIntListToType(List(32768, 1)), VellixError);

    // At the limit the record is still exact.
    item.PutIntListToType(List(32767, 9));
    // 32767 children is the largest count: 2 count bytes plus 2 bytes for each child.
    EXPECT_EQ(Write(item).size(), 2u + 2 * 32767);
}

TEST(ListItems, ListTextFromAnotherKindIsCheckedWhenWritten) {
    clsVellixItem item;
    item.FillDefaultItemStruct(kKindText, "T");
    // "99999" is valid text but does not fit a signed 16-bit index. Once the kind becomes list,
    // writing is where the value gets checked.
    item.SetText("99999");
    item.SetType(kKindList);
    std::string buffer;
    ByteWriter out(buffer);
    EXPECT_THROW(item.WriteOutItem(out), VellixError);
}

TEST(ListItems, FillListShowsNamesWithIndexes) {
    std::vector<std::unique_ptr<clsVellixItem>> items;
    for (const char* name : {"Contents", "Pumps", "Valves"}) {
        items.push_back(std::make_unique<clsVellixItem>());
        items.back()->Name = name;
    }
    clsVellixItem list = ListItem("2,1,2,7");
    const std::vector<ListBoxEntry> expected = {
        {" Valves", 2}, {" Pumps", 1}, {" Valves", 2}, {" ", 7}};  // 7 names no item
    EXPECT_EQ(list.FillList(items), expected);
    EXPECT_TRUE(ListItem("").FillList(items).empty());
}

TEST(TextItems, LineEndsAreStoredAsSpaceAndLineFeed) {
    const std::pair<std::string, std::string> cases[] = {
        {"ab\r\ncd", "61 62 20 0A 63 64 00"},
        {"ab \r\n", "61 62 20 20 0A 00"},
        {"", "00"},
        {"\xE9\x80", "E9 80 00"},  // single bytes as stored
    };
    for (const auto& [text, hex] : cases) {
        clsVellixItem item;
        item.FillDefaultItemStruct(kKindText, "T");
        item.SetText(text);
        EXPECT_EQ(ToHex(Write(item)), hex);
        // Reading turns each space-LF pair back into CR LF, so every case round-trips.
        EXPECT_EQ(ReadItem(kKindText, FromHex(hex)).GetText(), text);
    }
    // A lone CR is stored as a space; a bare LF from another program reads as CR LF.
    clsVellixItem lone;
    lone.FillDefaultItemStruct(kKindText, "T");
    lone.SetText("a\rb");
    EXPECT_EQ(ToHex(Write(lone)), "61 20 62 00");
    EXPECT_EQ(ReadItem(kKindText, FromHex("61 0A 62 00")).GetText(), "a\r\nb");
    // The reader stops at the NUL.
    EXPECT_EQ(ReadItem(kKindText, FromHex("61 00 62 00")).GetText(), "a");
}

TEST(TextItems, LongTextsAreWrittenInFull) {
    std::string text;
    while (text.size() < 70000) text += "line of text\r\n";
    clsVellixItem item;
    item.FillDefaultItemStruct(kKindText, "T");
    item.SetText(text);
    // The size counts every character plus the closing NUL, with no cap near 65535.
    EXPECT_EQ(item.GetItemSize(), static_cast<int32_t>(62 + text.size() + 1));
    std::string data = Write(item);
    EXPECT_EQ(ReadItem(kKindText, data).GetText(), text);
}

TEST(TextItems, ANulCannotBeHeld) {
    clsVellixItem item;
    item.FillDefaultItemStruct(kKindText, "T");
    item.SetText("kept");
    // A NUL would end the stored text early, so it is refused and the earlier text stays.
    EXPECT_THROW(item.SetText(std::string("a\0b", 3)), VellixError);
    EXPECT_EQ(item.GetText(), "kept");
}
}  // namespace
