#pragma once

#include <array>
#include <string>

#include "LazyGlobal.h"

// What the recent-file list needs of a menu: the four entries and the separator
// before them. The main window implements it.
class RecentFileMenu {
  public:
    virtual ~RecentFileMenu() = default;
    // Entry i (0..3): hidden when visible is false, else shown with the caption.
    virtual void SetRecentFileEntry(int index, const std::string& caption, bool visible) = 0;
    virtual void SetRecentFileSeparatorVisible(bool visible) = 0;
};

// The four databases used most recently, newest first, kept in the settings under
// "Recent File0" to "Recent File3" and shown in the File menu as "&1 path" ...
// The settings are the only store: every operation reads all four entries anew.
class clsRecentFile {
  public:
    static constexpr int kCount = 4;

    // The menu that follows the list; nullptr detaches it.
    void AttachMenu(RecentFileMenu* menu);
    // Puts an existing file at the top (an empty or missing name changes no
    // entry), then refreshes the settings and the menu and saves the settings.
    void PushRecentFile(const std::string& FileName);
    // Removes entry fileIndex (0..3), then refreshes and saves. An index outside
    // 0..3 removes nothing but still refreshes.
    void RemoveRecentFile(int fileIndex);
    // The stored path of entry fileNum (0..3); "" outside that range.
    std::string GetRecentFile(int fileNum);

  private:
    std::array<std::string, kCount> ReadEntries();
    void RefreshRecentFiles(const std::array<std::string, kCount>& entries);

    RecentFileMenu* menu_ = nullptr;
};

extern LazyGlobal<clsRecentFile> gRecentFiles;
