#pragma once

#include <optional>
#include <string>
#include <vector>

// An INI file read and written the way the private-profile functions do it:
// section and key names compare without case, values are trimmed, and writing a
// key touches only its own line, so other sections, keys and comments survive.
class IniFile {
  public:
    // Reads the file; a missing or unreadable file gives an empty one. False when
    // the file exists but could not be read.
    bool Load(const std::string& path);

    // The value of a key, or nothing when the section or the key is absent.
    std::optional<std::string> Get(const std::string& section, const std::string& key) const;

    // Replaces the value of a key, adding the key (at the end of its section) or
    // the section (at the end of the file) when absent.
    void Set(const std::string& section, const std::string& key, const std::string& value);

    // Writes the whole file, replacing the old one only when complete. Creates the
    // folder when missing. False when the file could not be written.
    bool Save(const std::string& path) const;

    std::string Text() const;

  private:
    struct SectionRange {
        size_t header;  // line index of "[section]"
        size_t end;     // one past the last line of the section
    };
    std::optional<SectionRange> FindSection(const std::string& section) const;
    std::optional<size_t> FindKey(const SectionRange& range, const std::string& key) const;

    std::vector<std::string> lines_;
    std::string eol_ = "\n";
};
