/*
 * Turns a file's bytes into the Windows-1252 text the database stores, and keeps a UTF-8 file's
 * bytes beside it. The constructor chooses the encoding, turns each character into exactly one
 * byte and records where each line starts in both forms. Because of that one-to-one rule,
 * character j of the text stands for character j as written, which Unstorable and PathOf use to
 * map a place in the text back to the file. The free functions give other readers and writers the
 * same encoding test, line-end rules and messages.
 */
#include "TextFileDecoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "FileDialogs.h"
#include "ImportRoutines.h"
#include "Messages.h"
#include "StringRoutines.h"

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char32_t kReplacementCharacter = 0xFFFD;
// The lines a message names before it says how many more there were.
constexpr size_t kNamedLines = 10;

// The length of the valid UTF-8 sequence that starts at i, with its character in
// c; 0 when none starts there. Overlong forms, surrogates and characters beyond
// U+10FFFF are no valid sequences.
size_t SequenceAt(std::string_view s, size_t i, char32_t& c) {
    const auto lead = static_cast<uint8_t>(s[i]);
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
    // C0 and C1 would only begin overlong two-byte forms, and bytes 80 to BF are continuations, so
    // they fall to the final branch and return 0, as does F5 and above.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0Fu;
        // The narrowed second-byte range rules out overlong forms (after E0 and F0), surrogates
        // (after ED) and characters beyond U+10FFFF (after F4).
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string is not valid.
    if (length > s.size() - i) return 0;
    // For E2 9C 93: c starts as 2, becomes 0x9C, then 0x2713, and the length returned is 3.
    for (size_t k = 1; k < length; ++k) {
        const auto b = static_cast<uint8_t>(s[i + k]);
        if (b < low || b > high) return 0;
        // Only the second byte has a narrowed range; every later byte is 80 to BF.
        low = 0x80, high = 0xBF;
        c = (c << 6) | (b & 0x3Fu);
    }
    return length;
}

// The character at i, moving i past it; a byte that begins no valid sequence is
// one character, U+FFFD.
char32_t CharacterAt(std::string_view s, size_t& i) {
    char32_t c = 0;
    const size_t length = SequenceAt(s, i, c);
    // Moving past one byte on a bad lead byte keeps every loop over the string going, and each bad
    // byte counts as one character, as it does in text_.
    i += length == 0 ? 1 : length;
    return length == 0 ? kReplacementCharacter : c;
}

// Where the character after the one at i begins.
size_t NextCharacter(std::string_view s, size_t i) {
    CharacterAt(s, i);
    return i;
}

// The Windows-1252 byte of a character, or -1 when the code page has none.
int Windows1252Byte(char32_t c) {
    // Below 0x80 and from 0xA0 to 0xFF the code page matches Unicode; only bytes 80 to 9F differ,
    // so those are looked up one by one.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int b = 0x80; b < 0xA0; ++b) {
        if (Windows1252ToUnicode(static_cast<unsigned char>(b)) == c) return b;
    }
    return -1;
}

// Text of ASCII bytes alone gives false and is read as Windows-1252, which yields the same text;
// any invalid sequence also gives false.
bool IsValidUtf8WithMultiByte(std::string_view bytes) {
    bool multiByte = false;
    for (size_t i = 0; i < bytes.size();) {
        if (static_cast<uint8_t>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t ignored = 0;
        const size_t length = SequenceAt(bytes, i, ignored);
        if (length == 0) return false;
        multiByte = true;
        i += length;
    }
    return multiByte;
}

void Note(std::vector<UnstorableCharacters>& lines, size_t line, char32_t c) {
    // Unstorable calls this with rising line numbers, so each line gets a single entry, created on
    // its first character.
    if (lines.empty() || lines.back().line != line) lines.push_back({line, {}, false});
    UnstorableCharacters& entry = lines.back();
    if (std::find(entry.characters.begin(), entry.characters.end(), c) != entry.characters.end()) {
        return;
    }
    // A character already named is skipped above; after kMaxNamed distinct ones, further ones only
    // set more.
    if (entry.characters.size() < UnstorableCharacters::kMaxNamed) {
        entry.characters.push_back(c);
    } else {
        entry.more = true;
    }
}

std::vector<size_t> LineStarts(std::string_view text) {
    std::vector<size_t> starts;
    for (std::string_view line : SplitImportLineViews(text)) {
        // The offset comes from pointer difference, which holds because SplitImportLineViews
        // returns views into text.
        starts.push_back(static_cast<size_t>(line.data() - text.data()));
    }
    return starts;
}

// Where in s the character count characters after from begins.
size_t AdvanceCharacters(std::string_view s, size_t from, size_t count) {
    for (; count > 0 && from < s.size(); --count) from = NextCharacter(s, from);
    return from;
}
}  // namespace

ImportTextFile::ImportTextFile(std::string bytes) {
    // The mark makes a file UTF-8 even when its bytes are not valid UTF-8; its bad bytes then
    // become U+FFFD and are stored as "?".
    const bool marked = bytes.starts_with(kByteOrderMark);
    if (!marked && !IsValidUtf8WithMultiByte(bytes)) {
        text_ = std::move(bytes);
        return;
    }
    utf8_ = true;
    written_ = std::move(bytes);
    if (marked) written_.erase(0, kByteOrderMark.size());
    // One byte per character means text_ is never longer than written_, so this reserve is enough.
    text_.reserve(written_.size());
    for (size_t i = 0; i < written_.size();) {
        const char32_t c = CharacterAt(written_, i);
        const int byte = Windows1252Byte(c);
        text_.push_back(static_cast<char>(byte < 0 ? '?' : byte));
    }
    textLineStarts_ = LineStarts(text_);
    writtenLineStarts_ = LineStarts(written_);
}

