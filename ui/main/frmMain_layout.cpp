// The window's controls wired to its routines, its size and the layout that
// follows it, the realistic-size display and the choice of the font sample.

#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

#include "CommandGuard.h"
#include "FontSamples.h"
#include "ItemPanes.h"
#include "ListPane.h"
#include "MainControls.h"
#include "SpreadGrid.h"
#include "StockPane.h"
#include "StringRoutines.h"
#include "TablePane.h"
#include "TextPane.h"
#include "Twips.h"
#include "clsDatabase.h"
#include "clsSettings.h"
#include "frmMain.h"

namespace {
constexpr int kMinFormWidth = 8475;
constexpr int kMinFormHeight = 5760;
// The window's outer size counts its title bar and borders, as the layout's
// figures assume.
constexpr int kNominalFrameWidth = 8 * kTwipsPerPixel;
constexpr int kNominalFrameHeight = 31 * kTwipsPerPixel;

// The toolbar sits above the layout's area, as the frame does.
int ToolbarHeight(const QToolBar* toolbar) {
    return toolbar && !toolbar->isHidden() ? toolbar->sizeHint().height() : 0;
}
}  // namespace

void frmMain::ConnectControls() {
    GuardedConnect(ui->cmdChangeApp, &QPushButton::clicked, this, &frmMain::cmdChangeApp_Click);
    GuardedConnect(ui->cmdBack, &QPushButton::clicked, this, &frmMain::cmdBack_Click);
    GuardedConnect(ui->cmdContents, &QPushButton::clicked, this, &frmMain::cmdContents_Click);
    GuardedConnect(ui->cmdAddList, &QPushButton::clicked, this, &frmMain::cmdAddList_Click);
    GuardedConnect(ui->cmdDeleteInfoItem, &QPushButton::clicked, this,
                   &frmMain::cmdDeleteInfoItem_Click);
    GuardedConnect(ui->cmdUp, &QPushButton::clicked, this, &frmMain::cmdUp_Click);
    GuardedConnect(ui->cmdDn, &QPushButton::clicked, this, &frmMain::cmdDn_Click);
    GuardedConnect(ui->cmdImport, &QPushButton::clicked, this, &frmMain::cmdImport_Click);
    GuardedConnect(ui->fonts, &FontSamples::chosen, this, &frmMain::lblFont_Click);
    GuardedConnect(ui->grdVellixItems, &SpreadGrid::LeaveRow, this,
                   &frmMain::grdVellixItems_LeaveRow);
    GuardedInputConnect(ui->txtItemName, &QLineEdit::textChanged, this,
                        &frmMain::txtItemName_Change);
    // The header boxes mark the database changed as soon as they differ from it.
    for (QLineEdit* box : {ui->txtVellixName, ui->txtInternalInfoName}) {
        GuardedInputConnect(box, &QLineEdit::textChanged, this, &frmMain::MarkChangedIfPaneDiffers);
    }

    ItemPanes& panes = *ui->panes;
    GuardedConnect(panes.List(), &ListPane::editListRequested, this,
                   &frmMain::cmdEditHelpList_Click);
    // The stock pane's button is a command of its own already.
    connect(panes.Stock(), &StockPane::editLinksRequested, this, &frmMain::EditStockLinks);
    GuardedInputConnect(panes.Text(), &TextPane::textLengthChanged, this,
                        &frmMain::txtTextItem_Change);
    for (ItemPane* pane : panes.All()) {
        GuardedInputConnect(pane, &ItemPane::edited, this, &frmMain::MarkChangedIfPaneDiffers);
        connect(pane, &ItemPane::goToItem, this, [this](int32_t index) {
            RunCommand([this, index] {
                int32_t row = index + 1;
                GoToItemRow(row);
            });
        });
    }
}

void frmMain::HandleFixedTableRows() {
    ui->panes->Table()->HandleFixedTableRows();
}

PaneLayout frmMain::CurrentPaneLayout() const {
    const bool realistic = LeadingNumber(gSettings->GetSetting("Realistic Size")) != 0;
    return ui->PaneLayoutFor(nFormWidth, nFormHeight, realistic);
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Laying the window out anew is no command: what is being typed stays open.
    if (gDatabase.exists() && gDatabase->screenDisplayFlag) {
        RunInputHandler([this] { ResizeMe(); });
    }
}

void frmMain::PlaceWindow() {
    // The window opens 9600 x 6750 twips, frame included, at a first start.
    resize(Px(9600 - kNominalFrameWidth), Px(6750 - kNominalFrameHeight) + ToolbarHeight(tbrMain));
    // Below the layout's smallest size, controls would overlap.
    setMinimumSize(Px(kMinFormWidth - kNominalFrameWidth),
                   Px(kMinFormHeight - kNominalFrameHeight) + ToolbarHeight(tbrMain));
    // Afterwards, as the user left it; Qt puts a window that would lie off every
    // screen back on one.
    const std::string saved = gSettings->GetWindowGeometry();
    if (!saved.empty()) restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(saved)));
}

void frmMain::ResizeMe() {
    // The layout's figures count the title bar and borders as part of the window;
    // a fixed allowance stands in for them, so the layout does not depend on the
    // window manager's decorations.
    int width = PixelsToTwips(this->width()) + kNominalFrameWidth;
    int height = PixelsToTwips(this->height() - ToolbarHeight(tbrMain)) + kNominalFrameHeight;
    nFormHeight = std::max(height, kMinFormHeight);
    nFormWidth = std::max(width, kMinFormWidth);
    // Positions inside the window count from below the menu bar.
    int statusHeight = PixelsToTwips(statusBar()->sizeHint().height());
    int clientBottom = nFormHeight - kNominalFrameHeight - PixelsToTwips(menuBar()->height());

    int buttonTop = std::min(nFormHeight - (statusHeight + 375 + 775), clientBottom - 375 - 60);
    ui->LayOut(nFormWidth, nFormHeight, buttonTop);
    // The pane shown is laid out anew, not filled again: the caret, the
    // selection and the scroll position stay where the user left them.
    LayOutShownPane();
}

void frmMain::LayOutShownPane() {
    if (ItemPane* pane = ui->panes->ShownOfKind(GetItemKind(-1))) {
        pane->LayoutPane(CurrentPaneLayout());
    }
}

void frmMain::HighlightFontLabel(int16_t index) {
    ui->fonts->Highlight(index);
}

void frmMain::ApplyItemFont(ItemPane* pane, int16_t index) {
    if (index < 0 || index >= FontSamples::kCount) index = 0;
    pane->ApplyItemFont(FontSamples::SampleFont(index), index);
}

void frmMain::lblFont_Click(int index) {
    HighlightFontLabel(static_cast<int16_t>(index));
    nSelectedFont = static_cast<int16_t>(index);
    gSettings->SetSetting("nFont", std::to_string(index));
    // The pane takes the font in place, keeping what the user had in hand.
    if (ItemPane* pane = ui->panes->ShownOfKind(GetItemKind(-1))) {
        ApplyItemFont(pane, nSelectedFont);
        LayOutShownPane();
    }
}
