/*
 * Keeps one pane per item kind, indexed by the kind code, and switches which pane is visible.
 * HideAllBut hides the others, Show lays out, shows and fills the chosen pane, and
 * FocusFirstControl moves the keyboard into it.
 */
#include "ItemPanes.h"

#include <QApplication>

#include "BitmapPane.h"
#include "ItemStore.h"
#include "ListPane.h"
#include "StockPane.h"
#include "TablePane.h"
#include "TextPane.h"

ItemPanes::ItemPanes(EditSession& session, QWidget* parent)
    : list(new ListPane(session, parent)),
      text(new TextPane(session, parent)),
      table(new TablePane(session, parent)),
      stock(new StockPane(session, parent)) {
    panes[kKindList] = list;
    panes[kKindText] = text;
    // The bitmap pane has no typed accessor of its own, so it is reached only through panes.
    panes[kKindBitmap] = new BitmapPane(session, parent);
    panes[kKindTable] = table;
    panes[kKindStock] = stock;
    for (ItemPane* pane : panes) pane->hide();
}

ItemPane* ItemPanes::OfKind(int16_t kind) const {
    // A negative or too large code gives nullptr instead of reading past the array.
    return kind >= 0 && kind < static_cast<int16_t>(panes.size()) ? panes[kind] : nullptr;
}

ItemPane* ItemPanes::ShownOfKind(int16_t kind) const {
    ItemPane* pane = OfKind(kind);
    return pane && !pane->isHidden() ? pane : nullptr;
}

bool ItemPanes::HideAllBut(int16_t kind) {
    // Only the panes of other kinds go: the one that stays keeps the focus.
    ItemPane* staying = OfKind(kind);
    QWidget* focused = QApplication::focusWidget();
    bool focusWasHidden = false;
    for (ItemPane* pane : panes) {
        if (pane == staying || pane->isHidden()) continue;
        // The focus is tested before the pane is hidden, while the focused widget is still inside
        // a visible pane.
        focusWasHidden = focusWasHidden || (focused && pane->isAncestorOf(focused));
        pane->hide();
    }
    return focusWasHidden;
}

QString ItemPanes::Show(ItemPane* pane, int32_t index, const PaneLayout& layout) {
    pane->LayoutPane(layout);
    pane->show();
    return pane->ShowItem(index);
}

void ItemPanes::FocusFirstControl(QWidget* pane) {
    // The walk starts after the pane and stops when the chain comes back to it, so a pane with no
    // focusable control leaves the focus where it was.
    for (QWidget* next = pane->nextInFocusChain(); next && next != pane;
         next = next->nextInFocusChain()) {
        if (pane->isAncestorOf(next) && next->isVisibleTo(pane->window()) && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
