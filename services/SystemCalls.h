#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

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
