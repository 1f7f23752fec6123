#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "LazyGlobal.h"
#include "clsVellixItem.h"

class DatabaseBytes;

// One entry of the record list, kept as its 8 bytes in file order: the record's
// offset (big-endian), its attributes and its unique ID.
struct RecordEntry {
    std::array<uint8_t, 8> bytes{};
};

// The open database as a whole: its file on disk, the header, the record list
// and the target application. The items themselves live in InfoItems.
class clsDatabase {
  public:
    static constexpr size_t kHeaderSize = 78;
    static constexpr size_t kNameFieldSize = 32;
    static constexpr size_t kItemNameFieldSize = 50;

    clsDatabase();

    int32_t nCurrentItem = -1;
    std::string InfoPalmName;
    // Row of the target application table; -1 while still to be asked for, and
    // kUnknownTargetApp for a file whose type and creator match no row, which
    // are then written back unchanged.
    int16_t TargetApp = -1;
    static constexpr int16_t kUnknownTargetApp = -2;
    bool screenDisplayFlag = false;

    // The one home of the "changed" state: true when the items differ from the
    // file. Set only through SetDirty, which tells the observer (the window's
    // title marker follows it) whenever the state changes.
    bool IsDirty() const { return fileDirtyFlag; }
    void SetDirty(bool dirty);
    void SetDirtyObserver(std::function<void(bool)> observer);

    // An empty name is stored as empty, any other as its full long path.
    void SetFileName(const std::string& FileName);
    std::string GetFileName() const;

    // Reads the file of the stored name (asking for one when there is none)
    // into InfoItems. A missing, unreadable or damaged file is reported and
    // leaves the database in memory as it was. True when the file was read.
    // mayOpen, when given, is asked with the file's full name before it is read;
    // false leaves the database as it was.
    bool OpenDatabase(bool showProgress,
                      const std::function<bool(const std::string&)>& mayOpen = {});
    // Writes the whole file anew; the old file is replaced only once the new one
    // is complete. A failure is reported and leaves the old file untouched.
    // True when the file was written.
    bool SaveDatabase(bool showProgress);
    // Builds a new database in InfoItems from a .vlx file (asking for one when
    // filePath is empty). A file that cannot be imported is reported and changes
    // nothing. True when the new database was built; it is not saved here.
    bool ImportVellixFormat(std::string& filePath, bool NewDB);

    // Replaces the items by one empty root list "Untitled" and forgets the file.
    // With TargetApp at -1 the target application dialog is asked first; closed
    // without a choice, nothing changes and the result is false.
    bool AddNewDatabase();
    // Places a finished item at nIndex (1..count) and returns that index.
    // Throws VellixError when the index is out of range or the store is full.
    int32_t AppendInfoItem(const std::string& strName, std::unique_ptr<clsVellixItem> infoItem,
                           bool lSlideItems, int32_t& nIndex);
    // Inserts a default item of the kind at nIndex (1..count). References are
    // not renumbered: callers that need it call SlideItems themselves. False
    // when the index or the kind is out of range or the store is full.
    bool InsertVellixItem(const std::string& infoName, int16_t infoType, int32_t nIndex);
    // Adds rowsUp to every reference at or above nIndex held by list and stock items;
    // a reference that would leave the 16-bit item numbers stays as it is.
    void SlideItems(int32_t nIndex, int32_t rowsUp);

    // The length of the file that SaveDatabase would write now.
    int64_t CalcDBSize() const;

    // Reads a database held in memory; fileName names it in messages and becomes
    // the stored name on success. Throws VellixError naming the file (and the
    // item) when the bytes are not a readable database; nothing changes then.
    void LoadDatabaseImage(std::string_view bytes, const std::string& fileName,
                           bool showProgress = false);
    // The bytes of the file that SaveDatabase would write now. Throws VellixError
    // when the items cannot be written as a database.
    std::string BuildDatabaseImage(bool showProgress = false);

    // Header bytes 32 to 77 as last read (zero for a database never read), in
    // file byte order.
    const std::array<uint8_t, kHeaderSize - kNameFieldSize>& GetDatabaseHeader() const {
        return DatabaseHeader;
    }
    // The record list entry whose attributes and unique ID every entry is written
    // with (zero for a database never read).
    RecordEntry GetFirstRecordEntry() const {
        return RecordList.empty() ? RecordEntry{} : RecordList.front();
    }

    // Why saving the item would not write back the bytes its record held in the
    // file it was opened from; "" when it would (or the item was not read from a
    // file). An item made anew at the place of one read is taken for it, which
    // can only report too much.
    std::string StoredOtherwise(const clsVellixItem& item) const {
        auto found = storedOtherwise.find(&item);
        return found == storedOtherwise.end() ? std::string() : found->second;
    }

  private:
    void LoadDatabase(DatabaseBytes& bytes, const std::string& fileName, bool showProgress);

    bool fileDirtyFlag = false;
    std::unordered_map<const clsVellixItem*, std::string> storedOtherwise;
    std::function<void(bool)> dirtyObserver;
    std::string strFileName;
    // Header bytes 32 to 77, in file byte order.
    std::array<uint8_t, kHeaderSize - kNameFieldSize> DatabaseHeader{};
    std::vector<RecordEntry> RecordList;
};

extern LazyGlobal<clsDatabase> gDatabase;

// The text of a fixed-width name field (non-empty), as TrimNulString gives it:
// the part before the first NUL without the spaces around it, without copying.
std::string_view NameFromField(std::string_view field);
