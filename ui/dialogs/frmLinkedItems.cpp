/*
 * Shows the given entries in a list and hands back the item index stored with the one the user
 * chooses. View, Enter on the list and a double-click all go through cmdDone_Click, which sets
 * answer only while an entry is current. ChooseItem builds the dialog and returns answer, so
 * leaving any other way gives nullopt.
 */
#include "frmLinkedItems.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "DialogParts.h"

frmLinkedItems::frmLinkedItems(QWidget* parent, const std::vector<ListBoxEntry>& entries)
    : QDialog(parent) {
    PrepareDialog(this, "frmLinkedItems", "Vellix Editor - Parent Item(s)", parent);

    Label17 = NamedLabel(this, "Label17", "This is item is a child of:");
    lstLinkedItems = EntryList(this, "lstLinkedItems", entries);
    Label17->setBuddy(lstLinkedItems);
    cmdDone = NamedButton(this, "cmdDone", "&View");
    cmdCancel = NamedButton(this, "cmdCancel", "&Cancel");

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(cmdDone);
    buttonRow->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label17);
    layout->addWidget(lstLinkedItems, 1);
    layout->addLayout(buttonRow);
    lstLinkedItems->setFocus();
    resize(320, 240);

    connect(cmdDone, &QPushButton::clicked, this, &frmLinkedItems::cmdDone_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstLinkedItems, &QListWidget::itemDoubleClicked, this, &frmLinkedItems::cmdDone_Click);
    OnEnterKey(lstLinkedItems, [this] { cmdDone_Click(); });
}

void frmLinkedItems::cmdDone_Click() {
    // With no entry there is nowhere to go; the dialog stays for Cancel.
    const QListWidgetItem* entry = lstLinkedItems->currentItem();
    if (!entry) return;
    // The item index is read from the entry's Qt::UserRole data; an entry with no such data gives
    // 0.
    answer = entry->data(Qt::UserRole).toInt();
    accept();
}

std::optional<int32_t> frmLinkedItems::ChooseItem(QWidget* parent,
                                                  const std::vector<ListBoxEntry>& entries) {
    return RunModal(new frmLinkedItems(parent, entries), &frmLinkedItems::answer,
                    std::optional<int32_t>{});
}
