#include "DatabaseCheck.h"

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "Bitmap.h"
#include "ByteStream.h"
#include "DatabaseContainer.h"
#include "ItemStore.h"
#include "StringRoutines.h"
#include "TableLayout.h"
#include "VellixError.h"
#include "clsDatabase.h"
#include "clsVellixItem.h"

// The checker reads the file through the same container as
// clsDatabase::LoadDatabaseImage, with the same item readers, so whatever the
// editor refuses to open is reported here too. Where opening stops at the first
// damage, the check goes on to the next record whenever the record list still
// says where that record lies.

namespace {

constexpr size_t kNameFieldSize = clsDatabase::kItemNameFieldSize;
constexpr size_t kStockHeaderSize = 12;

uint16_t GetU16BE(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

class Checker {
  public:
    explicit Checker(DatabaseBytes& bytes) : file_(bytes) {}

    std::vector<CheckProblem> Run() {
        if (ReadRecordList()) CheckItems();
        return std::move(problems_);
    }

  private:
    void FileProblem(std::string what) { problems_.push_back({-1, {}, std::move(what)}); }
    void ItemProblem(size_t item, std::string_view name, std::string what) {
        problems_.push_back({static_cast<int32_t>(item), std::string(name), std::move(what)});
    }

    // The header and the record list. False when the items cannot be found.
    bool ReadRecordList() {
        std::vector<RecordFault> faults;
        if (std::string damage = file_.ReadHead(faults); !damage.empty()) {
            FileProblem(damage + "; nothing after it can be read");
            return false;
        }
        for (RecordFault& fault : faults) {
            if (fault.record == 0) {
                FileProblem("the item directory (record 0) " + fault.what);
            } else {
                ItemProblem(fault.record - 1, {}, "its record " + fault.what);
            }
        }
        itemCount_ = file_.ItemCount();
        if (file_.DirectoryCount() != itemCount_) {
            FileProblem("the item directory counts " + std::to_string(file_.DirectoryCount()) +
                        " items, the header " + std::to_string(itemCount_));
        }
        return true;
    }

    void CheckItems() {
        clsVellixItem item;  // one reader for all, so its buffers are reused
        for (size_t i = 0; i < itemCount_; ++i) {
            if (!file_.Found(i)) continue;  // reported with the record list
            std::string_view record;
            uint64_t recordSize = 0;
            try {
                record = file_.ReadItem(i, item, recordSize);
            } catch (const ItemFault& fault) {
                ItemProblem(i, fault.name, fault.what);
                continue;
            }
            const std::string_view name = NameFromField(record.substr(0, kNameFieldSize));
            switch (item.GetType()) {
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
        ByteReader in(data.data(), data.size(), kRecordReaderContext);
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
            if (data[layout.widthsOffset + c] > kWidestColumn && wide++ == 0) first = c;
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

    DatabaseContainer file_;
    size_t itemCount_ = 0;
    std::vector<CheckProblem> problems_;
    // Work buffers reused from item to item.
    std::vector<int16_t> links_;
    std::vector<uint8_t> plain_;
};

}  // namespace

// The problems do not repeat the file's name: FormatProblem puts it in front.
std::vector<CheckProblem> CheckDatabaseImage(std::string_view bytes,
                                             const std::string& /*fileName*/) {
    DatabaseBytes image(bytes);
    return Checker(image).Run();
}

std::vector<CheckProblem> CheckDatabaseFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        throw VellixError("Cannot open " + EscapeControlCharacters(path) + ": no such file.");
    }
    DatabaseBytes bytes = DatabaseBytes::OpenFile(path);
    return Checker(bytes).Run();
}

std::string FormatProblem(const std::string& fileName, const CheckProblem& problem) {
    std::string line = EscapeControlCharacters(fileName) + ": ";
    if (problem.item >= 0) {
        line += "item " + std::to_string(problem.item) + " \"" +
                EscapeControlCharacters(problem.name) + "\": ";
    }
    return line + problem.what;
}
