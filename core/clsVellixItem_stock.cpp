/*
 * A stock item is kept in two forms: the element list in stockItemList with the six header words
 * in stockHeader, and the packed record bytes in rawData. ReadInStockItem walks a record to find
 * its end, copies those bytes and has UnpackStockData parse them into the list. The editing
 * methods change the list and header words 4 and 5, then PackStockData rebuilds rawData.
 * stockImagePacked and stockImageSize record whether rawData already matches the list, so an
 * unchanged item is not packed again. Words 4 and 5 are kept equal to the list's pair and link
 * counts.
 */
#include <charconv>
#include <cmath>
#include <cstring>

#include "ComRoutines.h"
#include "VellixError.h"
#include "clsVellixItem.h"

// A stock record: six big-endian header words (0..2 carried unchanged, 3 the
// barcode length, 4 the pairs, 5 the links), the barcode, SKU and description each
// NUL-terminated, per pair its NUL-terminated label and a big-endian float, then
// the links as big-endian 16-bit item numbers. Only the walk over the strings finds
// its end.

namespace {
// Six 16-bit header words take two bytes each.
constexpr size_t kStockHeaderSize = 12;
constexpr size_t kFixedStockFields = 3;
// Pair count, link count and barcode length are each stored in a signed 16-bit word, so 32767 is
// the largest any of them can be.
constexpr size_t kMaxStockCount = static_cast<size_t>(INT16_MAX);

// Word 3 is a signed 16-bit count of the barcode's characters.
void CheckBarcode(const std::string& barcode) {
    if (barcode.size() > kMaxStockCount) {
        throw VellixError("A barcode of " + std::to_string(barcode.size()) +
                          " characters is longer than the 32767 a stock item can store.");
    }
}

// The pairs and links an element array holds, or false when it is not shaped as
// barcode, SKU, description, label/value pairs and links.
bool StockShape(const StockItemList& fields, size_t& pairs, size_t& links) {
    // The list must start with three strings. It then takes string/float pairs for as long as they
    // last, and everything left must be an int16_t link. For example {s, s, s, "Qty", 1.5f, 7}
    // gives pairs 1 and links 1. A label with no float after it ends the pairs and then fails the
    // link check.
    if (fields.size() < kFixedStockFields) return false;
    for (size_t i = 0; i < kFixedStockFields; ++i) {
        if (!std::holds_alternative<std::string>(fields[i])) return false;
    }
    size_t i = kFixedStockFields;
    pairs = 0;
    while (i + 1 < fields.size() && std::holds_alternative<std::string>(fields[i]) &&
           std::holds_alternative<float>(fields[i + 1])) {
        i += 2;
        ++pairs;
    }
    links = fields.size() - i;
    for (; i < fields.size(); ++i) {
        if (!std::holds_alternative<int16_t>(fields[i])) return false;
    }
    return true;
}

// The word is written big-endian through uint16_t, so a negative word is shifted without sign
// trouble: -1 gives FF FF, and 0x1234 gives 12 34.
void PutWord(uint8_t* out, int16_t word) {
    out[0] = static_cast<uint8_t>(static_cast<uint16_t>(word) >> 8);
    out[1] = static_cast<uint8_t>(word);
}

// This is the inverse of PutWord: bytes 12 34 read back as 0x1234, and FF FF reads back as -1.
int16_t GetWord(const uint8_t* in) {
    return static_cast<int16_t>(in[0] << 8 | in[1]);
}

// The smallest record that holds pairs and links: three empty strings, per pair an
// empty label and its value, per link its two bytes.
size_t MinimumStockBody(size_t pairs, size_t links) {
    // Each pair needs at least one NUL for its label plus four bytes for its float. For example, 2
    // pairs and 1 link need at least 3 + 10 + 2 = 15 bytes after the header.
    return kFixedStockFields + 5 * pairs + 2 * links;
}
}  // namespace

// The value is printed with up to 7 significant digits in the shortest general form, with an
// upper-case exponent. So 1.1f gives "1.1" and 1e10f gives "1E+10".
std::string FormatStockValue(float value) {
    if (value == 0) return "0";  // also for -0
    char buffer[32];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    return text;
}

// The caller must pass counts that match fields, because they are written straight into header
// words 4 and 5. Clearing stockImagePacked makes PackStockData rebuild rawData in full.
void clsVellixItem::SetStockFields(StockItemList&& fields, int16_t pairCount, int16_t linkCount) {
    stockImagePacked = false;
    stockItemList = std::move(fields);
    stockHeader[4] = pairCount;
    stockHeader[5] = linkCount;
    PackStockData();
}

