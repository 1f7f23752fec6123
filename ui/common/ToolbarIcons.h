#pragma once

#include <QIcon>
#include <QString>
#include <span>

#include "DrawnIcon.h"

// The toolbar, as one table: each button's tag, tooltip, the desktop theme's
// icon name and the program's own drawing, in the toolbar's order. An entry with
// an empty tag is the gap between two groups.
struct ToolbarButton {
    const char* tag;
    const char* tooltip;
    const char* themeName;
    IconDrawing paint;
};
std::span<const ToolbarButton> ToolbarButtons();

// The picture of a toolbar button by its tag ("New", "Open", "Save", "Cut", "Copy",
// "Paste", "Delete", "Parents", "Orphan"): the desktop theme's icon where the
// theme has one, else DrawnToolbarIcon, so a bare desktop still shows a complete
// toolbar. Any other tag gets a null icon.
QIcon ToolbarIcon(const QString& tag);

// The program's own picture for a toolbar tag, drawn at whatever size and pixel
// ratio it is shown (crisp on high-density screens); null for an unknown tag.
QIcon DrawnToolbarIcon(const QString& tag);
