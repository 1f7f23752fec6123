#include "ComRoutines.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "VellixError.h"

int16_t SwapInt16(int16_t value) {
    auto bits = static_cast<uint16_t>(value);
    return static_cast<int16_t>(static_cast<uint16_t>(bits << 8 | bits >> 8));
}

int32_t SwapInt32(int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    bits = (bits << 24) | ((bits & 0xff00u) << 8) | ((bits >> 8) & 0xff00u) | (bits >> 24);
    return static_cast<int32_t>(bits);
}

uint8_t InvertByte(uint8_t value) {
    return static_cast<uint8_t>(~value);
}

namespace com_routines_detail {

namespace {
[[noreturn]] void RefuseEntry(std::string_view field) {
    throw VellixError("The list entry \"" + std::string(field) +
                      "\" is not an item number (item numbers run from -32768 to 32767).");
}
}  // namespace

int16_t ParseIntListField(std::string_view field) {
    // Lists written by the program itself are plain digits; only anything else
    // takes the slower general number reading.
    size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
    size_t firstDigit = i;
    int32_t value = 0;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9' && i - firstDigit < 6) {
        value = value * 10 + (field[i] - '0');
        ++i;
    }
    if (i == field.size() && i > firstDigit) {
        if (negative) value = -value;
        if (value < INT16_MIN || value > INT16_MAX) RefuseEntry(field);
        return static_cast<int16_t>(value);
    }
    double number = LeadingNumber(field);
    if (!(number >= INT16_MIN - 0.5 && number <= INT16_MAX + 0.5)) RefuseEntry(field);
    long long rounded = RoundHalfEven(number);
    if (rounded < INT16_MIN || rounded > INT16_MAX) RefuseEntry(field);
    return static_cast<int16_t>(rounded);
}

}  // namespace com_routines_detail

size_t CountIntList(std::string_view text) {
    if (text.empty()) return 0;
    size_t commas = static_cast<size_t>(std::count(text.begin(), text.end(), ','));
    return text.back() == ',' ? commas : commas + 1;
}

int16_t ParseIntList(std::vector<int16_t>& list, std::string_view text) {
    size_t count = CountIntList(text);
    if (count == 0) return 0;
    if (count > static_cast<size_t>(INT16_MAX)) {
        throw VellixError("A list holds " + std::to_string(count) +
                          " entries; at most 32767 can be stored.");
    }
    list.resize(count);
    size_t next = 0;
    ForEachIntListEntry(text, [&](int16_t entry) { list[next++] = entry; });
    return static_cast<int16_t>(count);
}

std::string JoinIntList(const int16_t* values, size_t count) {
    std::string text;
    if (count == 0) return text;
    // "-32768," is the longest entry.
    text.resize(count * 7);
    char* out = text.data();
    char* const end = text.data() + text.size();
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) *out++ = ',';
        out = std::to_chars(out, end, values[i]).ptr;
    }
    text.resize(static_cast<size_t>(out - text.data()));
    return text;
}

std::string StripCarriageReturns(std::string& text) {
    ReplaceCarriageReturns(text.data(), text.size());
    return text;
}

void ReplaceCarriageReturns(char* text, size_t size) {
    // Every byte is stored back, changed or not, so the compiler can do many at
    // once instead of one search per line.
    for (size_t i = 0; i < size; ++i) text[i] = text[i] == '\r' ? ' ' : text[i];
}

void AppendRestoringCarriageReturns(std::string& to, std::string_view from) {
    // Room for a CR every eight characters spares a second pass that counts the
    // line ends; longer runs of short lines let the string grow as usual.
    to.reserve(to.size() + from.size() + from.size() / 8);
    const char* const begin = from.data();
    const char* const end = begin + from.size();
    const char* start = begin;
    while (start < end) {
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', size_t(end - start)));
        if (!lf) {
            to.append(start, end);
            break;
        }
        // The space before a stored line end stands for the CR it replaced.
        const char* runEnd = (lf > start && lf[-1] == ' ') ? lf - 1 : lf;
        to.append(start, runEnd);
        to.append("\r\n", 2);
        start = lf + 1;
    }
}

std::string RestoreCarriageReturns(std::string& text) {
    std::string result;
    AppendRestoringCarriageReturns(result, text);
    text = result;
    return result;
}

void PutFixedString(ByteWriter& out, std::string_view text, size_t n) {
    if (n == 0) return;
    std::string_view trimmed = TrimSpacesView(text);
    if (trimmed.size() > n - 1) {
        // A cut can end in spaces, which reading the field back would drop, so
        // the next save would write other bytes.
        trimmed = TrimSpacesView(trimmed.substr(0, n - 1));
    }
    std::string& buffer = out.Buffer();
    const size_t at = buffer.size();
    buffer.append(n, ' ');
    if (!trimmed.empty()) std::memcpy(buffer.data() + at, trimmed.data(), trimmed.size());
    buffer[at + trimmed.size()] = '\0';
}
