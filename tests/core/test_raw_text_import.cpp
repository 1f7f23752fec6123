/*
 * Checks ParseRawTextItems. Each record is a title line, then text up to a bar that ends a line or
 * the file, or else up to the end of the file. Lines may end in CR LF or a lone CR, and the text
 * comes back with CR LF. Texts too long for a text item or holding a NUL are refused, and the
 * error names the record's title in quotes and the file.
 */
#include <string>
#include <vector>

#include "RawTextImport.h"
#include "TestEnvironment.h"
#include "VellixError.h"

namespace {

class RawTextImportTest : public VellixTest {};

using Records = std::vector<std::pair<std::string, std::string>>;

// Reduces each parsed record to its title and text so that cases can be compared as plain pairs.
Records Parse(const std::string& contents) {
    Records records;
    for (const RawTextRecord& r : ParseRawTextItems(contents, "list.txt")) {
        records.emplace_back(r.title, r.text);
    }
    return records;
}

TEST_F(RawTextImportTest, RecordsEndAtABarOrTheEndOfTheFile) {
    struct Case {
        std::string contents;
        Records records;
    };
    const Case cases[] = {
        {"Title\r\none\r\ntwo|\r\nOther\r\nx|\r\n", {{"Title", "one\r\ntwo"}, {"Other", "x"}}},
        // As in every import file, a lone LF ends no line: it stays in the text.
        {"T\r\na\nb|\r\n", {{"T", "a\nb"}}},
        {"Title\rone\rtwo|\rOther\rx|", {{"Title", "one\r\ntwo"}, {"Other", "x"}}},
        {"A\r\nx|\r\nLast\r\n", {{"A", "x"}, {"Last", ""}}},  // ends right after a title
        {"A\r\nline\r\n", {{"A", "line\r\n"}}},               // no bar: the line end stays
        {"", {}},
        {"\r\nx|", {{"", "x"}}},  // a blank title line is a title
        {"T\r\n|", {{"T", ""}}},
        {"T\r\n\r\nb|", {{"T", "\r\nb"}}},
        {"T\r\nmid|dle\r\nend |", {{"T", "mid|dle\r\nend "}}},
        {"T\r\r\nb|", {{"T", "\r\nb"}}},  // a lone CR, then CR LF
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.contents), c.records) << c.contents;
}

TEST_F(RawTextImportTest, TextsATextItemCannotHoldAreRefusedByTitle) {
    // 32767 characters is the longest text accepted; one more must be refused.
    const std::string longest(32767, 'x');
    EXPECT_EQ(Parse("Full\r\n" + longest + "|"), (Records{{"Full", longest}}));

    struct Case {
        std::string contents;
        std::string expect;
    };
    const Case cases[] = {
        {"Fine\r\na|\r\nToo long\r\n" + longest + "x|", "Too long"},
        {"Many lines\r\n" + std::string(20000, 'y') + "\r\n" + std::string(20000, 'z'),
         "Many lines"},
        {std::string("Has nul\r\na\0b|", 13), "Has nul"},
    };
    for (const Case& c : cases) {
        try {
            ParseRawTextItems(c.contents, "list.txt");
            ADD_FAILURE() << c.expect << " was accepted";
        } catch (const VellixError& error) {
            const std::string message = error.what();
            // The title must appear in quotes, so the check finds the title itself and not some
            // other text.
            EXPECT_NE(message.find("\"" + c.expect + "\""), std::string::npos) << message;
            EXPECT_NE(message.find("list.txt"), std::string::npos) << message;
        }
    }
}

}  // namespace
