#include "clsDatabase.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "AtomicFile.h"
#include "ByteStream.h"
#include "ComRoutines.h"
#include "DatabaseContainer.h"
#include "FileDialogs.h"
#include "Globals.h"
#include "ItemStore.h"
#include "LinkRenumbering.h"
#include "Messages.h"
#include "PlatformHooks.h"
#include "StringRoutines.h"
#include "TargetApps.h"
#include "VellixError.h"

LazyGlobal<clsDatabase> gDatabase;

namespace {

// Byte positions inside DatabaseHeader, which starts at file offset 32.
constexpr size_t kAttributesAt = 0;
constexpr size_t kVersionAt = 2;
constexpr size_t kCreationDateAt = 4;
constexpr size_t kModificationDateAt = 8;
constexpr size_t kTypeAt = 28;
constexpr size_t kCreatorAt = 32;
constexpr size_t kRecordCountAt = 44;

constexpr size_t kRecordEntrySize = 8;
// The format number and item count that open the item directory.
constexpr size_t kDirectoryHeadSize = 4;
constexpr size_t kDirectoryEntrySize = 4;
// Header, the entry of record 0 and the head of the directory: the part of
// the file that does not grow with the items.
constexpr int64_t kFixedFileSize = 78 + 8 + 4;

// The row of the target application table whose type and creator the header
// carries, or kUnknownTargetApp when no row has both.
int16_t TargetAppOfHeader(
    const std::array<uint8_t, clsDatabase::kHeaderSize - clsDatabase::kNameFieldSize>& header) {
    const std::string_view type(reinterpret_cast<const char*>(&header[kTypeAt]), 4);
    const std::string_view creator(reinterpret_cast<const char*>(&header[kCreatorAt]), 4);
    for (int row = 0; row < kTargetAppCount; ++row) {
        if (type == TargetAppTypes[row] && creator == TargetAppCreators[row]) {
            return static_cast<int16_t>(row);
        }
    }
    return clsDatabase::kUnknownTargetApp;
}

// Long operations move the progress bar a few hundred times at most, whatever
// the number of items, and always hide it again.
class ProgressReporter {
  public:
    ProgressReporter(bool show, size_t total)
        : show_(show),
          total_(std::max<size_t>(total, 1)),
          step_(std::max<size_t>(total / 250, 1)) {}
    ~ProgressReporter() {
        if (!show_) return;
        try {
            Platform().EndProgress();
        } catch (...) {
            // A progress bar that cannot be hidden must not turn a finished
            // operation into a failed one.
        }
    }
    ProgressReporter(const ProgressReporter&) = delete;
    ProgressReporter& operator=(const ProgressReporter&) = delete;

    void Update(size_t done) {
        if (show_ && done % step_ == 0) {
            Platform().ShowProgress(static_cast<double>(done) / static_cast<double>(total_) *
                                    1000.0);
        }
    }

