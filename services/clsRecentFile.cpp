/*
 * Keeps the recent-file list only in the settings. Each change reads all four entries through
 * GetRecentFile, edits that copy, and then RefreshRecentFiles writes every key back, updates the
 * attached menu if there is one and saves the settings file. Push and Remove both end in that
 * refresh, even when they change nothing.
 */
#include "clsRecentFile.h"

#include "FileDialogs.h"
#include "StringRoutines.h"
#include "clsSettings.h"

LazyGlobal<clsRecentFile> gRecentFiles;

namespace {

std::string SettingKey(int index) {
    return "Recent File" + std::to_string(index);
}

// Names compare as the file system of the editor's home platform does: trimmed
// and without regard to letter case, accented Windows-1252 letters included.
std::string ComparableName(const std::string& name) {
    std::string text = ToUpperAscii(TrimSpaces(name));
    for (char& c : text) {
        auto b = static_cast<unsigned char>(c);
        // For example, 0xE9 lies within 0xE0..0xFE and becomes 0xC9, while 0xF7 is excluded and
        // kept as it is.
        if ((b >= 0xE0 && b <= 0xFE && b != 0xF7)) {
            c = static_cast<char>(b - 0x20);
        } else if (b == 0x9A || b == 0x9C || b == 0x9E) {
            c = static_cast<char>(b - 0x10);
        } else if (b == 0xFF) {
            c = static_cast<char>(0x9F);
        }
    }
    return text;
}

}  // namespace

void clsRecentFile::AttachMenu(RecentFileMenu* menu) {
    menu_ = menu;
}

std::string clsRecentFile::GetRecentFile(int fileNum) {
    if (fileNum < 0 || fileNum >= kCount) return "";
    return gSettings->GetSetting(SettingKey(fileNum));
}

std::array<std::string, clsRecentFile::kCount> clsRecentFile::ReadEntries() {
    std::array<std::string, kCount> entries;
    for (int i = 0; i < kCount; ++i) entries[i] = GetRecentFile(i);
    return entries;
}

void clsRecentFile::PushRecentFile(const std::string& FileName) {
    std::array<std::string, kCount> entries = ReadEntries();
    if (!FileName.empty() && FileExists(FileName)) {
        const std::string wanted = ComparableName(FileName);
        // k starts at the last slot, so a new name pushes the oldest entry out. A match at i
        // shifts only entries 0..i-1 down by one, so the duplicate is overwritten rather than
        // listed twice.
        int k = kCount - 1;
        for (int i = 0; i < kCount; ++i) {
            if (ComparableName(entries[i]) == wanted) {
                k = i;
                break;
            }
        }
        for (int j = k; j >= 1; --j) entries[j] = entries[j - 1];
        entries[0] = FileName;
    }
    RefreshRecentFiles(entries);
}

void clsRecentFile::RemoveRecentFile(int fileIndex) {
    std::array<std::string, kCount> entries = ReadEntries();
    if (fileIndex >= 0 && fileIndex < kCount) {
        // Entries after fileIndex move up one place and the last slot is emptied; removing 1 from
        // [A,B,C,D] gives [A,C,D,""].
        for (int i = fileIndex; i < kCount - 1; ++i) entries[i] = entries[i + 1];
        entries[kCount - 1].clear();
    }
    RefreshRecentFiles(entries);
}

void clsRecentFile::RefreshRecentFiles(const std::array<std::string, kCount>& entries) {
    for (int i = 0; i < kCount; ++i) {
        // Empty entries are stored too, so a removed slot clears its key instead of keeping a
        // stale path.
        gSettings->SetSetting(SettingKey(i), entries[i]);
        if (menu_) {
            const bool visible = !entries[i].empty();
            menu_->SetRecentFileEntry(
                i, visible ? "&" + std::to_string(i + 1) + " " + entries[i] : std::string(),
                visible);
        }
    }
    if (menu_) menu_->SetRecentFileSeparatorVisible(!entries[0].empty());
    gSettings->Save();
}
