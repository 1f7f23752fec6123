#include <gtest/gtest.h>

#include "ComRoutines.h"
#include "VellixError.h"
#include "test_items_helpers.h"

namespace {
using itemtest::FromHex;
using itemtest::ToHex;
using List = std::vector<int16_t>;

TEST(ComRoutines, SwapsMoveBytesOnly) {
    EXPECT_EQ(SwapInt16(0x0001), 0x0100);
    EXPECT_EQ(SwapInt16(-2), static_cast<int16_t>(0xFEFF));
    EXPECT_EQ(SwapInt16(static_cast<int16_t>(0x8000)), 0x0080);
    EXPECT_EQ(SwapInt32(1), 0x01000000);
    EXPECT_EQ(SwapInt32(-2), static_cast<int32_t>(0xFEFFFFFF));
    EXPECT_EQ(SwapInt32(0x12345678), 0x78563412);
    for (int32_t value : {0, 1, -1, INT32_MIN, INT32_MAX, 0x00FF00FF}) {
        EXPECT_EQ(SwapInt32(SwapInt32(value)), value);
    }
    EXPECT_EQ(InvertByte(0x00), 0xFF);
    EXPECT_EQ(InvertByte(0xA5), 0x5A);
}

TEST(ComRoutines, ParseIntList) {
    const std::pair<std::string, List> cases[] = {
        {"10", {10}},
        {"3,7,12", {3, 7, 12}},
        {"3,,5", {3, 0, 5}},  // an empty field is 0
        {"3,", {3}},          // a trailing comma gives no entry
        {",5", {0, 5}},
        {",", {0}},
        {" 7, 8", {7, 8}},
        {"2.5,3.5,-2.5", {2, 4, -2}},  // rounded, halves to the even number
        {"12abc,x,1e2,-", {12, 0, 100, 0}},
        {"32767,-32768,+4", {32767, -32768, 4}},
        {"0007", {7}},
    };
    for (const auto& [text, expected] : cases) {
        List list{99, 99, 99, 99, 99, 99};
        EXPECT_EQ(ParseIntList(list, text), static_cast<int16_t>(expected.size())) << text;
        EXPECT_EQ(list, expected) << text;
        EXPECT_EQ(CountIntList(text), expected.size()) << text;
    }

    List untouched{4, 5};
    EXPECT_EQ(ParseIntList(untouched, ""), 0);
    EXPECT_EQ(untouched, (List{4, 5}));  // count 0 leaves the array as it was
}

TEST(ComRoutines, ParseIntListRefusesWhatNoRecordCanHold) {
    std::string tooMany;
    for (int i = 0; i < 32768; ++i) tooMany += "1,";
    for (const std::string& text :
         {std::string("32768"), std::string("1,-32769"), std::string("1e9"),
          std::string("123456789012345678901"), std::string("1e999"), tooMany}) {
        List list{4};
        EXPECT_THROW(ParseIntList(list, text), VellixError) << text.substr(0, 20);
    }
    List list;
    EXPECT_EQ(ParseIntList(list, tooMany.substr(2)), 32767);
}

TEST(ComRoutines, JoinIntListIsTheInverseOfParsing) {
    EXPECT_EQ(JoinIntList(List{}), "");
    EXPECT_EQ(JoinIntList(List{3, 7, 12}), "3,7,12");
    EXPECT_EQ(JoinIntList(List{-32768, 32767, 0, -1}), "-32768,32767,0,-1");
    List many;
    for (int i = -32768; i <= 32767; i += 7) many.push_back(static_cast<int16_t>(i));
    List back;
    ParseIntList(back, JoinIntList(many));
    EXPECT_EQ(back, many);
}

TEST(ComRoutines, CarriageReturnConversions) {
    struct Case {
        std::string windows, palm, restored;
    };
    const Case cases[] = {
        {"ab\r\ncd", "ab \ncd", "ab\r\ncd"},
        {"ab \r\n", "ab  \n", "ab \r\n"},  // a space before a line end survives the trip
        {"a\rb", "a b", "a b"},            // a lone CR stays a space
        {"\r\n\r\n", " \n \n", "\r\n\r\n"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.windows;
        EXPECT_EQ(StripCarriageReturns(text), c.palm);
        EXPECT_EQ(text, c.palm);  // the argument is replaced too
        EXPECT_EQ(RestoreCarriageReturns(text), c.restored);
        EXPECT_EQ(text, c.restored);
    }
    // Every byte value at every position: only CRs change.
    std::string all;
    for (int round = 0; round < 9; ++round) {
        for (int b = 0; b < 256; ++b) all += std::string(1 + (b + round) % 3, static_cast<char>(b));
    }
    std::string expected = all;
    for (char& c : expected) {
        if (c == '\r') c = ' ';
    }
    EXPECT_EQ(StripCarriageReturns(all), expected);

    // Text from another program with bare LFs reads as CR LF line ends.
    std::string bare = "a\nb\n\nc \n";
    EXPECT_EQ(RestoreCarriageReturns(bare), "a\r\nb\r\n\r\nc\r\n");
}

TEST(ComRoutines, FixedStringFields) {
    const std::string name49(49, 'N');
    const std::string name60 = std::string(49, 'L') + "0123456789";
    struct Case {
        std::string text;
        size_t width;
        std::string expectedHex;
        std::string readBack;
    };
    const Case cases[] = {
        {"Stock", 32, "53 74 6F 63 6B 00", "Stock"},
        {"", 50, "00", ""},
        {"  Parts  ", 50, "50 61 72 74 73 00", "Parts"},
        {"   ", 32, "00", ""},
        {name49, 50, ToHex(name49) + " 00", name49},  // the NUL is the last byte
        {name60, 50, ToHex(name60.substr(0, 49)) + " 00", name60.substr(0, 49)},
        {"  " + std::string(40, 'D'), 32, ToHex(std::string(31, 'D')) + " 00",
         std::string(31, 'D')},
        // A cut that ends in spaces drops them too, so the name reads back as written.
        {std::string(30, 'W') + " tail", 32, ToHex(std::string(30, 'W')) + " 00",
         std::string(30, 'W')},
        {"ABC" + std::string(28, ' ') + "XYZ", 32, "41 42 43 00", "ABC"},
    };
    for (const Case& c : cases) {
        std::string field;
        ByteWriter out(field);
        PutFixedString(out, c.text, c.width);
        ASSERT_EQ(field.size(), c.width) << c.text;
        std::string expected = FromHex(c.expectedHex);
        expected.resize(c.width, ' ');  // the rest are spaces
        EXPECT_EQ(ToHex(field), ToHex(expected)) << c.text;
        // Saving the name as read back gives the same field again.
        std::string readField = field;
        const std::string readBack = TrimNulString(readField);
        EXPECT_EQ(readBack, c.readBack) << c.text;
        std::string again;
        ByteWriter againOut(again);
        PutFixedString(againOut, readBack, c.width);
        EXPECT_EQ(ToHex(again), ToHex(field)) << c.text;
    }
}
}  // namespace
