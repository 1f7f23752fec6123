#include "frmImport.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Accessibility.h"
#include "DialogParts.h"
#include "NamedControls.h"
#include "TextBoxes.h"

namespace {
// Indexed by kind code.
constexpr const char* kKindCaptions[] = {"&List", "&Text", "&Bitmap", "T&able", "&Stock"};
}  // namespace

frmImport::frmImport(QWidget* parent) : QDialog(parent) {
    PrepareDialog(this, "frmImport", "Vellix Editor - Import Data", parent);

    Label17_1 = NamedLabel(this, "Label17_1", "Name of Vellix Item to Import:");
    // Enter in the name box moves on to the kinds, as Tab does.
    txtItemName = OneLineBox(this, "txtItemName");
    txtItemName->setMaxLength(kMaxItemNameLength);
    Label17_1->setBuddy(txtItemName);
    Label17 = NamedLabel(this, "Label17", "Select Type of Vellix Item to Import:");
    // The kinds are one group, headed by the caption above them.
    auto* fraFormatType = new QWidget(this);
    fraFormatType->setObjectName("fraFormatType");
    MakeAccessibleGroup(fraFormatType, {}, Label17);
    for (int kind = 0; kind < kKindCount; ++kind) {
        // Siblings and auto-exclusive: one group, whose arrow keys move the choice.
        chkFormatType[kind] = new QRadioButton(kKindCaptions[kind], fraFormatType);
        chkFormatType[kind]->setObjectName(QString("chkFormatType%1").arg(kind));
        // Enter on a kind imports one item of it.
        OnEnterKey(chkFormatType[kind], [this] { cmdImport_Click(); });
        chkFormatType[kind]->installEventFilter(this);
    }
    chkFormatType[0]->setChecked(true);
    cmdImport = NamedButton(this, "cmdImport", "&Import Item...");
    cmdCancel = NamedButton(this, "cmdCancel", "&Cancel");
    cmdImportNewDB = NamedButton(this, "cmdImportNewDB", "&Database Image");
    cmdMassTextImport = NamedButton(this, "cmdMassTextImport", "&Raw Text Item List");

    // The item's name and kind on the left with the button that imports it;
    // the imports that need neither on their own below.
    auto* kinds = new QVBoxLayout(fraFormatType);
    kinds->setContentsMargins(0, 0, 0, 0);
    for (QRadioButton* option : chkFormatType) kinds->addWidget(option);
    auto* itemButtons = new QVBoxLayout;
    itemButtons->addWidget(cmdImport);
    itemButtons->addWidget(cmdCancel);
    itemButtons->addStretch(1);
    auto* otherButtons = new QHBoxLayout;
    otherButtons->addStretch(1);
    otherButtons->addWidget(cmdImportNewDB);
    otherButtons->addWidget(cmdMassTextImport);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label17_1, 0, 0);
    grid->addWidget(txtItemName, 1, 0);
    grid->addWidget(Label17, 2, 0);
    grid->addWidget(fraFormatType, 3, 0);
    grid->addLayout(itemButtons, 1, 1, 3, 1);
    grid->addLayout(otherButtons, 4, 0, 1, 2);
    grid->setColumnStretch(0, 1);

    QWidget* tabOrder[] = {txtItemName,      chkFormatType[0], chkFormatType[1], chkFormatType[2],
                           chkFormatType[3], chkFormatType[4], cmdImport,        cmdCancel,
                           cmdImportNewDB,   cmdMassTextImport};
    for (size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
    txtItemName->setFocus();

    connect(cmdImport, &QPushButton::clicked, this, &frmImport::cmdImport_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdImportNewDB, &QPushButton::clicked, this, &frmImport::cmdImportNewDB_Click);
    connect(cmdMassTextImport, &QPushButton::clicked, this, &frmImport::cmdMassTextImport_Click);
}

bool frmImport::eventFilter(QObject* watched, QEvent* event) {
    // Tab into the kinds lands on the selected one, so the focused kind is the
    // one Enter imports; the arrow keys move among them.
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        QRadioButton* selected = chkFormatType[GetSelectedFormatType()];
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) &&
            watched != selected) {
            selected->setFocus(reason);
        }
    }
    return QDialog::eventFilter(watched, event);
}

int16_t frmImport::GetSelectedFormatType() const {
    for (int kind = 0; kind < kKindCount; ++kind) {
        if (chkFormatType[kind]->isChecked()) return static_cast<int16_t>(kind);
    }
    return 0;
}

void frmImport::cmdImport_Click() {
    answer = ImportChoice{ImportChoice::Action::Item, GetSelectedFormatType(), txtItemName->text()};
    accept();
}

void frmImport::cmdMassTextImport_Click() {
    answer = ImportChoice{ImportChoice::Action::RawTextList, 0, {}};
    accept();
}

void frmImport::cmdImportNewDB_Click() {
    answer = ImportChoice{ImportChoice::Action::DatabaseImage, 0, {}};
    accept();
}

std::optional<ImportChoice> frmImport::Ask(QWidget* parent) {
    return RunModal(new frmImport(parent), &frmImport::answer, std::optional<ImportChoice>{});
}