  private:
    bool show_;
    size_t total_;
    size_t step_;
};

void PutU16BE(uint8_t* bytes, uint16_t value) {
    bytes[0] = static_cast<uint8_t>(value >> 8);
    bytes[1] = static_cast<uint8_t>(value & 0xff);
}

void PutU32BE(uint8_t* bytes, uint32_t value) {
    PutU16BE(bytes, static_cast<uint16_t>(value >> 16));
    PutU16BE(bytes + 2, static_cast<uint16_t>(value & 0xffff));
}

// Type and creator are exactly four characters: shorter values are padded
// with spaces, longer ones cut.
void PutFourChars(uint8_t* bytes, const std::string& text) {
    for (size_t i = 0; i < 4; ++i) {
        bytes[i] = i < text.size() ? static_cast<uint8_t>(text[i]) : uint8_t{' '};
    }
}

bool IsKnownKind(int16_t kind) {
    return kind >= kKindList && kind <= kKindStock;
}

std::string ItemContext(const std::string& where, size_t index, const std::string& name) {
    return where + ": item " + std::to_string(index) + " (\"" + EscapeControlCharacters(name) +
           "\")";
}

// What of a record the editor does not write back as it was read: the item is
// rebuilt from what was read, so bytes that carry nothing, and texts in a
// stored form other than the one the editor writes, change on saving.
// record holds at least the item's bytes; recordSize is the record's length in
// the file, whose tail past the item was not read.
std::string StoredFormChange(const clsVellixItem& item, std::string_view record,
                             uint64_t recordSize) {
    // The writer puts the name and a NUL, and fills the rest of the field with
    // spaces (PutFixedString); a name read from a field is already trimmed.
    const std::string& name = item.Name;
    const std::string_view field = record.substr(0, clsDatabase::kItemNameFieldSize);
    if (name.size() >= field.size() || !field.starts_with(name) || field[name.size()] != '\0' ||
        field.find_first_not_of(' ', name.size() + 1) != std::string_view::npos) {
        return "its name field holds bytes other than the name, a NUL and spaces after it";
    }
    const std::string_view data = record.substr(clsDatabase::kItemNameFieldSize);
    if (item.GetType() == kKindText) {
        const std::string_view text = data.substr(0, data.find('\0'));
        if (text.find('\r') != std::string_view::npos) {
            return "its stored text holds a carriage return, which is stored back as a space";
        }
        for (size_t at = text.find('\n'); at != std::string_view::npos;
             at = text.find('\n', at + 1)) {
            if (at == 0 || text[at - 1] != ' ') {
                return "its stored text holds a line feed with no space before it, which is "
                       "stored back with one";
            }
        }
    }
    const auto size = static_cast<uint64_t>(item.GetRawDataSize());
    if (recordSize - clsDatabase::kItemNameFieldSize != size) {
        return "its record holds " + std::to_string(recordSize - clsDatabase::kItemNameFieldSize) +
               " bytes of data where the item is stored back in " + std::to_string(size);
    }
    return {};
}
}  // namespace

// A field that another program filled up without a NUL holds one character more
// than the field can give back when written, so the name is cut to what it can
// hold: then saving it again gives the same bytes.
std::string_view NameFromField(std::string_view field) {
    return TrimSpacesView(field.substr(0, std::min(field.find('\0'), field.size() - 1)));
}

clsDatabase::clsDatabase() {
    // The error log lives beside the open database.
    SetDatabaseNameSource(
        [] { return gDatabase.exists() ? gDatabase->GetFileName() : std::string(); });
}

void clsDatabase::SetFileName(const std::string& FileName) {
    std::string trimmed = TrimSpaces(FileName);
    strFileName = trimmed.empty() ? std::string() : GetLongFileName(trimmed);
}

std::string clsDatabase::GetFileName() const {
    return TrimSpaces(strFileName);
}

bool clsDatabase::OpenDatabase(bool showProgress,
                               const std::function<bool(const std::string&)>& mayOpen) {
    std::string name = GetFileName();
    if (name.empty()) {
        std::string chosen = OpenFileDialog("Select a Palm Database:", "", "", 0, 1);
        if (chosen.empty()) return false;
        if (!FileExists(chosen)) {
            Platform().ShowMessage(
                EscapeControlCharacters(chosen) + " not found.  Please try a different file.",
                "Vellix Tools", MessageButtons::OKCancel);
            return false;
        }
        // The chosen name becomes the stored one only once the file was read,
        // so a refused file leaves the open database as it was, name and all.
        name = GetLongFileName(chosen);
    }
    if (!FileExists(name)) {
        Platform().ShowMessage("File : " + EscapeControlCharacters(name) + " not found.", kAppTitle,
                               MessageButtons::OK);
        return false;
    }
    if (mayOpen && !mayOpen(name)) return false;
    try {
        DatabaseBytes bytes = DatabaseBytes::OpenFile(name);
        LoadDatabase(bytes, name, showProgress && screenDisplayFlag);
    } catch (const std::bad_alloc&) {
        ReportMessage("There is not enough memory to open " + EscapeControlCharacters(name) +
                      ".\r\nThe file was not opened.");
        return false;
    } catch (const std::exception& error) {
        ReportMessage(std::string(error.what()) + "\r\nThe file was not opened.");
        return false;
    }
    return true;
}

