#pragma once

// Checking a database file without opening it: everything the editor would read
// and show, read and taken apart here in a private copy, so the open database,
// its items and the file on disk stay as they are.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One finding. item is the index of the item it concerns, or -1 for the file as a
// whole; name is that item's name as stored (empty when it could not be read).
struct CheckProblem {
    int32_t item = -1;
    std::string name;
    std::string what;
};

// Reads the database held in bytes whole and returns one problem per finding, in
// file order: every record, every item by its kind, every child and stock link
// against the item count, every bitmap decoded, every table's layout, every stock
// record unpacked. A damage that leaves the rest unreadable ends the check, and
// its problem says so. The problems leave the file's name to FormatProblem.
// Never throws VellixError; touches no global state and writes nothing.
std::vector<CheckProblem> CheckDatabaseImage(std::string_view bytes, const std::string& fileName);

// Checks the database file at path as CheckDatabaseImage does. A file whose
// header already refuses it is read no further than the header, however long it
// is. Throws VellixError when the file cannot be read.
std::vector<CheckProblem> CheckDatabaseFile(const std::string& path);

// One line, without line end: FILE: item N "NAME": what, or FILE: what for the
// file itself. Control characters of the file name and the item name are escaped.
std::string FormatProblem(const std::string& fileName, const CheckProblem& problem);
