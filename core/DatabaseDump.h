#pragma once

#include <string>

// A faithful, stable, human-readable listing of the open database: the header
// fields, then every item with its kind, name and decoded data. Two databases can
// be compared with diff on their listings, and git can show a database's changes
// through it. One line per field, pair, row or text line, so a change shows as
// the lines it touches.
std::string DumpDatabase();

// A text in the quoted form of the listing, as UTF-8: the characters of
// Windows-1252 as they read, and \r, \n, \t, \\, \" and \xNN for the rest
// (control characters and the five bytes the code page leaves undefined), so
// every byte shows and can be told back from the listing.
std::string QuoteForDump(const std::string& text);
