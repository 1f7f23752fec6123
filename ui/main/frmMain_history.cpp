// What the window shows of the edit session (EditRecorder): the status bar and
// the items after an undo or redo; and the navigator's routines.

#include <QMenu>

#include "CommandGuard.h"
#include "ItemNavigator.h"
#include "ItemStore.h"
#include "MainControls.h"
#include "RecoveryKeeper.h"
#include "clsDatabase.h"
#include "frmMain.h"

void frmMain::ConnectSession() {
    edits.Attach(static_cast<EditView&>(*this), *navigator, mnuUndo, mnuRedo);
    // A cell being typed into can be undone too: the menu looks when it opens.
    connect(mnuEdit, &QMenu::aboutToShow, this,
            [this] { RunInputHandler([this] { edits.UpdateChangedState(); }); });
}

void frmMain::mnuUndo_Click() {
    edits.Undo();
}

void frmMain::mnuRedo_Click() {
    edits.Redo();
}

void frmMain::ShowDatabaseChanged() {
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

void frmMain::ShowAfterHistoryMove(int32_t current, bool refill) {
    if (refill) FillItemGrid();
    ui->ShowHeader(InfoItems[0]->Name, gDatabase->InfoPalmName, gDatabase->TargetApp);
    gDatabase->nCurrentItem = -1;
    int32_t row = std::clamp(current, 0, GetItemCount() - 1) + 1;
    GoToItemRow(row);
}

// ---- The item grid and the back list: the navigator's ------------------------------

void frmMain::AddItemRow(const QString& name, int16_t kind, int32_t position) {
    navigator->AddItemRow(name, kind, position);
}
void frmMain::SetItemRow(int32_t index, const QString& name, int16_t kind) {
    navigator->SetItemRow(index, name, kind);
}
void frmMain::FillItemGrid() {
    navigator->FillItemGrid();
}
void frmMain::RemoveItemRow(int32_t row) {
    navigator->RemoveItemRow(row);
}
void frmMain::GoToItemRow(int32_t& row) {
    navigator->GoToItemRow(row);
}
void frmMain::AddCurrentItemToBackList(int16_t n) {
    navigator->AddCurrentItemToBackList(n);
}
int16_t frmMain::PopBackList() {
    return navigator->PopBackList();
}

// ---- Finding an item: the navigator's find box ------------------------------------

void frmMain::mnuFind_Click() {
    navigator->FocusFind();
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
