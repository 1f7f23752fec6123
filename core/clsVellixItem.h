#pragma once

// CONTRACT DRAFT (to be completed by the items work): the part of the item
// interface that the database file and the item store rely on.

#include <cstdint>
#include <string>
#include <vector>

#include "ByteStream.h"

// Item kind codes as stored in the item directory.
enum : int16_t {
    kKindList = 0,
    kKindText = 1,
    kKindBitmap = 2,
    kKindTable = 3,
    kKindStock = 4,
};

class clsVellixItem {
public:
    std::string Name;
    int16_t RecordNum = 0;

    int16_t GetType() const;
    void SetType(int16_t newInfoType);
    bool IsTypeListType() const;  // kinds 0 and 4

    // Reads the kind data that starts at recPos of the file held by in; the
    // kind was set before. Throws VellixError (naming in.Context()) when the
    // data runs past the end of the file or is otherwise damaged.
    void ReadInItem(ByteReader& in, size_t recPos);
    // Appends exactly GetRawDataSize() bytes: the kind data.
    void WriteOutItem(ByteWriter& out);

    int32_t GetItemSize() const;     // 62 + kind data size; 0 for a kind outside 0..4
    int32_t GetRawDataSize() const;  // GetItemSize() - 62

    void FillDefaultItemStruct(int16_t tempInfoType, const std::string& nameString);

    // Children of a List item, links of a Stock item, as a comma list.
    std::string GetList() const;
    void SetList(const std::string& strList);
    int16_t GetIntList(std::vector<int16_t>& listArray) const;
    void PutIntListToType(const std::vector<int16_t>& listArray);
};
