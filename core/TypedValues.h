#pragma once

// The typed encoding of stock fields: each value is stored by the type it holds,
// so a field array and its bytes correspond element by element.

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// A string is its bytes and one NUL; a float 4 bytes and a 16-bit integer 2 bytes,
// both big-endian; an element never given a value occupies no bytes.
using TypedValue = std::variant<std::monostate, std::string, float, int16_t>;

// The number of bytes values[first, last) take in the typed encoding.
size_t TypedValuesSize(const std::vector<TypedValue>& values, size_t first, size_t last);

// Writes every element of values into data from startOffset (data keeps its first
// startOffset bytes, zero-filled where it was shorter) and cuts data right after
// the last byte written. Returns that length. Throws VellixError, leaving data
// unchanged, when a string holds a NUL: it would end the string early and shift
// every field after it.
size_t PackTypedValues(const std::vector<TypedValue>& values, std::vector<uint8_t>& data,
                       size_t startOffset);

// Gives each element of values, in order, the value of the next bytes of data from
// startOffset, read by the type the element already holds. Returns the offset after
// the last byte read. Throws VellixError naming context when data ends too soon.
size_t UnpackTypedValues(std::vector<TypedValue>& values, const std::vector<uint8_t>& data,
                         size_t startOffset, const std::string& context = "Typed values");
