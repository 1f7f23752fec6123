// The current item's pane: switching items, storing edits back, the window
// colour by kind, the status bar read-out, and the list maker over a list's or
// a stock item's links.

#include <QLineEdit>

#include "ComRoutines.h"
#include "ItemNavigator.h"
#include "ItemPanes.h"
#include "ItemStore.h"
#include "ListPane.h"
#include "MainControls.h"
#include "SpreadGrid.h"
#include "StockPane.h"
#include "StringRoutines.h"
#include "TablePane.h"
#include "TextCodec.h"
#include "TextPane.h"
#include "clsDatabase.h"
#include "clsSettings.h"
#include "frmListMaker.h"
#include "frmMain.h"

int16_t frmMain::GetItemKind(int32_t index) {
    if (index == -1) index = gDatabase->nCurrentItem;
    if (index < 0 || index >= GetItemCount()) return -1;
    return InfoItems[index]->GetType();
}

void frmMain::ChangeCurrentItem(int32_t row) {
    // While a file is read or written the window only repaints; the item shown
    // is decided once the file is done.
    if (documents->FileBusy()) return;
    if (row < 1 || row > GetItemCount()) return;
    SaveChanges();
    gDatabase->nCurrentItem = row - 1;
    navigator->NoteVisited(static_cast<int16_t>(gDatabase->nCurrentItem));
    int16_t kind = GetItemKind(gDatabase->nCurrentItem);
    if (!gDatabase->screenDisplayFlag) return;
    // Filling the boxes is not an edit: their change handlers stay quiet until the
    // pane is complete, however the routine ends.
    Filling::Scope filling(itemLoadingFlag);

    const clsVellixItem& item = *InfoItems[gDatabase->nCurrentItem];
    if (gDatabase->nCurrentItem != 0) {
        ui->txtItemName->setText(FromAnsi(TrimSpaces(item.Name)));
        ui->txtItemName->setCursorPosition(ui->txtItemName->text().size());
        ui->txtItemName->setEnabled(true);
    } else {
        ui->txtItemName->setText("Contents");
        ui->txtItemName->setEnabled(false);
    }
    // Only the panes of other kinds go: the one that stays keeps the focus, and
    // focus that was in a pane going away moves into the pane now shown.
    const bool focusWasHidden = ui->panes->HideAllBut(kind);
    HandleBackColor(kind);
    QString caption;
    switch (kind) {
        case kKindList:
            caption = ShowListItem();
            break;
        case kKindText:
            caption = ShowTextItem();
            break;
        case kKindBitmap:
            caption = ShowBitmapItem();
            break;
        case kKindTable:
            caption = ShowTableItem();
            break;
        case kKindStock:
            caption = ShowStockItem();
            break;
        default:
            break;
    }
    lItemSize = item.GetItemSize();
    lDatabaseSize = gDatabase->CalcDBSize();
    UpdateStatusBar(caption, lDatabaseSize, lItemSize, GetItemCount());
    if (ItemPane* shown = ui->panes->OfKind(kind); focusWasHidden && shown) {
        ItemPanes::FocusFirstControl(shown);
    }
}

bool frmMain::HasUnstoredEdits() {
    return ui->HeaderDiffers(InfoItems[0]->Name, gDatabase->InfoPalmName) || ItemPaneDiffers();
}

bool frmMain::ItemPaneDiffers() {
    int32_t current = gDatabase->nCurrentItem;
    if (current <= 0 || current >= GetItemCount()) return false;
    const clsVellixItem& item = *InfoItems[current];
    std::string stored = item.Name;
    if (TrimSpaces(ToAnsi(ui->txtItemName->text())) != TrimSpaces(TrimNulString(stored)))
        return true;
    const ItemPane* pane = ui->panes->OfKind(GetItemKind(current));
    return pane && pane->Differs(current);
}

void frmMain::MarkChangedIfPaneDiffers() {
    if (itemLoadingFlag || documents->FileBusy() || InfoItems.empty()) return;
    edits.MarkChangedIfUnstored();
}

