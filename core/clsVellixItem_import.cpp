// Filling one item from an import file: text, list, table, stock and bitmap files.
//
// Each importer is two steps: reading the file (asking for it first when no path
// is given), then a parser that fills the item from the bytes alone.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "Bitmap.h"
#include "FileDialogs.h"
#include "ImportRoutines.h"
#include "ItemNameResolver.h"
#include "Messages.h"
#include "StringRoutines.h"
#include "TableLayout.h"
#include "TextFileDecoding.h"
#include "VellixError.h"
#include "clsVellixItem.h"

namespace {
// The filter entries of the import file set that each importer preselects.
constexpr int16_t kTextFilter = 1;
constexpr int16_t kTableFilter = 3;
constexpr int16_t kListFilter = 4;
constexpr int16_t kStockFilter = 5;

// The most fields a table line is split into while its columns are counted.
constexpr int32_t kMaxBarFields = 25000;

// The largest part of a Windows bitmap file that the bitmap conversion reads.
constexpr size_t kMaxBitmapFileRead = 16u << 20;

// Asks for the import file of a kind with that kind's prompt; "" when cancelled.
std::string AskImportFile(int16_t kind) {
    switch (kind) {
        case kKindText:
            return PromptForTextFile(kTextFilter);
        case kKindList:
            return PromptForTextFile(kListFilter);
        case kKindTable:
            return PromptForTextFile(kTableFilter);
        case kKindStock:
            return PromptForTextFile(kStockFilter);
        case kKindBitmap:
            return OpenFileDialog("Select a Windows bitmap file:", "", "", 2, 1);
        default:
            return "";
    }
}

// Asks for the file when filePath is empty; False when the prompt was cancelled.
bool EnsureImportPath(std::string& filePath, int16_t kind) {
    if (filePath.empty()) filePath = AskImportFile(kind);
    return !filePath.empty();
}

// Reads an import file with one open: a conversion reads thousands of them.
// nullopt when the path names no regular file; a bitmap is read only as far as
// its conversion looks. Throws VellixError when an existing file cannot be read.
std::optional<std::string> ReadImportFile(const std::string& path, int16_t kind) {
    std::string contents;
    if (!ReadExistingFile(path, contents,
                          kind == kKindBitmap ? kMaxBitmapFileRead : static_cast<size_t>(-1))) {
        return std::nullopt;
    }
    return contents;
}

// Lines 3 and 4 of a stock file: the names of its description and links files.
std::vector<std::string_view> StockPathFields(std::string_view stockText) {
    std::vector<std::string_view> lines = SplitImportLineViews(stockText);
    std::vector<std::string_view> fields;
    for (size_t index = 2; index < 4 && index < lines.size(); ++index) {
        fields.push_back(TrimSpacesView(lines[index]));
    }
    return fields;
}

// The Windows-1252 text of a text file read from path; what it cannot hold is
// said, naming the file, but for the file names a stock file holds, which reach
// the file system as written.
ImportTextFile DecodeImportFile(std::string bytes, const std::string& path, bool isStock = false) {
    ImportTextFile file(std::move(bytes));
    file.ReportUnstorable(path,
                          isStock ? StockPathFields(file.Text()) : std::vector<std::string_view>());
    return file;
}

// The description and links files that lines 3 and 4 of a stock file name.
StockImportFiles ReadStockSideFiles(const ImportTextFile& stockFile) {
    const std::vector<std::string_view> fields = StockPathFields(stockFile.Text());
    auto read = [&](size_t index) -> std::optional<std::string> {
        if (index >= fields.size()) return std::nullopt;
        std::string path = stockFile.PathOf(fields[index]);
        if (path.empty()) return std::nullopt;
        std::optional<std::string> bytes = ReadImportFile(path, kKindText);
        if (!bytes) return std::nullopt;
        return DecodeImportFile(std::move(*bytes), path).TakeText();
    };
    return {read(0), read(1)};
}

// Fills item from the bytes of its import file, read from filePath. Every kind
// but the bitmap is a text file, read as Windows-1252.
bool ImportFileContents(clsVellixItem& item, int16_t kind, std::string bytes,
                        const std::string& filePath, ItemNameResolver& titles,
                        bool importColWidths) {
    if (kind == kKindBitmap) return item.ImportBitmapData(bytes);
    if (kind < kKindList || kind > kKindStock) return false;
    const ImportTextFile file = DecodeImportFile(std::move(bytes), filePath, kind == kKindStock);
    switch (kind) {
        case kKindList:
            return item.ImportListData(file.Text(), titles);
        case kKindText:
            return item.ImportSingleTextData(file.Text());
        case kKindTable:
            return item.ImportTableData(file.Text(), importColWidths);
        default:
            // A stock file is parsed once the files it names have been read.
            return item.ImportStockData(file.Text(), ReadStockSideFiles(file), titles, filePath);
    }
}

// The importers of single kinds: ask when filePath is empty, read, then parse.
bool ReadAndImport(clsVellixItem& item, std::string& filePath, int16_t kind,
                   ItemNameResolver* titles = nullptr, bool importColWidths = false) {
    if (!EnsureImportPath(filePath, kind)) return false;
    std::optional<std::string> contents = ReadImportFile(filePath, kind);
    if (!contents) throw VellixError("Cannot open " + filePath + ": no such file.");
    // Only lists and stock items name other items.
    std::optional<ItemNameResolver> none;
    ItemNameResolver& names = titles ? *titles : none.emplace();
    return ImportFileContents(item, kind, std::move(*contents), filePath, names, importColWidths);
}

// A stock value as the single-precision number the item stores. Converting a
// value beyond that range is undefined, so such a value keeps the largest one.
float ToStockValue(double value) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -kLargest, kLargest));
}
}  // namespace

