#pragma once

// One entry of a Vellix database: its title, its kind and the data of that kind,
// with the reader and writer of the kind data of its record. The record itself
// (the 50-byte name field, then the kind data) is placed by clsDatabase.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ByteStream.h"
#include "TypedValues.h"

class ItemNameResolver;

// Item kind codes as stored in the item directory.
enum : int16_t {
    kKindList = 0,
    kKindText = 1,
    kKindBitmap = 2,
    kKindTable = 3,
    kKindStock = 4,
};

// The bytes an item adds to the file besides its kind data: its 8-byte entry in
// the record list, its 4-byte entry in the directory and its 50-byte name field.
inline constexpr int32_t kItemOverhead = 62;

// Kind data is sized in 32-bit counts; larger data is refused where it is set.
inline constexpr size_t kMaxItemDataSize = static_cast<size_t>(INT32_MAX) - kItemOverhead;

// Stock fields: barcode, SKU, description, then label and value per pair, then
// the links. See clsVellixItem::GetStockItemList.
using StockItemList = std::vector<TypedValue>;

// One entry of a list box: the text shown and the number kept with it.
struct ListBoxEntry {
    std::string text;
    int32_t itemData = 0;

    bool operator==(const ListBoxEntry&) const = default;
};

// The files a stock import file names, read before the stock file is parsed (as
// Windows-1252 text, see ImportTextFile): the description text file of its line 3
// and the links list file of its line 4; empty when the line is blank or names no
// file.
struct StockImportFiles {
    std::optional<std::string> description;
    std::optional<std::string> links;
};

// A stock value as the stock pane shows it: up to seven significant digits, so
// 1.1 shows as 1.1 and 12345678 as 1.234568E+07.
std::string FormatStockValue(float value);

class clsVellixItem {
  public:
    std::string Name;
    int16_t RecordNum = 0;

    int16_t GetType() const { return infoType; }
    void SetType(int16_t newInfoType) { infoType = newInfoType; }
    bool IsTypeListType() const { return infoType == kKindList || infoType == kKindStock; }

    // Reads the kind data that starts at recPos of the bytes held by in; the kind
    // was set before. Throws VellixError (naming in.Context()) when the data runs
    // past the end or is otherwise damaged. A kind outside 0..4 reads nothing.
    void ReadInItem(ByteReader& in, size_t recPos);
    // Appends exactly GetRawDataSize() bytes: the kind data. A kind outside 0..4
    // writes nothing.
    void WriteOutItem(ByteWriter& out);
    // Appends every byte of the raw data as held.
    void WriteRawDataImage(ByteWriter& out) const;

    int32_t GetItemSize() const;     // 62 + kind data size; 0 for a kind outside 0..4
    int32_t GetRawDataSize() const;  // the kind data size; 0 for a kind outside 0..4

    // Sets the kind and the name, then gives the item its kind's default contents;
    // nothing else is cleared.
    void FillDefaultItemStruct(int16_t tempInfoType, const std::string& nameString);

    // The raw data as held (Bitmap, Table and Stock kinds).
    const std::vector<uint8_t>& RawData() const {
        return rawData.empty() ? DefaultRawData() : rawData;
    }

    // ---- List (children) and Stock (links) -------------------------------
    // The comma list of children (List) or links (Stock); "" for other kinds.
    std::string GetList() const;
    // A List keeps the text unchanged; a Stock takes the numbers as its links.
    // Throws VellixError when an entry is no 16-bit item number, when there are
    // more than 32767 entries, or when the item is of another kind.
    void SetList(const std::string& strList);
    // Fills listArray as ParseIntList does and returns the count; when it is 0
    // listArray is left as it was.
    int16_t GetIntList(std::vector<int16_t>& listArray) const;
    // Stores every element of listArray as the list (an empty array empties it).
    void PutIntListToType(const std::vector<int16_t>& listArray);
    // One entry per child of a List item, in order: a space and the child's Name,
    // with the child's index as item data. An index outside items shows no name.
    std::vector<ListBoxEntry> FillList(
        const std::vector<std::unique_ptr<clsVellixItem>>& items) const;

    void ReadInListItem(ByteReader& in, size_t recPos);
    void WriteListDataImage(ByteWriter& out) const;

    // ---- Text --------------------------------------------------------------
    // The text as the editor shows it, line breaks CR LF.
    const std::string& GetText() const { return itemText; }
    // Throws VellixError for a text holding a NUL, which would end it early in the
    // record. On a List item this is SetList.
    void SetText(const std::string& strText);

    void ReadInTextItem(ByteReader& in, size_t recPos);
    void WriteTextDataImage(ByteWriter& out) const;

    // ---- Table -------------------------------------------------------------
    void GetTableData(std::vector<uint8_t>& tableArray) const { tableArray = RawData(); }
    // Throws VellixError, keeping the item unchanged, unless tableArray is whole
    // table data in either layout that ends right after its last cell.
    void SetTableData(const std::vector<uint8_t>& tableArray);

    void ReadInTableItem(ByteReader& in, size_t recPos);
    void FillDefaultTable();

    // ---- Stock ---------------------------------------------------------------
    // Elements: 0 barcode, 1 SKU, 2 description (strings); for pair p (0-based) its
    // label at 2p + 3 (string) and its value at 2p + 4 (float); then one int16_t
    // per link. Empty while the item has never had stock contents.
    void GetStockItemList(StockItemList& retStockItemList) const {
        retStockItemList = stockItemList;
    }
    // Takes the fields and rebuilds the record image. The number of pairs and links
    // comes from the elements' types. Throws VellixError, keeping the item
    // unchanged, when the elements do not have that shape, when a text holds a NUL,
    // or when the barcode is longer than the 32767 characters its length word holds.
    void SetStockItemList(const StockItemList& inStockItemList);

