#pragma once

// Runs of NUL-terminated strings, as the cells of a table are stored: each string
// is its single-byte characters followed by one NUL.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ByteStream.h"

// Reads n strings from the current position of in and stores their bytes, NULs
// included, into data from startOffset; data keeps its first startOffset bytes
// and ends right after the last NUL. Returns that length. Throws VellixError
// (naming in's context) when the strings run past the end.
size_t ReadStringList(ByteReader& in, size_t n, std::vector<uint8_t>& data, size_t startOffset);

// The number of bytes the n strings from the current position of in take, NULs
// included; in does not move. Throws VellixError as ReadStringList does.
size_t StringListLength(const ByteReader& in, size_t n);

// Stores the first n strings into data from startOffset, each followed by a NUL,
// and cuts data after the last one. Returns the end offset. Throws VellixError,
// leaving data unchanged, when a string holds a NUL (it would split into two
// cells and shift every cell after it) or when fewer than n strings are given.
size_t PackStringList(const std::vector<std::string>& strings, size_t n, std::vector<uint8_t>& data,
                      size_t startOffset);

// Makes strings the n strings stored in data from startOffset, and returns the
// offset after the last NUL. Throws VellixError when data ends before n strings.
size_t UnpackStringList(std::vector<std::string>& strings, size_t n,
                        const std::vector<uint8_t>& data, size_t startOffset);
