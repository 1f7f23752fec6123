#include "ImportRoutines.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "FileDialogs.h"
#include "SystemCalls.h"
#include "VellixError.h"

std::vector<std::string_view> SplitImportLineViews(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t cr = text.find('\r', start);
        if (cr == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, cr - start));
        start = cr + 1;
        if (start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

std::vector<std::string> SplitImportLines(std::string_view text) {
    std::vector<std::string_view> views = SplitImportLineViews(text);
    return {views.begin(), views.end()};
}

std::string ReadWholeFile(const std::string& path) {
    // Tens of thousands of item files are read per conversion: one open, one
    // size query and one read each.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw VellixError("Cannot open " + path + ": " + std::strerror(errno) + ".");
    std::string contents;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    std::rewind(file);
    if (size > 0) contents.resize(static_cast<size_t>(size));
    size_t got = size > 0 ? std::fread(contents.data(), 1, contents.size(), file) : 0;
    contents.resize(got);
    // The size may change under us, or be unknown (a pipe): read whatever follows.
    char chunk[65536];
    size_t more;
    while ((more = std::fread(chunk, 1, sizeof chunk, file)) > 0) contents.append(chunk, more);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) throw VellixError("Cannot read " + path + ".");
    return contents;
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
    if (!FileExists(path)) return false;
    throw VellixError("Cannot read " + path + ": " + why + ".");
}

int32_t SplitBarFields(std::vector<std::string>& fields, std::string_view line, int32_t maxFields) {
    // Emptied rather than replaced: the table import splits every line into the
    // same array, and keeping the strings keeps their storage.
    fields.resize(static_cast<size_t>(maxFields > 0 ? maxFields : 0));
    for (std::string& field : fields) field.clear();
    int32_t field = 0;
    size_t runStart = 0;
    auto flush = [&](size_t end) {
        if (field < maxFields)
            fields[static_cast<size_t>(field)].append(line.substr(runStart, end - runStart));
    };
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '|') continue;
        flush(i);
        runStart = i + 1;
        ++field;
        if (field >= maxFields) return field + 1;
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