std::vector<UnstorableCharacters> ImportTextFile::Unstorable(
    const std::vector<std::string_view>& pathParts) const {
    std::vector<UnstorableCharacters> lines;
    if (!utf8_) return lines;
    // The byte ranges [from, to) of the path parts within text_, sorted so a single forward pass
    // can test each position; parts outside text_ are left out.
    std::vector<std::pair<size_t, size_t>> skipped;
    for (std::string_view part : pathParts) {
        if (part.empty() || part.data() < text_.data() ||
            part.data() + part.size() > text_.data() + text_.size()) {
            continue;
        }
        const auto from = static_cast<size_t>(part.data() - text_.data());
        skipped.emplace_back(from, from + part.size());
    }
    std::sort(skipped.begin(), skipped.end());
    size_t nextSkipped = 0;
    // Lines are counted by the file's own line ends, as its reader splits them.
    const auto lineEnd = static_cast<char32_t>(HasLfLineEnds(text_) ? '\n' : '\r');
    size_t line = 1;
    // Character j of the text stands for character j as written.
    for (size_t i = 0, j = 0; i < written_.size(); ++j) {
        const char32_t c = CharacterAt(written_, i);
        // A "?" in the text that was not "?" as written marks a character the code page could not
        // hold.
        if (text_[j] == '?' && c != U'?') {
            while (nextSkipped < skipped.size() && skipped[nextSkipped].second <= j) ++nextSkipped;
            const bool inPath = nextSkipped < skipped.size() && skipped[nextSkipped].first <= j;
            if (!inPath) Note(lines, line, c);
        }
        if (c == lineEnd) ++line;
    }
    return lines;
}

std::string ImportTextFile::PathOf(std::string_view part) const {
    const char* const begin = text_.data();
    const bool inText =
        !part.empty() && part.data() >= begin && part.data() + part.size() <= begin + text_.size();
    // The character count cannot be used when the file is not UTF-8, when part lies outside text_,
    // or when the two forms split into different numbers of lines.
    if (!utf8_ || !inText || textLineStarts_.size() != writtenLineStarts_.size()) {
        return PathFromImportFile(std::string(part));
    }
    // Each character of the text stands for one character as written, so the
    // part is found by counting characters from the start of its line.
    const auto offset = static_cast<size_t>(part.data() - begin);
    const auto next = std::upper_bound(textLineStarts_.begin(), textLineStarts_.end(), offset);
    if (next == textLineStarts_.begin()) return PathFromImportFile(std::string(part));
    const auto line = static_cast<size_t>(next - textLineStarts_.begin()) - 1;
    // In text_ a byte count is also a character count, so offset minus the line's start is how
    // many characters to step over in written_.
    const size_t from =
        AdvanceCharacters(written_, writtenLineStarts_[line], offset - textLineStarts_[line]);
    const size_t to = AdvanceCharacters(written_, from, part.size());
    return PathFromUtf8ImportFile(written_.substr(from, to - from));
}

void ImportTextFile::ReportUnstorable(const std::string& fileName,
                                      const std::vector<std::string_view>& pathParts) const {
    const std::vector<UnstorableCharacters> lines = Unstorable(pathParts);
    if (!lines.empty()) ReportMessage(UnstorableMessage(lines, fileName));
}

bool IsUtf8TextFile(std::string_view bytes) {
    return bytes.starts_with(kByteOrderMark) || IsValidUtf8WithMultiByte(bytes);
}

bool HasLfLineEnds(std::string_view text) {
    return text.find('\r') == std::string_view::npos;
}

std::string WithCrLfLineEnds(std::string_view text) {
    std::string result;
    // The reserve leaves room for one added CR per eight bytes; more CRs simply grow the string.
    result.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == '\n') result += '\r';
        result += c;
    }
    return result;
}

std::string DescribeCodePoints(const std::vector<char32_t>& characters) {
    std::string described;
    for (char32_t c : characters) {
        if (!described.empty()) described += ", ";
        char code[16];
        // %04X gives at least four hex digits, so U+00E9 keeps its zeros and U+1F600 shows five.
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        described += code;
    }
    return described;
}

std::string UnstorableMessage(const std::vector<UnstorableCharacters>& lines,
                              const std::string& fileName) {
    if (lines.empty()) return {};
    std::string message = "Some characters cannot be stored in " +
                          EscapeControlCharacters(fileName) + " and were stored as \"?\": ";
    // At most kNamedLines lines are named; with 13 lines, ten are named and the message ends "and
    // on 3 more lines".
    for (size_t k = 0; k < lines.size() && k < kNamedLines; ++k) {
        if (k > 0) message += "; ";
        message += "line " + std::to_string(lines[k].line) + ": " +
                   DescribeCodePoints(lines[k].characters);
        if (lines[k].more) message += " and others";
    }
    if (lines.size() > kNamedLines) {
        message += "; and on " + std::to_string(lines.size() - kNamedLines) + " more lines";
    }
    return message + ".";
}

std::string Utf8FileBytes(std::string_view text) {
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<uint8_t>(c) < 0x80; });
    // ASCII text needs no mark, since it reads the same in either encoding.
    if (ascii) return std::string(text);
    return std::string(kByteOrderMark) + Windows1252ToUtf8(text);
}
