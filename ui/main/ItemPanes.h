#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "ItemPane.h"

class BitmapPane;
class ListPane;
class StockPane;
class TablePane;
class TextPane;

// The right side's panes: one per item kind, all at the same place, the current
// item's shown and the others hidden. It shows, places and hides them; what
// they are filled with and when is the window's to decide.
class ItemPanes {
  public:
    // Makes the five panes, hidden, in parent; each reads and edits items
    // through session.
    ItemPanes(EditSession& session, QWidget* parent);

    // The pane of a kind; nullptr for a code that names no kind.
    ItemPane* OfKind(int16_t kind) const;
    // The pane of a kind when it is the one shown.
    ItemPane* ShownOfKind(int16_t kind) const;
    const std::array<ItemPane*, 5>& All() const { return panes; }

    ListPane* List() const { return list; }
    TextPane* Text() const { return text; }
    TablePane* Table() const { return table; }
    StockPane* Stock() const { return stock; }

    // Hides every pane but that of kind, which keeps the keyboard focus if it
    // has it. True when the focus was in a pane now hidden.
    bool HideAllBut(int16_t kind);
    // Places the pane, shows it and fills it from item index; the status bar's
    // caption.
    static QString Show(ItemPane* pane, int32_t index, const PaneLayout& layout);
    // The focus to the pane's first control in the order of the Tab key.
    static void FocusFirstControl(QWidget* pane);

  private:
    ListPane* list;
    TextPane* text;
    TablePane* table;
    StockPane* stock;
    std::array<ItemPane*, 5> panes{};
};
