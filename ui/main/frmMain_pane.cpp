// The current item's pane: switching items, storing edits back, the window
// colour by kind, the status bar read-out, and the list and text panes.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include "ComRoutines.h"
#include "CommandGuard.h"
#include "ItemStore.h"
#include "Messages.h"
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

// The box's text exactly as the user sees it: toPlainText would turn no-break
// spaces into plain ones.
QString RawBoxText(const QPlainTextEdit* box) {
    return box->document()->toRawText();
}

// Lines are broken at word boundaries, except in a text with a run of characters
// too long to hold one: finding a boundary in such a run takes time that grows
// with the square of its length (300,000 characters took seconds to show), so
// those texts break where a line reaches the edge.
QTextOption::WrapMode WrapModeFor(const std::string& text) {
    constexpr size_t kLongestWord = 2000;
    size_t run = 0;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '-') {
            run = 0;
        } else if (++run > kLongestWord) {
            return QTextOption::WrapAnywhere;
        }
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

// What cannot be stored is said, with the item, and the rest is kept.
void ReportUnstorable(const QStringList& unstorable, int32_t index, const std::string& name) {
    if (unstorable.isEmpty()) return;
    ReportMessage("Some characters cannot be stored in item " + std::to_string(index) + " \"" +
                  name + "\" and were stored as \"?\": " + DescribeCharacters(unstorable) + ".");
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
    // While a file is read or written the window only repaints; the item shown
    // is decided once the file is done.
    if (fileOperationBusy) return;
    if (row < 1 || row > GetItemCount()) return;
    SaveChanges();
    gDatabase->nCurrentItem = row - 1;
    AddCurrentItemToBackList(static_cast<int16_t>(gDatabase->nCurrentItem));
    // Back shows when there is an entry below the current one. Deciding after the
    // push keeps the button hidden when the same item is only shown again (after
    // a resize or a font change) with nothing further back.
    cmdBack->setVisible(backList[1] != -1);
    int16_t kind = GetItemKind(gDatabase->nCurrentItem);
    if (!gDatabase->screenDisplayFlag) return;
    // Filling the boxes is not an edit: their change handlers stay quiet until the
    // pane is complete, however the routine ends.
    itemLoadingFlag = true;
    struct LoadingEnd {
        bool& flag;
        ~LoadingEnd() { flag = false; }
    } loadingEnd{itemLoadingFlag};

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
}

bool frmMain::HeaderBoxesDiffer() {
    return TrimTrailingSpaces(ToAnsi(txtVellixName->text())) !=
               TrimTrailingSpaces(InfoItems[0]->Name) ||
           TrimTrailingSpaces(ToAnsi(txtInternalInfoName->text())) !=
               TrimTrailingSpaces(gDatabase->InfoPalmName);
}

bool frmMain::ItemPaneDiffers() {
    int32_t current = gDatabase->nCurrentItem;
    if (current <= 0 || current >= GetItemCount()) return false;
    const clsVellixItem& item = *InfoItems[current];
    std::string stored = item.Name;
    if (TrimSpaces(ToAnsi(txtItemName->text())) != TrimSpaces(TrimNulString(stored))) return true;
    return GetItemKind(current) == kKindText && textPaneEdited &&
           TrimTrailingSpaces(ItemTextFromBox(RawBoxText(txtTextItem))) !=
               TrimTrailingSpaces(item.GetText());
}

void frmMain::MarkChangedIfPaneDiffers() {
    // Once changed, the database stays changed until it is saved: nothing left to
    // compare, which keeps typing in a long text quick.
    if (itemLoadingFlag || fileOperationBusy || gDatabase->IsDirty() || InfoItems.empty()) return;
    if (HeaderBoxesDiffer() || ItemPaneDiffers()) gDatabase->SetDirty(true);
}

void frmMain::SaveChanges() {
    if (fileOperationBusy || !gDatabase->screenDisplayFlag || InfoItems.empty()) return;
    // The item first: it is the part that can refuse what the boxes hold, and a
    // refusal must leave the whole database as it was.
    SaveItemChanges();
    std::string title = TrimTrailingSpaces(ToAnsi(txtVellixName->text()));
    if (title != TrimTrailingSpaces(InfoItems[0]->Name)) {
        InfoItems[0]->Name = title;
        gDatabase->SetDirty(true);
    }
    std::string palmName = TrimTrailingSpaces(ToAnsi(txtInternalInfoName->text()));
    if (palmName != TrimTrailingSpaces(gDatabase->InfoPalmName)) {
        gDatabase->InfoPalmName = palmName;
        gDatabase->SetDirty(true);
    }
}

void frmMain::SaveItemChanges() {
    int32_t current = gDatabase->nCurrentItem;
    if (current <= 0 || current >= GetItemCount()) return;
    clsVellixItem& item = *InfoItems[current];
    int16_t kind = GetItemKind(current);
    QStringList unstorable;
    std::string name = TrimSpaces(ToAnsi(txtItemName->text(), &unstorable));
    // A text the user has not touched is left alone: showing it is not an edit.
    if (kind == kKindText && textPaneEdited) {
        std::string text =
            TrimTrailingSpaces(ItemTextFromBox(RawBoxText(txtTextItem), &unstorable));
        if (text != TrimTrailingSpaces(item.GetText())) {
            item.SetText(text);
            gDatabase->SetDirty(true);
        }
        textPaneEdited = false;
    }
    std::string stored = item.Name;
    if (name != TrimSpaces(TrimNulString(stored))) {
        item.Name = name;
        gDatabase->SetDirty(true);
    }
    ReportUnstorable(unstorable, current, TrimSpaces(item.Name));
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
    const std::string& text = InfoItems[gDatabase->nCurrentItem]->GetText();
    txtTextItem->setWordWrapMode(WrapModeFor(text));
    txtTextItem->setPlainText(ItemTextToBox(text));
    textPaneEdited = false;
    lTextLength = static_cast<int32_t>(text.size());
    return "Text Item";
}

void frmMain::lstListItems_Click() {
    const QList<QListWidgetItem*> selected = lstListItems->selectedItems();
    if (selected.isEmpty()) return;
    int32_t row = selected.first()->data(kItemIndexRole).toInt() + 1;
    // The list is refilled when the child is shown: leave its signal first.
    QMetaObject::invokeMethod(
        this, [this, row]() mutable { RunCommand([this, &row] { GoToItemRow(row); }); },
        Qt::QueuedConnection);
}

void frmMain::cmdEditHelpList_Click() {
    // The list maker is not part of this build yet; the button stays disabled.
}

void frmMain::txtTextItem_Change() {
    if (itemLoadingFlag) return;
    textPaneEdited = true;
    MarkChangedIfPaneDiffers();
    // A line break is two characters (CR LF) in the item; the document counts one
    // separator after the last line too.
    const QTextDocument* document = txtTextItem->document();
    auto n = static_cast<int32_t>(document->characterCount() - 1 + document->blockCount() - 1);
    if (n != lTextLength) {
        lDatabaseSize += n - lTextLength;
        lTextLength = n;
    }
    UpdateStatusBar("-1", lDatabaseSize, lTextLength + 63, -1);
}

void frmMain::txtItemName_Change() {
    if (itemLoadingFlag) return;
    MarkChangedIfPaneDiffers();
    grdVellixItems->SetText(2, gDatabase->nCurrentItem + 1, txtItemName->text());
}

void frmMain::txtVellixName_Change() {
    MarkChangedIfPaneDiffers();
}

void frmMain::txtInternalInfoName_Change() {
    MarkChangedIfPaneDiffers();
}
