/*
 * Builds the main window's widgets once, in Tab order, as the central widget's children and the
 * status bar's panels, and places them at fixed twip positions. LayOut later stretches the list
 * column, the item name box and the Back/Contents row to the window's size. PaneLayoutFor reads
 * Back's current height on the screen, so it gives the right answer only after LayOut has moved
 * Back. The four status panels and prgOne share the status bar, and the bar stands in for the
 * panels while it is shown. The header routines convert between the database's Windows-1252
 * strings and the boxes through FromAnsi and ToAnsi.
 */
#include "MainControls.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <optional>

#include "FontSamples.h"
#include "Fonts.h"
#include "ItemPanes.h"
#include "NamedControls.h"
#include "SpreadGrid.h"
#include "StringRoutines.h"
#include "TargetApps.h"
#include "TextBoxes.h"
#include "TextCodec.h"
#include "Twips.h"
#include "clsVellixItem.h"

namespace {
// The find box above the item list takes this much of the list's height.
constexpr int kFindBoxHeight = 315;
// The gap between the find box and the list. kFindBox is the vertical space the find box takes
// from the list panel: 315 + 30 = 345, so the list starts at 1380 + 345 = 1725 twips.
constexpr int kFindBoxGap = 30;
constexpr int kFindBox = kFindBoxHeight + kFindBoxGap;
// The item buttons share one column 960 twips wide. Up and Down split it as 960 / 2 - 15 = 465
// each, with Down starting at 3690 + 480 + 15 = 4185, which leaves 30 twips between them.
constexpr int kItemButtonsLeft = 3690;
constexpr int kItemButtonsWidth = 960;
constexpr int kItemButtonHeight = 345;
// The right side: the name box, the pane below it, Back and Contents below that.
constexpr int kRightSideLeft = 4800;
// The pane's top edge, which PaneLayoutFor passes on. It lies below the item name box, which ends
// at 440 + 360 = 800.
constexpr int kPaneTop = 840;
// Used both for the designed place and in LayOut, where Contents is kept 200 twips in from the
// right edge.
constexpr int kNavigationButtonWidth = 1095;

// Fills a widget's background with one colour through its palette.
void SetBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    // When the colour and auto-fill are already in place, the palette is left untouched, so
    // repeated calls with the same kind change nothing.
    if (palette.color(QPalette::Window) == colour && widget->autoFillBackground()) return;
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The window's colour behind an item of a kind, when colours are coded.
std::optional<QColor> KindColour(int16_t kind, bool contents) {
    switch (kind) {
        case kKindList:
            // A list item is white when it is the Contents list and light green otherwise.
            return contents ? QColor(255, 255, 255) : QColor(128, 255, 128);
        case kKindText:
            return QColor(224, 224, 224);
        case kKindBitmap:
            return QColor(192, 192, 255);
        case kKindTable:
            return QColor(192, 255, 255);
        case kKindStock:
            return QColor(255, 255, 192);
        default:
            // Any other kind has no colour, and ShowKindColour then leaves the central widget's
            // colour as it is.
            return std::nullopt;
    }
}
}  // namespace

