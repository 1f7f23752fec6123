#pragma once

// Routines that cross the border between the handheld's file format (big-endian
// numbers, fixed-width names, LF line ends) and the desktop (little-endian
// numbers, variable-length strings, CR LF line ends), plus the comma lists of
// item numbers that lists and stock items hold.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ByteStream.h"
#include "StringRoutines.h"  // TrimNulString and GetFileNamePart belong to this module too

// Exchange the bytes of a value; negative values work the same.
int16_t SwapInt16(int16_t value);
int32_t SwapInt32(int32_t value);

// The bitwise complement of a byte.
uint8_t InvertByte(uint8_t value);

// Reads a comma list of item numbers ("3,7,12") into list and returns how many it
// holds. Each entry is the number its field begins with (0 when none), rounded to a
// whole number; an empty field gives 0 and a trailing comma gives no entry. When
// the text is empty the result is 0 and list keeps what it held; otherwise list
// holds exactly the entries. Throws VellixError when an entry lies outside the
// 16-bit item numbers or the list holds more than 32767 entries, since neither can
// be stored in a record.
int16_t ParseIntList(std::vector<int16_t>& list, std::string_view text);

// The number of entries ParseIntList finds in text, without reading them.
size_t CountIntList(std::string_view text);

// Calls visit(int16_t) for each entry of a comma list, as ParseIntList reads them,
// without building an array. Throws as ParseIntList does for an entry out of range.
template <typename Visit>
void ForEachIntListEntry(std::string_view text, Visit&& visit);

// Joins numbers as a comma list without blanks: the inverse of ParseIntList.
std::string JoinIntList(const int16_t* values, size_t count);
inline std::string JoinIntList(const std::vector<int16_t>& values) {
    return JoinIntList(values.data(), values.size());
}

// Text box to handheld: every CR becomes a space, so a CR LF line end is stored as
// a space and an LF. The argument is replaced by the result as well.
std::string StripCarriageReturns(std::string& text);

// StripCarriageReturns in place on size bytes.
void ReplaceCarriageReturns(char* text, size_t size);

// Handheld to text box: every LF gets a CR before it, and a space that stood
// before the LF is dropped, so stored text written from CR LF line ends reads back
// unchanged. The argument is replaced by the result as well.
std::string RestoreCarriageReturns(std::string& text);

// Appends the RestoreCarriageReturns form of from to to.
void AppendRestoringCarriageReturns(std::string& to, std::string_view from);

// A text cut at its line breaks. A break is CR LF, a space and LF (the form in
// which the stock pane has always stored a line end), a lone LF or a lone CR;
// breaks[i] holds the bytes between lines[i] and lines[i + 1], so there is one
// line more than breaks and no line holds a CR or an LF.
struct LineBrokenText {
    std::vector<std::string> lines;
    std::vector<std::string> breaks;
};
LineBrokenText SplitAtLineBreaks(std::string_view text);

// Joins lines, the result of a user's edit of before's lines, into one text. A
// line break the edit left where it was keeps its bytes from before; one the user
// added takes the form most of before's breaks have (a space and LF when it has
// none), so an edit changes no byte outside what the user changed. Only a lone
// LF that would read back as part of the break or space before it (after an
// emptied line or a typed trailing space) gets a space, so the text reads back
// as the lines given.
std::string JoinKeepingLineBreaks(const LineBrokenText& before,
                                  const std::vector<std::string>& lines);

// Writes a fixed-width name field of exactly n bytes: the text without leading and
// trailing spaces, one NUL, then spaces. A text that does not leave room for the
// NUL is cut to n - 1 characters so the field keeps its width and every record
// offset after it stays true.
void PutFixedString(ByteWriter& out, std::string_view text, size_t n);

// Widths of the name fields of the database file.
inline constexpr size_t kDatabaseNameWidth = 32;
inline constexpr size_t kItemNameWidth = 50;

namespace com_routines_detail {
// The entry that one comma-free field of a comma list stands for.
int16_t ParseIntListField(std::string_view field);
}  // namespace com_routines_detail

template <typename Visit>
void ForEachIntListEntry(std::string_view text, Visit&& visit) {
    size_t start = 0;
    while (start < text.size()) {
        size_t comma = text.find(',', start);
        size_t end = comma == std::string_view::npos ? text.size() : comma;
        visit(com_routines_detail::ParseIntListField(text.substr(start, end - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
}
