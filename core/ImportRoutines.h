#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Routines shared by the importers of single items and of .vlx files.

// Splits text read from an import file into lines. In text that holds a CR, a
// line ends at CR LF or at a lone CR and a lone LF does not end a line; text that
// holds no CR has LF line ends, as editors on Linux write them. The last line
// needs no line end.
std::vector<std::string> SplitImportLines(std::string_view text);
// The same lines as views into text, which must outlive them.
std::vector<std::string_view> SplitImportLineViews(std::string_view text);

// Reads a whole file; throws VellixError when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Reads a whole text file as ReadWholeFile does and returns its Windows-1252
// text, as ImportTextFile decodes it; what was stored as "?" is said.
std::string ReadImportTextFile(const std::string& path);

// Reads at most maxBytes of a file in one open, for importers that first ask
// whether the file exists. False, with contents untouched, when the path names
// no regular file (what FileExists calls not found); throws VellixError when a
// regular file cannot be read.
bool ReadExistingFile(const std::string& path, std::string& contents,
                      size_t maxBytes = static_cast<size_t>(-1));

// The "|" splitter of the table import. fields becomes maxFields strings; the
// result is the number of fields the line holds (at least 1), maxFields + 1 when
// it holds more than maxFields, of which only the first maxFields are stored. A
// "|" as the last character of a line starts no field.
int32_t SplitBarFields(std::vector<std::string>& fields, std::string_view line, int32_t maxFields);

// The count SplitBarFields returns for the line, without storing the fields.
int32_t CountBarFields(std::string_view line, int32_t maxFields);