void clsDatabase::LoadDatabaseImage(std::string_view bytes, const std::string& fileName,
                                    bool showProgress) {
    DatabaseBytes image(bytes);
    LoadDatabase(image, fileName, showProgress);
}

void clsDatabase::LoadDatabase(DatabaseBytes& bytes, const std::string& fileName,
                               bool showProgress) {
    const std::string where =
        fileName.empty() ? std::string("The database") : EscapeControlCharacters(fileName);
    DatabaseContainer file(bytes);
    std::vector<RecordFault> faults;
    if (std::string damage = file.ReadHead(faults); !damage.empty()) {
        throw VellixError(where + ": " + damage + ".");
    }
    // Opening stops at the first damage; the check goes on past it.
    if (!faults.empty()) {
        const RecordFault& first = faults.front();
        throw VellixError(where + ": " +
                          (first.record == 0 ? std::string("the item directory (record 0) ")
                                             : "record " + std::to_string(first.record) + " ") +
                          first.what + ".");
    }
    std::string palmName(NameFromField(file.NameField()));
    std::array<uint8_t, kHeaderSize - kNameFieldSize> header{};
    std::memcpy(header.data(), file.HeaderFields().data(), header.size());
    const size_t itemCount = file.ItemCount();
    std::vector<RecordEntry> recordList(itemCount + 1);
    for (size_t r = 0; r < recordList.size(); ++r) {
        std::memcpy(recordList[r].bytes.data(),
                    file.RecordListBytes().data() + kRecordEntrySize * r, kRecordEntrySize);
    }

    ProgressReporter progress(showProgress, itemCount + 1);
    std::vector<std::unique_ptr<clsVellixItem>> items;
    items.reserve(itemCount);
    std::unordered_map<const clsVellixItem*, std::string> changes;
    for (size_t i = 0; i < itemCount; ++i) {
        auto item = std::make_unique<clsVellixItem>();
        uint64_t recordSize = 0;
        std::string_view record;
        try {
            record = file.ReadItem(i, *item, recordSize);
        } catch (const ItemFault& fault) {
            throw VellixError(ItemContext(where, i, fault.name) + ": " + fault.what + ".");
        }
        item->Name = NameFromField(record.substr(0, kItemNameFieldSize));
        item->RecordNum = static_cast<int16_t>(file.RecordNum(i));
        if (std::string change = StoredFormChange(*item, record, recordSize); !change.empty()) {
            changes.emplace(item.get(), std::move(change));
        }
        items.push_back(std::move(item));
        progress.Update(i);
    }

    // Nothing below may fail halfway: the database changes all at once or not at all.
    std::string longName = fileName.empty() ? std::string() : GetLongFileName(fileName);
    InfoItems.swap(items);
    storedOtherwise.swap(changes);
    DatabaseHeader = header;
    RecordList.swap(recordList);
    InfoPalmName.swap(palmName);
    strFileName.swap(longName);
    TargetApp = TargetAppOfHeader(header);
    SetDirty(false);
    // The items dropped here are those of the previous database.
}

int64_t clsDatabase::CalcDBSize() const {
    int64_t size = kFixedFileSize;
    for (const auto& item : InfoItems) size += item->GetItemSize();
    return size;
}

