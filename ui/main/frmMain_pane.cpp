// The current item's pane: switching items, storing edits back, the window
// colour by kind, the status bar read-out, and the list and text panes.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ComRoutines.h"
#include "ItemStore.h"
#include "SpreadGrid.h"
#include "TextCodec.h"
#include "clsDatabase.h"
#include "clsSettings.h"
#include "frmMain.h"

namespace {
// Item data of a list entry: the child's item index.
constexpr int kItemIndexRole = Qt::UserRole;

std::string TrimTrailingSpaces(std::string text) {
    size_t end = text.find_last_not_of(' ');
    text.resize(end == std::string::npos ? 0 : end + 1);
    return text;
}

// The text box shows LF line ends; items hold CR LF.
QString TextForBox(const std::string& itemText) {
    QString text = FromAnsi(itemText);
    text.replace("\r\n", "\n");
    return text;
}

std::string TextFromBox(const QString& boxText) {
    QString text = boxText;
    text.replace('\n', "\r\n");
    return ToAnsi(text);
}

void SetBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    if (palette.color(QPalette::Window) == colour && widget->autoFillBackground()) return;
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
}  // namespace

int16_t frmMain::GetItemKind(int32_t index) {
    if (index == -1) index = gDatabase->nCurrentItem;
    if (index < 0 || index >= GetItemCount()) return -1;
    return InfoItems[index]->GetType();
}

void frmMain::ChangeCurrentItem(int32_t row) {
    if (row < 1 || row > GetItemCount()) return;
    SaveChanges();
    gDatabase->nCurrentItem = row - 1;
    AddCurrentItemToBackList(static_cast<int16_t>(gDatabase->nCurrentItem));
    // Back shows when there is an entry below the current one. Deciding after the
    // push keeps the button hidden when the same item is only shown again (after
    // a resize or a font change) with nothing further back.
    cmdBack->setVisible(backList[1] != -1);
    int16_t kind = GetItemKind(gDatabase->nCurrentItem);
    itemLoadingFlag = true;
    if (!gDatabase->screenDisplayFlag) return;

    const clsVellixItem& item = *InfoItems[gDatabase->nCurrentItem];
    if (gDatabase->nCurrentItem != 0) {
        txtItemName->setText(FromAnsi(TrimSpaces(item.Name)));
        txtItemName->setCursorPosition(txtItemName->text().size());
        txtItemName->setEnabled(true);
    } else {
        txtItemName->setText("Contents");
        txtItemName->setEnabled(false);
    }
    lstListItems->hide();
    cmdEditHelpList->hide();
    txtTextItem->hide();
    HandleBackColor(kind);
    QString caption;
    switch (kind) {
        case kKindList:
            caption = ShowListItem();
            break;
        case kKindText:
            caption = ShowTextItem();
            break;
        // The bitmap, table and stock panes are not part of this build yet: those
        // items show no pane, only their sizes.
        case kKindBitmap:
            caption = "Bitmap Item";
            break;
        case kKindTable:
            caption = "Table Item";
            break;
        case kKindStock:
            caption = "Stock Item";
            break;
        default:
            break;
    }
    lItemSize = item.GetItemSize();
    lDatabaseSize = gDatabase->CalcDBSize();
    UpdateStatusBar(caption, lDatabaseSize, lItemSize, GetItemCount());
    itemLoadingFlag = false;
}

void frmMain::SaveChanges() {
    if (!gDatabase->screenDisplayFlag || InfoItems.empty()) return;
    std::string title = TrimTrailingSpaces(ToAnsi(txtVellixName->text()));
    if (title != TrimTrailingSpaces(InfoItems[0]->Name)) {
        InfoItems[0]->Name = title;
        gDatabase->fileDirtyFlag = true;
    }
    std::string palmName = TrimTrailingSpaces(ToAnsi(txtInternalInfoName->text()));
    if (palmName != TrimTrailingSpaces(gDatabase->InfoPalmName)) {
        gDatabase->InfoPalmName = palmName;
        gDatabase->fileDirtyFlag = true;
    }
    SaveItemChanges();
    setWindowModified(gDatabase->fileDirtyFlag);
}

