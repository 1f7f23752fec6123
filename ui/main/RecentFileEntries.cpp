/*
 * Adds one hidden action per recent-file slot to the File menu, followed by a hidden separator,
 * and lets the recent-file list show, rename and hide them through the RecentFileMenu overrides.
 * Each action calls open with its own slot number, which the lambda captures by value.
 */
#include "RecentFileEntries.h"

#include <QAction>
#include <QMenu>

#include "TextCodec.h"

RecentFileEntries::RecentFileEntries(QMenu* fileMenu, std::function<void(int index)> open)
    : QObject(fileMenu) {
    for (int i = 0; i < clsRecentFile::kCount; ++i) {
        entries[i] = fileMenu->addAction("");
        entries[i]->setObjectName(QString("mnuRecentFile%1").arg(i));
        entries[i]->setVisible(false);
        connect(entries[i], &QAction::triggered, this, [open, i] { open(i); });
    }
    line = fileMenu->addSeparator();
    line->setObjectName("mnuLine");
    line->setVisible(false);
}

void RecentFileEntries::SetRecentFileEntry(int index, const std::string& caption, bool visible) {
    // The entry's own access key is its number; an "&" in the path is shown as it is.
    QString text = FromPath(caption);
    // Everything up to and including the first space keeps its access-key '&', and the rest has
    // each '&' doubled. For example, "&2 /a&b" becomes "&2 /a&&b". With no space, indexOf gives
    // -1, pathStart is 0, and the whole text is escaped.
    const qsizetype pathStart = text.indexOf(' ') + 1;
    text = text.left(pathStart) + text.mid(pathStart).replace("&", "&&");
    entries[index]->setText(text);
    entries[index]->setVisible(visible);
}

void RecentFileEntries::SetRecentFileSeparatorVisible(bool visible) {
    line->setVisible(visible);
}
