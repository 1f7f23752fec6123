#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Every file choice of the program goes through these routines. During a
// command-line conversion the dialogs never appear: they answer "" at once.

// The (description, pattern) pairs of a filter set: 0 databases, 1 import
// files, 2 bitmaps, 3 pictures to load, 4 pictures to save, any other all files.
std::vector<std::pair<std::string, std::string>> GetFileFilterPairs(int16_t filterSet);

// The same set in the system's filter format: description, NUL, pattern, NUL for
// each pair, then a final NUL.
std::string GetFileFilter(int16_t filterSet);

std::string OpenFileDialog(const std::string& title, const std::string& initialFile,
                           const std::string& initialDir, int16_t filterSet, int16_t filterIndex);
std::string SaveFileDialog(const std::string& title, const std::string& initialFile,
                           const std::string& initialDir, int16_t filterSet);

// Asks for an import file of filter set 1; "" when cancelled or when the chosen
// file does not exist (which is reported).
std::string PromptForTextFile(int16_t filterIndex);

// The path with the current folder put in front when it holds no separator.
std::string MakeFullPath(const std::string& path);

// The full form of a path: trimmed, made full, and made absolute.
std::string GetLongFileName(const std::string& path);

// The path with every backslash turned into the system's separator: files written
// on Windows name their item files with backslashes.
std::string NativeSeparators(const std::string& path);

// A path as a .vlx or .stk file writes it (Windows-1252 text, either separator)
// in the form the file system takes: native separators and, where the system's
// names are UTF-8, the characters in UTF-8. When no file of the converted name
// exists but one of the bytes as written does, those bytes are the name.
std::string PathFromImportFile(const std::string& path);

// A path as a UTF-8 .vlx or .stk file writes it, in the form the file system
// takes: native separators, and the characters as written, including those that
// Windows-1252 cannot hold (on Windows, in the system's code page).
std::string PathFromUtf8ImportFile(const std::string& path);

// True when a file (not a folder) of that name exists.
bool FileExists(const std::string& path);
