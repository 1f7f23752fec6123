#pragma once

// Recovery copies: while a database has changes that are not saved, a complete
// copy of it is kept outside the user's files, so that a crash, a killed desktop
// or a power cut loses at most the last moments of work. Each program keeps its
// own copy of each database file (named after the file's full path and the
// program's process number); beside it, a small file names the database file.
// A copy left by a program that no longer runs is what a later start offers.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct RecoveryCopy {
    std::string copyPath;    // the copy: a database that opens as any other
    std::string sourcePath;  // the file it belongs to; "" for a database never saved
    std::filesystem::file_time_type written;
};

// $XDG_STATE_HOME/vellix/recovery, else ~/.local/state/vellix/recovery.
std::string RecoveryFolder();

// Where this program keeps the copy of the database file at sourcePath ("" for
// a database never saved).
std::string RecoveryCopyPath(const std::string& sourcePath);

// Writes this program's copy atomically, readable by its owner alone, in a
// folder only the owner can enter. Throws VellixError when it cannot be written.
void WriteRecoveryCopy(const std::string& sourcePath, std::string_view databaseImage);

// Removes a copy and its companion file.
void RemoveRecoveryCopy(const std::string& copyPath);

// The copies of sourcePath left by programs that no longer run and newer than
// the file (every one for a file that is gone), the newest first. For "" the
// copies of databases never saved.
std::vector<RecoveryCopy> FindLeftRecoveryCopies(const std::string& sourcePath);

// Which program has a database file open: each window that opens a file leaves
// a lock naming its process beside the recovery copies. The process number of
// another program that still runs and holds the lock of sourcePath; 0 when none
// does (a lock whose program is gone counts as none).
int64_t LockHolder(const std::string& sourcePath);
// Takes the lock of sourcePath for this program, and gives it up ("" does nothing).
void TakeLock(const std::string& sourcePath);
void ReleaseLock(const std::string& sourcePath);