void clsVellixItem::PackStockData() {
    // An item that never had stock contents keeps the bytes it holds, so its size
    // and what it writes stay the same.
    if (stockItemList.empty()) return;
    const std::string& barcode = std::get<std::string>(stockItemList[0]);
    CheckBarcode(barcode);
    // Word 3 is set before the header is built, so a barcode whose length changed also changes the
    // header compared below.
    stockHeader[3] = static_cast<int16_t>(barcode.size());
    uint8_t header[kStockHeaderSize];
    for (size_t i = 0; i < stockHeader.size(); ++i) PutWord(&header[2 * i], stockHeader[i]);
    // Saving packs every stock item; one whose fields did not change since they
    // were read or packed already holds the image.
    if (stockImagePacked && rawData.size() == stockImageSize &&
        rawData.size() >= kStockHeaderSize &&
        std::memcmp(rawData.data(), header, kStockHeaderSize) == 0) {
        // The shortcut compares only the header and the size, not the strings or values. Every
        // change to the fields must therefore clear stockImagePacked first, as the editing methods
        // here do.
        return;
    }
    // The flag is cleared before packing, so if PackTypedValues throws, rawData is not marked as
    // matching the list.
    stockImagePacked = false;
    rawData.assign(header, header + kStockHeaderSize);
    stockImageSize = PackTypedValues(stockItemList, rawData, kStockHeaderSize);
    stockImagePacked = true;
}

void clsVellixItem::UnpackStockData() {
    const std::vector<uint8_t>& image = RawData();
    ByteReader in(image.data(), image.size(), "Stock item data");
    std::array<int16_t, 6> header;
    for (int16_t& word : header) word = in.I16BE();
    // Both counts are checked before they are cast to size_t; a negative count would otherwise
    // become a huge number.
    if (header[4] < 0 || header[5] < 0) in.Fail("the count of pairs or links is negative");
    const size_t pairs = static_cast<size_t>(header[4]);
    const size_t links = static_cast<size_t>(header[5]);
    // A header that claims more pairs or links than the remaining bytes could hold is refused
    // before the list is sized from those counts.
    if (MinimumStockBody(pairs, links) > in.Remaining()) {
        in.Fail("the " + std::to_string(pairs) + " pairs and " + std::to_string(links) +
                " links cannot fit in the " + std::to_string(in.Remaining()) + " bytes left");
    }
    // Each slot is given the alternative its position holds: strings for the fixed fields and
    // labels, floats for values, and int16_t for links.
    StockItemList fields(kFixedStockFields + 2 * pairs + links);
    for (size_t i = 0; i < kFixedStockFields; ++i) fields[i] = std::string();
    for (size_t p = 0; p < pairs; ++p) {
        fields[kFixedStockFields + 2 * p] = std::string();
        fields[kFixedStockFields + 2 * p + 1] = 0.0f;
    }
    for (size_t l = 0; l < links; ++l) fields[kFixedStockFields + 2 * pairs + l] = int16_t{1};
    size_t end = UnpackTypedValues(fields, image, kStockHeaderSize, in.Context());
    // end is the offset just past the last link read. Any bytes after it are refused, so the
    // record is read exactly to its end.
    if (end != image.size()) {
        in.Fail(std::to_string(image.size() - end) + " bytes follow the last link");
    }
    CheckBarcode(std::get<std::string>(fields[0]));
    // The item's state is replaced only after every check has passed, so a failed unpack leaves
    // the earlier header and list in place.
    stockHeader = header;
    stockItemList = std::move(fields);
    stockImageSize = image.size();
    stockImagePacked = true;
}

void clsVellixItem::ReadInStockItem(ByteReader& in, size_t startPos) {
    in.Seek(startPos);
    // Skipping the header first makes the reader confirm that all 12 bytes exist before they are
    // read through the raw pointer.
    in.Skip(kStockHeaderSize);
    const uint8_t* header = in.Data() + startPos;
    // Offsets 8 and 10 are header words 4 and 5, the pair and link counts.
    int16_t pairCount = GetWord(header + 8);
    int16_t linkCount = GetWord(header + 10);
    if (pairCount < 0 || linkCount < 0)
        in.Fail("the stock item's count of pairs or links is negative");
    const size_t pairs = static_cast<size_t>(pairCount);
    const size_t links = static_cast<size_t>(linkCount);
    if (MinimumStockBody(pairs, links) > in.Remaining()) {
        in.Fail("the stock item's " + std::to_string(pairs) + " pairs and " +
                std::to_string(links) + " links run past the end");
    }
    if (in.CString().size() > kMaxStockCount)
        in.Fail("the barcode is longer than 32767 characters");
    in.CString();  // SKU
    in.CString();  // description
    // Each pair is its NUL-terminated label followed by a four-byte float.
    for (size_t p = 0; p < pairs; ++p) {
        in.CString();
        in.Skip(4);
    }
    in.Skip(2 * links);
    const size_t end = in.Position();
    // Only the bytes that were walked are copied. UnpackStockData then parses them again and
    // checks that nothing follows the links.
    rawData.assign(in.Data() + startPos, in.Data() + end);
    stockImagePacked = false;
    UnpackStockData();
}

