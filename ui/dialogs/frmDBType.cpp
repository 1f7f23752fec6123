#include "frmDBType.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "DialogParts.h"
#include "Globals.h"
#include "NamedControls.h"
#include "TargetApps.h"
#include "TextBoxes.h"
#include "TextCodec.h"

frmDBType::frmDBType(QWidget* parent) : QDialog(parent) {
    // The close box is the only other way out: it leaves the choice unmade.
    PrepareDialog(this, "frmDBType", "Vellix Editor - Select Target App", parent);

    Label1 = NamedLabel(this, "Label1", "Name:");
    txtItemName = OneLineBox(this, "txtItemName", [this] { cmdDone_Click(); });
    txtItemName->setMaxLength(kMaxItemNameLength);
    Label1->setBuddy(txtItemName);
    lblCurList = NamedLabel(this, "lblCurList", "Available target applications:");
    lstItemTypes = new QListWidget(this);
    lstItemTypes->setObjectName("lstItemTypes");
    lstItemTypes->setSelectionMode(QAbstractItemView::SingleSelection);
    lblCurList->setBuddy(lstItemTypes);
    cmdDone = NamedButton(this, "cmdDone", "&Done");
    // Enter is handled by the name box itself; no button takes it by default.
    cmdDone->setAutoDefault(false);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(Label1);
    nameRow->addWidget(txtItemName, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(cmdDone);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(lblCurList);
    layout->addWidget(lstItemTypes, 1);
    layout->addLayout(buttonRow);
    resize(360, 240);

    connect(cmdDone, &QPushButton::clicked, this, &frmDBType::cmdDone_Click);

    Form_Load();
}

void frmDBType::Form_Load() {
    int initialRow = gDialogResult.number;
    txtItemName->setText(FromAnsi(gDialogResult.text));
    gDialogResult.number = -1;

    // Every row is offered: a database opened for another application must be
    // able to keep it, or to be put back after a change.
    lstItemTypes->clear();
    for (int row = 0; row < kTargetAppCount; ++row) {
        auto* entry = new QListWidgetItem(FromAnsi(TargetAppNames[row]), lstItemTypes);
        entry->setData(Qt::UserRole, row);
    }

    initialRow = std::clamp(initialRow, 0, lstItemTypes->count() - 1);
    lstItemTypes->setCurrentRow(initialRow);
    txtItemName->setFocus();
}

void frmDBType::cmdDone_Click() {
    QListWidgetItem* selected = lstItemTypes->currentItem();
    if (!selected && lstItemTypes->count() > 0) selected = lstItemTypes->item(0);
    gDialogResult.number = selected ? selected->data(Qt::UserRole).toInt() : -1;
    gDialogResult.text = ToAnsi(txtItemName->text());
    accept();
}

void frmDBType::ShowModal(QWidget* parent) {
    // Owned by a pointer that notices when the parent takes the dialog with it.
    QPointer<frmDBType> dialog = new frmDBType(parent);
    dialog->exec();
    delete dialog.data();
}
