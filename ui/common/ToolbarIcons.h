#pragma once

#include <QIcon>
#include <QString>

// The picture of a toolbar button by its tag ("New", "Open", "Save", "Cut", "Copy",
// "Paste", "Delete", "Parents", "Orphan"): the desktop theme's icon where the
// theme has one, else DrawnToolbarIcon, so a bare desktop still shows a complete
// toolbar. Any other tag gets a null icon.
QIcon ToolbarIcon(const QString& tag);

// The program's own picture for a toolbar tag, drawn at whatever size and pixel
// ratio it is shown (crisp on high-density screens); null for an unknown tag.
QIcon DrawnToolbarIcon(const QString& tag);
