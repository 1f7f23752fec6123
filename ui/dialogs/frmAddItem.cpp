/*
 * Builds the add-item dialog: a list of the five kinds, each paired with its kind code, and a name
 * box limited to kMaxItemNameLength characters. Done, Enter in the name box or the list, and a
 * double-click on a kind all end in AcceptKind, which stores the kind code and the typed name in
 * answer and accepts. Ask shows the dialog modally and hands back answer, which stays empty when
 * the dialog is rejected.
 */
#include "frmAddItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "DialogParts.h"
#include "NamedControls.h"
#include "TextBoxes.h"
#include "clsVellixItem.h"

frmAddItem::frmAddItem(QWidget* parent) : QDialog(parent) {
    PrepareDialog(this, "frmAddItem", "Vellix Editor - Add Item", parent);

    lblCurList = NamedLabel(this, "lblCurList", "Select type of Item to add:");
    lstItemTypes = EntryList(this, "lstItemTypes",
                             {{"List", kKindList},
                              {"Text", kKindText},
                              {"Bitmap", kKindBitmap},
                              {"Table", kKindTable},
                              {"Stock", kKindStock}});
    lblCurList->setBuddy(lstItemTypes);
    Label1 = NamedLabel(this, "Label1", "Name:");
    // Enter in the name box accepts with the current kind, just as Done does.
    txtItemName = OneLineBox(this, "txtItemName", [this] { cmdDone_Click(); });
    txtItemName->setMaxLength(kMaxItemNameLength);
    Label1->setBuddy(txtItemName);
    cmdDone = NamedButton(this, "cmdDone", "&Done");
    cmdCancel = NamedButton(this, "cmdCancel", "&Cancel");

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(Label1);
    nameRow->addWidget(txtItemName, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(cmdDone);
    buttonRow->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblCurList);
    layout->addWidget(lstItemTypes, 1);
    layout->addLayout(nameRow);
    layout->addLayout(buttonRow);
    // Tab runs from the kinds to the name, then Done, then Cancel.
    setTabOrder(lstItemTypes, txtItemName);
    setTabOrder(txtItemName, cmdDone);
    setTabOrder(cmdDone, cmdCancel);
    lstItemTypes->setFocus();
    resize(300, 230);

    connect(cmdDone, &QPushButton::clicked, this, &frmAddItem::cmdDone_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstItemTypes, &QListWidget::itemDoubleClicked, this,
            &frmAddItem::lstItemTypes_DblClick);
    // Enter on the list accepts with its current kind.
    OnEnterKey(lstItemTypes, [this] { cmdDone_Click(); });
}

void frmAddItem::cmdDone_Click() {
    // A kind is always chosen: "List" is current from the start, and the list
    // cannot lose its current entry.
    AcceptKind(lstItemTypes->currentItem() ? lstItemTypes->currentItem() : lstItemTypes->item(0));
}

void frmAddItem::lstItemTypes_DblClick(QListWidgetItem* entry) {
    AcceptKind(entry);
}

void frmAddItem::AcceptKind(const QListWidgetItem* entry) {
    // The kind code is read from the entry's Qt::UserRole data and narrowed to 16 bits; the name
    // is kept exactly as typed, with no trimming.
    answer =
        NewItemChoice{static_cast<int16_t>(entry->data(Qt::UserRole).toInt()), txtItemName->text()};
    accept();
}

std::optional<NewItemChoice> frmAddItem::Ask(QWidget* parent) {
    return RunModal(new frmAddItem(parent), &frmAddItem::answer, std::optional<NewItemChoice>{});
}
