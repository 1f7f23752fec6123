/*
 * Serves a database's bytes and finds its records. DatabaseBytes hands out byte ranges either from
 * an image in memory or from a file through one cached window. ReadHead checks the header, the
 * record list and the directory, and works out where each record starts and ends. It copies what
 * it keeps into head_, recordList_ and directory_, so later reads do not invalidate them. Every
 * other DatabaseContainer method indexes those copies or starts_, so ReadHead must first return an
 * empty message.
 */
#include "DatabaseContainer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "ByteStream.h"
#include "ItemStore.h"
#include "StringRoutines.h"
#include "VellixError.h"
#include "clsDatabase.h"
#include "clsVellixItem.h"

namespace {

constexpr size_t kHeaderSize = clsDatabase::kHeaderSize;
constexpr size_t kNameFieldSize = clsDatabase::kItemNameFieldSize;
// The header's record count sits in its last two bytes, at offset 76 of the 78-byte header.
constexpr size_t kRecordCountAt = 76;
// Each record-list entry is 8 bytes; only its first 4, the record's big-endian offset, are used.
constexpr size_t kRecordEntrySize = 8;
// The directory starts with 4 bytes, its own item count in the last two; then each entry has 2
// bytes of kind and 2 of record number.
constexpr size_t kDirectoryHeadSize = 4;
constexpr size_t kDirectoryEntrySize = 4;

// A file is read a window at a time: big enough that the records of a large
// database come in a few hundred reads, small enough to cost nothing.
constexpr size_t kWindowSize = size_t{1} << 20;
// The first read of a record; a record whose item needs more is read again,
// twice as far each time, up to its end.
constexpr size_t kFirstRecordRead = size_t{64} << 10;

uint16_t GetU16BE(const char* bytes) {
    // Each byte is cast to uint8_t before the shift, so a byte of 0x80 or more is not
    // sign-extended into the upper bits.
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) << 8 |
                                 static_cast<uint8_t>(bytes[1]));
}

uint32_t GetU32BE(const char* bytes) {
    return uint32_t(GetU16BE(bytes)) << 16 | GetU16BE(bytes + 2);
}

}  // namespace

std::string ReaderDetail(std::string_view message) {
    const std::string_view prefix = kRecordReaderContext;
    // The prefix is dropped only when ": " follows it, so "record: bad size." becomes "bad size"
    // while "recorded." stays as it is.
    if (message.starts_with(prefix) && message.substr(prefix.size()).starts_with(": ")) {
        message.remove_prefix(prefix.size() + 2);
    }
    if (message.ends_with('.')) message.remove_suffix(1);
    return std::string(message);
}

DatabaseBytes::DatabaseBytes(std::string_view image) : image_(image), size_(image.size()) {}

DatabaseBytes::DatabaseBytes(DatabaseBytes&&) noexcept = default;
DatabaseBytes::~DatabaseBytes() = default;

DatabaseBytes DatabaseBytes::OpenFile(const std::string& path) {
    DatabaseBytes bytes;
    bytes.path_ = EscapeControlCharacters(path);
    bytes.file_ = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!bytes.file_->is_open()) {
        throw VellixError("Cannot read " + bytes.path_ + ": " + std::strerror(errno) + ".");
    }
    // The length of the file opened, not of whatever the name may name later.
    bytes.file_->seekg(0, std::ios::end);
    const std::streamoff end = bytes.file_->tellg();
    // tellg gives -1 when the position cannot be found; without this check the size would become a
    // huge unsigned value.
    if (end < 0) throw VellixError("Cannot read " + bytes.path_ + ": its length is unknown.");
    bytes.size_ = static_cast<uint64_t>(end);
    return bytes;
}

