#include <string>
#include <vector>

#include "ImportRoutines.h"
#include "StringRoutines.h"
#include "TestEnvironment.h"
#include "TextFileDecoding.h"

namespace {
using Unstorable = std::vector<UnstorableCharacters>;

const std::string kMark = "\xEF\xBB\xBF";
const std::string kTick = "\xE2\x9C\x93";       // U+2713
const std::string kOmega = "\xCE\xA9";          // U+03A9
const std::string kEmoji = "\xF0\x9F\x98\x80";  // U+1F600

TEST(TextFileDecoding, EncodingIsDetectedAndConvertedToWindows1252) {
    struct Case {
        const char* what;
        std::string bytes;
        bool utf8;
        std::string text;
        Unstorable unstorable;
    };
    const Case cases[] = {
        {"empty", "", false, "", {}},
        {"ASCII", "plain\r\ntext", false, "plain\r\ntext", {}},
        {"Windows-1252",
         "Caf\xE9 \x80"
         "5",
         false,
         "Caf\xE9 \x80"
         "5",
         {}},
        {"a mark alone", kMark, true, "", {}},
        {"a mark before ASCII", kMark + "abc", true, "abc", {}},
        {"multi-byte without a mark",
         "Caf\xC3\xA9 \xE2\x82\xAC"
         "5",
         true,
         "Caf\xE9 \x80"
         "5",
         {}},
        // The bytes Windows-1252 leaves undefined stand for the controls of their number.
        {"an undefined byte", "\xC2\x81\xC3\xBF", true, "\x81\xFF", {}},
        {"overlong form", "\xC0\xAF\xC3\xA9", false, "\xC0\xAF\xC3\xA9", {}},
        {"surrogate", "\xED\xA0\x80", false, "\xED\xA0\x80", {}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, "\xF4\x90\x80\x80", {}},
        {"cut sequence", "ab\xE2\x9C", false, "ab\xE2\x9C", {}},
        // After a mark a byte that begins no valid sequence is a character of its own.
        {"invalid after a mark", kMark + "a\xFF\r\nb", true, "a?\r\nb", {{1, {0xFFFD}, false}}},
        {"characters beyond the code page",
         "a" + kTick + "b" + kTick + kOmega + "\r\nc\r\n" + kEmoji + "\xC2\x80",
         true,
         "a?b??\r\nc\r\n??",
         {{1, {0x2713, 0x3A9}, false}, {3, {0x1F600, 0x80}, false}}},
        // Lines are counted by the file's own line ends.
        {"LF line ends", "x\n\n" + kTick + "\n", true, "x\n\n?\n", {{3, {0x2713}, false}}},
        {"a lone LF in a file with CR",
         "x\n" + kTick + "\ry\r\n" + kTick,
         true,
         "x\n?\ry\r\n?",
         {{1, {0x2713}, false}, {3, {0x2713}, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsUtf8TextFile(c.bytes), c.utf8);
        const ImportTextFile file(c.bytes);
        EXPECT_EQ(file.IsUtf8(), c.utf8);
        EXPECT_EQ(file.Text(), c.text);
        EXPECT_EQ(file.Unstorable(), c.unstorable);
    }
}

TEST(TextFileDecoding, EveryByteComesBackThroughItsUtf8File) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::string bytes = Utf8FileBytes(all);
    EXPECT_TRUE(bytes.starts_with(kMark));
    const ImportTextFile file(bytes);
    EXPECT_EQ(file.Text(), all);
    EXPECT_TRUE(file.Unstorable().empty());
    // Without the mark the multi-byte sequences still make it UTF-8.
    EXPECT_EQ(ImportTextFile(bytes.substr(kMark.size())).Text(), all);
    // Plain ASCII is the same in both, and needs no mark.
    EXPECT_EQ(Utf8FileBytes("plain\r\n"), "plain\r\n");
}

TEST(TextFileDecoding, TheMessageNamesTheFileLinesAndCharacters) {
    EXPECT_EQ(UnstorableMessage({}, "a.txt"), "");
    EXPECT_EQ(UnstorableMessage({{2, {0x2713, 0x3A9}, false}, {7, {0x1F600}, true}}, "dir/a.lst"),
              "Some characters cannot be stored in dir/a.lst and were stored as \"?\": line 2: "
              "U+2713, U+03A9; line 7: U+1F600 and others.");

    // A line names at most twenty characters, a message at most ten lines.
    std::string many;
    for (char32_t c = 0x4E00; c < 0x4E00 + 30; ++c) {
        many += static_cast<char>(0xE0 | (c >> 12));
        many += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        many += static_cast<char>(0x80 | (c & 0x3F));
    }
    std::string lines;
    for (int i = 0; i < 12; ++i) lines += many + "\n";
    const ImportTextFile file(lines);
    ASSERT_EQ(file.Unstorable().size(), 12u);
    EXPECT_EQ(file.Unstorable()[0].characters.size(), UnstorableCharacters::kMaxNamed);
    EXPECT_TRUE(file.Unstorable()[0].more);
    const std::string message = UnstorableMessage(file.Unstorable(), "big.txt");
    EXPECT_NE(message.find("line 10: U+4E00, "), std::string::npos) << message;
    EXPECT_EQ(message.find("line 11:"), std::string::npos) << message;
    EXPECT_TRUE(message.ends_with("U+4E13 and others; and on 2 more lines.")) << message;
}

class TextFileReadingTest : public VellixTest {};

TEST_F(TextFileReadingTest, AReadFileSaysWhatWasStoredAsQuestionMarks) {
    WriteFile("list.txt", "T\n" + kTick + " and " + kOmega + "|\n");
    EXPECT_EQ(ReadImportTextFile("list.txt"), "T\n? and ?|\n");
    EXPECT_EQ(hooks->MessageTexts(),
              std::vector<std::string>{"Some characters cannot be stored in list.txt and were "
                                       "stored as \"?\": line 2: U+2713, U+03A9."});
    hooks->messages.clear();
    WriteFile("plain.txt", "Caf\xE9");
    EXPECT_EQ(ReadImportTextFile("plain.txt"), "Caf\xE9");
    EXPECT_TRUE(hooks->messages.empty());
}

// A path written in a UTF-8 file reaches the file system as written, even with
// characters that the text (and so every name in the database) stores as "?".
TEST_F(TextFileReadingTest, PathsOfUtf8FilesAreTheCharactersAsWritten) {
    const ImportTextFile utf8("x\r\nName,1," + kTick + " caf\xC3\xA9\\notes.txt\r\n");
    const std::string_view line = SplitImportLineViews(utf8.Text())[1];
    ASSERT_EQ(line, "Name,1,? caf\xE9\\notes.txt");
    EXPECT_EQ(utf8.PathOf(line.substr(7)), kTick + " caf\xC3\xA9/notes.txt");
    EXPECT_EQ(utf8.PathOf(line.substr(7, 5)), kTick + " caf");
    EXPECT_EQ(utf8.PathOf(line.substr(7, 0)), "");

    // Windows-1252 paths are converted as before.
    const ImportTextFile ansi("caf\xE9.txt\r\n");
    EXPECT_FALSE(ansi.IsUtf8());
    EXPECT_EQ(ansi.PathOf(std::string_view(ansi.Text()).substr(0, 8)), "caf\xC3\xA9.txt");
}
}  // namespace
