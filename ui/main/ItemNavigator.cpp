#include "ItemNavigator.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "CommandGuard.h"
#include "ItemIcons.h"
#include "ItemLinks.h"
#include "ItemStore.h"
#include "SpreadGrid.h"
#include "StringRoutines.h"
#include "TextCodec.h"
#include "clsDatabase.h"

namespace {
constexpr int kIconColumn = 1;
constexpr int kNameColumn = 2;
}  // namespace

ItemNavigator::ItemNavigator(SpreadGrid* grid, QPushButton* back, QLineEdit* find, QObject* parent)
    : QObject(parent), grid(grid), back(back), find(find) {
    find->installEventFilter(this);
    // Typing searches from the current item on; Enter goes to the next match.
    const auto findFrom = [this](int32_t from) {
        RunCommand([this, from] { FindNextItem(from, gDatabase->nCurrentItem); });
    };
    connect(find, &QLineEdit::textEdited, this,
            [findFrom] { findFrom(std::max(gDatabase->nCurrentItem, 0)); });
    connect(find, &QLineEdit::returnPressed, this,
            [findFrom] { findFrom(gDatabase->nCurrentItem + 1); });
}

void ItemNavigator::ItemInserted(int32_t index) {
    AddItemRow(ItemRowCaption(index), InfoItems[index]->GetType(), index);
}

void ItemNavigator::ItemRemoved(int32_t index) {
    RemoveItemRow(index + 1);
}

void ItemNavigator::ItemChanged(int32_t index) {
    SetItemRow(index, ItemRowCaption(index), InfoItems[index]->GetType());
}

void ItemNavigator::AppendItemRows(int32_t first) {
    grid->SetRedraw(false);
    for (int32_t index = first; index < GetItemCount(); ++index) {
        AddItemRow(ItemRowCaption(index), InfoItems[index]->GetType(), -1);
    }
    grid->SetRedraw(true);
}

void ItemNavigator::AddItemRow(const QString& name, int16_t kind, int32_t position) {
    grid->SetMaxRows(grid->MaxRows() + 1);
    int32_t index;
    if (position < 0) {
        index = grid->MaxRows() - 1;
    } else {
        // The empty row added above absorbs the shift.
        int32_t rows = grid->MaxRows();
        grid->SetRow(position + 1);
        grid->Action(SpreadGrid::ActionInsertRow);
        if (grid->MaxRows() != rows) grid->SetMaxRows(rows);
        index = position;
    }
    SetItemRow(index, name, kind);
}

void ItemNavigator::FillItemGrid() {
    grid->SetRedraw(false);
    grid->SetMaxRows(0);
    for (int32_t i = 0; i < GetItemCount(); ++i)
        AddItemRow(ItemRowCaption(i), InfoItems[i]->GetType(), -1);
    grid->SetRedraw(true);
}

QString ItemNavigator::ItemRowCaption(int32_t index) {
    return index == 0 ? QString("Contents") : FromAnsi(TrimSpaces(InfoItems[index]->Name));
}

void ItemNavigator::SetItemRow(int32_t index, const QString& name, int16_t kind) {
    int row = index + 1;
    grid->SetLock(kNameColumn, row, true);
    grid->SetPicture(kIconColumn, row, ItemKindIcon(kind), true);
    grid->SetLock(kIconColumn, row, true);
    grid->SetText(kNameColumn, row, name);
    // Read aloud, a row says what the eye takes from its picture and its name.
    const QString kindName = ItemKindName(kind);
    grid->SetAccessibleText(kIconColumn, row, kindName);
    grid->SetAccessibleText(kNameColumn, row, kindName + ", " + name);
}

void ItemNavigator::RemoveItemRow(int32_t row) {
    int32_t rows = grid->MaxRows();
    grid->SetRow(row - 1 > 0 ? row - 1 : 1);
    grid->SetRow(row);
    grid->Action(SpreadGrid::ActionDeleteRow);
    if (grid->MaxRows() == rows) grid->SetMaxRows(rows - 1);
}

void ItemNavigator::GoToItemRow(int32_t& row) {
    if (row > grid->MaxRows()) row = grid->MaxRows();
    grid->SetRow(row);
    grid->SetCol(kNameColumn);
    grid->Action(SpreadGrid::ActionActiveCell);
    if (onRowEntered) onRowEntered(row);
}

void ItemNavigator::GoToItem(int32_t index) {
    int32_t row = index + 1;
    GoToItemRow(row);
}

void ItemNavigator::NoteVisited(int16_t n) {
    AddCurrentItemToBackList(n);
    // Back shows when there is an entry below the current one. Deciding after the
    // push keeps the button hidden when the same item is only shown again (after
    // a resize or a font change) with nothing further back.
    back->setVisible(backList[1] != -1);
}

void ItemNavigator::AddCurrentItemToBackList(int16_t n) {
    if (n == -1 || n == backList[0]) return;
    std::move_backward(backList.begin(), backList.end() - 1, backList.end());
    backList[0] = n;
}

int16_t ItemNavigator::PopBackList() {
    int16_t a = backList[0];
    if (a < 0 || a > GetItemCount() - 1) return 0;
    std::move(backList.begin() + 1, backList.end(), backList.begin());
    backList[kBackListSize - 1] = -1;
    return a;
}

void ItemNavigator::GoBack() {
    // The current item is on top: the one under it is where Back goes.
    PopBackList();
    int32_t row = PopBackList() + 1;
    GoToItemRow(row);
}

void ItemNavigator::GoToContents() {
    int32_t row = 1;
    GoToItemRow(row);
}

void ItemNavigator::FocusFind() {
    find->setFocus(Qt::ShortcutFocusReason);
    find->selectAll();
}

void ItemNavigator::FindNextItem(int32_t from, int32_t current) {
    const QString typed = find->text();
    int32_t found = typed.isEmpty() ? -1 : FindItemByName(ToAnsi(typed), from);
    // A box that finds nothing says so by its colour, and the status bar in words.
    ShowFindMissed(found < 0 && !typed.isEmpty());
    if (found < 0) {
        if (!typed.isEmpty() && onFindMissed) onFindMissed("No item name holds \"" + typed + "\"");
        return;
    }
    if (found != current) GoToItem(found);
}

void ItemNavigator::ShowFindMissed(bool missed) {
    if (!missed) {
        // Back to the colours of every other box.
        find->setPalette(QPalette());
        return;
    }
    QPalette palette = find->palette();
    palette.setColor(QPalette::Base, QColor(255, 210, 210));
    find->setPalette(palette);
}

bool ItemNavigator::eventFilter(QObject* watched, QEvent* event) {
    if (watched == find && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        grid->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // The search ends when the box is left: it looks as every box does again.
    if (watched == find && event->type() == QEvent::FocusOut) ShowFindMissed(false);
    return QObject::eventFilter(watched, event);
}
