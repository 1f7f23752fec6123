/*
 * Shows a List item's children as list box rows, each carrying the child's item index, and turns a
 * selected row into a goToItem request. The Edit List button only asks the window for the list
 * maker. ShowItem fills inside the filling scope, so the selection changes its refill causes are
 * ignored.
 */
#include "ListPane.h"

#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "CommandGuard.h"
#include "TextCodec.h"
#include "Twips.h"

namespace {
// Item data of a list entry: the child's item index.
constexpr int kItemIndexRole = Qt::UserRole;
}  // namespace

ListPane::ListPane(ItemEditor& editor, QWidget* parent) : ItemPane(editor, parent) {
    setObjectName("picListItems");
    lstListItems = new QListWidget(this);
    lstListItems->setObjectName("lstListItems");
    lstListItems->setAccessibleName("Items of the list");
    cmdEditHelpList = new QPushButton("Edit &List...", this);
    cmdEditHelpList->setObjectName("cmdEditHelpList");
    GuardedInputConnect(lstListItems, &QListWidget::itemSelectionChanged, this,
                        &ListPane::lstListItems_Click);
    connect(cmdEditHelpList, &QPushButton::clicked, this, &ListPane::editListRequested);
}

QString ListPane::ShowItem(int32_t index) {
    const clsVellixItem& item = Editor().Item(index);
    Filling::Scope fill(filling);
    lstListItems->clear();
    for (const ListBoxEntry& entry : item.FillList(Editor().Items())) {
        auto* row = new QListWidgetItem(FromAnsi(entry.text), lstListItems);
        row->setData(kItemIndexRole, entry.itemData);
    }
    // With no row current after filling, clicking any row changes the selection and reaches the
    // click handler.
    lstListItems->setCurrentRow(-1);
    return "List Item";
}

void ListPane::lstListItems_Click() {
    if (filling) return;
    const QList<QListWidgetItem*> selected = lstListItems->selectedItems();
    if (selected.isEmpty()) return;
    int32_t child = selected.first()->data(kItemIndexRole).toInt();
    // Going to the child refills this list: leave its signal first.
    QMetaObject::invokeMethod(
        this, [this, child] { emit goToItem(child); }, Qt::QueuedConnection);
}

void ListPane::ApplyItemFont(const QFont& font, int16_t) {
    lstListItems->setFont(font);
}

void ListPane::LayoutPane(const PaneLayout& layout) {
    // A realistic size gives a fixed 2550 by 1825 twips list. Otherwise the list takes the free
    // width and the window's height less 2610: at the opening size that is 9600 - 4800 - 175 =
    // 4625 wide and 6750 - 2610 = 4140 high.
    const int width = layout.realisticSize ? 2550 : layout.Width();
    const int height = layout.realisticSize ? 1825 : layout.formHeight - 2610;
    // "Edit List..." stands a little above the Back button.
    const int buttonTop = TwipsToPixels(layout.buttonTop) - TwipsToPixels(360) -
                          TwipsToPixels(375) - TwipsToPixels(layout.top);
    // The list ends above the button, so the button never covers a row.
    const int listHeight = std::min(TwipsToPixels(height), buttonTop - TwipsToPixels(60));
    lstListItems->setGeometry(0, 0, TwipsToPixels(width), listHeight);
    cmdEditHelpList->setGeometry(0, buttonTop, TwipsToPixels(1095), TwipsToPixels(375));
    // The pane spans its wider child and reaches down to whichever ends lower, the list or the
    // button.
    setGeometry(TwipsToPixels(layout.left), TwipsToPixels(layout.top),
                std::max(lstListItems->width(), cmdEditHelpList->width()),
                std::max(lstListItems->height(), buttonTop + cmdEditHelpList->height()));
}
