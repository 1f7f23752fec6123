#pragma once

// How the text files people give us are read: .vlx files, item import files and
// raw text item lists. Windows writes them in Windows-1252 with CR LF line ends,
// editors on Linux in UTF-8 with LF line ends; both give the same database.
//
// Line ends: a file that holds no CR has LF line ends, each LF ending a line. A
// file that holds any CR ends its lines at CR LF or at a lone CR, and an LF that
// follows no CR is part of its line. (SplitImportLineViews splits so.)
//
// Characters: a file that starts with the UTF-8 byte order mark, or whose bytes
// are valid UTF-8 holding at least one multi-byte sequence, is UTF-8: the mark is
// dropped and every character becomes its Windows-1252 byte, or "?" when the code
// page cannot hold it. After a mark, a byte that begins no valid sequence is
// such a character too (U+FFFD). Any other file is Windows-1252 as written.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The characters of one line of a file that Windows-1252 cannot hold, each once,
// in order of appearance; at most kMaxNamed of them, more tells there were others.
struct UnstorableCharacters {
    static constexpr size_t kMaxNamed = 20;
    size_t line = 0;  // counted from 1, by the file's own line ends
    std::vector<char32_t> characters;
    bool more = false;

    bool operator==(const UnstorableCharacters&) const = default;
};

// One text file read as the database stores it.
class ImportTextFile {
  public:
    ImportTextFile() = default;
    explicit ImportTextFile(std::string bytes);

    // The text in Windows-1252, the mark of a UTF-8 file dropped.
    const std::string& Text() const { return text_; }
    std::string TakeText() && { return std::move(text_); }
    bool IsUtf8() const { return utf8_; }

    // The characters stored as "?", line by line, leaving out those inside
    // pathParts (parts of Text() that name files, which reach the file system as
    // written, see PathOf).
    std::vector<UnstorableCharacters> Unstorable(
        const std::vector<std::string_view>& pathParts = {}) const;

    // The path that part, a part of one line of Text(), names, in the form the
    // file system takes: from a UTF-8 file the characters as written, including
    // those stored as "?"; from any other file the Windows-1252 characters
    // converted (PathFromImportFile). A part that is not in Text() is taken as
    // Windows-1252.
    std::string PathOf(std::string_view part) const;

    // Says through ReportMessage which characters of the file, named fileName,
    // were stored as "?" (those of Unstorable(pathParts)); nothing when there
    // were none.
    void ReportUnstorable(const std::string& fileName,
                          const std::vector<std::string_view>& pathParts = {}) const;

  private:
    std::string text_;
    std::string written_;  // a UTF-8 file's bytes after the mark
    bool utf8_ = false;
    // Where each line begins, in text_ and in written_ (UTF-8 files only).
    std::vector<size_t> textLineStarts_;
    std::vector<size_t> writtenLineStarts_;
};

// True when the bytes are read as UTF-8 by the rule above.
bool IsUtf8TextFile(std::string_view bytes);

// True when the text holds no CR, so that each LF ends a line.
bool HasLfLineEnds(std::string_view text);

// The text with each LF written as CR LF.
std::string WithCrLfLineEnds(std::string_view text);

// "U+2713, U+03A9": characters named so that a Windows-1252 message can show them.
std::string DescribeCodePoints(const std::vector<char32_t>& characters);

// The message that names what of fileName was stored as "?"; "" for nothing.
std::string UnstorableMessage(const std::vector<UnstorableCharacters>& lines,
                              const std::string& fileName);

// Windows-1252 text as a UTF-8 file holds it: with the byte order mark when it
// holds any character beyond ASCII, so that a reader cannot take it for
// Windows-1252; plain ASCII is the same in both.
std::string Utf8FileBytes(std::string_view text);
