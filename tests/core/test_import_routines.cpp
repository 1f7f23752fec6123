#include <gtest/gtest.h>

#include "ImportRoutines.h"

namespace {
using Lines = std::vector<std::string>;

// Text holding a CR ends its lines at CR LF or a lone CR; text holding none has
// LF line ends.
TEST(ImportRoutines, LinesEndAtCrLfOrALoneCrOrAtLfWithoutCr) {
    const std::pair<std::string, Lines> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\nb\r\nc", {"a\nb", "c"}},  // with a CR, a lone LF does not end a line
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\n\nb\n\n", {"a", "", "b", ""}},
        {"\n", {""}},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(SplitImportLines(text), lines) << text;
}

TEST(ImportRoutines, SplitBarFields) {
    struct Case {
        std::string line;
        int32_t maxFields;
        int32_t count;
        Lines stored;
    };
    const Case cases[] = {
        {"a|b|c", 5, 3, {"a", "b", "c", "", ""}},
        {"a|b|", 5, 2, {"a", "b", "", "", ""}},  // a trailing bar starts no field
        {"a||b", 5, 3, {"a", "", "b", "", ""}},
        {"", 3, 1, {"", "", ""}},
        {"|", 3, 1, {"", "", ""}},
        {"no bars, only commas", 2, 1, {"no bars, only commas", ""}},
        {"a|b|c|d", 2, 3, {"a", "b"}},  // more than F fields: F + 1, first F stored
        {"a|b|", 2, 3, {"a", "b"}},
        {" x | y ", 2, 2, {" x ", " y "}},  // blanks are kept; the table import trims them
    };
    for (const Case& c : cases) {
        std::vector<std::string> fields{"stale"};
        EXPECT_EQ(SplitBarFields(fields, c.line, c.maxFields), c.count) << c.line;
        EXPECT_EQ(fields, c.stored) << c.line;
    }
}
}  // namespace
