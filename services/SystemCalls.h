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
