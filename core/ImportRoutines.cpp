/*
 * Reads import files and splits their text into lines and into "|" fields. ReadWholeFile and
 * ReadImportTextFile both read through ReadExistingFile, which tells a missing path (false) from a
 * file that exists but cannot be read (throws). The line splitters choose the line end once for
 * the whole text. SplitBarFields and CountBarFields count fields by the same rule, so a count
 * taken first matches the fields stored later.
 */
#include "ImportRoutines.h"

#include <cstdint>

#include "FileDialogs.h"
#include "StringRoutines.h"
#include "SystemCalls.h"
#include "TextFileDecoding.h"
#include "VellixError.h"

std::vector<std::string_view> SplitImportLineViews(std::string_view text) {
    std::vector<std::string_view> lines;
    // The line end is chosen once for the whole text: a single CR anywhere makes CR the separator,
    // so "a\r\nb" and "a\rb" each give two lines and any lone LF stays inside its line.
    const char lineEnd = text.find('\r') == std::string_view::npos ? '\n' : '\r';
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(lineEnd, start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        // An LF right after a CR belongs to the same line end; for "a\r\n" start then reaches the
        // end, the loop stops and no empty last line is added.
        if (lineEnd == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

std::vector<std::string> SplitImportLines(std::string_view text) {
    std::vector<std::string_view> views = SplitImportLineViews(text);
    return {views.begin(), views.end()};
}

std::string ReadWholeFile(const std::string& path) {
    std::string contents;
    // SIZE_MAX lifts the size limit; false here means no regular file at the path.
    if (!ReadExistingFile(path, contents, SIZE_MAX)) {
        throw VellixError("Cannot open " + EscapeControlCharacters(path) + ": no such file.");
    }
    return contents;
}

std::string ReadImportTextFile(const std::string& path) {
    ImportTextFile file(ReadWholeFile(path));
    file.ReportUnstorable(path);
    return std::move(file).TakeText();
}

bool ReadExistingFile(const std::string& path, std::string& contents, size_t maxBytes) {
    std::string why;
    switch (ReadRegularFile(path, contents, maxBytes, why)) {
        case FileReadResult::Read:
            return true;
        case FileReadResult::NotARegularFile:
            return false;
        case FileReadResult::Failed:
            break;
    }
    // A read that failed on a path that no longer exists counts as a missing file, not as a read
    // error.
    if (!FileExists(path)) return false;
    throw VellixError("Cannot read " + EscapeControlCharacters(path) + ": " + why + ".");
}

int32_t SplitBarFields(std::vector<std::string>& fields, std::string_view line, int32_t maxFields) {
    // Emptied rather than replaced: the table import splits every line into the
    // same array, and keeping the strings keeps their storage.
    fields.resize(static_cast<size_t>(maxFields > 0 ? maxFields : 0));
    for (std::string& field : fields) field.clear();
    int32_t field = 0;
    size_t runStart = 0;
    // Appends the run since the last bar to the current field; runs beyond maxFields are not
    // stored.
    auto flush = [&](size_t end) {
        if (field < maxFields)
            fields[static_cast<size_t>(field)].append(line.substr(runStart, end - runStart));
    };
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '|') continue;
        flush(i);
        runStart = i + 1;
        ++field;
        // Past maxFields bars the result is maxFields + 1 whatever follows: "a|b|c|d" with
        // maxFields 3 stores "a", "b", "c" and returns 4.
        if (field >= maxFields) return field + 1;
        // A bar ending the line takes back the field it opened, so "a|b|" counts 2 and the final
        // flush appends nothing to field 1.
        if (i + 1 == line.size()) --field;
    }
    flush(line.size());
    return field + 1;
}

int32_t CountBarFields(std::string_view line, int32_t maxFields) {
    int32_t field = 0;
    for (size_t i = line.find('|'); i != std::string_view::npos; i = line.find('|', i + 1)) {
        ++field;
        if (field >= maxFields) return field + 1;
        if (i + 1 == line.size()) --field;
    }
    return field + 1;
}
