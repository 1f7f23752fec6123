#pragma once

#include <string>

// A faithful, stable, human-readable listing of the open database: the header
// fields, then every item with its kind, name and decoded data. Two databases can
// be compared with diff on their listings. Texts are quoted, with \r, \n, \t, \\,
// \" and \xNN escapes, so every byte shows and the listing stays plain ASCII.
std::string DumpDatabase();

// A text in the quoted form of the listing.
std::string QuoteForDump(const std::string& text);