namespace {

// What saving needs to know before the first byte is written. Everything that
// can refuse the items is done here, so a refusal leaves no file behind and
// comes before any problem with the file itself.
struct ImagePlan {
    std::string where;
    std::vector<uint32_t> dataSizes;
    uint64_t total = kFixedFileSize;
    // The entries of every List item, in item order, read once here for both
    // the check and the writing.
    std::vector<int16_t> listEntries;
};

ImagePlan PlanImage(std::string where) {
    ImagePlan plan;
    plan.where = EscapeControlCharacters(where);
    const size_t itemCount = InfoItems.size();
    if (itemCount == 0) throw VellixError(plan.where + ": the database holds no items.");
    if (itemCount > static_cast<size_t>(kMaxItemCount)) {
        throw VellixError(plan.where + ": the database holds " + std::to_string(itemCount) +
                          " items; at most " + std::to_string(kMaxItemCount) + " can be saved.");
    }

    // The record list is written before the records, so every size must be known first.
    plan.dataSizes.resize(itemCount);
    for (size_t i = 0; i < itemCount; ++i) {
        const clsVellixItem& item = *InfoItems[i];
        if (!IsKnownKind(item.GetType())) {
            throw VellixError(ItemContext(plan.where, i, item.Name) + " has the unknown kind " +
                              std::to_string(item.GetType()) + " and cannot be saved.");
        }
        int32_t size = item.GetRawDataSize();
        if (size < 0) {
            throw VellixError(ItemContext(plan.where, i, item.Name) +
                              " gives a negative data size.");
        }
        plan.dataSizes[i] = static_cast<uint32_t>(size);
        plan.total += static_cast<uint64_t>(kItemOverhead) + static_cast<uint64_t>(size);
    }
    if (plan.total > std::numeric_limits<uint32_t>::max()) {
        throw VellixError(plan.where + ": the database would need " + std::to_string(plan.total) +
                          " bytes, more than the 4 GB that a Palm database can address.");
    }

    // What the item writers would refuse, in item order: a list that cannot be
    // stored, a stock item whose fields cannot be packed.
    for (const auto& itemPointer : InfoItems) {
        clsVellixItem& item = *itemPointer;
        if (item.GetType() == kKindStock) {
            item.PackStockData();
        } else if (item.GetType() == kKindList) {
            const std::string& text = item.GetText();
            const size_t count = CountIntList(text);
            if (count > static_cast<size_t>(INT16_MAX)) {
                throw VellixError("A list holds " + std::to_string(count) +
                                  " entries; at most 32767 can be stored.");
            }
            ForEachIntListEntry(text,
                                [&plan](int16_t entry) { plan.listEntries.push_back(entry); });
        }
    }
    return plan;
}

// The fixed part of the file: the header fields kept from the file read last.
struct ImageHead {
    std::string_view palmName;
    std::array<uint8_t, clsDatabase::kHeaderSize - clsDatabase::kNameFieldSize> header;
    RecordEntry pattern;
    int16_t targetApp;
};

// Writes the file planned into buffer, handing the bytes to flush (when given)
// each time about chunkSize of them are ready, so that a save never holds the
// whole file in memory. Without flush the whole file stays in buffer.
template <typename Flush>
void WriteImage(const ImagePlan& plan, const ImageHead& head, bool showProgress,
                std::string& buffer, size_t chunkSize, Flush&& flush) {
    const size_t itemCount = InfoItems.size();
    ByteWriter out(buffer);
    uint64_t flushed = 0;
    auto flushIfFull = [&] {
        if (buffer.size() >= chunkSize) {
            flushed += buffer.size();
            flush(std::as_const(buffer));
            buffer.clear();
        }
    };

    PutFixedString(out, head.palmName, clsDatabase::kNameFieldSize);
    std::array<uint8_t, clsDatabase::kHeaderSize - clsDatabase::kNameFieldSize> header =
        head.header;
    PutU16BE(&header[kAttributesAt], 0);
    PutU16BE(&header[kVersionAt], 1);
    // Dates are a constant second past the Palm epoch: no clock is read, so
    // saving the same database twice gives the same bytes.
    PutU32BE(&header[kCreationDateAt], 1);
    PutU32BE(&header[kModificationDateAt], 1);
    // A type and creator that match no row were read from the file and are
    // written back as they came; a database whose target application was never
    // chosen gets the first row.
    if (head.targetApp != clsDatabase::kUnknownTargetApp) {
        const size_t row =
            head.targetApp >= 0 && head.targetApp < kTargetAppCount ? size_t(head.targetApp) : 0;
        PutFourChars(&header[kTypeAt], TargetAppTypes[row]);
        PutFourChars(&header[kCreatorAt], TargetAppCreators[row]);
    }
    const size_t recordCount = itemCount + 1;
    PutU16BE(&header[kRecordCountAt], static_cast<uint16_t>(recordCount));
    out.Bytes(std::string_view(reinterpret_cast<const char*>(header.data()), header.size()));

    // Every entry carries the attributes and unique ID of record 0 as last read.
    uint8_t entry[kRecordEntrySize];
    std::memcpy(entry, head.pattern.bytes.data(), kRecordEntrySize);
    const std::string_view entryView(reinterpret_cast<const char*>(entry), kRecordEntrySize);
    uint64_t offset = clsDatabase::kHeaderSize + kRecordEntrySize * recordCount;
    PutU32BE(entry, static_cast<uint32_t>(offset));
    out.Bytes(entryView);
    offset += kDirectoryHeadSize + kDirectoryEntrySize * itemCount;
    for (size_t i = 0; i < itemCount; ++i) {
        PutU32BE(entry, static_cast<uint32_t>(offset));
        out.Bytes(entryView);
        offset += clsDatabase::kItemNameFieldSize + plan.dataSizes[i];
    }

    out.U16BE(1);
    out.U16BE(static_cast<uint16_t>(itemCount));
    for (size_t i = 0; i < itemCount; ++i) {
        out.U16BE(static_cast<uint16_t>(InfoItems[i]->GetType()));
        out.U16LE(static_cast<uint16_t>(i + 1));
    }
    flushIfFull();

    ProgressReporter progress(showProgress, itemCount);
    const int16_t* listEntry = plan.listEntries.data();
    for (size_t i = 0; i < itemCount; ++i) {
        const clsVellixItem& item = *InfoItems[i];
        const size_t start = buffer.size();
        PutFixedString(out, item.Name, clsDatabase::kItemNameFieldSize);
        switch (item.GetType()) {
            case kKindList: {
                // Planned from the same text, so the count fits and the entries are there.
                const size_t count = CountIntList(item.GetText());
                const size_t at = buffer.size();
                buffer.resize(at + 2 + 2 * count);
                auto* bytes = reinterpret_cast<uint8_t*>(buffer.data() + at);
                PutU16BE(bytes, static_cast<uint16_t>(count));
                for (size_t e = 0; e < count; ++e) {
                    PutU16BE(bytes + 2 + 2 * e, static_cast<uint16_t>(listEntry[e]));
                }
                listEntry += count;
                break;
            }
            case kKindText:
                item.WriteTextDataImage(out);
                break;
            default:
                // Stock items were packed by the plan.
                item.WriteRawDataImage(out);
                break;
        }
        const size_t written = buffer.size() - start;
        // The offsets above hold only if each record is exactly as long as announced.
        if (written != clsDatabase::kItemNameFieldSize + plan.dataSizes[i]) {
            throw VellixError(ItemContext(plan.where, i, item.Name) + ": its record came to " +
                              std::to_string(written) + " bytes instead of " +
                              std::to_string(clsDatabase::kItemNameFieldSize + plan.dataSizes[i]) +
                              ".");
        }
        progress.Update(i);
        flushIfFull();
    }
    if (flushed + buffer.size() != plan.total) {
        throw VellixError(plan.where + ": the database came to " +
                          std::to_string(flushed + buffer.size()) + " bytes instead of " +
                          std::to_string(plan.total) + ".");
    }
}

// Pieces of this size stay in the processor's cache between being built and
// being written out.
constexpr size_t kSaveChunkSize = size_t{1} << 20;

}  // namespace

