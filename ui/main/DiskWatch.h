#pragma once

#include <string>

#include "SystemCalls.h"

// The database file as the window last read or wrote it. A save over a file
// that another program changed since then asks first, and a change on disk is
// offered for reloading once, when the window becomes active. While the window
// holds a file, it holds the file's lock, so that a second window is warned.
class DiskWatch {
  public:
    enum class SaveAnswer { Overwrite, SaveAs, Cancel };

    DiskWatch() = default;
    ~DiskWatch();
    DiskWatch(const DiskWatch&) = delete;
    DiskWatch& operator=(const DiskWatch&) = delete;

    // The window read or wrote path just now ("" for a database never saved):
    // it holds that file's lock and gives up the one it held before.
    void Note(const std::string& path);
    // Before the file at path is read: when another program that runs has it
    // open, asks whether to open it here as well.
    static bool MayOpen(const std::string& path);
    // True when the file at the noted path exists and is no longer the file
    // noted: rewritten, replaced or resized by someone else.
    bool ChangedOnDisk() const;
    const std::string& NotedPath() const { return path_; }

    // Before a save over the noted file that changed on disk.
    SaveAnswer AskBeforeSave() const;
    // When the noted file changed on disk and this change was not offered yet:
    // asks whether to read it again. True for yes.
    bool OfferReload();

  private:
    std::string path_;
    FileStamp noted_;
    FileStamp offered_;
};
