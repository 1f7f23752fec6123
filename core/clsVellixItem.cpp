/*
 * Reads, writes, sizes and sets up the kind data of one item's record, and keeps the List and Text
 * contents. ReadInItem and WriteOutItem pick the per-kind reader or writer by infoType.
 * GetRawDataSize works out the same byte count that WriteOutItem appends, from the fields rather
 * than from a buffer. A List keeps its children as a comma-separated text, turned into big-endian
 * 16-bit numbers only when written. A Stock keeps its links as the last stockHeader[5] elements of
 * stockItemList, and the List calls reach those links as well.
 */
#include "clsVellixItem.h"

#include <algorithm>
#include <charconv>

#include "ComRoutines.h"
#include "VellixError.h"

// The record of an item carries neither its kind nor its length: the kind comes
// from the directory and each kind's reader finds the end of its data from the
// data itself.

void clsVellixItem::ReadInItem(ByteReader& in, size_t recPos) {
    // infoType must already hold the kind from the directory, because the record itself does not
    // say which reader applies.
    switch (infoType) {
        case kKindList:
            ReadInListItem(in, recPos);
            break;
        case kKindText:
            ReadInTextItem(in, recPos);
            break;
        case kKindBitmap:
            ReadInBitmapItem(in, recPos);
            break;
        case kKindTable:
            ReadInTableItem(in, recPos);
            break;
        case kKindStock:
            ReadInStockItem(in, recPos);
            break;
        default:
            break;  // only a damaged directory names another kind
    }
}

void clsVellixItem::WriteOutItem(ByteWriter& out) {
    switch (infoType) {
        case kKindList:
            WriteListDataImage(out);
            break;
        case kKindText:
            WriteTextDataImage(out);
            break;
        case kKindStock:
            // The image is rebuilt from the fields first, so the bytes written agree with the
            // stockImageSize that GetRawDataSize reports for an item with stock fields.
            PackStockData();
            WriteRawDataImage(out);
            break;
        case kKindBitmap:
        case kKindTable:
            WriteRawDataImage(out);
            break;
        default:
            break;
    }
}

void clsVellixItem::WriteRawDataImage(ByteWriter& out) const {
    out.Bytes(RawData());
}

const std::vector<uint8_t>& clsVellixItem::DefaultRawData() {
    static const std::vector<uint8_t> defaultData(1, 0);
    return defaultData;
}

int32_t clsVellixItem::GetRawDataSize() const {
    size_t size = 0;
    switch (infoType) {
        case kKindList:
            // A 2-byte count, then 2 bytes per entry: "3,7,12" gives 2 + 2 * 3 = 8.
            size = 2 + 2 * CountIntList(itemText);
            break;
        case kKindText:
            // The characters plus the closing NUL: "abc" gives 4.
            size = itemText.size() + 1;
            break;
        case kKindBitmap:
        case kKindTable:
            size = RawData().size();
            break;
        // The writer rebuilds the image from the fields, so they give the size.
        case kKindStock:
            // An item that never had stock fields writes its raw data, which by default is the
            // single byte 0.
            size = stockItemList.empty() ? RawData().size() : stockImageSize;
            break;
        default:
            return 0;
    }
    // Only a List whose text came from another kind can count this high, and its
    // writer refuses it.
    return static_cast<int32_t>(std::min(size, kMaxItemDataSize));
}

int32_t clsVellixItem::GetItemSize() const {
    if (infoType < kKindList || infoType > kKindStock) return 0;
    return kItemOverhead + GetRawDataSize();
}

void clsVellixItem::FillDefaultItemStruct(int16_t tempInfoType, const std::string& nameString) {
    infoType = tempInfoType;
    Name = nameString;
    switch (infoType) {
        case kKindList:
        case kKindText:
            itemText.clear();
            break;
        case kKindBitmap:
            FillDefaultBitmap();
            break;
        case kKindTable:
            FillDefaultTable();
            break;
        case kKindStock:
            FillDefaultStock();
            break;
        default:
            break;
    }
}

// ---- List ----------------------------------------------------------------------

namespace {
[[noreturn]] void RefuseListOnKind(int16_t kind) {
    throw VellixError("An item of kind " + std::to_string(kind) + " holds no list of items.");
}

void CheckListCount(size_t count) {
    // The count is written as 16 bits and read back signed, so anything above 32767 would come
    // back negative and read as an empty list.
    if (count > static_cast<size_t>(INT16_MAX)) {
        throw VellixError("A list holds " + std::to_string(count) +
                          " entries; at most 32767 can be stored.");
    }
}
}  // namespace

std::string clsVellixItem::GetList() const {
    if (infoType == kKindList) return itemText;
    std::vector<int16_t> links;
    if (infoType == kKindStock && GetIntList(links) > 0) return JoinIntList(links);
    return {};
}

void clsVellixItem::SetList(const std::string& strList) {
    if (infoType == kKindList) {
        CheckListCount(CountIntList(strList));
        // Every entry is checked before itemText is assigned, so an entry that throws leaves the
        // old list in place.
        ForEachIntListEntry(strList, [](int16_t) {});  // refuses entries out of range
        itemText = strList;
    } else if (infoType == kKindStock) {
        std::vector<int16_t> links;
        ParseIntList(links, strList);
        PutIntListToType(links);
    } else {
        RefuseListOnKind(infoType);
    }
}

int16_t clsVellixItem::GetIntList(std::vector<int16_t>& listArray) const {
    if (infoType == kKindList) return ParseIntList(listArray, itemText);
    if (infoType == kKindStock && stockHeader[5] > 0 && !stockItemList.empty()) {
        // The links sit at the end of the fields. With 9 elements and 2 links, first is 7 and the
        // links are elements 7 and 8.
        size_t first = stockItemList.size() - static_cast<size_t>(stockHeader[5]);
        listArray.resize(static_cast<size_t>(stockHeader[5]));
        for (size_t i = 0; i < listArray.size(); ++i) {
            listArray[i] = std::get<int16_t>(stockItemList[first + i]);
        }
        return stockHeader[5];
    }
    return 0;
}

