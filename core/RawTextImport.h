#pragma once

// Raw text item lists: a plain text file of Text items, each a title line
// followed by its text lines, the last of which ends with "|".

#include <string>
#include <string_view>
#include <vector>

struct RawTextRecord {
    std::string title;  // the title line as read
    std::string text;   // the text, line breaks CR LF
};

// Reads the records of a raw text item list held in contents, Windows-1252 text
// (ReadImportTextFile reads a file so). Lines end as SplitImportLineViews splits
// them: at CR LF or a lone CR, or at LF in text that holds no CR. Each record
// is a title line, then text lines: a line ending in "|" ends the record (the
// "|" is dropped), any other line is followed by a CR LF in the text; the end of
// the file ends the last record. Throws VellixError naming the record's title
// when a text is longer than a Text item holds (32767 characters) or holds a
// NUL; fileName names the file in messages.
std::vector<RawTextRecord> ParseRawTextItems(std::string_view contents,
                                             const std::string& fileName);
