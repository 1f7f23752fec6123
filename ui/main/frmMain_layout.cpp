// The window's controls and their layout in twips, the realistic-size display,
// the five font samples and the keyboard behaviour of the one-line text boxes.

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "Accessibility.h"
#include "BitmapPane.h"
#include "CommandGuard.h"
#include "Fonts.h"
#include "ItemStore.h"
#include "ListPane.h"
#include "SpreadGrid.h"
#include "StockPane.h"
#include "StringRoutines.h"
#include "TablePane.h"
#include "TextBoxes.h"
#include "TextPane.h"
#include "Twips.h"
#include "clsDatabase.h"
#include "clsSettings.h"
#include "frmMain.h"

namespace {
constexpr int kMinFormWidth = 8475;
// The find box above the item list takes this much of the list's height.
constexpr int kFindBoxHeight = 315;
constexpr int kFindBoxGap = 30;
constexpr int kItemButtonsLeft = 3690;
constexpr int kItemButtonsWidth = 960;
constexpr int kItemButtonHeight = 345;
constexpr int kMinFormHeight = 5760;
// The window's outer size counts its title bar and borders, as the layout's
// figures assume.
constexpr int kNominalFrameWidth = 8 * kTwipsPerPixel;
constexpr int kNominalFrameHeight = 31 * kTwipsPerPixel;

struct FontSample {
    const char* family;
    double points;
    bool bold;
    int top;
    int height;
};
// The handheld's fonts are requested by name; where one is missing, a plain
// sans face of similar size stands in. This table is the one place that choice
// is made.
const FontSample kFontSamples[5] = {
    {"PilotStandard", 8.25, false, 1920, 180}, {"PilotBold", 8.25, true, 2115, 180},
    {"PilotLarge", 11.25, false, 2310, 225},   {"PilotBold12", 11.25, true, 2550, 210},
    {"Tahoma", 12, false, 2775, 270},
};

QFont SampleFont(int index) {
    const FontSample& sample = kFontSamples[index];
    return NamedFont(sample.family, sample.points, sample.bold);
}
}  // namespace

