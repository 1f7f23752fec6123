/*
 * Holds an INI file as its list of lines and edits that list in place, so lines it does not touch
 * are written back unchanged. Load splits the text and remembers whether it used CR LF;
 * FindSection and FindKey locate lines for Get and Set; Save writes Text() atomically.
 */
#include "IniFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "AtomicFile.h"
#include "StringRoutines.h"
#include "VellixError.h"

namespace {
std::string TrimBlanks(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    // A line of blanks only trims to "".
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The section name of a "[name]" line, or nothing for another line.
std::optional<std::string> SectionNameOf(const std::string& line) {
    std::string trimmed = TrimBlanks(line);
    // The text after "]" is ignored: "[ Main ] x" names the section "Main".
    if (trimmed.size() < 2 || trimmed.front() != '[') return std::nullopt;
    size_t close = trimmed.find(']');
    if (close == std::string::npos) return std::nullopt;
    return TrimBlanks(trimmed.substr(1, close - 1));
}

bool IsComment(const std::string& line) {
    std::string trimmed = TrimBlanks(line);
    return !trimmed.empty() && (trimmed[0] == ';' || trimmed[0] == '#');
}
}  // namespace

bool IniFile::Load(const std::string& path) {
    lines_.clear();
    eol_ = "\n";
    // Opening failure alone is ambiguous; a missing file loads as empty and succeeds, while an
    // existing one that cannot be opened makes Load return false.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::error_code error;
        return !std::filesystem::exists(path, error);
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    std::string text = contents.str();
    // One CR LF anywhere makes every line end in CR LF on saving.
    if (text.find("\r\n") != std::string::npos) eol_ = "\r\n";
    size_t start = 0;
    // A final "\n" adds no empty line: "a\nb\n" gives ["a", "b"], and Text() gives "a\nb\n" back;
    // a file without a final line end gains one.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines_.push_back(std::move(line));
        start = end + 1;
    }
    return true;
}

std::optional<IniFile::SectionRange> IniFile::FindSection(const std::string& section) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        auto name = SectionNameOf(lines_[i]);
        // Only the first section of a duplicated name is ever found and edited.
        if (!name || !EqualsNoCase(*name, TrimBlanks(section))) continue;
        size_t end = i + 1;
        while (end < lines_.size() && !SectionNameOf(lines_[end])) ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<size_t> IniFile::FindKey(const SectionRange& range, const std::string& key) const {
    for (size_t i = range.header + 1; i < range.end; ++i) {
        const std::string& line = lines_[i];
        // Comment lines are skipped even when they hold an "=".
        if (IsComment(line)) continue;
        size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        if (EqualsNoCase(TrimBlanks(line.substr(0, equals)), TrimBlanks(key))) return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::Get(const std::string& section, const std::string& key) const {
    auto range = FindSection(section);
    if (!range) return std::nullopt;
    auto line = FindKey(*range, key);
    if (!line) return std::nullopt;
    const std::string& text = lines_[*line];
    // The value is everything after the first "=", trimmed; "a = b=c" gives "b=c".
    return TrimBlanks(text.substr(text.find('=') + 1));
}

void IniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
    // The key is trimmed but the value is stored exactly as given.
    std::string entry = TrimBlanks(key) + "=" + value;
    auto range = FindSection(section);
    if (!range) {
        // A blank line separates a new section from a last line that is not blank.
        if (!lines_.empty() && !TrimBlanks(lines_.back()).empty()) lines_.emplace_back();
        lines_.push_back("[" + TrimBlanks(section) + "]");
        lines_.push_back(entry);
        return;
    }
    if (auto line = FindKey(*range, key)) {
        lines_[*line] = entry;
        return;
    }
    // A new key goes after the last non-blank line of its section.
    size_t insertAt = range->end;
    while (insertAt > range->header + 1 && TrimBlanks(lines_[insertAt - 1]).empty()) --insertAt;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
}

std::string IniFile::Text() const {
    std::string text;
    for (const std::string& line : lines_) text += line + eol_;
    return text;
}

bool IniFile::Save(const std::string& path) const {
    try {
        std::filesystem::path folder = std::filesystem::path(path).parent_path();
        std::error_code ignored;
        // A folder that cannot be created is not reported here; the write then fails and Save
        // returns false.
        if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
        WriteFileAtomically(path, Text());
        return true;
    } catch (const VellixError&) {
        return false;
    }
}
