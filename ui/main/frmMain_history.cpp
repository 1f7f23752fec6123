// Undo and redo of every change the window makes to the database, the
// "changed" state that follows them, and finding an item by a part of its name.

#include <QAction>
#include <QLineEdit>
#include <QSignalBlocker>

#include "ItemLinks.h"
#include "ItemStore.h"
#include "SpreadGrid.h"
#include "StringRoutines.h"
#include "TextCodec.h"
#include "clsDatabase.h"
#include "frmMain.h"

void frmMain::RecordEdit(const std::function<void(EditStep&)>& change) {
    if (openStep) {
        change(*openStep);
        return;
    }
    EditStep step(gDatabase->nCurrentItem);
    openStep = &step;
    try {
        change(step);
    } catch (...) {
        openStep = nullptr;
        // Whatever the command did to the items is taken back; the grid and the
        // pane show them again as they are.
        const int32_t current = step.currentBefore;
        step.Undo();
        FillItemGrid();
        ShowAfterHistoryMove(current);
        throw;
    }
    openStep = nullptr;
    step.currentAfter = gDatabase->nCurrentItem;
    const bool changed = !step.Empty();
    history.Record(std::move(step));
    // The current item as it now stands is what its next change undoes to.
    if (changed && gDatabase->nCurrentItem >= 0 && gDatabase->nCurrentItem < GetItemCount()) {
        shownIndex = gDatabase->nCurrentItem;
        shownItem = *InfoItems[shownIndex];
    }
    UpdateChangedState();
}

void frmMain::UpdateChangedState() {
    if (InfoItems.empty()) return;
    const bool unstored = HeaderBoxesDiffer() || ItemPaneDiffers();
    gDatabase->SetDirty(!history.AtSavedPoint() || unstored);
    // Edits still in the boxes are stored, then undone.
    mnuUndo->setEnabled(history.CanUndo() || unstored);
    mnuRedo->setEnabled(history.CanRedo());
}

void frmMain::mnuUndo_Click() {
    SaveChanges();
    gDatabase->nCurrentItem = -1;
    const EditStep* step = history.Undo(this);
    ShowAfterHistoryMove(step ? step->currentBefore : shownIndex);
}

void frmMain::mnuRedo_Click() {
    SaveChanges();
    if (!history.CanRedo()) return;
    gDatabase->nCurrentItem = -1;
    const EditStep* step = history.Redo(this);
    ShowAfterHistoryMove(step ? step->currentAfter : shownIndex);
}

void frmMain::ShowAfterHistoryMove(int32_t current) {
    RefreshHeaderBoxes();
    gDatabase->nCurrentItem = -1;
    int32_t row = std::clamp(current, 0, GetItemCount() - 1) + 1;
    GoToItemRow(row);
    UpdateChangedState();
}

void frmMain::ItemInserted(int32_t index) {
    AddItemRow(ItemRowCaption(index), InfoItems[index]->GetType(), index);
}

void frmMain::ItemRemoved(int32_t index) {
    RemoveItemRow(index + 1);
}

void frmMain::ItemChanged(int32_t index) {
    SetItemRow(index, ItemRowCaption(index), InfoItems[index]->GetType());
}

void frmMain::HeaderChanged() {
    // The boxes are shown again once the whole step is undone or redone.
}

// ---- Finding an item ---------------------------------------------------------------

void frmMain::mnuFind_Click() {
    txtFind->setFocus(Qt::ShortcutFocusReason);
    txtFind->selectAll();
}

void frmMain::txtFind_Change() {
    FindNextItem(std::max(gDatabase->nCurrentItem, 0));
}

void frmMain::txtFind_Enter() {
    FindNextItem(gDatabase->nCurrentItem + 1);
}

void frmMain::FindNextItem(int32_t from) {
    const QString typed = txtFind->text();
    int32_t found = typed.isEmpty() ? -1 : FindItemByName(ToAnsi(typed), from);
    // A box that finds nothing says so by its colour, and the status bar in words.
    QPalette palette = txtFind->palette();
    palette.setColor(QPalette::Base,
                     found < 0 && !typed.isEmpty() ? QColor(255, 210, 210) : QColor(255, 255, 255));
    txtFind->setPalette(palette);
    if (found < 0) {
        if (!typed.isEmpty()) UpdateStatusBar("No item name holds \"" + typed + "\"", 0, 0, 0);
        return;
    }
    if (found != gDatabase->nCurrentItem) GoToItem(found);
}