void clsVellixItem::PutIntListToType(const std::vector<int16_t>& listArray) {
    CheckListCount(listArray.size());
    if (infoType == kKindList) {
        itemText = JoinIntList(listArray);
    } else if (infoType == kKindStock) {
        if (stockItemList.empty()) throw VellixError("This stock item has no fields to link from.");
        const size_t oldLinks = static_cast<size_t>(stockHeader[5]);
        // Each link takes 2 bytes. An image of 100 bytes with 3 old links and 5 new ones would
        // become 100 - 6 + 10 = 104.
        if (stockImageSize - 2 * oldLinks + 2 * listArray.size() > kMaxItemDataSize) {
            throw VellixError("The stock item would grow too large to be stored.");
        }
        const size_t firstLink = stockItemList.size() - oldLinks;
        // The pair and link counts may be unchanged while the link values differ, so the packed
        // flag is cleared to force PackStockData to rebuild the image.
        stockImagePacked = false;
        // The old link tail is replaced in place. An empty listArray cuts it off entirely.
        stockItemList.resize(firstLink + listArray.size());
        for (size_t i = 0; i < listArray.size(); ++i) stockItemList[firstLink + i] = listArray[i];
        stockHeader[5] = static_cast<int16_t>(listArray.size());
        PackStockData();
    } else {
        RefuseListOnKind(infoType);
    }
}

std::vector<ListBoxEntry> clsVellixItem::FillList(
    const std::vector<std::unique_ptr<clsVellixItem>>& items) const {
    std::vector<int16_t> children;
    int16_t count = GetIntList(children);
    std::vector<ListBoxEntry> entries;
    // count is 0 for any item with no list, which gives an empty result.
    entries.reserve(static_cast<size_t>(count));
    for (int16_t i = 0; i < count; ++i) {
        int16_t child = children[static_cast<size_t>(i)];
        // The text starts with a space, and the child's index is kept as item data even when no
        // name can be shown for it.
        ListBoxEntry entry{" ", child};
        if (child >= 0 && static_cast<size_t>(child) < items.size() &&
            items[static_cast<size_t>(child)]) {
            entry.text += items[static_cast<size_t>(child)]->Name;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

void clsVellixItem::ReadInListItem(ByteReader& in, size_t recPos) {
    in.Seek(recPos);
    // The count is read signed, so a count of zero or below reads no entries and gives an empty
    // list.
    const int16_t count = in.I16BE();
    std::string text;
    if (count > 0) {
        std::string_view entries = in.Bytes(2 * static_cast<size_t>(count));
        // "-32768," is the longest entry.
        text.resize(7 * static_cast<size_t>(count));
        char* out = text.data();
        char* const end = out + text.size();
        for (size_t i = 0; i < entries.size(); i += 2) {
            if (i > 0) *out++ = ',';
            // Each pair of bytes is a big-endian signed number: 0x00 0x0C gives 12 and 0xFF 0xFF
            // gives -1.
            const auto child = static_cast<int16_t>(static_cast<uint8_t>(entries[i]) << 8 |
                                                    static_cast<uint8_t>(entries[i + 1]));
            out = std::to_chars(out, end, child).ptr;
        }
        // Shrinks the worst-case buffer to the characters actually written.
        text.resize(static_cast<size_t>(out - text.data()));
    }
    itemText = std::move(text);
}

void clsVellixItem::WriteListDataImage(ByteWriter& out) const {
    // The text may have come from another kind through SetType; what cannot be
    // stored is refused rather than written with a wrong count.
    size_t count = CountIntList(itemText);
    CheckListCount(count);
    // The cast cannot overflow, because CheckListCount has limited the count to 32767.
    out.U16BE(static_cast<uint16_t>(count));
    ForEachIntListEntry(itemText,
                        [&out](int16_t entry) { out.U16BE(static_cast<uint16_t>(entry)); });
}

// ---- Text ----------------------------------------------------------------------

void clsVellixItem::SetText(const std::string& strText) {
    if (infoType == kKindList) {
        SetList(strText);
        return;
    }
    // The record ends the text at its first NUL, so a NUL inside the text would cut it short when
    // read back.
    if (strText.find('\0') != std::string::npos) {
        throw VellixError("A text item cannot hold a NUL character.");
    }
    // The + 1 makes room for the closing NUL, keeping the result within what GetRawDataSize can
    // report.
    if (strText.size() + 1 > kMaxItemDataSize)
        throw VellixError("The text is too long to be stored.");
    itemText = strText;
}

void clsVellixItem::ReadInTextItem(ByteReader& in, size_t recPos) {
    in.Seek(recPos);
    std::string text;
    AppendRestoringCarriageReturns(text, in.CString());
    // The text is measured after the carriage returns are restored, which is also the length
    // GetRawDataSize reports for it.
    if (text.size() + 1 > kMaxItemDataSize) in.Fail("the text is too long to be held");
    itemText = std::move(text);
}

void clsVellixItem::WriteTextDataImage(ByteWriter& out) const {
    // The text is copied straight into the output buffer and its line breaks are replaced there in
    // place, so itemText keeps the editor's CR LF form. The closing NUL is what ReadInTextItem's
    // CString stops at.
    std::string& buffer = out.Buffer();
    const size_t start = buffer.size();
    buffer.append(itemText);
    ReplaceCarriageReturns(buffer.data() + start, itemText.size());
    buffer.push_back('\0');
}