std::string_view DatabaseBytes::Read(uint64_t offset, size_t length) {
    if (offset >= size_) return {};
    // The length is clipped to the file's end: Read(90, 20) on a 100-byte file returns 10 bytes.
    length = static_cast<size_t>(std::min<uint64_t>(length, size_ - offset));
    if (!file_) return image_.substr(static_cast<size_t>(offset), length);
    // A range lying wholly inside the current window is served without a read. Otherwise the
    // window is reloaded to start at offset.
    if (offset < windowAt_ || offset + length > windowAt_ + window_.size()) {
        // The new window holds at least kWindowSize bytes. Read(100, 78) on a 5 MB file loads
        // bytes 100 to 1048675, so a later Read(200, 8) needs no disk access.
        const auto want =
            static_cast<size_t>(std::min<uint64_t>(std::max(length, kWindowSize), size_ - offset));
        window_.resize(want);
        // An earlier short read leaves eof and fail set, and the seek and read that follow would
        // fail without this.
        file_->clear();
        file_->seekg(static_cast<std::streamoff>(offset));
        file_->read(window_.data(), static_cast<std::streamsize>(want));
        // Only bad() counts as an error; a read that stops at the end sets fail but not bad, and
        // keeps the bytes it got.
        if (file_->bad()) {
            window_.clear();
            throw VellixError("Cannot read " + path_ + ": " + std::strerror(errno) + ".");
        }
        // A file cut short since it was opened is read as far as it goes.
        window_.resize(static_cast<size_t>(std::max<std::streamsize>(file_->gcount(), 0)));
        windowAt_ = offset;
    }
    const auto at = static_cast<size_t>(offset - windowAt_);
    return std::string_view(window_).substr(at, length);
}

std::string DatabaseContainer::ReadHead(std::vector<RecordFault>& faults) {
    head_ = bytes_.Read(0, kHeaderSize);
    if (head_.size() < kHeaderSize) {
        return "the file holds " + std::to_string(head_.size()) +
               " bytes, fewer than the 78 of a Palm database header";
    }
    const uint64_t size = bytes_.Size();
    // Record offsets are 32-bit, so a larger file cannot be a Palm database.
    if (size > std::numeric_limits<uint32_t>::max()) {
        return "the file is too large to be a Palm database";
    }
    const size_t recordCount = GetU16BE(head_.data() + kRecordCountAt);
    if (recordCount < 2) {
        return "the header counts " + std::to_string(recordCount) + " record" +
               (recordCount == 1 ? "" : "s") +
               "; a Vellix database has its item directory and at least one item";
    }
    // Record 0 is the item directory, so every other record is an item.
    itemCount_ = recordCount - 1;
    if (itemCount_ > static_cast<size_t>(kMaxItemCount)) {
        return "the header counts " + std::to_string(itemCount_) + " items; at most " +
               std::to_string(kMaxItemCount) + " are possible";
    }
    const size_t listEnd = kHeaderSize + kRecordEntrySize * recordCount;
    recordList_ = bytes_.Read(kHeaderSize, kRecordEntrySize * recordCount);
    if (listEnd > size || recordList_.size() < kRecordEntrySize * recordCount) {
        return "the record list of " + std::to_string(recordCount) + " records runs past the end";
    }

    // A record that starts before the one in front of it or past the end is
    // lost; its neighbours are still where the list says.
    starts_.assign(recordCount, kLost);
    // Offsets must not decrease, and the first may not fall inside the record list. A lost record
    // does not move earliest: with offsets 100, 50 and 200, record 1 is lost and record 2 is
    // checked against 100.
    uint64_t earliest = listEnd;
    for (size_t r = 0; r < recordCount; ++r) {
        const uint64_t offset = GetU32BE(recordList_.data() + kRecordEntrySize * r);
        std::string fault;
        if (offset < earliest) {
            fault = "starts at offset " + std::to_string(offset) +
                    (r == 0 ? std::string(", inside the record list")
                            : ", before the record in front of it");
        } else if (offset > size) {
            fault = "starts at offset " + std::to_string(offset) + ", past the end of the file (" +
                    std::to_string(size) + " bytes)";
        }
        if (fault.empty()) {
            starts_[r] = offset;
            earliest = offset;
        } else if (r == 0) {
            // Without the directory no item's kind can be read, so this damage ends the read.
            return "the item directory (record 0) " + fault;
        } else {
            faults.push_back({r, std::move(fault)});
        }
    }
    // Each record runs to the start of the next record found, the last to the end.
    ends_.assign(recordCount, size);
    uint64_t end = size;
    // This walks backward, so each record ends where the next found record starts. With starts
    // 100, lost and 300 in a 500-byte file, the ends are 300, 300 and 500. A lost record is thus
    // counted into the record before it.
    for (size_t r = recordCount; r-- > 0;) {
        ends_[r] = end;
        if (starts_[r] != kLost) end = starts_[r];
    }

    const uint64_t directorySize = ends_[0] - starts_[0];
    const size_t directoryNeeds = kDirectoryHeadSize + kDirectoryEntrySize * itemCount_;
    // Only the bytes the directory needs are read, not the whole record.
    directory_ = bytes_.Read(starts_[0], directoryNeeds);
    if (directorySize < directoryNeeds || directory_.size() < directoryNeeds) {
        return "the item directory holds " +
               std::to_string(std::min<uint64_t>(directorySize, directory_.size())) +
               " bytes, too few for " + std::to_string(itemCount_) + " items";
    }
    if (directorySize - directoryNeeds > kMaxRecordTail) {
        // This fault goes in front so the faults stay in record order, record 0 first. It does not
        // end the read.
        faults.insert(faults.begin(),
                      {0, "runs " + std::to_string(directorySize - directoryNeeds) +
                              " bytes past the end of the item directory; at most " +
                              std::to_string(kMaxRecordTail) + " may follow it"});
    }
    return {};
}