void clsVellixItem::SetStockItemList(const StockItemList& inStockItemList) {
    size_t pairs = 0, links = 0;
    if (!StockShape(inStockItemList, pairs, links)) {
        throw VellixError(
            "Stock fields must be barcode, SKU and description, then label and value pairs, "
            "then links.");
    }
    if (pairs > kMaxStockCount || links > kMaxStockCount) {
        throw VellixError("A stock item holds at most 32767 pairs and 32767 links.");
    }
    CheckBarcode(std::get<std::string>(inStockItemList[0]));
    for (const TypedValue& field : inStockItemList) {
        const auto* text = std::get_if<std::string>(&field);
        // Strings are stored NUL-terminated, so an embedded NUL would cut the field short when the
        // record is read back.
        if (text && text->find('\0') != std::string::npos) {
            throw VellixError("A stock field cannot hold a NUL character.");
        }
    }
    if (kStockHeaderSize + TypedValuesSize(inStockItemList, 0, inStockItemList.size()) >
        kMaxItemDataSize) {
        throw VellixError("The stock item is too large to be stored.");
    }
    // The list is copied, so the caller's list stays its own.
    SetStockFields(StockItemList(inStockItemList), static_cast<int16_t>(pairs),
                   static_cast<int16_t>(links));
}

std::string clsVellixItem::GetStockItemLabel(int16_t listItem) const {
    if (stockItemList.empty() || listItem < 0 || listItem >= stockHeader[4]) {
        throw VellixError("The stock item has no pair " + std::to_string(listItem) + ".");
    }
    // Pair p sits at index 3 + 2p, with its value at the next index. Pair 1, for example, is at
    // index 5 and its value at 6.
    return std::get<std::string>(
        stockItemList[kFixedStockFields + 2 * static_cast<size_t>(listItem)]);
}

float clsVellixItem::GetStockItemValue(int16_t listItem) const {
    if (stockItemList.empty() || listItem < 0 || listItem >= stockHeader[4]) {
        throw VellixError("The stock item has no pair " + std::to_string(listItem) + ".");
    }
    return std::get<float>(
        stockItemList[kFixedStockFields + 2 * static_cast<size_t>(listItem) + 1]);
}

void clsVellixItem::AddStockItemToList(const std::string& strName, float fltValue,
                                       int16_t& listPosition) {
    if (stockItemList.empty()) throw VellixError("This item has no stock fields to add a pair to.");
    if (static_cast<size_t>(stockHeader[4]) >= kMaxStockCount) {
        throw VellixError("A stock item holds at most 32767 pairs.");
    }
    if (strName.find('\0') != std::string::npos) {
        throw VellixError("A stock field cannot hold a NUL character.");
    }
    // A new pair adds its label, one NUL and four float bytes to the packed size. This estimate
    // relies on stockImageSize matching the current record.
    if (stockImageSize + strName.size() + 5 > kMaxItemDataSize) {
        throw VellixError("The stock item would grow too large to be stored.");
    }
    // The position is clamped to 0..count and written back to the caller. With 2 pairs, -3 becomes
    // 0 and 9 becomes 2, which appends the pair.
    if (listPosition < 0) listPosition = 0;
    if (listPosition > stockHeader[4]) listPosition = stockHeader[4];
    const size_t at = kFixedStockFields + 2 * static_cast<size_t>(listPosition);
    TypedValue pair[] = {strName, fltValue};
    stockImagePacked = false;
    stockItemList.insert(stockItemList.begin() + static_cast<std::ptrdiff_t>(at),
                         std::make_move_iterator(std::begin(pair)),
                         std::make_move_iterator(std::end(pair)));
    ++stockHeader[4];
    PackStockData();
}

void clsVellixItem::DeleteStockItemFromList(int16_t listPosition) {
    // A position outside the pairs is ignored without an error.
    if (stockItemList.empty() || listPosition < 0 || listPosition >= stockHeader[4]) return;
    const auto at =
        stockItemList.begin() +
        static_cast<std::ptrdiff_t>(kFixedStockFields + 2 * static_cast<size_t>(listPosition));
    stockImagePacked = false;
    stockItemList.erase(at, at + 2);
    --stockHeader[4];
    PackStockData();
}

std::vector<std::string> clsVellixItem::FillStockItemList(int16_t& Index) const {
    std::vector<std::string> entries;
    if (stockItemList.empty()) return entries;
    entries.reserve(static_cast<size_t>(stockHeader[4]));
    for (int16_t p = 0; p < stockHeader[4]; ++p) {
        entries.push_back(GetStockItemLabel(p) + " : " + FormatStockValue(GetStockItemValue(p)));
    }
    // Index is clamped into the list only when there are entries; with no pairs it is left as the
    // caller passed it. With 2 entries, Index 5 becomes 1.
    if (!entries.empty()) {
        if (Index < 0) Index = 0;
        if (static_cast<size_t>(Index) >= entries.size()) {
            Index = static_cast<int16_t>(entries.size() - 1);
        }
    }
    return entries;
}

void clsVellixItem::FillDefaultStock() {
    // Zeroing the header makes words 0 to 2 zero for a new default item.
    stockHeader = {};
    StockItemList fields{
        std::string("EXAMPLE#BARCODE"),
        std::string("Example SKU"),
        std::string("This is the description area for the barcode item!"),
        std::string("Qty1"),
        1.1f,
        std::string("Qty2"),
        2.1f,
    };
    // SetStockFields skips the checks in SetStockItemList, so the counts 2 and 0 must match the
    // list above.
    SetStockFields(std::move(fields), 2, 0);
}
