#include "StringRoutines.h"

#include <cmath>
#include <cstdlib>
#include <limits>

std::string_view TrimSpacesView(std::string_view text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string TrimSpaces(std::string_view text) {
    return std::string(TrimSpacesView(text));
}

std::string TrimNulString(std::string& text) {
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
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        if (path[i] == '\\' || path[i] == '/') separator = i;
    }
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

double LeadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return 0;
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
    return static_cast<long long>(std::nearbyint(value));
}