void frmMain::CreateControls() {
    central = new QWidget(this);
    central->setObjectName("central");
    setCentralWidget(central);

    auto label = [this](const char* name, const QString& text) {
        auto* widget = new QLabel(text, central);
        widget->setObjectName(name);
        return widget;
    };
    auto button = [this](const char* name, const QString& text) {
        auto* widget = new QPushButton(text, central);
        widget->setObjectName(name);
        return widget;
    };
    auto lineEdit = [this](const char* name) {
        auto* widget = new QLineEdit(central);
        widget->setObjectName(name);
        SetOneLineBoxKeys(widget);
        RefuseNulCharacters(widget);
        return widget;
    };

    lblMainDetailBack = label("lblMainDetailBack", "");
    lblMainListBack = label("lblMainListBack", "");
    lblVellixName = label("lblVellixName", "Vellix Title:");
    txtVellixName = lineEdit("txtVellixName");
    txtVellixName->setMaxLength(49);
    lblInternalInfoName = label("lblInternalInfoName", "Vellix ID:");
    txtInternalInfoName = lineEdit("txtInternalInfoName");
    txtInternalInfoName->setMaxLength(31);
    lblVellixName->setBuddy(txtVellixName);
    lblInternalInfoName->setBuddy(txtInternalInfoName);
    lblApplication = label("lblApplication", "Application:");
    lblAppType = label("lblAppType", "");
    cmdChangeApp = button("cmdChangeApp", "Change...");

    picVellixItems = new QWidget(central);
    picVellixItems->setObjectName("picVellixItems");
    grdVellixItems = new SpreadGrid(picVellixItems);
    grdVellixItems->setObjectName("grdVellixItems");
    grdVellixItems->SetMaxCols(2);
    grdVellixItems->SetColWidthTwips(0, 0);
    grdVellixItems->SetColWidthTwips(1, 230);
    grdVellixItems->SetColWidthTwips(2, 3000);
    grdVellixItems->SetGridLines(false);
    grdVellixItems->SetColHeadersVisible(false);
    // Compact rows with small kind icons, as an item list should look.
    grdVellixItems->setIconSize(QSize(12, 12));
    grdVellixItems->verticalHeader()->setMinimumSectionSize(16);
    grdVellixItems->verticalHeader()->setDefaultSectionSize(18);
    grdVellixItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdVellixItems->setAccessibleName("Items");
    // The headings are not shown, but assistive tools name the columns by them.
    grdVellixItems->SetText(1, 0, "Kind");
    grdVellixItems->SetText(2, 0, "Name");

    txtFind = new QLineEdit(central);
    txtFind->setObjectName("txtFind");
    txtFind->setPlaceholderText("Find item (Ctrl+F)");
    txtFind->setClearButtonEnabled(true);
    txtFind->setAccessibleName("Find item");
    // The box's clear button is named by its action.
    if (auto* clear = txtFind->findChild<QAction*>()) clear->setText("Clear the find box");
    RefuseNulCharacters(txtFind);

    cmdAddList = button("cmdAddList", "&Add...");
    cmdDeleteInfoItem = button("cmdDeleteInfoItem", "&Delete");
    cmdUp = button("cmdUp", "");
    cmdUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cmdUp->setToolTip("Move the item up (Alt+Up)");
    cmdUp->setAccessibleName("Move Up");
    cmdUp->setShortcut(QKeySequence("Alt+Up"));
    cmdDn = button("cmdDn", "");
    cmdDn->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    cmdDn->setToolTip("Move the item down (Alt+Down)");
    cmdDn->setAccessibleName("Move Down");
    cmdDn->setShortcut(QKeySequence("Alt+Down"));
    cmdImport = button("cmdImport", "&Import...");

    // The find box comes before the list it searches, in the order of the Tab key.
    QWidget::setTabOrder(txtFind, grdVellixItems);

    // The samples are one group of choices, the chosen font checked.
    auto* fraFont = new QWidget(central);
    fraFont->setObjectName("fraFont");
    MakeAccessibleGroup(fraFont, "Font");
    fraFont->setAccessibleDescription("The font of the item's contents");
    for (int i = 0; i < 5; ++i) {
        lblFont[i] = new QLabel("AbCdE", fraFont);
        lblFont[i]->setObjectName(QString("lblFont%1").arg(i));
        MakeAccessibleChoice(lblFont[i]);
        lblFont[i]->setAlignment(Qt::AlignCenter);
        lblFont[i]->setFont(SampleFont(i));
        lblFont[i]->setAutoFillBackground(true);
        // The samples are reached with Tab and chosen with Space or Enter, too.
        // A click chooses the font and leaves the focus where the user typed.
        lblFont[i]->setFocusPolicy(Qt::TabFocus);
        const QString sampleName =
            QString("Font %1: %2").arg(i + 1).arg(QString(kFontSamples[i].family));
        lblFont[i]->setToolTip(sampleName);
        lblFont[i]->setAccessibleName(sampleName);
        lblFont[i]->installEventFilter(this);
    }

    txtItemName = lineEdit("txtItemName");
    txtItemName->setMaxLength(49);
    txtItemName->setAlignment(Qt::AlignCenter);
    txtItemName->setAccessibleName("Item name");
    txtItemName->setFont(NamedFont("Tahoma", 9.75));
    listPane = new ListPane(session, central);
    textPane = new TextPane(session, central);
    panes[kKindList] = listPane;
    panes[kKindText] = textPane;
    panes[kKindBitmap] = new BitmapPane(session, central);
    tablePane = new TablePane(session, central);
    panes[kKindTable] = tablePane;
    stockPane = new StockPane(session, central);
    panes[kKindStock] = stockPane;
    for (ItemPane* pane : panes) {
        if (!pane) continue;
        pane->hide();
        ConnectPane(pane);
    }
    // Back and Contents come after the pane in the order of the Tab key, as they
    // stand below it.
    cmdBack = button("cmdBack", "&Back");
    cmdContents = button("cmdContents", "&Contents");
    cmdBack->hide();
    navigator = new ItemNavigator(grdVellixItems, cmdBack, txtFind, this);
    navigator->onRowEntered = [this](int32_t row) { grdVellixItems_LeaveRow(0, row); };
    navigator->onFindMissed = [this](const QString& message) { UpdateStatusBar(message, 0, 0, 0); };

    // The designed places; ResizeMe adjusts what depends on the window's size.
    Place(lblMainDetailBack, 0, 0, 4680, 1320);
    Place(lblVellixName, 120, 135, 1080, 285);
    Place(txtVellixName, 1260, 90, 3300, 345);
    Place(lblInternalInfoName, 120, 525, 1080, 285);
    Place(txtInternalInfoName, 1260, 480, 3300, 345);
    Place(lblApplication, 120, 915, 1080, 285);
    Place(lblAppType, 1260, 915, 2160, 285);
    Place(cmdChangeApp, 3480, 870, 1080, 375);
    Place(lblMainListBack, 0, 1320, 3660, 4695);
    Place(txtFind, 60, 1380, 3540, kFindBoxHeight);
    Place(picVellixItems, 60, 1380 + kFindBoxHeight + kFindBoxGap, 3540,
          3930 - kFindBoxHeight - kFindBoxGap);
    Place(cmdBack, 4800, 5000, 1095, 375);
    Place(cmdContents, 7800, 5000, 1095, 375);
    const int fontsTop = kFontSamples[0].top;
    Place(fraFont, 3720, fontsTop, 855, kFontSamples[4].top + kFontSamples[4].height - fontsTop);
    for (int i = 0; i < 5; ++i) {
        Place(lblFont[i], 0, kFontSamples[i].top - fontsTop, 855, kFontSamples[i].height);
    }
    // The item commands stand in a column below the font samples, beside the list
    // they act on.
    Place(cmdAddList, kItemButtonsLeft, 3105, kItemButtonsWidth, kItemButtonHeight);
    Place(cmdDeleteInfoItem, kItemButtonsLeft, 3480, kItemButtonsWidth, kItemButtonHeight);
    Place(cmdUp, kItemButtonsLeft, 3855, kItemButtonsWidth / 2 - 15, kItemButtonHeight);
    Place(cmdDn, kItemButtonsLeft + kItemButtonsWidth / 2 + 15, 3855, kItemButtonsWidth / 2 - 15,
          kItemButtonHeight);
    Place(cmdImport, kItemButtonsLeft, 4230, kItemButtonsWidth, kItemButtonHeight);
    Place(txtItemName, 4800, 440, 4050, 360);
    lblMainDetailBack->lower();
    lblMainListBack->lower();

    GuardedConnect(cmdChangeApp, &QPushButton::clicked, this, &frmMain::cmdChangeApp_Click);
    GuardedConnect(cmdBack, &QPushButton::clicked, this, &frmMain::cmdBack_Click);
    GuardedConnect(cmdContents, &QPushButton::clicked, this, &frmMain::cmdContents_Click);
    GuardedConnect(listPane, &ListPane::editListRequested, this, &frmMain::cmdEditHelpList_Click);
    // The stock pane's button is a command of its own already.
    connect(stockPane, &StockPane::editLinksRequested, this, &frmMain::EditStockLinks);
    GuardedInputConnect(textPane, &TextPane::textLengthChanged, this, &frmMain::txtTextItem_Change);
    GuardedConnect(cmdAddList, &QPushButton::clicked, this, &frmMain::cmdAddList_Click);
    GuardedConnect(cmdDeleteInfoItem, &QPushButton::clicked, this,
                   &frmMain::cmdDeleteInfoItem_Click);
    GuardedConnect(cmdUp, &QPushButton::clicked, this, &frmMain::cmdUp_Click);
    GuardedConnect(cmdDn, &QPushButton::clicked, this, &frmMain::cmdDn_Click);
    GuardedConnect(cmdImport, &QPushButton::clicked, this, &frmMain::cmdImport_Click);
    GuardedConnect(txtFind, &QLineEdit::textEdited, this, &frmMain::txtFind_Change);
    GuardedConnect(txtFind, &QLineEdit::returnPressed, this, &frmMain::txtFind_Enter);
    GuardedConnect(grdVellixItems, &SpreadGrid::LeaveRow, this, &frmMain::grdVellixItems_LeaveRow);
    GuardedInputConnect(txtItemName, &QLineEdit::textChanged, this, &frmMain::txtItemName_Change);
    GuardedInputConnect(txtVellixName, &QLineEdit::textChanged, this,
                        &frmMain::txtVellixName_Change);
    GuardedInputConnect(txtInternalInfoName, &QLineEdit::textChanged, this,
                        &frmMain::txtInternalInfoName_Change);
}

