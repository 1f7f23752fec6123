#include "DatabaseCheck.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "Bitmap.h"
#include "ByteStream.h"
#include "ImportRoutines.h"
#include "ItemStore.h"
#include "StringRoutines.h"
#include "TableLayout.h"
#include "VellixError.h"
#include "clsDatabase.h"
#include "clsVellixItem.h"

// The checker walks the file the way clsDatabase::LoadDatabaseImage does, with
// the same item readers, so whatever the editor refuses to open is reported here
// too. Where opening stops at the first damage, the check goes on to the next
// record whenever the record list still says where that record lies.

namespace {

constexpr size_t kHeaderSize = clsDatabase::kHeaderSize;
constexpr size_t kNameFieldSize = clsDatabase::kItemNameFieldSize;
constexpr size_t kRecordCountAt = 76;
constexpr size_t kRecordEntrySize = 8;
constexpr size_t kDirectoryHeadSize = 4;
constexpr size_t kDirectoryEntrySize = 4;
constexpr size_t kStockHeaderSize = 12;
constexpr size_t kMaxTableWidth = 250;
// The item readers name this context; it is cut from their messages, which
// the problem's item number already places.
constexpr const char* kRecordContext = "record";

uint16_t GetU16BE(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

uint32_t GetU32BE(const uint8_t* bytes) {
    return uint32_t(GetU16BE(bytes)) << 16 | GetU16BE(bytes + 2);
}

// A reader's message without the context it was given and its closing full stop.
std::string ReaderDetail(std::string_view message) {
    const std::string_view prefix = kRecordContext;
    if (message.starts_with(prefix) && message.substr(prefix.size()).starts_with(": ")) {
        message.remove_prefix(prefix.size() + 2);
    }
    if (message.ends_with('.')) message.remove_suffix(1);
    return std::string(message);
}

class Checker {
  public:
    explicit Checker(std::string_view bytes)
        : bytes_(bytes), data_(reinterpret_cast<const uint8_t*>(bytes.data())) {}

    std::vector<CheckProblem> Run() {
        if (ReadRecordList()) CheckItems();
        return std::move(problems_);
    }

  private:
    void FileProblem(std::string what) { problems_.push_back({-1, {}, std::move(what)}); }
    void ItemProblem(size_t item, std::string_view name, std::string what) {
        problems_.push_back({static_cast<int32_t>(item), std::string(name), std::move(what)});
    }
    // A damage after which nothing more can be read.
    bool Stop(std::string what) {
        FileProblem(std::move(what) + "; nothing after it can be read");
        return false;
    }

    // The header and the record list. False when the items cannot be found.
    bool ReadRecordList() {
        if (bytes_.size() < kHeaderSize) {
            return Stop("the file holds " + std::to_string(bytes_.size()) +
                        " bytes, fewer than the 78 of a Palm database header");
        }
        if (bytes_.size() > std::numeric_limits<uint32_t>::max()) {
            return Stop("the file is too large to be a Palm database");
        }
        const size_t recordCount = GetU16BE(data_ + kRecordCountAt);
        if (recordCount < 2) {
            return Stop("the header counts " + std::to_string(recordCount) + " record" +
                        (recordCount == 1 ? "" : "s") +
                        "; a Vellix database has its item directory and at least one item");
        }
        itemCount_ = recordCount - 1;
        if (itemCount_ > static_cast<size_t>(kMaxItemCount)) {
            return Stop("the header counts " + std::to_string(itemCount_) + " items; at most " +
                        std::to_string(kMaxItemCount) + " are possible");
        }
        const size_t listEnd = kHeaderSize + kRecordEntrySize * recordCount;
        if (listEnd > bytes_.size()) {
            return Stop("the record list of " + std::to_string(recordCount) +
                        " records runs past the end");
        }

        // A record that starts before the one in front of it or past the end is
        // lost; its neighbours are still where the list says.
        starts_.assign(recordCount, kLost);
        size_t earliest = listEnd;
        for (size_t r = 0; r < recordCount; ++r) {
            const size_t offset = GetU32BE(data_ + kHeaderSize + kRecordEntrySize * r);
            std::string fault;
            if (offset < earliest) {
                fault = "starts at offset " + std::to_string(offset) +
                        (r == 0 ? std::string(", inside the record list")
                                : ", before the record in front of it");
            } else if (offset > bytes_.size()) {
                fault = "starts at offset " + std::to_string(offset) +
                        ", past the end of the file (" + std::to_string(bytes_.size()) + " bytes)";
            }
            if (fault.empty()) {
                starts_[r] = offset;
                earliest = offset;
            } else if (r == 0) {
                return Stop("the item directory (record 0) " + fault);
            } else {
                ItemProblem(r - 1, {}, "its record " + fault);
            }
        }
        // Each record runs to the start of the next record found, the last to the end.
        ends_.assign(recordCount, bytes_.size());
        size_t end = bytes_.size();
        for (size_t r = recordCount; r-- > 0;) {
            ends_[r] = end;
            if (starts_[r] != kLost) end = starts_[r];
        }

        const size_t directorySize = ends_[0] - starts_[0];
        if (directorySize < kDirectoryHeadSize + kDirectoryEntrySize * itemCount_) {
            return Stop("the item directory holds " + std::to_string(directorySize) +
                        " bytes, too few for " + std::to_string(itemCount_) + " items");
        }
        const size_t directoryCount = GetU16BE(data_ + starts_[0] + 2);
        if (directoryCount != itemCount_) {
            FileProblem("the item directory counts " + std::to_string(directoryCount) +
                        " items, the header " + std::to_string(itemCount_));
        }
        return true;
    }

    void CheckItems() {
        const uint8_t* directory = data_ + starts_[0] + kDirectoryHeadSize;
        clsVellixItem item;  // one reader for all, so its buffers are reused
        for (size_t i = 0; i < itemCount_; ++i) {
            const size_t r = i + 1;
            if (starts_[r] == kLost) continue;  // reported with the record list
            const auto kind = static_cast<int16_t>(GetU16BE(directory + kDirectoryEntrySize * i));
            const std::string_view record = bytes_.substr(starts_[r], ends_[r] - starts_[r]);
            if (record.size() < kNameFieldSize) {
                ItemProblem(i, {},
                            "its record holds " + std::to_string(record.size()) +
                                " bytes, too few for the 50-byte name");
                continue;
            }
            const std::string_view name = NameFromField(record.substr(0, kNameFieldSize));
            if (kind < kKindList || kind > kKindStock) {
                ItemProblem(i, name,
                            "the item directory gives the unknown kind " + std::to_string(kind));
                continue;
            }
            item.SetType(kind);
            ByteReader in(record, kRecordContext);
            try {
                item.ReadInItem(in, kNameFieldSize);
            } catch (const VellixError& error) {
                ItemProblem(i, name, ReaderDetail(error.what()));
                continue;
            }
            switch (kind) {
                case kKindList:
                    CheckListCount(i, name, record);
                    CheckLinks(i, name, item, "child");
                    break;
                case kKindStock:
                    CheckStock(i, name, item);
                    CheckLinks(i, name, item, "link");
                    break;
                case kKindBitmap:
                    CheckBitmap(i, name, item.RawData());
                    break;
                case kKindTable:
                    CheckTable(i, name, item.RawData());
                    break;
                default:
                    break;  // a text that reads is sound
            }
        }
    }

    // The reader takes a negative count for no children, and saving then writes 0.
    void CheckListCount(size_t i, std::string_view name, std::string_view record) {
        const auto count = static_cast<int16_t>(
            GetU16BE(reinterpret_cast<const uint8_t*>(record.data()) + kNameFieldSize));
        if (count < 0) {
            ItemProblem(i, name, "the list counts " + std::to_string(count) + " children");
        }
    }

    // Children of a List and links of a Stock item must name items of this file.
    void CheckLinks(size_t i, std::string_view name, const clsVellixItem& item, const char* what) {
        const int16_t count = item.GetIntList(links_);
        for (int16_t k = 0; k < count; ++k) {
            const int16_t link = links_[static_cast<size_t>(k)];
            if (link < 0 || static_cast<size_t>(link) >= itemCount_) {
                ItemProblem(i, name,
                            std::string(what) + " " + std::to_string(k + 1) + " of " +
                                std::to_string(count) + " names item " + std::to_string(link) +
                                ", but the items run from 0 to " + std::to_string(itemCount_ - 1));
            }
        }
    }

    // The reader unpacked the fields; the barcode's length word is not used by it
    // but is rewritten on saving, so a wrong one is damage the editor would hide.
    void CheckStock(size_t i, std::string_view name, const clsVellixItem& item) {
        const std::vector<uint8_t>& image = item.RawData();
        const auto* barcode = image.data() + kStockHeaderSize;
        const size_t length = std::strlen(reinterpret_cast<const char*>(barcode));
        const auto stated = static_cast<size_t>(GetU16BE(image.data() + 6));
        if (stated != length) {
            ItemProblem(i, name,
                        "the stock header gives the barcode " + std::to_string(stated) +
                            " characters, but it has " + std::to_string(length));
        }
    }

    void CheckBitmap(size_t i, std::string_view name, const std::vector<uint8_t>& image) {
        // The reader took at least the 16-byte header.
        const size_t width = GetU16BE(image.data());
        const size_t height = GetU16BE(image.data() + 2);
        const size_t rowBytes = GetU16BE(image.data() + 4);
        if (width > static_cast<size_t>(kMaxPalmBitmapSide) ||
            height > static_cast<size_t>(kMaxPalmBitmapSide)) {
            ItemProblem(i, name,
                        "the bitmap is " + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels; a side holds at most " + std::to_string(kMaxPalmBitmapSide));
        }
        if (rowBytes * 8 < width) {
            ItemProblem(i, name,
                        "the bitmap's rows of " + std::to_string(rowBytes) +
                            " bytes are too short for its width of " + std::to_string(width) +
                            " pixels");
        }
        if (!IsCompressedPalmBitmap(image)) return;
        const size_t stated = GetU16BE(image.data() + kPalmHeaderSize);
        try {
            const size_t used = DecompressPalmBitmap(image, plain_);
            // Rows that reach past the size word eat the pad byte, or more.
            if (used > stated) {
                ItemProblem(i, name,
                            "the bitmap's compressed rows take " + std::to_string(used) +
                                " bytes, more than the " + std::to_string(stated) +
                                " its size word gives");
            }
        } catch (const VellixError& error) {
            ItemProblem(i, name, "the bitmap cannot be decoded: " + ReaderDetail(error.what()));
        }
    }

    void CheckTable(size_t i, std::string_view name, const std::vector<uint8_t>& data) {
        // The reader walked the layout and every cell already.
        ByteReader in(data.data(), data.size(), kRecordContext);
        const TableLayout layout = ReadTableLayout(in);
        if (layout.rows > static_cast<size_t>(kMaxTableCells) ||
            layout.CellCount() > static_cast<size_t>(kMaxTableCells)) {
            ItemProblem(i, name,
                        "the table has " + std::to_string(layout.rows) + " rows and " +
                            std::to_string(layout.cols) + " columns, more than the " +
                            std::to_string(kMaxTableCells) + " cells a table may have");
        }
        size_t wide = 0, first = 0;
        for (size_t c = 0; c < layout.cols; ++c) {
            if (data[layout.widthsOffset + c] > kMaxTableWidth && wide++ == 0) first = c;
        }
        if (wide > 0) {
            ItemProblem(i, name,
                        "column " + std::to_string(first + 1) + " of the table has the width " +
                            std::to_string(data[layout.widthsOffset + first]) +
                            (wide > 1 ? " (and " + std::to_string(wide - 1) + " more column" +
                                            (wide > 2 ? "s)" : ")")
                                      : std::string()) +
                            "; widths run from 0 to 250");
        }
    }

    static constexpr size_t kLost = std::numeric_limits<size_t>::max();

    std::string_view bytes_;
    const uint8_t* data_;
    size_t itemCount_ = 0;
    std::vector<size_t> starts_;  // kLost for a record the list misplaces
    std::vector<size_t> ends_;
    std::vector<CheckProblem> problems_;
    // Work buffers reused from item to item.
    std::vector<int16_t> links_;
    std::vector<uint8_t> plain_;
};

}  // namespace

// The problems do not repeat the file's name: FormatProblem puts it in front.
std::vector<CheckProblem> CheckDatabaseImage(std::string_view bytes,
                                             const std::string& /*fileName*/) {
    return Checker(bytes).Run();
}

std::vector<CheckProblem> CheckDatabaseFile(const std::string& path) {
    std::string bytes;
    if (!ReadExistingFile(path, bytes, clsDatabase::kHeaderSize) ||
        (!HeaderRefusesDatabase(bytes) && !ReadExistingFile(path, bytes, SIZE_MAX))) {
        throw VellixError("Cannot open " + EscapeControlCharacters(path) + ": no such file.");
    }
    return CheckDatabaseImage(bytes, path);
}

std::string FormatProblem(const std::string& fileName, const CheckProblem& problem) {
    std::string line = EscapeControlCharacters(fileName) + ": ";
    if (problem.item >= 0) {
        line += "item " + std::to_string(problem.item) + " \"" +
                EscapeControlCharacters(problem.name) + "\": ";
    }
    return line + problem.what;
}