std::string clsDatabase::BuildDatabaseImage(bool showProgress) {
    const ImagePlan plan =
        PlanImage(GetFileName().empty() ? std::string("The database") : GetFileName());
    const ImageHead head{InfoPalmName, DatabaseHeader,
                         RecordList.empty() ? RecordEntry{} : RecordList.front(), TargetApp};
    std::string image;
    image.reserve(static_cast<size_t>(plan.total));
    WriteImage(plan, head, showProgress, image, std::numeric_limits<size_t>::max(),
               [](const std::string&) {});
    return image;
}

bool clsDatabase::SaveDatabase(bool showProgress) {
    const std::string name = GetFileName();
    if (name.empty()) {
        ReportMessage("The database has no file name.\r\nThe database was not saved.");
        return false;
    }
    try {
        const ImagePlan plan = PlanImage(name);
        const ImageHead head{InfoPalmName, DatabaseHeader,
                             RecordList.empty() ? RecordEntry{} : RecordList.front(), TargetApp};
        std::string chunk;
        chunk.reserve(std::min<size_t>(static_cast<size_t>(plan.total), 2 * kSaveChunkSize));
        AtomicFileWriter writer(name);
        WriteImage(plan, head, showProgress && screenDisplayFlag, chunk, kSaveChunkSize,
                   [&writer](const std::string& bytes) { writer.Write(bytes); });
        writer.Write(chunk);
        writer.Commit();
    } catch (const std::bad_alloc&) {
        ReportMessage("There is not enough memory to save " + EscapeControlCharacters(name) +
                      ".\r\nThe database was not saved.");
        return false;
    } catch (const std::exception& error) {
        ReportMessage(std::string(error.what()) + "\r\nThe database was not saved.");
        return false;
    }
    SetDirty(false);
    return true;
}