void frmMain::SaveChanges() {
    if (documents->FileBusy() || !gDatabase->screenDisplayFlag || InfoItems.empty()) return;
    // A cell editor of any grid hands its text to its grid, which stores it.
    for (SpreadGrid* grid : findChildren<SpreadGrid*>()) grid->CommitEdit();
    // The item first: it is the part that can refuse what the boxes hold, and a
    // refusal must leave the whole database as it was.
    SaveItemChanges();
    std::string title = TrimTrailingSpaces(ToAnsi(ui->txtVellixName->text()));
    if (title != TrimTrailingSpaces(InfoItems[0]->Name)) {
        session.ChangeItem(0, [&](clsVellixItem& contents) {
            contents.Name = title;
            return true;
        });
    }
    std::string palmName = TrimTrailingSpaces(ToAnsi(ui->txtInternalInfoName->text()));
    if (palmName != TrimTrailingSpaces(gDatabase->InfoPalmName)) {
        session.Record([&](EditStep& step) { step.SetPalmName(*gDatabase, palmName); });
    }
}

void frmMain::SaveItemChanges() {
    int32_t current = gDatabase->nCurrentItem;
    if (current <= 0 || current >= GetItemCount()) return;
    QStringList unstorable;
    const std::string name = TrimSpaces(ToAnsi(ui->txtItemName->text(), &unstorable));
    // Each box is a step of its own, as typing in it was. The pane first: it is
    // the part that can refuse what the controls hold, and a refusal must leave
    // the database as it was.
    if (ItemPane* pane = ui->panes->OfKind(GetItemKind(current))) {
        for (const QString& character : pane->StoreItemTakingUnstorable(current)) {
            if (!unstorable.contains(character)) unstorable.append(character);
        }
    }
    session.ChangeItem(current, [&](clsVellixItem& item) {
        std::string stored = item.Name;
        if (name == TrimSpaces(TrimNulString(stored))) return false;
        item.Name = name;
        return true;
    });
    ReportUnstorable(unstorable, current, TrimSpaces(InfoItems[current]->Name));
}

void frmMain::UpdateStatusBar(const QString& caption, int64_t db, int64_t item, int32_t count) {
    ui->ShowStatus(caption, db, item, count);
}

void frmMain::HandleBackColor(int16_t kind) {
    ui->ShowKindColour(kind, gDatabase->nCurrentItem == 0,
                       gSettings->GetSetting("Color Coded") == "1");
}

QString frmMain::ShowPane(ItemPane* pane) {
    ApplyItemFont(pane, nSelectedFont);
    return ItemPanes::Show(pane, gDatabase->nCurrentItem, CurrentPaneLayout());
}

QString frmMain::ShowListItem() {
    return ShowPane(ui->panes->List());
}

QString frmMain::ShowBitmapItem() {
    return ShowPane(ui->panes->OfKind(kKindBitmap));
}

QString frmMain::ShowTableItem() {
    return ShowPane(ui->panes->Table());
}

QString frmMain::ShowStockItem() {
    return ShowPane(ui->panes->Stock());
}

QString frmMain::ShowTextItem() {
    lTextLength = static_cast<int32_t>(InfoItems[gDatabase->nCurrentItem]->GetText().size());
    return ShowPane(ui->panes->Text());
}

void frmMain::cmdEditHelpList_Click() {
    SaveChanges();
    const int32_t current = gDatabase->nCurrentItem;
    const clsVellixItem& item = session.Item(current);
    const std::string list = item.GetList();
    std::optional<std::string> chosen = frmListMaker::EditList(this, list, TrimSpaces(item.Name));
    if (chosen && *chosen != list) {
        session.ChangeItem(current, [&](clsVellixItem& edited) {
            edited.SetList(*chosen);
            return true;
        });
    }
    ChangeCurrentItem(current + 1);
}

void frmMain::EditStockLinks() {
    StockPane* stockPane = ui->panes->Stock();
    const std::string links = stockPane->ShownLinks();
    if (std::optional<std::string> chosen =
            frmListMaker::EditList(this, links, "Stock Item Links")) {
        stockPane->ChangeLinks(*chosen);
    }
}

void frmMain::txtTextItem_Change(int32_t n) {
    if (n != lTextLength) {
        lDatabaseSize += n - lTextLength;
        lTextLength = n;
    }
    UpdateStatusBar("-1", lDatabaseSize, lTextLength + 63, -1);
}

void frmMain::txtItemName_Change() {
    if (itemLoadingFlag) return;
    MarkChangedIfPaneDiffers();
    SetItemRow(gDatabase->nCurrentItem, ui->txtItemName->text(), GetItemKind(-1));
}
