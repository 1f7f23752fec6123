/*
 * Builds Palm database images from raw big-endian bytes. The BE and LE helpers and their readers
 * make the words, and the per-kind builders make list, text, table, stock and bitmap payloads.
 * PdbImage::Build then lays out the header, the record entries, a directory record and one named
 * record per item back to back, deriving each offset from the sizes before it. EntryAt,
 * RecordOffset and SetRecordOffset read or overwrite one entry's offset in an image that is
 * already built.
 */
#pragma once

// Palm database images built byte by byte for the database tests, so that what
// the reader is given does not come from the writer under test.

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace testdb {

inline std::string BE16(uint16_t v) {
    return {static_cast<char>(v >> 8), static_cast<char>(v & 0xff)};
}
inline std::string BE32(uint32_t v) {
    return BE16(static_cast<uint16_t>(v >> 16)) + BE16(static_cast<uint16_t>(v & 0xffff));
}
inline std::string LE16(uint16_t v) {
    return {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
}
// Copies the float's bits rather than converting its value, so its bit pattern is written high
// byte first on any host.
inline std::string FloatBE(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return BE32(bits);
}
inline uint16_t GetBE16(const std::string& bytes, size_t at) {
    // Each char is cast to uint8_t first, so a byte of 0x80 or above is not sign-extended into the
    // high bits.
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) << 8 |
                                 static_cast<uint8_t>(bytes[at + 1]));
}
inline uint32_t GetBE32(const std::string& bytes, size_t at) {
    return uint32_t(GetBE16(bytes, at)) << 16 | GetBE16(bytes, at + 2);
}

// A fixed-width name field: the text, one NUL, spaces.
inline std::string NameField(const std::string& text, size_t width) {
    // A text of width or more characters is cut to width and loses its NUL; a shorter one keeps
    // the NUL and is padded with spaces.
    std::string field = text + '\0';
    field.resize(width, ' ');
    return field;
}

inline std::string ListData(std::initializer_list<int16_t> children) {
    // Negative children keep their two's-complement bits, so -1 is written as 0xFF 0xFF.
    std::string data = BE16(static_cast<uint16_t>(children.size()));
    for (int16_t child : children) data += BE16(static_cast<uint16_t>(child));
    return data;
}

inline std::string TextData(const std::string& stored) {
    return stored + '\0';
}

// The default table: 2 rows, 3 columns of width 75.
inline std::string ShortTableData() {
    return std::string("\x02\x03\x4B\x4B\x4B", 5) + std::string("Hi\0HI\0HI\0Hi\0Hi2\0HI\0", 19);
}

inline std::string LongTableData(uint16_t rows, uint16_t columns) {
    std::string data = "\xFB" + BE16(rows) + BE16(columns) + std::string(columns, '\x32');
    // The count is taken in uint32_t because rows times columns can pass the range of int; 260 by
    // 2 gives cells c0 to c519, each ending in a NUL.
    for (uint32_t cell = 0; cell < uint32_t(rows) * columns; ++cell) {
        data += "c" + std::to_string(cell) + '\0';
    }
    return data;
}

inline std::string StockData(const std::vector<std::pair<std::string, float>>& pairs,
                             std::initializer_list<int16_t> links,
                             std::array<uint16_t, 3> carried = {0, 0, 0}) {
    const std::string barcode = "4006381333931";
    // The barcode length and the pair and link counts in these words must match what is appended
    // after them.
    std::string data = BE16(carried[0]) + BE16(carried[1]) + BE16(carried[2]) +
                       BE16(static_cast<uint16_t>(barcode.size())) +
                       BE16(static_cast<uint16_t>(pairs.size())) +
                       BE16(static_cast<uint16_t>(links.size()));
    data += barcode + '\0' + "SKU-7" + '\0' + "Ball bearing" + '\0';
    for (const auto& [label, value] : pairs) data += label + '\0' + FloatBE(value);
    for (int16_t link : links) data += BE16(static_cast<uint16_t>(link));
    return data;
}

