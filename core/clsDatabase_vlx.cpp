// The .vlx text import: a whole database described by an output file, a database
// name, a target application row and one line per item (name, kind, import file).

#include <filesystem>
#include <memory>

#include "AtomicFile.h"
#include "FileDialogs.h"
#include "Globals.h"
#include "ImportRoutines.h"
#include "ItemNameResolver.h"
#include "ItemStore.h"
#include "Messages.h"
#include "StringRoutines.h"
#include "TargetApps.h"
#include "TextFileDecoding.h"
#include "VellixError.h"
#include "clsDatabase.h"
#include "clsSettings.h"

namespace {
// Lines 1 to 3 hold the output file, the database name and the target application;
// line 4 is the root item; item lines of two characters or fewer are skipped.
constexpr size_t kRootLine = 3;
constexpr size_t kShortestItemLine = 3;

struct ItemLine {
    std::string name;
    int16_t kind = 0;
    std::string path;
    std::string_view pathField;  // the path as the line holds it
};

// Text up to the first comma.
std::string_view BeforeComma(std::string_view line) {
    return line.substr(0, line.find(','));
}

bool IsItemLine(std::string_view line) {
    return TrimSpacesView(line).size() >= kShortestItemLine;
}

// Splits "name,kind,path". The kind field holds at least one character: the
// search for the second comma starts two characters after the first. Returns an
// explanation when the line has no such fields or names no kind of item. line is
// a line of file, whose characters the path is taken from.
std::string ParseItemLine(std::string_view line, const ImportTextFile& file, ItemLine& item) {
    size_t first = line.find(',');
    if (first == std::string::npos || first + 2 >= line.size()) {
        return "an item line needs a name, a kind and a file, separated by commas";
    }
    size_t second = line.find(',', first + 2);
    if (second == std::string_view::npos) {
        return "an item line needs a name, a kind and a file, separated by commas";
    }
    std::string_view kindField = line.substr(first + 1, second - first - 1);
    long long rounded = RoundHalfEven(LeadingNumber(kindField));
    if (rounded > kKindStock) {
        return "the kind " + TrimSpaces(kindField) + " names no kind of item (0 to 4)";
    }
    // A name field ends at its first NUL, so such a name would not survive a save.
    if (line.find('\0') < first) return "the item name holds a NUL character";
    item.name = line.substr(0, first);
    item.kind = static_cast<int16_t>(rounded < 0 ? 0 : rounded);
    item.pathField = line.substr(second + 1);
    item.path = file.PathOf(item.pathField);
    return {};
}

// The output may only replace a regular file, and never the .vlx file or one of
// the item files it is made from: the save would destroy what it was made of.
// Files are compared by identity, so another spelling of the same file (a
// link, "./", a different case on a system that ignores case) is caught too.
template <typename Complain>
void CheckOutputFile(const std::string& outputFile, const std::string& vlxPath,
                     const std::vector<ItemLine>& items, const std::vector<size_t>& lineNumbers,
                     Complain complain) {
    if (outputFile.empty()) return;
    const std::string output = GetLongFileName(outputFile);
    try {
        ResolveWriteTarget(output);
    } catch (const VellixError& error) {
        complain(0, error.what());
        return;
    }
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::exists(output, error)) return;  // a new file replaces nothing
    auto same = [&](const std::string& path) {
        std::error_code ignored;
        return !path.empty() && fs::equivalent(output, path, ignored);
    };
    if (same(vlxPath)) complain(0, "the output file is this .vlx file itself");
    for (size_t k = 0; k < items.size(); ++k) {
        if (same(items[k].path)) {
            complain(0, "the output file is the item file of line " +
                            std::to_string(lineNumbers[k] + 1));
        }
    }
}
}  // namespace

