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

LineBrokenText SplitAtLineBreaks(std::string_view text) {
    LineBrokenText split;
    size_t start = 0;
    for (;;) {
        size_t at = text.find_first_of("\r\n", start);
        if (at == std::string_view::npos) break;
        size_t end = at + 1;
        if (text[at] == '\r') {
            if (end < text.size() && text[end] == '\n') ++end;
        } else if (at > start && text[at - 1] == ' ') {
            --at;
        }
        split.lines.emplace_back(text.substr(start, at - start));
        split.breaks.emplace_back(text.substr(at, end - at));
        start = end;
    }
    split.lines.emplace_back(text.substr(start));
    return split;
}

namespace {
// The form most of breaks have; a tie, or a text without breaks, goes to the
// form the stock pane has always stored.
std::string UsualLineBreak(const std::vector<std::string>& breaks) {
    static constexpr std::string_view kForms[] = {" \n", "\r\n", "\n", "\r"};
    size_t counts[std::size(kForms)] = {};
    for (const std::string& form : breaks) {
        for (size_t f = 0; f < std::size(kForms); ++f) counts[f] += form == kForms[f];
    }
    size_t usual = 0;
    for (size_t f = 1; f < std::size(kForms); ++f) {
        if (counts[f] > counts[usual]) usual = f;
    }
    return std::string(kForms[usual]);
}

// Lines an edit left as they were, as pairs of their numbers before and after,
// in order: those the texts share at their start and at their end, and between
// them a longest run in common, when the table for finding it stays small.
std::vector<std::pair<size_t, size_t>> UnchangedLines(const std::vector<std::string>& before,
                                                      const std::vector<std::string>& after) {
    const size_t n = before.size(), m = after.size();
    size_t head = 0;
    while (head < n && head < m && before[head] == after[head]) ++head;
    size_t tail = 0;
    while (tail < n - head && tail < m - head && before[n - 1 - tail] == after[m - 1 - tail]) {
        ++tail;
    }
    std::vector<std::pair<size_t, size_t>> unchanged;
    for (size_t i = 0; i < head; ++i) unchanged.emplace_back(i, i);
    // With at most 2^20 cells no common run is longer than 1024 lines.
    constexpr size_t kMostCells = size_t{1} << 20;
    const size_t rows = n - head - tail, cols = m - head - tail;
    if (rows > 0 && cols > 0 && rows * cols <= kMostCells) {
        // common(i, j): the longest run shared by the lines from head + i and head + j on.
        std::vector<uint16_t> table((rows + 1) * (cols + 1), 0);
        auto common = [&](size_t i, size_t j) -> uint16_t& { return table[i * (cols + 1) + j]; };
        for (size_t i = rows; i-- > 0;) {
            for (size_t j = cols; j-- > 0;) {
                common(i, j) = before[head + i] == after[head + j]
                                   ? static_cast<uint16_t>(common(i + 1, j + 1) + 1)
                                   : std::max(common(i + 1, j), common(i, j + 1));
            }
        }
        size_t i = 0, j = 0;
        while (i < rows && j < cols) {
            if (before[head + i] == after[head + j]) {
                unchanged.emplace_back(head + i, head + j);
                ++i;
                ++j;
            } else if (common(i + 1, j) >= common(i, j + 1)) {
                ++i;
            } else {
                ++j;
            }
        }
    }
    for (size_t k = 0; k < tail; ++k) unchanged.emplace_back(n - tail + k, m - tail + k);
    return unchanged;
}

// The lines first to last - 1 with a break before each and after the last, one
// LF standing for each break.
std::string GapText(const std::vector<std::string>& lines, size_t first, size_t last) {
    std::string text = "\n";
    for (size_t line = first; line < last; ++line) text += lines[line] + "\n";
    return text;
}
}  // namespace

std::string JoinKeepingLineBreaks(const LineBrokenText& before,
                                  const std::vector<std::string>& lines) {
    if (lines.empty()) return {};
    // Breaks are numbered as if each text began and ended with one: break k
    // comes before line k. kept[k] is the number of the old break that break k
    // of the edited text stands for, or kNone.
    const size_t n = before.lines.size(), m = lines.size();
    constexpr size_t kNone = SIZE_MAX;
    std::vector<size_t> kept(m + 1, kNone);
    // Between two unchanged lines (or the text's start or end) lie breaks
    // first..last of each text. As many as before: the user changed the lines
    // between them and kept each break. Otherwise the breaks before the first
    // change of the stretch, and after its last, are those the user left.
    auto keepGap = [&](size_t beforeFirst, size_t beforeLast, size_t afterFirst, size_t afterLast) {
        if (beforeLast - beforeFirst == afterLast - afterFirst) {
            for (size_t k = 0; afterFirst + k <= afterLast; ++k) {
                kept[afterFirst + k] = beforeFirst + k;
            }
            return;
        }
        const std::string old = GapText(before.lines, beforeFirst, beforeLast);
        const std::string now = GapText(lines, afterFirst, afterLast);
        size_t same = 0;
        while (same < old.size() && same < now.size() && old[same] == now[same]) ++same;
        size_t sameEnd = 0;
        while (sameEnd < old.size() - same && sameEnd < now.size() - same &&
               old[old.size() - 1 - sameEnd] == now[now.size() - 1 - sameEnd]) {
            ++sameEnd;
        }
        const auto leading = static_cast<size_t>(std::count(old.begin(), old.begin() + same, '\n'));
        const auto trailing = static_cast<size_t>(std::count(old.end() - sameEnd, old.end(), '\n'));
        for (size_t k = 0; k < leading; ++k) kept[afterFirst + k] = beforeFirst + k;
        for (size_t k = 0; k < trailing; ++k) kept[afterLast - k] = beforeLast - k;
    };
    size_t beforeNext = 0, afterNext = 0;
    for (auto [beforeLine, afterLine] : UnchangedLines(before.lines, lines)) {
        keepGap(beforeNext, beforeLine, afterNext, afterLine);
        beforeNext = beforeLine + 1;
        afterNext = afterLine + 1;
    }
    keepGap(beforeNext, n, afterNext, m);

    const std::string usual = UsualLineBreak(before.breaks);
    std::string joined = lines[0];
    for (size_t k = 1; k < m; ++k) {
        // The text's own start and end are no breaks to keep.
        const bool keeps = kept[k] > 0 && kept[k] < n;
        std::string_view lineBreak = keeps ? before.breaks[kept[k] - 1] : usual;
        // A lone LF after a CR (the line between them empty) or after a space
        // would read back as part of another break, and the box would lose the
        // empty line or the space: such an LF takes a space of its own.
        if (lineBreak == "\n" && !joined.empty() &&
            (joined.back() == '\r' || joined.back() == ' ')) {
            lineBreak = " \n";
        }
        joined += lineBreak;
        joined += lines[k];
    }
    return joined;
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