size_t DatabaseContainer::DirectoryCount() const {
    return GetU16BE(directory_.data() + 2);
}

int16_t DatabaseContainer::Kind(size_t item) const {
    return static_cast<int16_t>(
        GetU16BE(directory_.data() + kDirectoryHeadSize + kDirectoryEntrySize * item));
}

uint16_t DatabaseContainer::RecordNum(size_t item) const {
    // Entries begin with the 2-byte kind, so the record number is the entry's second half, stored
    // low byte first.
    const char* entry = directory_.data() + kDirectoryHeadSize + kDirectoryEntrySize * item + 2;
    return static_cast<uint16_t>(static_cast<uint8_t>(entry[1]) << 8 |
                                 static_cast<uint8_t>(entry[0]));
}

bool DatabaseContainer::Found(size_t item) const {
    // Items are numbered from 0 but stored from record 1.
    return starts_[item + 1] != kLost;
}

std::string_view DatabaseContainer::ReadItem(size_t item, clsVellixItem& into,
                                             uint64_t& recordSize) {
    // This must be called only for an item that Found accepts; otherwise start is kLost and
    // recordSize wraps around.
    const uint64_t start = starts_[item + 1];
    recordSize = ends_[item + 1] - start;
    size_t want = static_cast<size_t>(std::min<uint64_t>(recordSize, kFirstRecordRead));
    std::string_view record = bytes_.Read(start, want);
    if (record.size() < kNameFieldSize) {
        throw ItemFault{{},
                        "its record holds " +
                            std::to_string(std::min<uint64_t>(recordSize, record.size())) +
                            " bytes, too few for the 50-byte name"};
    }
    std::string name(NameFromField(record.substr(0, kNameFieldSize)));
    const int16_t kind = Kind(item);
    if (kind < kKindList || kind > kKindStock) {
        throw ItemFault{std::move(name),
                        "the item directory gives the unknown kind " + std::to_string(kind)};
    }
    into.SetType(kind);
    // When reading fails on a full but partial read, the read is doubled and tried again. A 200 KB
    // record is read as 64 KB, then 128 KB, then all 200 KB.
    for (;;) {
        ByteReader in(record, kRecordReaderContext);
        try {
            into.ReadInItem(in, kNameFieldSize);
        } catch (const VellixError& error) {
            // The item may only need more of its record than was read so far.
            if (record.size() == want && want < recordSize) {
                want = static_cast<size_t>(std::min<uint64_t>(recordSize, uint64_t{want} * 2));
                record = bytes_.Read(start, want);
                continue;
            }
            throw ItemFault{std::move(name), ReaderDetail(error.what())};
        }
        // The tail is whatever the record holds after the point where the reader stopped.
        const uint64_t tail = recordSize - in.Position();
        if (tail > kMaxRecordTail) {
            throw ItemFault{std::move(name), "its record runs " + std::to_string(tail) +
                                                 " bytes past the end of the item; at most " +
                                                 std::to_string(kMaxRecordTail) +
                                                 " may follow an item"};
        }
        return record;
    }
}