// setCentralWidget hands the central widget to the window. Every control except the status panels
// and the progress bar is a child of central.
MainControls::MainControls(QMainWindow& window, EditSession& session)
    : central(new QWidget(&window)) {
    central->setObjectName("central");
    window.setCentralWidget(central);

    // A one-line box with a length limit, used for the two header boxes and the item name box.
    const auto lineEdit = [this](const char* name, int maxLength) {
        QLineEdit* box = OneLineBox(central, name);
        box->setMaxLength(maxLength);
        return box;
    };

    // Controls are made in the order of the Tab key.
    lblMainDetailBack = NamedLabel(central, "lblMainDetailBack", "");
    lblMainListBack = NamedLabel(central, "lblMainListBack", "");
    QLabel* lblVellixName = NamedLabel(central, "lblVellixName", "Vellix Title:");
    txtVellixName = lineEdit("txtVellixName", kMaxItemNameLength);
    QLabel* lblInternalInfoName = NamedLabel(central, "lblInternalInfoName", "Vellix ID:");
    txtInternalInfoName = lineEdit("txtInternalInfoName", kMaxDatabaseIdLength);
    // Each label becomes the buddy of the box beside it, which pairs the two for focus and for
    // labelling.
    lblVellixName->setBuddy(txtVellixName);
    lblInternalInfoName->setBuddy(txtInternalInfoName);
    QLabel* lblApplication = NamedLabel(central, "lblApplication", "Application:");
    lblAppType = NamedLabel(central, "lblAppType", "");
    cmdChangeApp = NamedButton(central, "cmdChangeApp", "Change...");

    // The find box comes before the list it searches.
    txtFind = new QLineEdit(central);
    txtFind->setObjectName("txtFind");
    txtFind->setPlaceholderText("Find item (Ctrl+F)");
    txtFind->setClearButtonEnabled(true);
    txtFind->setAccessibleName("Find item");
    // The box's clear button is named by its action.
    if (auto* clear = txtFind->findChild<QAction*>()) clear->setText("Clear the find box");
    RefuseNulCharacters(txtFind);

    // A plain container for the grid. LayOut puts the grid at its top-left corner and sizes the
    // two separately.
    picVellixItems = new QWidget(central);
    picVellixItems->setObjectName("picVellixItems");
    grdVellixItems = new SpreadGrid(picVellixItems);
    grdVellixItems->setObjectName("grdVellixItems");
    grdVellixItems->SetMaxCols(2);
    // Column 0 gets no width, so only the kind column (1, 230 twips) and the name column (2, 3000
    // twips) take space.
    grdVellixItems->SetColWidthTwips(0, 0);
    grdVellixItems->SetColWidthTwips(1, 230);
    grdVellixItems->SetColWidthTwips(2, 3000);
    grdVellixItems->SetGridLines(false);
    grdVellixItems->SetColHeadersVisible(false);
    // Compact rows with small kind icons, as an item list should look.
    grdVellixItems->setIconSize(QSize(12, 12));
    // Rows default to 18 pixels and never get shorter than 16.
    grdVellixItems->verticalHeader()->setMinimumSectionSize(16);
    grdVellixItems->verticalHeader()->setDefaultSectionSize(18);
    grdVellixItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdVellixItems->setAccessibleName("Items");
    // The headings are not shown, but assistive tools name the columns by them.
    grdVellixItems->SetText(1, 0, "Kind");
    grdVellixItems->SetText(2, 0, "Name");

    cmdAddList = NamedButton(central, "cmdAddList", "&Add...");
    cmdDeleteInfoItem = NamedButton(central, "cmdDeleteInfoItem", "&Delete");
    // Makes an icon-only button. Because its text is empty, the caption goes into the accessible
    // name, and the tooltip names the shortcut key that is set on the button.
    auto moveButton = [&](const char* name, QStyle::StandardPixmap arrow, const char* caption,
                          const char* tooltip, const char* keys) {
        QPushButton* widget = NamedButton(central, name, "");
        widget->setIcon(central->style()->standardIcon(arrow));
        widget->setAccessibleName(caption);
        widget->setToolTip(tooltip);
        widget->setShortcut(QKeySequence(keys));
        return widget;
    };
    cmdUp =
        moveButton("cmdUp", QStyle::SP_ArrowUp, "Move Up", "Move the item up (Alt+Up)", "Alt+Up");
    cmdDn = moveButton("cmdDn", QStyle::SP_ArrowDown, "Move Down", "Move the item down (Alt+Down)",
                       "Alt+Down");
    cmdImport = NamedButton(central, "cmdImport", "&Import...");
    fonts = new FontSamples(central);

    txtItemName = lineEdit("txtItemName", kMaxItemNameLength);
    txtItemName->setAlignment(Qt::AlignCenter);
    txtItemName->setAccessibleName("Item name");
    txtItemName->setFont(NamedFont("Tahoma", 9.75));
    panes = std::make_unique<ItemPanes>(session, central);
    // Back and Contents stand below the pane.
    cmdBack = NamedButton(central, "cmdBack", "&Back");
    cmdContents = NamedButton(central, "cmdContents", "&Contents");
    // Back starts hidden. Its place is set here and moved by LayOut.
    cmdBack->hide();

    // The designed places; LayOut adjusts what depends on the window's size.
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
    // The designed height is 3930 - 345 = 3585 twips. LayOut derives the same figure when the form
    // is 6750 twips high.
    Place(picVellixItems, 60, 1380 + kFindBox, 3540, 3930 - kFindBox);
    // The item commands stand in a column below the font samples, beside the
    // list they act on.
    Place(cmdAddList, kItemButtonsLeft, 3105, kItemButtonsWidth, kItemButtonHeight);
    Place(cmdDeleteInfoItem, kItemButtonsLeft, 3480, kItemButtonsWidth, kItemButtonHeight);
    Place(cmdUp, kItemButtonsLeft, 3855, kItemButtonsWidth / 2 - 15, kItemButtonHeight);
    Place(cmdDn, kItemButtonsLeft + kItemButtonsWidth / 2 + 15, 3855, kItemButtonsWidth / 2 - 15,
          kItemButtonHeight);
    Place(cmdImport, kItemButtonsLeft, 4230, kItemButtonsWidth, kItemButtonHeight);
    Place(txtItemName, kRightSideLeft, 440, 4050, 360);
    Place(cmdBack, kRightSideLeft, 5000, kNavigationButtonWidth, 375);
    // The designed x of 7800 is replaced by LayOut, which measures it from the window's right
    // edge.
    Place(cmdContents, 7800, 5000, kNavigationButtonWidth, 375);
    // Keeps both background labels beneath every sibling, so they never cover the controls that
    // stand on them.
    lblMainDetailBack->lower();
    lblMainListBack->lower();

    statusBar = window.statusBar();
    statusBar->setObjectName("statusBar");
    // Four labels, named statusPanel1 to statusPanel4. The first has stretch 2 and the others 1,
    // so the caption panel gets twice the share of each number panel.
    for (int i = 0; i < 4; ++i) {
        statusPanel[i] = new QLabel(&window);
        statusPanel[i]->setObjectName("statusPanel" + QString::number(i + 1));
        statusBar->addWidget(statusPanel[i], i == 0 ? 2 : 1);
    }
    prgOne = new QProgressBar(&window);
    prgOne->setObjectName("prgOne");
    // The range 0..1000 matches the values that ShowProgress passes through.
    prgOne->setRange(0, 1000);
    prgOne->setTextVisible(false);
    // The bar stays hidden and outside the status bar until ShowProgressBar(true) adds it.
    prgOne->hide();
}