bool clsVellixItem::ImportInfoItem(const std::string& filePath, ItemNameResolver& strTempTitles,
                                   int16_t infoType, const std::string& strName,
                                   bool importColWidths) {
    std::string path = filePath;
    bool imported = false;
    if (EnsureImportPath(path, infoType)) {
        std::optional<std::string> contents = ReadImportFile(path, infoType);
        if (!contents) {
            ReportMessage(EscapeControlCharacters(path) + " not found for " +
                          EscapeControlCharacters(strName) + "\r\nDefault Item Created.");
            FillDefaultItemStruct(infoType, strName);
            return false;
        }
        imported = ImportFileContents(*this, infoType, std::move(*contents), path, strTempTitles,
                                      importColWidths);
    }
    if (!imported) FillDefaultItemStruct(infoType, strName);
    return imported;
}

bool clsVellixItem::ImportSingleTextItem(std::string& filePath) {
    return ReadAndImport(*this, filePath, kKindText);
}

bool clsVellixItem::ImportListItem(std::string& filePath, ItemNameResolver& strTempTitles) {
    return ReadAndImport(*this, filePath, kKindList, &strTempTitles);
}

bool clsVellixItem::ImportTableItem(std::string& filePath, bool importColWidths) {
    return ReadAndImport(*this, filePath, kKindTable, nullptr, importColWidths);
}

bool clsVellixItem::ImportStockItem(std::string& filePath, ItemNameResolver& strTempTitles) {
    return ReadAndImport(*this, filePath, kKindStock, &strTempTitles);
}

bool clsVellixItem::ImportBitmapItem(std::string& filePath) {
    if (!EnsureImportPath(filePath, kKindBitmap)) return false;
    std::optional<std::string> contents = ReadImportFile(filePath, kKindBitmap);
    if (!contents) {
        ReportMessage(EscapeControlCharacters(filePath) +
                      " not found.\r\nImport Aborted: Default bitmap created.");
        return false;
    }
    return ImportBitmapData(*contents);
}

std::string clsVellixItem::LoadBitmapFile(std::string& filePath) {
    if (!EnsureImportPath(filePath, kKindBitmap)) return "";
    std::optional<std::string> contents = ReadImportFile(filePath, kKindBitmap);
    if (!contents) return "There is no such file.";
    std::vector<uint8_t> image;
    const auto* bytes = reinterpret_cast<const uint8_t*>(contents->data());
    std::string refusal = ConvertWindowsBitmapData({bytes, contents->size()}, image);
    if (!refusal.empty()) return refusal;
    SetType(kKindBitmap);
    SetBitmapData(image);
    return "";
}

bool clsVellixItem::ImportSingleTextData(std::string_view contents) {
    // A text written with LF line ends is the text its CR LF form is: stored
    // alike, it opens and saves alike.
    std::string crLf;
    if (HasLfLineEnds(contents)) contents = crLf = WithCrLfLineEnds(contents);
    size_t end = contents.find_last_not_of(std::string_view("\r\n\0", 3));
    SetType(kKindText);
    SetText(std::string(contents.substr(0, end == std::string_view::npos ? 0 : end + 1)));
    return true;
}

