// Filling one item from an import file: text, list, table, stock and bitmap files.

#include <algorithm>
#include <cmath>
#include <optional>

#include "Bitmap.h"
#include "FileDialogs.h"
#include "ImportRoutines.h"
#include "ItemNameResolver.h"
#include "Messages.h"
#include "StringRoutines.h"
#include "TableLayout.h"
#include "VellixError.h"
#include "clsVellixItem.h"

namespace {
// The filter entries of the import file set that each importer preselects.
constexpr int16_t kTextFilter = 1;
constexpr int16_t kTableFilter = 3;
constexpr int16_t kListFilter = 4;
constexpr int16_t kStockFilter = 5;

// Tables larger than this are refused: the handheld shows at most this many cells.
constexpr int64_t kMaxImportedCells = 64000;
// The most fields a table line is split into while its columns are counted.
constexpr int32_t kMaxBarFields = 25000;
constexpr double kMaxColumnWidth = 250;
constexpr uint8_t kDefaultColumnWidth = 50;

// Asks for the file when filePath is empty; False when the prompt was cancelled.
bool EnsureImportPath(std::string& filePath, int16_t filterIndex) {
    if (filePath.empty()) filePath = PromptForTextFile(filterIndex);
    return !filePath.empty();
}

// The largest part of a Windows bitmap file that the bitmap conversion reads.
constexpr size_t kMaxBitmapFileRead = 16u << 20;

// The bytes of a file that the caller has already read to learn that it
// exists, handed to the importer that would otherwise open it again. Only the
// importer asked for exactly this path takes them, once.
struct PrereadFile {
    const std::string* path = nullptr;
    std::string contents;
};
PrereadFile gPreread;

class PrereadScope {
  public:
    PrereadScope(const std::string& path, std::string&& contents) {
        gPreread.path = &path;
        gPreread.contents = std::move(contents);
    }
    ~PrereadScope() {
        gPreread.path = nullptr;
        gPreread.contents.clear();
    }
    PrereadScope(const PrereadScope&) = delete;
    PrereadScope& operator=(const PrereadScope&) = delete;
};

std::string ReadImportFile(const std::string& path) {
    if (gPreread.path && *gPreread.path == path) {
        gPreread.path = nullptr;
        return std::move(gPreread.contents);
    }
    return ReadWholeFile(path);
}
}  // namespace

bool clsVellixItem::ImportInfoItem(const std::string& filePath, ItemNameResolver& strTempTitles,
                                   int16_t infoType, const std::string& strName,
                                   bool importColWidths) {
    std::string path = filePath;
    std::optional<PrereadScope> preread;
    if (!filePath.empty()) {
        // Asking whether the file exists reads it too, so the importer need not
        // open it a second time.
        std::string contents;
        bool found = false;
        try {
            found = ReadExistingFile(
                filePath, contents,
                infoType == kKindBitmap ? kMaxBitmapFileRead : static_cast<size_t>(-1));
            if (found) preread.emplace(path, std::move(contents));
        } catch (const VellixError&) {
            // The bitmap importer tells the user itself why a file cannot be read.
            if (infoType != kKindBitmap) throw;
            found = true;
        }
        if (!found) {
            ReportMessage(EscapeControlCharacters(filePath) + " not found for " +
                          EscapeControlCharacters(strName) + "\r\nDefault Item Created.");
            FillDefaultItemStruct(infoType, strName);
            return false;
        }
    }
    bool imported = false;
    switch (infoType) {
        case kKindList:
            imported = ImportListItem(path, strTempTitles);
            break;
        case kKindText:
            imported = ImportSingleTextItem(path);
            break;
        case kKindBitmap:
            imported = ImportBitmapItem(path);
            break;
        case kKindTable:
            imported = ImportTableItem(path, importColWidths);
            break;
        case kKindStock:
            imported = ImportStockItem(path, strTempTitles);
            break;
        default:
            break;
    }
    if (!imported) FillDefaultItemStruct(infoType, strName);
    return imported;
}

bool clsVellixItem::ImportSingleTextItem(std::string& filePath) {
    if (!EnsureImportPath(filePath, kTextFilter)) return false;
    std::string text = ReadImportFile(filePath);
    size_t end = text.find_last_not_of(std::string_view("\r\n\0", 3));
    text.resize(end == std::string::npos ? 0 : end + 1);
    SetType(kKindText);
    SetText(text);
    return true;
}

bool clsVellixItem::ImportListItem(std::string& filePath, ItemNameResolver& strTempTitles) {
    if (!EnsureImportPath(filePath, kListFilter)) return false;
    const std::string contents = ReadImportFile(filePath);
    std::vector<std::string_view> lines = SplitImportLineViews(contents);
    std::vector<int16_t> children;
    children.reserve(lines.size());
    std::string notFound;
    for (std::string_view line : lines) {
        std::string_view name = TrimSpacesView(line);
        int32_t index = strTempTitles.Resolve(name);
        if (index >= 0 && index <= INT16_MAX) {
            children.push_back(static_cast<int16_t>(index));
        } else {
            if (!notFound.empty()) notFound += ',';
            notFound += name;
        }
    }
    SetType(kKindList);
    PutIntListToType(children);
    if (!notFound.empty()) {
        ReportMessage("List Items " + EscapeControlCharacters(notFound) + " not found.");
    }
    return true;
}