MainControls::~MainControls() = default;

// Every height is the form height minus a fixed margin, and Px turns twips into pixels. For a
// 6750-twip form: the grid is 6750 - 2880 - 345 = 3525, its panel 6750 - 2820 - 345 = 3585 and the
// list background 6750 - 2055 = 4695. For a width of 9600, Contents moves to 9600 - 1295 = 8305
// and the name box becomes 9600 - 4975 = 4625 wide.
void MainControls::LayOut(int formWidth, int formHeight, int buttonTop) {
    grdVellixItems->setGeometry(0, 0, Px(3540), Px(formHeight - 2880 - kFindBox));
    picVellixItems->resize(Px(3540), Px(formHeight - 2820 - kFindBox));
    lblMainListBack->resize(Px(3660), Px(formHeight - 2055));
    cmdContents->move(Px(formWidth - (kNavigationButtonWidth + 200)), Px(buttonTop));
    cmdBack->move(Px(kRightSideLeft), Px(buttonTop));
    txtItemName->resize(Px(formWidth - 4975), Px(360));
}

// The pane's bottom edge is Back's current y, converted back to twips. Left and top are the fixed
// right-side constants.
PaneLayout MainControls::PaneLayoutFor(int formWidth, int formHeight, bool realisticSize) const {
    return {formWidth,      formHeight, realisticSize, PixelsToTwips(cmdBack->y()),
            kRightSideLeft, kPaneTop};
}

