#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The few calls that differ between operating systems, kept in one file.

// Forces the written contents of an open file to the disk. False on failure.
bool FlushFileToDisk(std::FILE* file);

// Asks the system to start writing a range of an open file to the disk without
// waiting, so the final flush of a large file overlaps the work before it. Does
// nothing where the system offers no such call.
void StartWriteBack(std::FILE* file, uint64_t offset, uint64_t length);

// Sets (or, for an empty value, removes) an environment variable.
void SetEnvironmentValue(const std::string& name, const std::string& value);

// The value of an environment variable, "" when unset.
std::string GetEnvironmentValue(const std::string& name);

enum class FileReadResult { Read, NotARegularFile, Failed };

// Reads at most maxBytes of a regular file with one open, one status query of the
// open file and one read: conversions read tens of thousands of item files. A
// missing file, a folder, a FIFO or a device is NotARegularFile (a FIFO never
// blocks the read); Failed sets why.
FileReadResult ReadRegularFile(const std::string& path, std::string& contents, size_t maxBytes,
                               std::string& why);

// Appends bytes to a file, creating it when missing. Only a regular file is
// appended to: a symbolic link in its place is not followed, and a folder, FIFO
// or device is refused, so a link planted where a log belongs cannot redirect
// the log into another file. False, with why set, when nothing was appended.
bool AppendToRegularFile(const std::string& path, std::string_view bytes, std::string& why);

// Until ForgetOnTerminationSignal(slot), ending the program by Ctrl-C, SIGTERM or
// a hang-up removes the file at path (an absolute path) before the program ends
// as the signal would have ended it. A signal the program ignores stays ignored.
// Returns the slot, or -1 when the path could not be kept (too long, or too many
// files at once).
int RemoveOnTerminationSignal(const std::string& path);
void ForgetOnTerminationSignal(int slot);

// Makes an open file readable and writable by its owner alone (mode 0600), for
// files that hold a user's unsaved work. False on failure.
bool RestrictToOwner(std::FILE* file);

// This program's process number, and whether a process of that number runs.
int64_t CurrentProcessId();
bool ProcessIsRunning(int64_t processId);

// What identifies a file's contents as a program last saw them: which file it is
// (device and file number), its size and its modification time. Equal stamps of
// one path mean nobody replaced or rewrote the file in between.
struct FileStamp {
    bool exists = false;
    uint64_t device = 0;
    uint64_t fileNumber = 0;
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOfFile(const std::string& path);

// A folder held open, so that the files made in it are found by name inside that
// very folder: a link or another folder put in its place after it was opened
// changes nothing.
struct OpenedFolder {
    std::string path;
    intptr_t handle = -1;  // the system's handle of the folder, where it has one
};

// Opens the folder at path without following a symbolic link in its place.
// False, with why set, when it cannot be opened or is no folder.
bool OpenFolderNoFollow(const std::string& path, OpenedFolder& folder, std::string& why);
void CloseFolder(OpenedFolder& folder);

enum class FolderEntryKind { Missing, RegularFile, Other };

// What the folder holds under name; a symbolic link is Other, never followed.
FolderEntryKind GetFolderEntryKind(const OpenedFolder& folder, const std::string& name);

// Creates a new file of that name in the folder, readable and writable as the
// user's files usually are. Fails when any entry has the name already (a link
// too, which is never followed), with exists set. Returns the open file, or -1
// with why set.
intptr_t CreateNewFileInFolder(const OpenedFolder& folder, const std::string& name, bool& exists,
                               std::string& why);
// Writes all the bytes to a file of CreateNewFileInFolder. False, with why set,
// on failure.
bool WriteAllToFile(intptr_t file, std::string_view bytes, std::string& why);
bool CloseCreatedFile(intptr_t file, std::string& why);

// Renames from over to inside the folder in one step: the entry to names (a link
// itself, never what it points to) is replaced whole, so a hard link of the old
// file keeps the old contents. False, with why set, on failure.
bool RenameInFolder(const OpenedFolder& folder, const std::string& from, const std::string& to,
                    std::string& why);
// Removes the entry name (a link itself, never what it points to). False on failure.
bool RemoveFromFolder(const OpenedFolder& folder, const std::string& name);