bool clsVellixItem::ImportListData(std::string_view contents, ItemNameResolver& strTempTitles) {
    std::vector<std::string_view> lines = SplitImportLineViews(contents);
    std::vector<int16_t> children;
    children.reserve(lines.size());
    // A blank line is a name too: one that names nothing is reported as empty.
    std::vector<std::string_view> notFound;
    for (std::string_view line : lines) {
        std::string_view name = TrimSpacesView(line);
        int32_t index = strTempTitles.Resolve(name);
        if (index >= 0 && index <= INT16_MAX) {
            children.push_back(static_cast<int16_t>(index));
        } else {
            notFound.push_back(name);
        }
    }
    SetType(kKindList);
    PutIntListToType(children);
    if (!notFound.empty()) {
        std::string names;
        for (size_t i = 0; i < notFound.size(); ++i) {
            if (i > 0) names += ',';
            names += notFound[i];
        }
        ReportMessage("List Items " + EscapeControlCharacters(names) + " not found.");
    }
    return true;
}

bool clsVellixItem::ImportTableData(std::string_view contents, bool importColWidths) {
    SetType(kKindTable);
    std::vector<std::string_view> lines = SplitImportLineViews(contents);

    std::vector<std::string> fields;
    int64_t rows = static_cast<int64_t>(lines.size());
    int64_t cols = 0;
    for (std::string_view line : lines) {
        cols = std::max<int64_t>(cols, CountBarFields(line, kMaxBarFields));
    }
    if (importColWidths) --rows;
    if (rows * cols > kMaxTableCells) {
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
    std::vector<uint8_t> widths(static_cast<size_t>(cols), kImportColumnWidth);
    for (int32_t j = 0; j < columnCount && j < widthFields; ++j) {
        const std::string& field = fields[static_cast<size_t>(j)];
        long long width = field.empty() ? 0 : RoundHalfEven(LeadingNumber(field));
        widths[static_cast<size_t>(j)] =
            static_cast<uint8_t>(std::clamp<long long>(width, 0, kWidestColumn));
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

bool clsVellixItem::ImportStockData(std::string_view contents, const StockImportFiles& files,
                                    ItemNameResolver& strTempTitles, const std::string& fileName) {
    std::vector<std::string_view> lines = SplitImportLineViews(contents);
    // A file shorter than its four fixed lines reads the missing ones as empty.
    auto line = [&](size_t index) {
        return std::string(index < lines.size() ? lines[index] : std::string_view());
    };

    StockItemList fields{line(0), line(1), std::string()};
    if (files.description) {
        // A description file with LF line ends gives the description that the
        // same file with CR LF line ends gives.
        const std::string& description = *files.description;
        clsVellixItem scratch;
        if (scratch.ImportSingleTextData(description)) {
            fields[2] = scratch.GetText();
        }
    }
    std::vector<int16_t> links;
    if (files.links) {
        clsVellixItem scratch;
        if (scratch.ImportListData(*files.links, strTempTitles)) scratch.GetIntList(links);
    }
    for (size_t i = 4; i < lines.size(); i += 2) {
        fields.emplace_back(line(i));
        if (i + 1 < lines.size()) {
            fields.emplace_back(ToStockValue(LeadingNumber(lines[i + 1])));
        } else {
            // A label without its value line keeps the label, with the value 0.
            fields.emplace_back(0.0f);
            ReportMessage(EscapeControlCharacters(fileName) + ": the label \"" +
                          EscapeControlCharacters(line(i)) + "\" on line " + std::to_string(i + 1) +
                          " has no value line; its value is 0.");
        }
    }
    fields.insert(fields.end(), links.begin(), links.end());
    SetType(kKindStock);
    stockHeader = {};
    SetStockItemList(fields);
    return true;
}

bool clsVellixItem::ImportBitmapData(std::string_view contents) {
    std::vector<uint8_t> image;
    const auto* bytes = reinterpret_cast<const uint8_t*>(contents.data());
    if (ImportWindowsBitmapData({bytes, contents.size()}, image)) return false;
    SetType(kKindBitmap);
    SetBitmapData(image);
    return true;
}
