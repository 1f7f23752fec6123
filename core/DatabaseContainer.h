#pragma once

// The container of a database file: the header, the record list, the item
// directory and each item's record. Opening and checking both read a file
// through it, so they agree on where every record lies and how far it is read.
//
// A file is read as far as its records need, never by its length: the header
// first, then the record list, the directory, and each record only as far as
// its item reaches. A record that runs on far past its item is damage, and
// its tail is never read, so a database followed by gigabytes of anything is
// answered in a moment and in little memory.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class clsVellixItem;

// The context the container gives the item readers, and a reader's message
// without it and without its closing full stop.
inline constexpr const char* kRecordReaderContext = "record";
std::string ReaderDetail(std::string_view message);

// Where the bytes of a database come from: an image held in memory, or a file
// read a window at a time, so that only the parts asked for are in memory.
class DatabaseBytes {
  public:
    explicit DatabaseBytes(std::string_view image);
    // Opens the file; throws VellixError naming it when it cannot be read.
    static DatabaseBytes OpenFile(const std::string& path);
    DatabaseBytes(DatabaseBytes&&) noexcept;
    ~DatabaseBytes();

    uint64_t Size() const { return size_; }
    // Up to length bytes from offset, fewer where the file ends (or was cut
    // short since it was opened). The view stays valid until the next Read.
    // Throws VellixError when the file cannot be read.
    std::string_view Read(uint64_t offset, size_t length);

  private:
    DatabaseBytes() = default;

    std::string_view image_;
    std::unique_ptr<std::ifstream> file_;
    std::string path_;
    uint64_t size_ = 0;
    std::string window_;
    uint64_t windowAt_ = 0;
};

// Damage found in the record list: the record it concerns (0 is the item
// directory) and what is wrong with it, worded to follow "record N".
struct RecordFault {
    size_t record = 0;
    std::string what;
};

// Damage found in an item's record: the item's name when it could be read,
// and what is wrong, without a closing full stop.
struct ItemFault {
    std::string name;
    std::string what;
};

class DatabaseContainer {
  public:
    // Bytes after an item that its record may still hold: some programs pad
    // their records. A record that runs on further is damaged.
    static constexpr uint64_t kMaxRecordTail = 64 * 1024;

    explicit DatabaseContainer(DatabaseBytes& bytes) : bytes_(bytes) {}

    // Reads the header, the record list and the item directory. A damage that
    // leaves the items unreachable comes back as the whole message (without
    // a closing full stop), the records the list misplaces in lost; an empty
    // message means the items can be read.
    std::string ReadHead(std::vector<RecordFault>& lost);

    // The header's first 32 bytes (the database name field) and the 46 after it.
    std::string_view NameField() const { return std::string_view(head_).substr(0, 32); }
    std::string_view HeaderFields() const { return std::string_view(head_).substr(32, 46); }
    const std::string& RecordListBytes() const { return recordList_; }

    size_t ItemCount() const { return itemCount_; }
    // The count the directory gives itself; the header's count rules.
    size_t DirectoryCount() const;
    int16_t Kind(size_t item) const;
    // The item's record number, the only little-endian field of the file.
    uint16_t RecordNum(size_t item) const;
    // False for an item whose record the list misplaces (reported in lost).
    bool Found(size_t item) const;

    // Reads the record of item into item, as far as an item of its kind needs,
    // and returns those bytes (the name field first); the view stays valid
    // until the next read. recordSize becomes the record's length in the file.
    // Throws ItemFault when the record is too short, names an unknown kind,
    // does not read as its kind, or runs on past the item by more than
    // kMaxRecordTail.
    std::string_view ReadItem(size_t item, clsVellixItem& into, uint64_t& recordSize);

  private:
    static constexpr uint64_t kLost = UINT64_MAX;

    DatabaseBytes& bytes_;
    std::string head_;
    std::string recordList_;
    std::string directory_;
    size_t itemCount_ = 0;
    std::vector<uint64_t> starts_;  // kLost for a record the list misplaces
    std::vector<uint64_t> ends_;
};