// Each part is updated on its own. An empty caption still clears panel 1. The numbers, however,
// can never be cleared, because 0 leaves their panel as it is.
void MainControls::ShowStatus(const QString& caption, int64_t db, int64_t item, int32_t count) {
    if (caption != "-1") statusPanel[0]->setText(caption);
    if (db > 0) statusPanel[1]->setText("DB: " + QString::number(db) + " bytes");
    if (item > 0) statusPanel[2]->setText("Item: " + QString::number(item) + " bytes");
    if (count > 0) statusPanel[3]->setText(QString::number(count) + " items");
}

// Showing hides the four panels, adds the bar with stretch 1 and resets it to 0. Hiding removes
// the bar from the status bar, without deleting it, and brings the panels back.
void MainControls::ShowProgressBar(bool show) {
    if (show) {
        for (QLabel* panel : statusPanel) panel->hide();
        statusBar->addWidget(prgOne, 1);
        prgOne->setValue(0);
        prgOne->show();
    } else {
        statusBar->removeWidget(prgOne);
        prgOne->hide();
        for (QLabel* panel : statusPanel) panel->show();
    }
    // repaint paints at once instead of waiting for a later event, so the change shows even when a
    // long read or write starts right away.
    statusBar->repaint();
}

// Without colour coding, the central widget and both background labels turn grey. With coding, the
// header background is light green, the list background white, and the central widget takes the
// kind's colour.
void MainControls::ShowKindColour(int16_t kind, bool contents, bool colourCoded) {
    const QColor grey(224, 224, 224);
    if (!colourCoded) {
        for (QWidget* widget : {central, static_cast<QWidget*>(lblMainDetailBack),
                                static_cast<QWidget*>(lblMainListBack)}) {
            SetBackground(widget, grey);
        }
        return;
    }
    SetBackground(lblMainDetailBack, QColor(192, 255, 192));
    SetBackground(lblMainListBack, QColor(255, 255, 255));
    // A code that names no kind leaves the window's colour as it is.
    if (std::optional<QColor> colour = KindColour(kind, contents)) SetBackground(central, *colour);
}

void MainControls::ShowHeader(const std::string& title, const std::string& palmName,
                              int16_t targetApp) {
    // The blockers silence the boxes' signals until the routine returns, so filling them is not
    // taken as an edit.
    const QSignalBlocker titleBlocker(txtVellixName);
    const QSignalBlocker palmNameBlocker(txtInternalInfoName);
    // A box that shows the value already keeps its caret.
    const QString titleText = FromAnsi(TrimSpaces(title));
    if (txtVellixName->text() != titleText) txtVellixName->setText(titleText);
    const QString palmNameText = FromAnsi(palmName);
    if (txtInternalInfoName->text() != palmNameText) txtInternalInfoName->setText(palmNameText);
    ShowTargetApp(targetApp);
}

void MainControls::ShowTargetApp(int16_t targetApp) {
    // A file whose type and creator match no row shows "unknown".
    lblAppType->setText(targetApp >= 0 && targetApp < kTargetAppCount
                            ? FromAnsi(TargetAppNames[targetApp])
                            : QString("unknown"));
}

bool MainControls::HeaderDiffers(const std::string& title, const std::string& palmName) const {
    // Both sides lose their trailing spaces before the comparison, so a stored title "Notes  "
    // shown as "Notes" does not count as a difference. The boxes are converted with ToAnsi, so a
    // character Windows-1252 lacks compares as '?'.
    return TrimTrailingSpaces(ToAnsi(txtVellixName->text())) != TrimTrailingSpaces(title) ||
           TrimTrailingSpaces(ToAnsi(txtInternalInfoName->text())) != TrimTrailingSpaces(palmName);
}
