#pragma once

// Writes the open database back out as a .vlx folder: the .vlx file and one item
// import file per item, in the formats the importers read, so that converting the
// folder gives the same items again.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct ExportReport {
    std::vector<std::string> written;   // every file written, in order
    std::vector<std::string> replaced;  // those of them that replaced an old file
    // One line per item that cannot come back exactly ("item N \"NAME\": why"),
    // and one per property of the database as a whole ("database \"NAME\": why").
    std::vector<std::string> inexact;
    // The conversion must run with "Import Column Widths" = 1: some table has
    // widths other than the import's default, so every table file starts with
    // its widths line.
    bool needsImportColumnWidths = false;
};

// How the text files of an export are written. Both forms convert back to the
// same database, and the report holds for both.
enum class ExportTextForm {
    // Windows-1252 with CR LF line ends, as Windows programs write them.
    Windows1252CrLf,
    // UTF-8 with LF line ends, as editors on Linux write them: a file holding a
    // character beyond ASCII starts with the byte order mark. A file keeps CR LF
    // where one of its lines holds a lone LF, and a text item file keeps the
    // text's own line ends, since a text file's bytes are its text.
    Utf8Lf,
};

// Writes gDatabase and InfoItems into the folder dir, created when missing. A
// folder that holds any entry is refused unless force; force replaces only regular
// files of the names it writes, each by a complete new file renamed over it, so
// an old file is either whole or replaced and its hard links keep the old
// contents. Files are made inside the folder as it was opened, never through a
// symbolic link: a name that appears in an empty folder during the export is
// refused. The item files come first, in item order, and the .vlx last, so a
// .vlx never names a file that is not there. Throws VellixError naming the file
// when a write fails; what was written of that file is removed, and the message
// names the new files that stay, the files replaced and those left as they were.
ExportReport ExportVellixFolder(const std::string& dir, bool force,
                                ExportTextForm form = ExportTextForm::Windows1252CrLf);

// What the window says of a finished export into dir: how many files, whether
// the conversion needs "Import Column Widths" at 1, and the first 20 items that
// will not come back exactly.
std::string ExportSummary(const std::string& dir, const ExportReport& report);

// A part of a file name made from any text: ASCII letters, digits and "-" kept,
// every other run of characters one "_", none at either end, at most 40
// characters, and never a name that Windows reserves for a device. Safe on every
// common file system; "" when nothing of the text is left.
std::string SafeFileBase(std::string_view text);

// The base name of the files of item index: the index, then the safe form of its
// name. The index keeps the names of two items apart whatever their names and
// whatever the file system does with letter case.
std::string ItemFileBase(int32_t index, std::string_view name);

// Test seams. The hook runs once the folder is checked and opened, before the
// first file is made (nullptr for none). An export started after the second call
// fails once it has written this many bytes in all, as a full disk would; a
// negative value turns it off.
void SetExportHookForTests(std::function<void()> hook);
void FailExportAfterBytesForTests(int64_t bytes);
