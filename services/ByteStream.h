/*
 * Reads and writes fixed-size binary fields over byte buffers, assembling each big- or
 * little-endian value byte by byte so the host's own byte order never matters. ByteReader keeps a
 * cursor over memory it does not own; every read first checks the remaining length, then advances,
 * so a failed read leaves the cursor where it was. ByteWriter only appends to a string held by the
 * caller, which also owns the result.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "VellixError.h"

// A bounds-checked reader over bytes held in memory. Every read past the end
// throws VellixError naming the context (the file, the record), so damaged input
// can never be read out of bounds.
class ByteReader {
  public:
    // The bytes are not copied: they must outlive the reader and every view that Bytes or CString
    // hands out.
    ByteReader(const uint8_t* data, size_t size, std::string context)
        : data_(data), size_(size), context_(std::move(context)) {}
    ByteReader(std::string_view bytes, std::string context)
        : ByteReader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                     std::move(context)) {}

    size_t Position() const { return pos_; }
    size_t Size() const { return size_; }
    size_t Remaining() const { return size_ - pos_; }
    const uint8_t* Data() const { return data_; }
    const std::string& Context() const { return context_; }

    // Seeking to exactly Size() is allowed and leaves Remaining() at 0; only a position beyond it
    // fails.
    void Seek(size_t position) {
        if (position > size_) Fail("position " + std::to_string(position) + " is past the end");
        pos_ = position;
    }
    // Need runs before the cursor moves, so a skip that fails leaves the position unchanged.
    void Skip(size_t count) { Need(count), pos_ += count; }

    uint8_t U8() { return Need(1), data_[pos_++]; }
    uint16_t U16BE() {
        Need(2);
        // Bytes 0x12 0x34 give 0x1234 here; U16LE reads the same two bytes as 0x3412.
        uint16_t v = static_cast<uint16_t>(data_[pos_] << 8 | data_[pos_ + 1]);
        pos_ += 2;
        return v;
    }
    // The unsigned value is reinterpreted as two's complement: bytes 0xFF 0xFE give -2.
    int16_t I16BE() { return static_cast<int16_t>(U16BE()); }
    uint16_t U16LE() {
        Need(2);
        uint16_t v = static_cast<uint16_t>(data_[pos_ + 1] << 8 | data_[pos_]);
        pos_ += 2;
        return v;
    }
    uint32_t U32BE() {
        Need(4);
        uint32_t v = uint32_t(data_[pos_]) << 24 | uint32_t(data_[pos_ + 1]) << 16 |
                     uint32_t(data_[pos_ + 2]) << 8 | uint32_t(data_[pos_ + 3]);
        pos_ += 4;
        return v;
    }
    uint32_t U32LE() {
        Need(4);
        uint32_t v = uint32_t(data_[pos_ + 3]) << 24 | uint32_t(data_[pos_ + 2]) << 16 |
                     uint32_t(data_[pos_ + 1]) << 8 | uint32_t(data_[pos_]);
        pos_ += 4;
        return v;
    }
    int32_t I32LE() { return static_cast<int32_t>(U32LE()); }

    // The next count bytes, without copying.
    std::string_view Bytes(size_t count) {
        Need(count);
        std::string_view view(reinterpret_cast<const char*>(data_ + pos_), count);
        pos_ += count;
        return view;
    }
    // The bytes up to the next NUL, which is consumed but not returned.
    std::string_view CString() {
        // At the very end memchr is not called, and the missing NUL is reported like any
        // unterminated text.
        const void* nul = pos_ < size_ ? std::memchr(data_ + pos_, 0, size_ - pos_) : nullptr;
        if (!nul) Fail("a text is not terminated before the end");
        size_t length = static_cast<size_t>(static_cast<const uint8_t*>(nul) - (data_ + pos_));
        std::string_view view(reinterpret_cast<const char*>(data_ + pos_), length);
        // The cursor steps over the NUL too: for "ab\0c" the view is "ab" and the position ends at
        // 3.
        pos_ += length + 1;
        return view;
    }

    // Public so that callers can reject well-formed but invalid fields with the same context
    // prefix.
    [[noreturn]] void Fail(const std::string& what) const {
        throw VellixError(context_ + ": " + what + ".");
    }

  private:
    void Need(size_t count) const {
        // Comparing with the remaining length, not pos_ + count, cannot overflow for a huge count;
        // it relies on pos_ never exceeding size_, which Seek and Need keep.
        if (count > size_ - pos_) {
            Fail("needs " + std::to_string(count) + " bytes at offset " + std::to_string(pos_) +
                 " but only " + std::to_string(size_ - pos_) + " remain");
        }
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    std::string context_;
};

// Appends big- and little-endian fields to a byte buffer.
class ByteWriter {
  public:
    // The writer keeps a reference and never clears the buffer: existing bytes stay in front, and
    // the buffer must outlive the writer.
    explicit ByteWriter(std::string& buffer) : out_(buffer) {}

    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U16BE(uint16_t v) {
        out_.push_back(static_cast<char>(v >> 8));
        out_.push_back(static_cast<char>(v & 0xff));
    }
    void U16LE(uint16_t v) {
        out_.push_back(static_cast<char>(v & 0xff));
        out_.push_back(static_cast<char>(v >> 8));
    }
    // 0x12345678 is appended as 12 34 56 78; U32LE appends 78 56 34 12.
    void U32BE(uint32_t v) {
        U16BE(static_cast<uint16_t>(v >> 16));
        U16BE(static_cast<uint16_t>(v & 0xffff));
    }
    void U32LE(uint32_t v) {
        U16LE(static_cast<uint16_t>(v & 0xffff));
        U16LE(static_cast<uint16_t>(v >> 16));
    }
    void Bytes(std::string_view bytes) { out_.append(bytes); }
    void Bytes(const std::vector<uint8_t>& bytes) {
        out_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    void Fill(size_t count, char byte) { out_.append(count, byte); }
    size_t Size() const { return out_.size(); }
    std::string& Buffer() { return out_; }

  private:
    std::string& out_;
};
