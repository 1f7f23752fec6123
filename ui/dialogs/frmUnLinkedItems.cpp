/*
 * Shows the orphan entries in a list with View and Cancel buttons, plus a Save button only when
 * offerSave is set. View, a double-click, Save or Enter fill answer and accept the dialog, and
 * Cancel rejects it without changing answer. Ask builds the dialog, runs it through RunModal and
 * takes the answer from it, passing a default OrphanAnswer whose action is Close.
 */
#include "frmUnLinkedItems.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "DialogParts.h"

frmUnLinkedItems::frmUnLinkedItems(QWidget* parent, const std::vector<ListBoxEntry>& entries,
                                   bool offerSave)
    : QDialog(parent) {
    PrepareDialog(this, "frmUnLinkedItems", "Vellix Editor - Orphans", parent);

    Label1 = NamedLabel(this, "Label1", "Unlinked Vellix Items");
    // Before a save the dialog says that the save waits for it, and Enter goes on
    // with the save.
    lblSaveWaiting =
        NamedLabel(this, "lblSaveWaiting",
                   "The save is waiting: Save goes on with it, View or Cancel stops it.");
    lblSaveWaiting->setWordWrap(true);
    lblSaveWaiting->setVisible(offerSave);
    lstUnLinkedItems = EntryList(this, "lstUnLinkedItems", entries);
    Label1->setBuddy(lstUnLinkedItems);
    cmdView = NamedButton(this, "cmdView", "&View");
    cmdCancel = NamedButton(this, "cmdCancel", "&Cancel");
    cmdDone = NamedButton(this, "cmdDone", "&Save");
    cmdDone->setVisible(offerSave);
    // With offerSave, Save is the default button and View does not take over as default on focus;
    // without it View becomes the auto-default.
    cmdDone->setDefault(offerSave);
    cmdView->setAutoDefault(!offerSave);
    cmdCancel->setAutoDefault(false);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(cmdView);
    buttonRow->addWidget(cmdCancel);
    buttonRow->addWidget(cmdDone);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSaveWaiting);
    layout->addWidget(Label1);
    layout->addWidget(lstUnLinkedItems, 1);
    layout->addLayout(buttonRow);
    lstUnLinkedItems->setFocus();
    resize(340, 260);

    connect(cmdView, &QPushButton::clicked, this, &frmUnLinkedItems::cmdView_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdDone, &QPushButton::clicked, this, &frmUnLinkedItems::cmdDone_Click);
    connect(lstUnLinkedItems, &QListWidget::itemDoubleClicked, this,
            &frmUnLinkedItems::cmdView_Click);
    // Enter in the list follows the same choice: Save when it is offered, otherwise View of the
    // current entry.
    OnEnterKey(lstUnLinkedItems,
               [this, offerSave] { offerSave ? cmdDone_Click() : cmdView_Click(); });
}

void frmUnLinkedItems::cmdView_Click() {
    // With no entry there is nowhere to go; the dialog stays for the other buttons.
    const QListWidgetItem* entry = lstUnLinkedItems->currentItem();
    if (!entry) return;
    // The entry's Qt::UserRole data holds the item index that the caller goes to.
    answer = {OrphanAnswer::Action::View, entry->data(Qt::UserRole).toInt()};
    accept();
}

void frmUnLinkedItems::cmdDone_Click() {
    // Save names no entry, so item keeps the -1 that OrphanAnswer also uses for Close.
    answer = {OrphanAnswer::Action::Save, -1};
    accept();
}

OrphanAnswer frmUnLinkedItems::Ask(QWidget* parent, const std::vector<ListBoxEntry>& entries,
                                   bool offerSave) {
    return RunModal(new frmUnLinkedItems(parent, entries, offerSave), &frmUnLinkedItems::answer,
                    OrphanAnswer{});
}
