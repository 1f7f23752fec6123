/*
 * Caches the keys of one INI section in parallel name and value vectors, found through a map keyed
 * by the upper-cased name, so lookups ignore ASCII case. InitSetting reads each key from the file
 * once, and Save writes the keys back later. Every read or write of the file loads it anew. The
 * window geometry is held apart in its own section and is written only after it has changed.
 */
#include "clsSettings.h"

#include <filesystem>

#include "IniFile.h"
#include "StringRoutines.h"
#include "SystemCalls.h"

LazyGlobal<clsSettings> gSettings;

std::string SettingsFilePath() {
    namespace fs = std::filesystem;
#ifdef _WIN32
    std::string folder = GetEnvironmentValue("WINDIR");
    // An empty WINDIR falls back to the usual folder rather than leaving a bare file name.
    if (folder.empty()) folder = "C:\\Windows";
    return (fs::path(folder) / clsSettings::kFileName).string();
#else
    std::string folder = GetEnvironmentValue("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    if (folder.empty() || !fs::path(folder).is_absolute()) {
        std::string home = GetEnvironmentValue("HOME");
        // With HOME unset as well, the path is relative to the working directory:
        // .config/brackwell.ini.
        folder = home.empty() ? std::string(".config") : (fs::path(home) / ".config").string();
    }
    return (fs::path(folder) / clsSettings::kFileName).string();
#endif
}

clsSettings::clsSettings() : strFile(SettingsFilePath()), strSection(kSection) {}

int32_t clsSettings::FindSetting(const std::string& name) const {
    auto found = indexByUpperName.find(ToUpperAscii(name));
    return found == indexByUpperName.end() ? -1 : found->second;
}

std::string clsSettings::ReadIniValue(const std::string& key, const std::string& strDefault) const {
    IniFile file;
    file.Load(strFile);
    std::string value = file.Get(strSection, key).value_or(strDefault);
    if (value.size() > kMaxValueLength) value.resize(kMaxValueLength);
    return TrimNulString(value);
}

void clsSettings::WriteIniValues(const std::vector<std::pair<std::string, std::string>>& entries,
                                 const std::string* geometry) const {
    IniFile file;
    // A file that exists but cannot be read is left alone rather than replaced by
    // one holding only our keys.
    if (!file.Load(strFile)) return;
    for (const auto& [key, value] : entries) file.Set(strSection, key, value);
    if (geometry) file.Set(kWindowSection, kGeometryKey, *geometry);
    file.Save(strFile);
}

std::string clsSettings::GetWindowGeometry() {
    if (!windowGeometry) {
        IniFile file;
        file.Load(strFile);
        // Read once; later calls return the cached text even if the file changes, and a missing
        // key gives "".
        windowGeometry = file.Get(kWindowSection, kGeometryKey).value_or("");
    }
    return *windowGeometry;
}

void clsSettings::SetWindowGeometry(const std::string& geometry) {
    windowGeometry = geometry;
    windowGeometryChanged = true;
}

bool clsSettings::InitSetting(const std::string& name, const std::string& strDefault) {
    std::string value = ReadIniValue(name, kMissingValue);
    // Comparing with the sentinel tells an absent key from one stored empty; an absent key is
    // written empty at once so the file lists it.
    bool missing = value == kMissingValue;
    if (missing) {
        value = strDefault;
        WriteIniValues({{name, ""}});
    }
    keyNames.push_back(name);
    keyValues.push_back(value);
    // emplace keeps the first index when a name differing only in case was entered before.
    indexByUpperName.emplace(ToUpperAscii(name), static_cast<int32_t>(keyNames.size()) - 1);
    return missing;
}

std::string clsSettings::GetSetting(const std::string& name) {
    int32_t index = FindSetting(name);
    if (index >= 0) return keyValues[index];
    // A key the file lacks reads as "" and is entered with that value.
    InitSetting(name, "");
    return keyValues.back();
}

bool clsSettings::SetSetting(const std::string& name, const std::string& strValue) {
    int32_t index = FindSetting(name);
    if (index < 0) {
        // A value the file already holds wins over strValue here; every caller
        // reads a key before it sets it.
        InitSetting(name, strValue);
        return true;
    }
    if (keyValues[index] == strValue) return false;
    keyValues[index] = strValue;
    return true;
}

int32_t clsSettings::Save() {
    std::vector<std::pair<std::string, std::string>> entries;
    // Starting at 1 skips the "Init" placeholder; every cached key is written, changed or not, in
    // one load and save.
    for (size_t i = 1; i < keyNames.size(); ++i) entries.emplace_back(keyNames[i], keyValues[i]);
    // The dereference is taken only when a geometry was set, which also filled the optional.
    WriteIniValues(entries, windowGeometryChanged ? &*windowGeometry : nullptr);
    windowGeometryChanged = false;
    return GetNumSettings();
}