void frmMain::SaveItemChanges() {
    int32_t current = gDatabase->nCurrentItem;
    if (current <= 0 || current >= GetItemCount()) return;
    clsVellixItem& item = *InfoItems[current];
    int16_t kind = GetItemKind(current);
    std::string name = TrimSpaces(ToAnsi(txtItemName->text()));
    std::string stored = item.Name;
    if (name != TrimSpaces(TrimNulString(stored))) {
        item.Name = name;
        gDatabase->fileDirtyFlag = true;
    }
    if (kind == kKindText) {
        std::string text = TrimTrailingSpaces(TextFromBox(txtTextItem->toPlainText()));
        if (text != TrimTrailingSpaces(item.GetText())) {
            item.SetText(text);
            gDatabase->fileDirtyFlag = true;
        }
    }
}

void frmMain::UpdateStatusBar(const QString& caption, int64_t db, int64_t item, int32_t count) {
    if (caption != "-1") statusPanel[0]->setText(caption);
    if (db > 0) statusPanel[1]->setText("DB: " + QString::number(db) + " bytes");
    if (item > 0) statusPanel[2]->setText("Item: " + QString::number(item) + " bytes");
    if (count > 0) statusPanel[3]->setText(QString::number(count) + " items");
}

void frmMain::HandleBackColor(int16_t kind) {
    const QColor grey(224, 224, 224);
    if (gSettings->GetSetting("Color Coded") != "1") {
        SetBackground(central, grey);
        SetBackground(lblMainDetailBack, grey);
        SetBackground(lblMainListBack, grey);
        return;
    }
    SetBackground(lblMainDetailBack, QColor(192, 255, 192));
    SetBackground(lblMainListBack, QColor(255, 255, 255));
    switch (kind) {
        case kKindList:
            SetBackground(central, gDatabase->nCurrentItem == 0 ? QColor(255, 255, 255)
                                                                : QColor(128, 255, 128));
            break;
        case kKindText:
            SetBackground(central, grey);
            break;
        case kKindBitmap:
            SetBackground(central, QColor(192, 192, 255));
            break;
        case kKindTable:
            SetBackground(central, QColor(192, 255, 255));
            break;
        case kKindStock:
            SetBackground(central, QColor(255, 255, 192));
            break;
        default:
            break;
    }
}

QString frmMain::ShowListItem() {
    ApplyItemFont(lstListItems, nSelectedFont);
    SizeListPane();
    lstListItems->show();
    cmdEditHelpList->show();
    const clsVellixItem& item = *InfoItems[gDatabase->nCurrentItem];
    QSignalBlocker blocker(lstListItems);
    lstListItems->clear();
    for (const ListBoxEntry& entry : item.FillList(InfoItems)) {
        auto* row = new QListWidgetItem(FromAnsi(entry.text), lstListItems);
        row->setData(kItemIndexRole, entry.itemData);
    }
    lstListItems->setCurrentRow(-1);
    return "List Item";
}

QString frmMain::ShowTextItem() {
    ApplyItemFont(txtTextItem, nSelectedFont);
    SizeTextPane();
    txtTextItem->show();
    txtTextItem->setPlainText(TextForBox(InfoItems[gDatabase->nCurrentItem]->GetText()));
    const QString text = txtTextItem->toPlainText();
    lTextLength = static_cast<int32_t>(text.size() + text.count('\n'));
    return "Text Item";
}

void frmMain::lstListItems_Click() {
    const QList<QListWidgetItem*> selected = lstListItems->selectedItems();
    if (selected.isEmpty()) return;
    int32_t row = selected.first()->data(kItemIndexRole).toInt() + 1;
    // The list is refilled when the child is shown: leave its signal first.
    QMetaObject::invokeMethod(
        this, [this, row]() mutable { GoToItemRow(row); }, Qt::QueuedConnection);
}

void frmMain::cmdEditHelpList_Click() {
    // The list maker is not part of this build yet; the button stays disabled.
}

void frmMain::txtTextItem_Change() {
    if (itemLoadingFlag) return;
    setWindowModified(true);
    const QString text = txtTextItem->toPlainText();
    // The file counts a line break as two characters (CR LF).
    auto n = static_cast<int32_t>(text.size() + text.count('\n'));
    if (n != lTextLength) {
        lDatabaseSize += n - lTextLength;
        lTextLength = n;
    }
    UpdateStatusBar("-1", lDatabaseSize, lTextLength + 63, -1);
}

void frmMain::txtItemName_Change() {
    if (itemLoadingFlag) return;
    setWindowModified(true);
    grdVellixItems->SetText(2, gDatabase->nCurrentItem + 1, txtItemName->text());
}