bool clsVellixItem::ImportTableItem(std::string& filePath, bool importColWidths) {
    if (!EnsureImportPath(filePath, kTableFilter)) return false;
    SetType(kKindTable);
    const std::string contents = ReadImportFile(filePath);
    std::vector<std::string_view> lines = SplitImportLineViews(contents);

    std::vector<std::string> fields;
    int64_t rows = static_cast<int64_t>(lines.size());
    int64_t cols = 0;
    for (std::string_view line : lines) {
        cols = std::max<int64_t>(cols, CountBarFields(line, kMaxBarFields));
    }
    if (importColWidths) --rows;
    if (rows * cols > kMaxImportedCells) {
        ReportMessage("Total Rows * Total Columns is greater than 64000.\rThis table is to large.");
        return false;
    }
    if (cols < 1) {
        ReportMessage(
            "Number of table columns less than 1.\r\nImport aborted: default table created.");
        return false;
    }
    if (rows < 1) {
        ReportMessage(
            "Number of table rows less than 1.\r\nImport aborted: default table created.");
        return false;
    }

    const auto columnCount = static_cast<int32_t>(cols);
    size_t nextLine = 0;
    int32_t widthFields = 0;
    if (importColWidths) widthFields = SplitBarFields(fields, lines[nextLine++], columnCount);
    std::vector<uint8_t> widths(static_cast<size_t>(cols), kDefaultColumnWidth);
    for (int32_t j = 0; j < columnCount && j < widthFields; ++j) {
        const std::string& field = fields[static_cast<size_t>(j)];
        if (field.empty()) {
            widths[static_cast<size_t>(j)] = 0;
            continue;
        }
        double width = static_cast<double>(RoundHalfEven(LeadingNumber(field)));
        widths[static_cast<size_t>(j)] =
            static_cast<uint8_t>(std::clamp(width, 0.0, kMaxColumnWidth));
    }

    std::vector<std::string> cells;
    cells.reserve(static_cast<size_t>(rows * cols));
    for (int64_t row = 0; row < rows; ++row) {
        int32_t count = SplitBarFields(fields, lines[nextLine++], columnCount);
        for (int32_t col = 0; col < columnCount; ++col) {
            cells.push_back(col < count ? TrimSpaces(fields[static_cast<size_t>(col)])
                                        : std::string());
        }
    }
    bool longLayout = rows > static_cast<int64_t>(kMaxShortTableRows) ||
                      cols > static_cast<int64_t>(kMaxShortTableRows);
    SetTableData(BuildTableData(static_cast<size_t>(rows), static_cast<size_t>(cols), widths, cells,
                                longLayout));
    return true;
}

bool clsVellixItem::ImportStockItem(std::string& filePath, ItemNameResolver& strTempTitles) {
    if (!EnsureImportPath(filePath, kStockFilter)) return false;
    std::vector<std::string> lines = SplitImportLines(ReadImportFile(filePath));
    // A file shorter than its four fixed lines reads the missing ones as empty.
    auto line = [&](size_t index) { return index < lines.size() ? lines[index] : std::string(); };

    StockItemList fields{line(0), line(1), std::string()};
    std::string descriptionPath = PathFromImportFile(TrimSpaces(line(2)));
    std::string contents;
    if (!descriptionPath.empty() && ReadExistingFile(descriptionPath, contents)) {
        PrereadScope preread(descriptionPath, std::move(contents));
        clsVellixItem scratch;
        if (scratch.ImportSingleTextItem(descriptionPath)) fields[2] = scratch.GetText();
    }
    std::vector<int16_t> links;
    std::string linksPath = PathFromImportFile(TrimSpaces(line(3)));
    if (!linksPath.empty() && ReadExistingFile(linksPath, contents)) {
        PrereadScope preread(linksPath, std::move(contents));
        clsVellixItem scratch;
        if (scratch.ImportListItem(linksPath, strTempTitles)) scratch.GetIntList(links);
    }
    for (size_t i = 4; i < lines.size(); i += 2) {
        fields.emplace_back(lines[i]);
        if (i + 1 < lines.size()) {
            fields.emplace_back(static_cast<float>(LeadingNumber(lines[i + 1])));
        } else {
            // A label without its value line keeps the label, with the value 0.
            fields.emplace_back(0.0f);
            ReportMessage(EscapeControlCharacters(filePath) + ": the label \"" +
                          EscapeControlCharacters(lines[i]) + "\" on line " +
                          std::to_string(i + 1) + " has no value line; its value is 0.");
        }
    }
    fields.insert(fields.end(), links.begin(), links.end());
    SetType(kKindStock);
    stockHeader = {};
    SetStockItemList(fields);
    return true;
}

bool clsVellixItem::ImportBitmapItem(std::string& filePath) {
    if (filePath.empty()) {
        filePath = OpenFileDialog("Select a Windows bitmap file:", "", "", 2, 1);
        if (filePath.empty()) return false;
    }
    std::vector<uint8_t> image;
    if (gPreread.path && *gPreread.path == filePath) {
        gPreread.path = nullptr;
        const auto* bytes = reinterpret_cast<const uint8_t*>(gPreread.contents.data());
        if (ImportWindowsBitmapData({bytes, gPreread.contents.size()}, image)) return false;
    } else {
        if (!FileExists(filePath)) {
            ReportMessage(EscapeControlCharacters(filePath) +
                          " not found.\r\nImport Aborted: Default bitmap created.");
            return false;
        }
        if (ImportWindowsBitmap(filePath, image)) return false;
    }
    SetType(kKindBitmap);
    SetBitmapData(image);
    return true;
}
