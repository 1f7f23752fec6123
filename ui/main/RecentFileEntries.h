#pragma once

#include <QObject>
#include <array>
#include <functional>

#include "clsRecentFile.h"

class QAction;
class QMenu;

// The recent files' entries in the File menu ("&1 path" ...) and the line below
// them, shown and hidden as the recent-file list says. Choosing entry i calls
// open(i).
class RecentFileEntries : public QObject, public RecentFileMenu {
  public:
    RecentFileEntries(QMenu* fileMenu, std::function<void(int index)> open);

    void SetRecentFileEntry(int index, const std::string& caption, bool visible) override;
    void SetRecentFileSeparatorVisible(bool visible) override;

  private:
    std::array<QAction*, clsRecentFile::kCount> entries{};
    QAction* line = nullptr;
};