void frmMain::ConnectPane(ItemPane* pane) {
    GuardedInputConnect(pane, &ItemPane::edited, this, &frmMain::MarkChangedIfPaneDiffers);
    connect(pane, &ItemPane::goToItem, this, [this](int32_t index) {
        RunCommand([this, index] {
            int32_t row = index + 1;
            GoToItemRow(row);
        });
    });
}

void frmMain::HandleFixedTableRows() {
    tablePane->HandleFixedTableRows();
}

PaneLayout frmMain::CurrentPaneLayout() const {
    return {nFormWidth, nFormHeight, RealisticSize(), PixelsToTwips(cmdBack->y()), 4800, 840};
}

bool frmMain::RealisticSize() const {
    return LeadingNumber(gSettings->GetSetting("Realistic Size")) != 0;
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Laying the window out anew is no command: what is being typed stays open.
    if (gDatabase.exists() && gDatabase->screenDisplayFlag) {
        RunInputHandler([this] { ResizeMe(); });
    }
}

int frmMain::ToolbarHeight() const {
    return tbrMain && !tbrMain->isHidden() ? tbrMain->sizeHint().height() : 0;
}

void frmMain::SetInitialSize() {
    resize(Px(9600 - kNominalFrameWidth), Px(6750 - kNominalFrameHeight) + ToolbarHeight());
    // Below the layout's smallest size, controls would overlap.
    setMinimumSize(Px(kMinFormWidth - kNominalFrameWidth),
                   Px(kMinFormHeight - kNominalFrameHeight) + ToolbarHeight());
}

