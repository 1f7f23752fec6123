#pragma once

// Building items from record bytes and writing them back, for the item tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ComRoutines.h"
#include "clsVellixItem.h"

namespace itemtest {

// "00 03 0A" -> the three bytes.
inline std::string FromHex(std::string_view hex) {
    std::string bytes;
    int high = -1;
    for (char c : hex) {
        int nibble = c >= '0' && c <= '9'   ? c - '0'
                     : c >= 'A' && c <= 'F' ? c - 'A' + 10
                     : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                            : -1;
        if (nibble < 0) continue;
        if (high < 0) {
            high = nibble;
        } else {
            bytes.push_back(static_cast<char>(high << 4 | nibble));
            high = -1;
        }
    }
    return bytes;
}

inline std::string ToHex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (char c : bytes) {
        if (!hex.empty()) hex.push_back(' ');
        hex.push_back(digits[static_cast<uint8_t>(c) >> 4]);
        hex.push_back(digits[static_cast<uint8_t>(c) & 15]);
    }
    return hex;
}

inline std::string AsString(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}
inline std::vector<uint8_t> AsBytes(std::string_view bytes) {
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The record of an item: a name field, then the kind data.
inline std::string Record(std::string_view kindData) {
    std::string record;
    ByteWriter out(record);
    PutFixedString(out, "Item", kItemNameWidth);
    out.Bytes(kindData);
    return record;
}

// Reads an item of the given kind from a record holding kindData, as the
// database reader does: a reader over just the record, the data 50 bytes in.
inline clsVellixItem ReadItem(int16_t kind, std::string_view kindData) {
    std::string record = Record(kindData);
    ByteReader in(record, "test.pdb: item 1");
    clsVellixItem item;
    item.SetType(kind);
    item.ReadInItem(in, kItemNameWidth);
    return item;
}

// The kind data WriteOutItem appends, checked against the size the item states.
inline std::string Write(clsVellixItem& item) {
    std::string buffer = "prefix";
    ByteWriter out(buffer);
    const int32_t stated = item.GetRawDataSize();
    item.WriteOutItem(out);
    std::string data = buffer.substr(6);
    EXPECT_EQ(static_cast<int32_t>(data.size()), stated) << "kind " << item.GetType();
    EXPECT_EQ(item.GetItemSize(), item.GetType() >= 0 && item.GetType() <= 4 ? 62 + stated : 0);
    return data;
}

}  // namespace itemtest
