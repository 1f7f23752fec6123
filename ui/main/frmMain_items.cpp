// The item grid on the left, the back list and the two navigation buttons.

#include <QPushButton>
#include <algorithm>

#include "ItemIcons.h"
#include "ItemStore.h"
#include "SpreadGrid.h"
#include "StringRoutines.h"
#include "TextCodec.h"
#include "clsDatabase.h"
#include "frmMain.h"

namespace {
// Column 1 shows the kind's picture and column 2 the item's name.
constexpr int kIconColumn = 1;
constexpr int kNameColumn = 2;
}  // namespace

// The grid grows by one row first; a negative position fills that new last row, otherwise a row is
// inserted at position + 1 and the count is put back if the insert added one, so the net gain
// stays one. With 5 rows and position 2: 6 rows, row 3 inserted, item set at index 2.
void frmMain::AddItemRow(const QString& name, int16_t kind, int32_t position) {
    grdVellixItems->SetMaxRows(grdVellixItems->MaxRows() + 1);
    int32_t index;
    if (position < 0) {
        index = grdVellixItems->MaxRows() - 1;
    } else {
        // The empty row added above absorbs the shift.
        int32_t rows = grdVellixItems->MaxRows();
        grdVellixItems->SetRow(position + 1);
        grdVellixItems->Action(SpreadGrid::ActionInsertRow);
        if (grdVellixItems->MaxRows() != rows) grdVellixItems->SetMaxRows(rows);
        index = position;
    }
    SetItemRow(index, name, kind);
}

// Redraw stays off while the rows are cleared and appended again, one per item.
void frmMain::FillItemGrid() {
    grdVellixItems->SetRedraw(false);
    grdVellixItems->SetMaxRows(0);
    for (int32_t i = 0; i < GetItemCount(); ++i)
        AddItemRow(ItemRowCaption(i), InfoItems[i]->GetType(), -1);
    grdVellixItems->SetRedraw(true);
}

// Item 0 is always captioned "Contents", whatever its stored name.
QString frmMain::ItemRowCaption(int32_t index) {
    return index == 0 ? QString("Contents") : FromAnsi(TrimSpaces(InfoItems[index]->Name));
}

// Grid rows count from 1, so item index n sits on row n + 1.
void frmMain::SetItemRow(int32_t index, const QString& name, int16_t kind) {
    int row = index + 1;
    grdVellixItems->SetLock(kNameColumn, row, true);
    grdVellixItems->SetPicture(kIconColumn, row, ItemKindIcon(kind), true);
    grdVellixItems->SetLock(kIconColumn, row, true);
    grdVellixItems->SetText(kNameColumn, row, name);
    // Read aloud, a row says what the eye takes from its picture and its name.
    const QString kindName = ItemKindName(kind);
    grdVellixItems->SetAccessibleText(kIconColumn, row, kindName);
    grdVellixItems->SetAccessibleText(kNameColumn, row, kindName + ", " + name);
}

void frmMain::RemoveItemRow(int32_t row) {
    int32_t rows = grdVellixItems->MaxRows();
    grdVellixItems->SetRow(row - 1 > 0 ? row - 1 : 1);
    grdVellixItems->SetRow(row);
    grdVellixItems->Action(SpreadGrid::ActionDeleteRow);
    // Only when the delete left the count unchanged is it cut by one.
    if (grdVellixItems->MaxRows() == rows) grdVellixItems->SetMaxRows(rows - 1);
}

void frmMain::GoToItemRow(int32_t& row) {
    // A row past the end is clamped, and the clamped value goes back to the caller through the
    // reference.
    if (row > grdVellixItems->MaxRows()) row = grdVellixItems->MaxRows();
    grdVellixItems->SetRow(row);
    grdVellixItems->SetCol(kNameColumn);
    grdVellixItems->Action(SpreadGrid::ActionActiveCell);
    // Called directly, so ChangeCurrentItem runs even without a grid signal.
    grdVellixItems_LeaveRow(0, row);
}

void frmMain::grdVellixItems_LeaveRow(int, int newRow) {
    ChangeCurrentItem(newRow);
}

void frmMain::AddCurrentItemToBackList(int16_t n) {
    // Newest entry first; -1 and a repeat of the front are ignored, and the oldest entry falls off
    // the end.
    if (n == -1 || n == backList[0]) return;
    std::move_backward(backList.begin(), backList.end() - 1, backList.end());
    backList[0] = n;
}

int16_t frmMain::PopBackList() {
    int16_t a = backList[0];
    // An empty front (-1) or a stale index gives Contents (0) and leaves the list as it is.
    if (a < 0 || a > GetItemCount() - 1) return 0;
    std::move(backList.begin() + 1, backList.end(), backList.begin());
    backList[kBackListSize - 1] = -1;
    return a;
}

void frmMain::cmdBack_Click() {
    SaveChanges();
    gDatabase->nCurrentItem = -1;
    // The first pop discards the front entry and the second gives the target: for {7, 3, -1, ...}
    // it goes to item 3, row 4.
    PopBackList();
    int32_t row = PopBackList() + 1;
    GoToItemRow(row);
}

void frmMain::cmdContents_Click() {
    int32_t row = 1;
    GoToItemRow(row);
}