// A compressed 8 x 2 picture (row bytes 4): the first row written out, the
// second the same as the first.
inline std::string BitmapData() {
    std::string rows = std::string("\xF0\x81\x42\x00\x00", 5) + std::string(1, '\0');
    return BE16(8) + BE16(2) + BE16(4) + BE16(1) + std::string(8, '\0') +
           BE16(static_cast<uint16_t>(rows.size())) + rows + std::string(1, '\0');
}

struct PdbItem {
    int16_t kind;
    std::string name;
    std::string data;
};

// A database image laid out as the editor writes one: the header, the record
// list, the directory and one record per item, with no gaps.
struct PdbImage {
    std::string name = "Parts";
    std::string type = "VxDB";
    std::string creator = "VxRd";
    uint16_t attributes = 0;
    uint16_t version = 1;
    uint32_t created = 1;
    uint32_t modified = 1;
    uint32_t backup = 0;
    uint32_t modificationNumber = 0;
    uint32_t appInfo = 0;
    uint32_t sortInfo = 0;
    uint32_t uniqueIdSeed = 0;
    uint32_t nextRecordList = 0;
    std::string entryTail = std::string(4, '\0');  // attributes and unique ID of record 0
    std::string otherEntryTail = std::string(4, '\0');
    std::vector<PdbItem> items;

    std::string Build() const {
        // Record 0 is the directory, so there is one record more than there are items.
        const size_t records = items.size() + 1;
        std::string image = NameField(name, 32);
        image += BE16(attributes) + BE16(version) + BE32(created) + BE32(modified) + BE32(backup) +
                 BE32(modificationNumber) + BE32(appInfo) + BE32(sortInfo) + type.substr(0, 4) +
                 creator.substr(0, 4) + BE32(uniqueIdSeed) + BE32(nextRecordList) +
                 BE16(static_cast<uint16_t>(records));
        // The header takes 78 bytes and each record entry 8, so with two items the directory
        // record starts at 78 + 3 * 8 = 102.
        uint32_t offset = static_cast<uint32_t>(78 + 8 * records);
        image += BE32(offset) + entryTail;
        // The directory holds two words plus 4 bytes per item, so with two items the first item
        // record starts at 102 + 12 = 114; each later one starts 50 name bytes plus the previous
        // data further on.
        offset += static_cast<uint32_t>(4 + 4 * items.size());
        for (const PdbItem& item : items) {
            image += BE32(offset) + otherEntryTail;
            offset += static_cast<uint32_t>(50 + item.data.size());
        }
        image += BE16(1) + BE16(static_cast<uint16_t>(items.size()));
        for (size_t i = 0; i < items.size(); ++i) {
            // The kind is written big-endian and the record number little-endian; numbers start at
            // 1 because record 0 is the directory.
            image +=
                BE16(static_cast<uint16_t>(items[i].kind)) + LE16(static_cast<uint16_t>(i + 1));
        }
        for (const PdbItem& item : items) image += NameField(item.name, 50) + item.data;
        return image;
    }
};

inline size_t EntryAt(size_t record) {
    return 78 + 8 * record;
}
inline uint32_t RecordOffset(const std::string& image, size_t record) {
    return GetBE32(image, EntryAt(record));
}
inline void SetRecordOffset(std::string& image, size_t record, uint32_t offset) {
    // Only the entry's 4 offset bytes change, so a test can point one record elsewhere without
    // rebuilding the image.
    image.replace(EntryAt(record), 4, BE32(offset));
}

// A database of every kind, referring to each other the way an edited one does.
inline PdbImage EveryKindDatabase() {
    PdbImage db;
    // Item 0 names items 1 to 6, and the last list names item 1 twice and item 6, which is itself.
    db.items = {
        {0, "Contents", ListData({1, 2, 3, 4, 5, 6})},
        {1, "Read me", TextData("First line \nsecond line")},
        {2, "Logo", BitmapData()},
        {3, "Prices", ShortTableData()},
        {3, "Inventory", LongTableData(260, 2)},
        {4, "Bearing", StockData({{"Qty", 12.5f}, {"Price", 3.25f}}, {1, 3}, {7, 0, 9})},
        {0, "More", ListData({1, 1, 6})},
    };
    return db;
}

}  // namespace testdb
