#include "frmOptions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "DialogParts.h"
#include "TextBoxes.h"
#include "clsSettings.h"

namespace {

enum Heading { kView, kErrors, kTable };

struct Box {
    const char* name;
    // The access keys avoid C and D, which the buttons take.
    const char* caption;
    const char* key;
    Heading heading;
    // Showing an item depends on it: a change asks the window to show it again.
    bool display;
    bool enterIsDone;
};

// In the order in which the settings are read and stored, so that a new settings
// file lists them in that order too.
constexpr Box kBoxes[frmOptions::kBoxCount] = {
    {"chkUnlinked", "&Unlinked item warning before each save", "Unlinked Items Warning", kErrors,
     false, true},
    {"chkSuppressMessage", "&Suppress message boxes during command line execution",
     "Suppress Error Messages", kErrors, false, false},
    {"chkLogErrors", "&Log database import errors in .log file", "Log Errors", kErrors, false,
     true},
    {"chkShowSplashScreen", "Don't Show S&plash Screen", "Don't Show Splash Screen", kView, false,
     false},
    {"chkImportColumnWidths", "Column Widths &imported as first row", "Import Column Widths",
     kTable, false, false},
    {"chkRealisticSize", "Display Vellix Items using &Realistic Size", "Realistic Size", kView,
     true, true},
    {"chkColorCoded", "Colorful &background", "Color Coded", kView, true, true},
    {"chkTableFixedRows", "&Fix 2 rows and 1 column for scrolling in table Items",
     "Fixed Table Rows", kTable, true, true},
    {"chkTableGridLines", "Show &Grid Lines", "Table Grid Lines", kTable, true, false},
    {"chkProportionalTableWidths", "Pr&oportional table column widths", "ProportionalTableWidths",
     kTable, true, false},
};

// Column by column, top to bottom (indices into kBoxes): the order of the layout
// and of Tab.
constexpr int kLayoutOrder[frmOptions::kBoxCount] = {5, 6, 3, 0, 1, 2, 7, 9, 8, 4};

}  // namespace

frmOptions::frmOptions(QWidget* parent) : QDialog(parent) {
    PrepareDialog(this, "frmOptions", "Vellix Editor - Settings", parent);

    auto heading = [this](const char* name, const QString& title) {
        auto* frame = new QGroupBox(title, this);
        frame->setObjectName(name);
        new QVBoxLayout(frame);
        return frame;
    };
    fraView = heading("fraView", "View Settings");
    fraErrors = heading("fraErrors", "Error Tracking");
    fraTable = heading("fraTable", "Table Settings");
    QGroupBox* const frames[] = {fraView, fraErrors, fraTable};

    for (int i : kLayoutOrder) {
        QGroupBox* frame = frames[kBoxes[i].heading];
        boxes[i] = new QCheckBox(kBoxes[i].caption, frame);
        boxes[i]->setObjectName(kBoxes[i].name);
        frame->layout()->addWidget(boxes[i]);
        // Enter on any other box does nothing, rather than pressing whichever
        // button the dialog made its default.
        if (kBoxes[i].enterIsDone) {
            OnEnterKey(boxes[i], [this] { cmdDone_Click(); });
        } else {
            OnEnterKey(boxes[i], [] {});
        }
    }
    // The boxes keep together at the top of a frame taller than they need.
    for (QGroupBox* frame : frames) static_cast<QVBoxLayout*>(frame->layout())->addStretch(1);
    cmdCancel = NamedButton(this, "cmdCancel", "&Cancel");
    cmdDone = NamedButton(this, "cmdDone", "&Done");

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(cmdCancel);
    buttonRow->addWidget(cmdDone);
    auto* grid = new QGridLayout(this);
    grid->addWidget(fraView, 0, 0);
    grid->addWidget(fraErrors, 1, 0, 2, 1);
    grid->addWidget(fraTable, 0, 1, 2, 1);
    grid->addLayout(buttonRow, 2, 1, Qt::AlignBottom);

    QWidget* previous = nullptr;
    for (int i : kLayoutOrder) {
        if (previous) setTabOrder(previous, boxes[i]);
        previous = boxes[i];
    }
    setTabOrder(previous, cmdCancel);
    setTabOrder(cmdCancel, cmdDone);
    boxes[kLayoutOrder[0]]->setFocus();

    connect(cmdDone, &QPushButton::clicked, this, &frmOptions::cmdDone_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    Form_Load();
}

void frmOptions::Form_Load() {
    for (int i = 0; i < kBoxCount; ++i) {
        boxes[i]->setChecked(gSettings->GetSetting(kBoxes[i].key) == "1");
    }
}

void frmOptions::cmdDone_Click() {
    redrawNeeded = false;
    for (int i = 0; i < kBoxCount; ++i) {
        const bool changed =
            gSettings->SetSetting(kBoxes[i].key, boxes[i]->isChecked() ? "1" : "0");
        if (changed && kBoxes[i].display) redrawNeeded = true;
    }
    gSettings->Save();
    accept();
}

bool frmOptions::EditSettings(QWidget* parent) {
    return RunModal(new frmOptions(parent), &frmOptions::redrawNeeded, false);
}
