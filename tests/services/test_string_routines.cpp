#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "StringRoutines.h"

namespace {
TEST(StringRoutines, TrimNulString) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"  Parts\0xyz  "s, "Parts"},
        {"Stock\0"s + std::string(26, ' '), "Stock"},
        {"\0"s + std::string(49, ' '), ""},
        {"  plain  ", "plain"},
        {" a b \0 c"s, "a b"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases) {
        std::string argument = input;
        EXPECT_EQ(TrimNulString(argument), expected);
        EXPECT_EQ(argument, TrimSpaces(input));  // the argument is trimmed in place
    }
}

TEST(StringRoutines, GetFileNamePart) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\dir\\file.vlx", "file.vlx"},
        {"file.vlx", "file.vlx"},
        {"C:\\dir\\", "dir\\"},
        {"/home/u/file.vlx", "file.vlx"},
        {"\\", "\\"},
        {"", ""},
    };
    for (const auto& [path, part] : cases) EXPECT_EQ(GetFileNamePart(path), part) << path;
}

TEST(StringRoutines, LeadingNumberAndRounding) {
    const std::pair<const char*, double> cases[] = {
        {"  42abc", 42}, {"-3.5", -3.5}, {"1e3x", 1000}, {"1e", 1}, {".5", 0.5},
        {"abc", 0},      {"", 0},        {"+7", 7},      {"-", 0},  {"12.", 12},
    };
    for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(LeadingNumber(text), value) << text;
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2.6), 3);
}

// Hand-edited files hold any number: beyond the range of a whole number the
// rounding saturates instead of converting out of range.
TEST(StringRoutines, RoundingBeyondEveryRangeSaturates) {
    const std::pair<const char*, long long> cases[] = {
        {"99999999999999999999", LLONG_MAX},
        {"-99999999999999999999", LLONG_MIN},
        {"1e400", LLONG_MAX},
        {"-1e400", LLONG_MIN},
        {"9223372036854775807", LLONG_MAX},
        {"-9223372036854775808", LLONG_MIN},
        {"9007199254740993", 9007199254740992},
        {"1e-400", 0},
    };
    for (const auto& [text, rounded] : cases) {
        EXPECT_EQ(RoundHalfEven(LeadingNumber(text)), rounded) << text;
    }
    EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(StringRoutines, CaseFolding) {
    EXPECT_TRUE(EqualsNoCase("Log Errors", "LOG errors"));
    EXPECT_FALSE(EqualsNoCase("Log Errors", "Log Error"));
    EXPECT_EQ(ToUpperAscii("a\xe9z"), "A\xe9Z");  // only ASCII letters change
}
TEST(StringRoutines, EscapeControlCharacters) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        // Line ends in a name cannot start a line of their own in a message or log.
        {"Logo\r\n\r\nforged entry", "Logo\\x0D\\x0A\\x0D\\x0Aforged entry"},
        {"a\tb\x1b[2Jc\x7f", "a\\x09b\\x1B[2Jc\\x7F"},
        {"nul\0end"s, "nul\\x00end"},
        // Printable text, backslashes of paths and Windows-1252 letters stay as they are.
        {"C:\\Data\\R\xE9sum\xE9 \x80 ~", "C:\\Data\\R\xE9sum\xE9 \x80 ~"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(EscapeControlCharacters(input), expected) << input;
    }
}

TEST(StringRoutines, Windows1252ToUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain.txt", "plain.txt"},
        {"R\xE9sum\xE9.txt", "R\xC3\xA9sum\xC3\xA9.txt"},      // Latin-1 range
        {"\x80 \x8A \x9F", "\xE2\x82\xAC \xC5\xA0 \xC5\xB8"},  // euro, S caron, Y diaeresis
        {"\x81\x8D\xA0\xFF",
         "\xC2\x81\xC2\x8D\xC2\xA0\xC3\xBF"},      // undefined bytes keep their number
        {"\x96\x97", "\xE2\x80\x93\xE2\x80\x94"},  // dashes
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(Windows1252ToUtf8(input), expected);
    EXPECT_EQ(Windows1252ToUnicode(0x80), u'\u20AC');
    EXPECT_EQ(Windows1252ToUnicode(0x41), u'A');
    EXPECT_EQ(Windows1252ToUnicode(0xE9), u'\u00E9');
}
}  // namespace
