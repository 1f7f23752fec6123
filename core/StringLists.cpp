#include "StringLists.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "VellixError.h"

size_t StringListLength(const ByteReader& in, size_t n) {
    // Every string takes at least its NUL, so a count beyond the bytes left is
    // damage, found before any work is done.
    if (n > in.Remaining()) {
        in.Fail("needs " + std::to_string(n) + " texts but only " + std::to_string(in.Remaining()) +
                " bytes remain");
    }
    // Cells are a few bytes each, so the NULs are counted many bytes at a time
    // instead of searched for one call per cell; only the block that holds the
    // last one is walked byte by byte.
    const uint8_t* start = in.Data() + in.Position();
    const uint8_t* end = in.Data() + in.Size();
    const uint8_t* p = start;
    size_t found = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    while (found < n && end - p >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Each NUL becomes a 1, and the sums of the two halves count them.
        const __m128i ones = _mm_sub_epi8(zero, _mm_cmpeq_epi8(block, zero));
        const __m128i sums = _mm_sad_epu8(ones, zero);
        const auto zeros =
            static_cast<size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
        if (found + zeros >= n) break;
        found += zeros;
        p += 16;
    }
#endif
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    while (found < n && end - p >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        // The high bit of each byte of the mask is set exactly where the byte is 0.
        const uint64_t zeroMask = ~(((word & kLow7) + kLow7) | word | kLow7);
        // Summing the eight 0-or-1 bytes in the top byte counts them.
        const size_t zeros = static_cast<size_t>(((zeroMask >> 7) * 0x0101010101010101ULL) >> 56);
        if (found + zeros >= n) break;
        found += zeros;
        p += 8;
    }
    while (found < n && p < end) found += *p++ == 0;
    if (found < n)
        in.Fail("text " + std::to_string(found + 1) + " is not terminated before the end");
    return static_cast<size_t>(p - start);
}

size_t ReadStringList(ByteReader& in, size_t n, std::vector<uint8_t>& data, size_t startOffset) {
    const size_t length = StringListLength(in, n);
    const uint8_t* strings = in.Data() + in.Position();
    in.Skip(length);
    data.resize(startOffset + length);
    if (length > 0) std::memcpy(data.data() + startOffset, strings, length);
    return data.size();
}

size_t PackStringList(const std::vector<std::string>& strings, size_t n, std::vector<uint8_t>& data,
                      size_t startOffset) {
    if (n > strings.size()) {
        throw VellixError("Only " + std::to_string(strings.size()) + " of " + std::to_string(n) +
                          " texts were given.");
    }
    size_t length = 0;
    for (size_t i = 0; i < n; ++i) {
        if (strings[i].find('\0') != std::string::npos) {
            throw VellixError("A table cell cannot hold a NUL character.");
        }
        length += strings[i].size() + 1;
    }
    data.resize(startOffset + length);
    uint8_t* out = data.data() + startOffset;
    for (size_t i = 0; i < n; ++i) {
        const std::string& text = strings[i];
        if (!text.empty()) std::memcpy(out, text.data(), text.size());
        out += text.size();
        *out++ = 0;
    }
    return data.size();
}

size_t UnpackStringList(std::vector<std::string>& strings, size_t n,
                        const std::vector<uint8_t>& data, size_t startOffset) {
    ByteReader in(data.data(), data.size(), "Table data");
    in.Seek(startOffset);
    if (n > in.Remaining()) {
        in.Fail("needs " + std::to_string(n) + " texts but only " + std::to_string(in.Remaining()) +
                " bytes remain");
    }
    strings.resize(n);
    for (size_t i = 0; i < n; ++i) strings[i].assign(in.CString());
    return in.Position();
}
