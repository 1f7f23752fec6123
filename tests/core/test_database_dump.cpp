// The listing's quoted texts: readable UTF-8 for every character Windows-1252
// has, escapes for the rest, so that every byte can be told back.

#include <gtest/gtest.h>

#include <string>

#include "DatabaseDump.h"

using namespace std::string_literals;

namespace {
TEST(DumpQuoting, ShowsCharactersAsUtf8AndEscapesOnlyControls) {
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"", "\"\""},
        {"Bolt M4 ~!", "\"Bolt M4 ~!\""},
        {"say \"hi\" C:\\dir", "\"say \\\"hi\\\" C:\\\\dir\""},
        {"a\r\nb\tc", "\"a\\r\\nb\\tc\""},
        {"nul\0\x1b[2J\x7f"s, "\"nul\\x00\\x1B[2J\\x7F\""},
        // Latin-1 range, and the euro, S caron and Y diaeresis of 0x80..0x9F.
        {"R\xE9sum\xE9 \x80 \x8A \x9F \xFF",
         "\"R\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC \xC5\xA0 "
         "\xC5\xB8 \xC3\xBF\""},
        // A no-break space is a character, not a control: it shows as one.
        {"1\xA0kg", "\"1\xC2\xA0kg\""},
        // The five bytes Windows-1252 leaves undefined.
        {"\x81\x8D\x8F\x90\x9D", "\"\\x81\\x8D\\x8F\\x90\\x9D\""},
    };
    for (const auto& c : cases) EXPECT_EQ(QuoteForDump(c.text), c.quoted) << c.text;
}
}  // namespace