bool clsDatabase::ImportVellixFormat(std::string& filePath, bool NewDB) {
    (void)NewDB;  // every import builds a new database
    if (filePath.empty()) filePath = PromptForTextFile(6);
    if (filePath.empty()) return false;

    // First pass: check the whole file before anything changes, and collect the
    // names of the item lines that lists may refer to before they are imported.
    const std::string shownPath = EscapeControlCharacters(filePath);
    ImportTextFile file;
    try {
        file = ImportTextFile(ReadWholeFile(filePath));
    } catch (const VellixError& error) {
        ReportMessage(std::string(error.what()) + "\r\nImport aborted.");
        return false;
    }
    const std::vector<std::string_view> lines = SplitImportLineViews(file.Text());
    if (lines.size() <= kRootLine) {
        ReportMessage(shownPath +
                      " has fewer than four lines: it needs the output file, the database "
                      "name, the target application and the root item.\r\nImport aborted.");
        return false;
    }
    std::string problems;
    auto complain = [&](size_t index, const std::string& why) {
        problems += "\r\n" + shownPath + ", line " + std::to_string(index + 1) + ": " + why + ".";
    };
    const std::string_view targetField = BeforeComma(lines[2]);
    long long targetRow = RoundHalfEven(LeadingNumber(targetField));
    if (targetRow < -1 || targetRow >= kTargetAppCount) {
        complain(2, "the target application " + TrimSpaces(targetField) +
                        " is no row of the table (0 to 3, or -1 to choose)");
    }
    // A name ends at its first NUL when it reaches the system, so "victim\0.pdb"
    // would write "victim".
    const std::string_view outputName = TrimSpacesView(BeforeComma(lines[0]));
    if (outputName.find('\0') != std::string_view::npos) {
        complain(0, "the output file name holds a NUL character");
    }
    if (BeforeComma(lines[1]).find('\0') != std::string_view::npos) {
        complain(1, "the database name holds a NUL character");
    }
    std::vector<ItemLine> items;
    std::vector<size_t> lineNumbers;
    std::vector<std::string> names;
    for (size_t i = kRootLine; i < lines.size(); ++i) {
        if (i > kRootLine && !IsItemLine(lines[i])) continue;
        ItemLine item;
        std::string why = ParseItemLine(lines[i], file, item);
        if (!why.empty()) {
            complain(i, why);
            continue;
        }
        if (i > kRootLine) names.push_back(item.name);
        items.push_back(std::move(item));
        lineNumbers.push_back(i);
    }
    if (items.size() > static_cast<size_t>(kMaxItemCount)) {
        complain(lines.size() - 1, "a database holds at most " + std::to_string(kMaxItemCount) +
                                       " items, this file describes " +
                                       std::to_string(items.size()));
    }
    if (problems.empty()) {
        CheckOutputFile(file.PathOf(outputName), filePath, items, lineNumbers, complain);
    }
    if (!problems.empty()) {
        ReportMessage(shownPath + " cannot be imported:" + problems + "\r\nImport aborted.");
        return false;
    }

    // Second pass: the new database.
    std::string outputFile = file.PathOf(outputName);
    // A row of -1 asks for the target application; a conversion has nobody to
    // ask and takes the first row.
    TargetApp = static_cast<int16_t>(targetRow < 0 && CommandLineMode ? 0 : targetRow);
    // The target application dialog closed without a choice cancels the import.
    if (!AddNewDatabase()) return false;
    SetFileName(outputFile);
    if (gSettings->GetSetting("Log Errors") == "1") ClearErrorLog();
    // Said once the new database's log is there, so the log holds it. File names
    // reach the file system as written, so only the rest is stored as "?".
    std::vector<std::string_view> pathFields{outputName};
    for (const ItemLine& item : items) pathFields.push_back(item.pathField);
    file.ReportUnstorable(filePath, pathFields);
    InfoPalmName = BeforeComma(lines[1]);
    // The file's row overrides a choice made in the dialog, unless it left the
    // choice to the dialog.
    if (targetRow >= 0) TargetApp = static_cast<int16_t>(targetRow);

    ItemNameResolver resolver(names);
    bool importColWidths = gSettings->GetSetting("Import Column Widths") == "1";
    for (size_t k = 0; k < items.size(); ++k) {
        const ItemLine& line = items[k];
        auto item = std::make_unique<clsVellixItem>();
        try {
            item->ImportInfoItem(line.path, resolver, line.kind, line.name, importColWidths);
        } catch (const VellixError& error) {
            // An item file that cannot be read is reported like a missing one: the
            // item keeps its place with its kind's default contents.
            ReportMessage(shownPath + ", line " + std::to_string(lineNumbers[k] + 1) + ": " +
                          error.what() + "\r\nDefault Item Created.");
            item = std::make_unique<clsVellixItem>();
            item->FillDefaultItemStruct(line.kind, line.name);
        }
        if (k == 0) {
            item->Name = line.name;
            InfoItems[0] = std::move(item);
            resolver.ItemsChanged();
        } else {
            int32_t index = GetItemCount();
            AppendInfoItem(line.name, std::move(item), false, index);
            resolver.DropFirstPending();
        }
    }
    return true;
}
