// Undo and redo of every change the window makes to the database, the
// "changed" state that follows them, and the find box's commands.

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>

#include "CommandGuard.h"
#include "ItemLinks.h"
#include "ItemStore.h"
#include "RecoveryKeeper.h"
#include "SpreadGrid.h"
#include "StringRoutines.h"
#include "TextCodec.h"
#include "clsDatabase.h"
#include "frmMain.h"

void frmMain::ConnectSession() {
    session.onChanged = [this] { SessionChanged(); };
    session.onRolledBack = [this](int32_t current) { SessionRolledBack(current); };
    SetTypingCommitter([this] { CommitTyping(); });
    // A cell being typed into can be undone too: the menu looks when it opens.
    connect(mnuEdit, &QMenu::aboutToShow, this,
            [this] { RunInputHandler([this] { UpdateChangedState(); }); });
}

void frmMain::CommitTyping() {
    if (!gDatabase.exists()) return;
    SaveChanges();
    // Typing after the command is a step of its own.
    session.EndGroup();
}

void frmMain::SessionChanged() {
    UpdateChangedState();
    documents->Recovery().DatabaseChanged(gDatabase->IsDirty());
    if (InfoItems.empty()) return;
    lDatabaseSize = gDatabase->CalcDBSize();
    const int32_t current = gDatabase->nCurrentItem;
    lItemSize = current >= 0 && current < GetItemCount() ? InfoItems[current]->GetItemSize() : 0;
    if (current >= 0 && current < GetItemCount() && GetItemKind(current) == kKindText) {
        lTextLength = static_cast<int32_t>(InfoItems[current]->GetText().size());
    }
    UpdateStatusBar("-1", lDatabaseSize, lItemSize, GetItemCount());
}

void frmMain::SessionRolledBack(int32_t current) {
    // Whatever the command did to the items was taken back; the grid and the
    // pane show them again as they are.
    FillItemGrid();
    ShowAfterHistoryMove(current);
}

void frmMain::UpdateChangedState() {
    if (InfoItems.empty()) return;
    const bool unstored = HeaderBoxesDiffer() || ItemPaneDiffers();
    gDatabase->SetDirty(!session.AtSavedPoint() || unstored);
    // Edits still in the boxes are stored, then undone.
    mnuUndo->setEnabled(session.CanUndo() || unstored);
    mnuRedo->setEnabled(session.CanRedo());
}

void frmMain::mnuUndo_Click() {
    // What was being typed is a step of its own (the command guard stored it),
    // and this undoes it.
    SaveChanges();
    if (!session.CanUndo()) return;
    gDatabase->nCurrentItem = -1;
    const EditStep* step = session.Undo(this);
    ShowAfterHistoryMove(step->currentBefore);
}

void frmMain::mnuRedo_Click() {
    SaveChanges();
    if (!session.CanRedo()) return;
    gDatabase->nCurrentItem = -1;
    const EditStep* step = session.Redo(this);
    ShowAfterHistoryMove(step->currentAfter);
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

// ---- Finding an item: the navigator's find box ------------------------------------

void frmMain::mnuFind_Click() {
    navigator->FocusFind();
}

void frmMain::txtFind_Change() {
    navigator->FindNextItem(std::max(gDatabase->nCurrentItem, 0), gDatabase->nCurrentItem);
}

void frmMain::txtFind_Enter() {
    navigator->FindNextItem(gDatabase->nCurrentItem + 1, gDatabase->nCurrentItem);
}

// ---- Back and Contents: the navigator's ------------------------------------------

void frmMain::grdVellixItems_LeaveRow(int, int newRow) {
    ChangeCurrentItem(newRow);
}

void frmMain::cmdBack_Click() {
    SaveChanges();
    gDatabase->nCurrentItem = -1;
    navigator->GoBack();
}

void frmMain::cmdContents_Click() {
    navigator->GoToContents();
}
