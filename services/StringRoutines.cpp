/*
 * Text helpers that work on the bytes as the files store them: trimming, ASCII case folding, the
 * name part of a path, reading a leading number, clamped rounding, escaping control bytes and
 * converting Windows-1252 to UTF-8. TrimSpaces and TrimNulString build on TrimSpacesView, and
 * Windows1252ToUtf8 builds on Windows1252ToUnicode. Only the space character counts for trimming;
 * tabs and other blanks are kept.
 */
#include "StringRoutines.h"

#include <cmath>
#include <cstdlib>
#include <limits>

std::string_view TrimSpacesView(std::string_view text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    // Since a non-space was found, find_last_not_of cannot be npos here; for "  ab " first is 2
    // and last is 3, giving length 2 and "ab".
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string TrimTrailingSpaces(std::string_view text) {
    size_t end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view()
                                                     : text.substr(0, end + 1));
}

std::string TrimSpaces(std::string_view text) {
    return std::string(TrimSpacesView(text));
}

std::string TrimNulString(std::string& text) {
    // The trimmed text is stored back before the NUL is looked for: " ab\0 cd " leaves text as
    // "ab\0 cd" and returns "ab".
    text = TrimSpaces(text);
    size_t nul = text.find('\0');
    if (nul == std::string::npos) return text;
    return TrimSpaces(std::string_view(text).substr(0, nul));
}

std::string ToUpperAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

std::string GetFileNamePart(const std::string& path) {
    size_t separator = std::string::npos;
    // Stopping before the last character keeps a trailing separator from counting; "a/b" gives
    // "b", and a path with no separator comes back whole.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        if (path[i] == '\\' || path[i] == '/') separator = i;
    }
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

double LeadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t start = i;
    // start sits before the sign, so the sign reaches strtod with the digits.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    // digits counts both integer and fraction digits, so "-" or "." alone give 0, while ".5" gives
    // 0.5.
    if (digits == 0) return 0;
    // The exponent is taken only when a digit follows it: "2e" and "2e+x" read as 2, "2e3" as
    // 2000.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        if (e < text.size() && text[e] >= '0' && text[e] <= '9') {
            while (e < text.size() && text[e] >= '0' && text[e] <= '9') ++e;
            i = e;
        }
    }
    // strtod honours the C locale, which the program never changes.
    std::string number(text.substr(start, i - start));
    return std::strtod(number.c_str(), nullptr);
}

long long RoundHalfEven(double value) {
    // Converting a double beyond the range of long long is undefined, and a
    // hand-edited file may hold any number: such values take the nearest end.
    // Every double below 2^63 is a whole number already or rounds below it.
    constexpr double kBeyondRange = 9223372036854775808.0;  // 2^63
    if (std::isnan(value)) return 0;
    if (value >= kBeyondRange) return std::numeric_limits<long long>::max();
    if (value < -kBeyondRange) return std::numeric_limits<long long>::min();
    // nearbyint rounds in the current rounding mode, which by default sends halves to even: 2.5
    // gives 2 and 3.5 gives 4.
    return static_cast<long long>(std::nearbyint(value));
}

std::string EscapeControlCharacters(std::string_view text) {
    auto isControl = [](unsigned char c) { return c < 0x20 || c == 0x7F; };
    std::string escaped;
    escaped.reserve(text.size());
    for (unsigned char c : text) {
        if (!isControl(c)) {
            escaped += static_cast<char>(c);
            continue;
        }
        static constexpr char kHex[] = "0123456789ABCDEF";
        escaped += "\\x";
        // The high nibble comes first, then the low one: byte 0x0A becomes "\x0A".
        escaped += kHex[c >> 4];
        escaped += kHex[c & 0xF];
    }
    return escaped;
}

char16_t Windows1252ToUnicode(unsigned char byte) {
    // 0x80..0x9F are the only bytes that differ from Latin-1.
    static constexpr char16_t kHighControls[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
    };
    // Bytes outside 0x80..0x9F keep their own number as the character.
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char16_t{byte};
}

std::string Windows1252ToUtf8(std::string_view text) {
    std::string utf8;
    utf8.reserve(text.size() * 2);
    for (unsigned char byte : text) {
        char16_t u = Windows1252ToUnicode(byte);
        // Characters below 0x80 take one byte, below 0x800 two, and the rest three, since a
        // char16_t holds no more than 0xFFFF; for example, 0xE9 gives C3 A9.
        if (u < 0x80) {
            utf8 += static_cast<char>(u);
        } else if (u < 0x800) {
            utf8 += static_cast<char>(0xC0 | (u >> 6));
            utf8 += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (u >> 12));
            utf8 += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return utf8;
}
