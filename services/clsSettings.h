#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "LazyGlobal.h"

// The user's preferences: text values under one section of the settings file,
// with a cache of every key met so far. Reads are served from the cache after the
// first time; changes reach the file through Save() (and the empty value that
// InitSetting writes for a key the file lacks).
class clsSettings {
  public:
    clsSettings();

    std::string GetSetting(const std::string& name);
    // True when the cached value changed or the key was new.
    bool SetSetting(const std::string& name, const std::string& strValue);
    // True when the file lacked the key; it is then written at once with an empty value.
    bool InitSetting(const std::string& name, const std::string& strDefault);
    // Writes every cached key; returns their number.
    int32_t Save();
    int32_t GetNumSettings() const { return static_cast<int32_t>(keyNames.size()) - 1; }

    // The main window's size and place as it last left them (Base64 text, "" at a
    // first start), kept in a section of their own beside the settings. A new
    // value reaches the file with the settings, through Save().
    std::string GetWindowGeometry();
    void SetWindowGeometry(const std::string& geometry);

    const std::string& GetFilePath() const { return strFile; }
    const std::string& GetSection() const { return strSection; }

    static constexpr const char* kFileName = "brackwell.ini";
    static constexpr const char* kSection = "Vellix Editor Settings";
    // Passed as the default of a file read so that an absent key can be told
    // from an empty value; never stored or returned.
    static constexpr const char* kMissingValue = "-9991gfjh23123123";
    static constexpr size_t kMaxValueLength = 255;
    static constexpr const char* kWindowSection = "Vellix Editor Window";
    static constexpr const char* kGeometryKey = "Geometry";

  private:
    int32_t FindSetting(const std::string& name) const;
    std::string ReadIniValue(const std::string& key, const std::string& strDefault) const;
    void WriteIniValues(const std::vector<std::pair<std::string, std::string>>& entries,
                        const std::string* geometry = nullptr) const;

    std::string strFile;
    std::string strSection;
    // Index 0 holds the placeholder "Init" and is never searched or saved.
    std::vector<std::string> keyNames{"Init"};
    std::vector<std::string> keyValues{"Init"};
    std::unordered_map<std::string, int32_t> indexByUpperName;
    // The window's geometry once read, and whether Save has a new one to write.
    std::optional<std::string> windowGeometry;
    bool windowGeometryChanged = false;
};

// Where the settings file lives: $XDG_CONFIG_HOME, else ~/.config (the Windows
// folder on Windows).
std::string SettingsFilePath();

extern LazyGlobal<clsSettings> gSettings;