void frmMain::ResizeMe() {
    // The layout's figures count the title bar and borders as part of the window;
    // a fixed allowance stands in for them, so the layout does not depend on the
    // window manager's decorations.
    int width = PixelsToTwips(this->width()) + kNominalFrameWidth;
    // The toolbar sits above the layout's area, as the frame does.
    int height = PixelsToTwips(this->height() - ToolbarHeight()) + kNominalFrameHeight;
    nFormHeight = std::max(height, kMinFormHeight);
    nFormWidth = std::max(width, kMinFormWidth);
    // Positions inside the window count from below the menu bar.
    int statusHeight = PixelsToTwips(statusBar()->sizeHint().height());
    int clientBottom = nFormHeight - kNominalFrameHeight - PixelsToTwips(menuBar()->height());

    const int findBox = kFindBoxHeight + kFindBoxGap;
    grdVellixItems->setGeometry(0, 0, Px(3540), Px(nFormHeight - 2880 - findBox));
    picVellixItems->resize(Px(3540), Px(nFormHeight - 2820 - findBox));
    lblMainListBack->resize(Px(3660), Px(nFormHeight - 2055));
    int buttonTop = std::min(nFormHeight - (statusHeight + 375 + 775), clientBottom - 375 - 60);
    cmdContents->move(Px(nFormWidth - (1095 + 200)), Px(buttonTop));
    cmdBack->move(Px(4800), Px(buttonTop));
    txtItemName->resize(Px(nFormWidth - 4975), Px(360));
    // The pane shown is laid out anew, not filled again: the caret, the
    // selection and the scroll position stay where the user left them.
    LayOutShownPane();
}

void frmMain::LayOutShownPane() {
    ItemPane* pane = PaneOfKind(GetItemKind(-1));
    if (pane && !pane->isHidden()) pane->LayoutPane(CurrentPaneLayout());
}

void frmMain::HighlightFontLabel(int16_t index) {
    for (int i = 0; i < 5; ++i) {
        QPalette palette = lblFont[i]->palette();
        bool selected = i == index;
        palette.setColor(QPalette::Window, selected ? Qt::black : QColor(255, 255, 0));
        palette.setColor(QPalette::WindowText, selected ? Qt::white : Qt::black);
        lblFont[i]->setPalette(palette);
        SetAccessibleChoiceChecked(lblFont[i], selected);
    }
}

void frmMain::ApplyItemFont(ItemPane* pane, int16_t index) {
    if (index < 0 || index > 4) index = 0;
    pane->ApplyItemFont(SampleFont(index), index);
}

void frmMain::lblFont_Click(int index) {
    HighlightFontLabel(static_cast<int16_t>(index));
    nSelectedFont = static_cast<int16_t>(index);
    gSettings->SetSetting("nFont", std::to_string(index));
    // The pane takes the font in place, keeping what the user had in hand.
    if (ItemPane* pane = PaneOfKind(GetItemKind(-1)); pane && !pane->isHidden()) {
        ApplyItemFont(pane, nSelectedFont);
        LayOutShownPane();
    }
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 5; ++i) {
        if (watched != lblFont[i]) continue;
        const auto* key =
            event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        if (event->type() == QEvent::MouseButtonRelease ||
            (key && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return ||
                     key->key() == Qt::Key_Enter))) {
            RunCommand([this, i] { lblFont_Click(i); });
            return true;
        }
        // A sample with the focus is framed, as a button would show it.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            lblFont[i]->setFrameShape(event->type() == QEvent::FocusIn ? QFrame::Box
                                                                       : QFrame::NoFrame);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