    // Pair p (0-based). Throws VellixError for a pair the item does not hold.
    std::string GetStockItemLabel(int16_t listItem) const;
    float GetStockItemValue(int16_t listItem) const;

    // Inserts a pair before pair listPosition; a negative position becomes 0 and
    // one past the last pair becomes the count, both handed back. The record image
    // is rebuilt at once. Throws VellixError, keeping the item unchanged, beyond
    // 32767 pairs, for a label holding a NUL, or for an item without stock fields.
    void AddStockItemToList(const std::string& strName, float fltValue, int16_t& listPosition);
    // Removes pair listPosition; a position outside the pairs changes nothing.
    void DeleteStockItemFromList(int16_t listPosition);
    // The entries of the stock pane's pair list, "label : value". When there are
    // entries, Index is brought into 0..count - 1: the entry to select.
    std::vector<std::string> FillStockItemList(int16_t& Index) const;

    int16_t GetStockPairCount() const { return stockHeader[4]; }
    int16_t GetStockLinkCount() const { return stockHeader[5]; }
    // The six header words as numbers: 0..2 carried unchanged, 3 barcode length,
    // 4 pairs, 5 links.
    const std::array<int16_t, 6>& GetStockHeader() const { return stockHeader; }

    // Rebuilds the record image from the header and the fields. An item without
    // stock fields keeps its raw data.
    void PackStockData();
    // Takes the header and the fields out of the record image. Throws VellixError,
    // keeping the item unchanged, when the image is not exactly one stock record.
    void UnpackStockData();
    void ReadInStockItem(ByteReader& in, size_t startPos);
    void FillDefaultStock();

    // ---- Bitmap --------------------------------------------------------------
    void GetBitmapData(std::vector<uint8_t>& bitmapData) const { bitmapData = RawData(); }
    // Throws VellixError, keeping the item unchanged, unless bitmapData is exactly
    // one Palm bitmap image, compressed or not.
    void SetBitmapData(const std::vector<uint8_t>& bitmapData);

    void ReadInBitmapItem(ByteReader& in, size_t recPos);
    void FillDefaultBitmap();

    // ---- Import from files ---------------------------------------------------
    // Each importer fills the item from its file and returns True, or returns False
    // when it did not (the caller then gives the item its kind's default). An empty
    // filePath first asks for the file and hands the chosen path back; a cancelled
    // prompt returns False at once. A file that cannot be read throws VellixError.

    // Fills the item from filePath by kind: a missing file or a failed import is
    // reported and leaves the kind's default contents named strName.
    bool ImportInfoItem(const std::string& filePath, ItemNameResolver& strTempTitles,
                        int16_t infoType, const std::string& strName, bool importColWidths);
    bool ImportSingleTextItem(std::string& filePath);
    bool ImportListItem(std::string& filePath, ItemNameResolver& strTempTitles);
    bool ImportTableItem(std::string& filePath, bool importColWidths);
    bool ImportStockItem(std::string& filePath, ItemNameResolver& strTempTitles);
    // The editor's Load of a Windows bitmap file, asking for it when filePath is
    // empty. Reports nothing: "" when the item holds the new picture or the
    // prompt was cancelled (filePath is then empty), else why the file was
    // refused; the item is then as it was.
    std::string LoadBitmapFile(std::string& filePath);
    bool ImportBitmapItem(std::string& filePath);

    // The parsers behind the importers: each fills the item from the Windows-1252
    // text of an import file read before, and reads no file. The same results as
    // above. Lines end as SplitImportLineViews splits them; a text file's line ends
    // are kept as they are, but a stock description that holds no CR has LF line
    // ends, each stored as CR LF.
    bool ImportSingleTextData(std::string_view contents);
    bool ImportListData(std::string_view contents, ItemNameResolver& strTempTitles);
    bool ImportTableData(std::string_view contents, bool importColWidths);
    // fileName only names the file in messages.
    bool ImportStockData(std::string_view contents, const StockImportFiles& files,
                         ItemNameResolver& strTempTitles, const std::string& fileName);
    bool ImportBitmapData(std::string_view contents);

  private:
    // The raw data every item starts with: one byte 0.
    static const std::vector<uint8_t>& DefaultRawData();
    void SetStockFields(StockItemList&& fields, int16_t pairCount, int16_t linkCount);

    int16_t infoType = kKindList;
    // Text item: the text. List item: the children as a comma list.
    std::string itemText;
    // Bitmap, Table and Stock items: the kind data byte for byte. Empty stands for
    // the default of one byte 0 (read it through RawData()): no kind data is
    // ever empty, and most items never hold raw data, so they need not allocate it.
    std::vector<uint8_t> rawData;
    // Held as numbers; converted to big-endian only in the record image.
    std::array<int16_t, 6> stockHeader{};
    StockItemList stockItemList;
    // The length of the image the fields pack into, which rawData may no longer
    // hold once another kind's contents replaced it.
    size_t stockImageSize = 0;
    // rawData holds the fields as last packed or unpacked, so packing again can
    // be skipped while the header words still match. Every change of rawData or
    // of the fields clears it.
    bool stockImagePacked = false;
};