bool clsDatabase::AddNewDatabase() {
    std::string rootName = "Untitled";
    if (TargetApp == -1) {
        // The question comes before anything is replaced: while the dialog is open
        // the window may still store its boxes into the open database, and a
        // dialog closed without a choice leaves that database as it was.
        gDialogResult.text = rootName;
        gDialogResult.number = -1;
        try {
            Platform().ShowTargetAppDialog();
        } catch (const std::exception&) {
            gDialogResult.number = -1;
        }
        const int32_t chosen = gDialogResult.number;
        if (chosen < 0 || chosen >= kTargetAppCount) return false;
        TargetApp = static_cast<int16_t>(chosen);
        rootName = gDialogResult.text;
    }

    auto root = std::make_unique<clsVellixItem>();
    root->Name = rootName;
    InfoItems.clear();
    storedOtherwise.clear();
    InfoItems.push_back(std::move(root));
    strFileName.clear();
    RecordList.assign(2, RecordEntry{});
    InfoPalmName = "NONE";
    SetDirty(false);
    return true;
}

void clsDatabase::SetDirty(bool dirty) {
    if (fileDirtyFlag == dirty) return;
    fileDirtyFlag = dirty;
    if (dirtyObserver) dirtyObserver(dirty);
}

void clsDatabase::SetDirtyObserver(std::function<void(bool)> observer) {
    dirtyObserver = std::move(observer);
}

bool clsDatabase::InsertVellixItem(const std::string& infoName, int16_t infoType, int32_t nIndex) {
    const int32_t count = GetItemCount();
    if (nIndex < 1 || nIndex > count || count >= kMaxItemCount || !IsKnownKind(infoType)) {
        return false;
    }
    auto item = std::make_unique<clsVellixItem>();
    item->FillDefaultItemStruct(infoType, infoName);
    InfoItems.insert(InfoItems.begin() + nIndex, std::move(item));
    return true;
}

int32_t clsDatabase::AppendInfoItem(const std::string& strName,
                                    std::unique_ptr<clsVellixItem> infoItem, bool lSlideItems,
                                    int32_t& nIndex) {
    const int32_t count = GetItemCount();
    if (!infoItem) throw VellixError("No item was given to place in the database.");
    if (nIndex < 1 || nIndex > count) {
        throw VellixError("An item cannot be placed at position " + std::to_string(nIndex) +
                          " of a database of " + std::to_string(count) + " items.");
    }
    if (count >= kMaxItemCount) {
        throw VellixError("A database holds at most " + std::to_string(kMaxItemCount) +
                          " items; \"" + strName + "\" was not added.");
    }
    infoItem->Name = strName;
    InfoItems.insert(InfoItems.begin() + nIndex, std::move(infoItem));
    if (lSlideItems) SlideItems(nIndex, 1);
    SetDirty(true);
    return nIndex;
}

void clsDatabase::SlideItems(int32_t nIndex, int32_t rowsUp) {
    RenumberLinks([&](int32_t, int32_t, int16_t link) { return SlideLink(link, nIndex, rowsUp); });
}
