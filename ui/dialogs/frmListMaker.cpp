#include "frmListMaker.h"

#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>
#include <numeric>

#include "Accessibility.h"
#include "ComRoutines.h"
#include "CommandGuard.h"
#include "Fonts.h"
#include "ItemStore.h"
#include "ListEntryModel.h"
#include "Messages.h"
#include "NamedControls.h"
#include "TextCodec.h"
#include "Twips.h"

namespace {

constexpr int kFormWidth = 8000;
constexpr int kFormHeight = 5000;
constexpr int kMinFormWidth = 8000;
constexpr int kMinFormHeight = 3500;
// The layout's figures count the title bar and borders as part of the window; a
// fixed allowance stands in for them, so the layout does not depend on the
// window manager's decorations.
constexpr int kNominalFrameWidth = 8 * kTwipsPerPixel;
constexpr int kNominalFrameHeight = 31 * kTwipsPerPixel;
constexpr int kButtonHeight = 315;
// The buttons between the lists are as wide as their longest caption needs;
// the lists leave them that room.
constexpr int kListWidth = 2895;
constexpr int kAllItemsLeft = 4800;
constexpr int kMiddleButtonLeft = 3120;
constexpr int kMiddleButtonWidth = 1575;
constexpr int kStatusBarHeight = 300;

// The text of an entry: the item's name and one blank. An index that names no
// item (a list from a damaged file) shows no name but keeps its number.
ListEntry EntryFor(int16_t itemIndex) {
    QString text;
    if (itemIndex >= 0 && itemIndex < GetItemCount() && InfoItems[static_cast<size_t>(itemIndex)]) {
        text = FromAnsi(InfoItems[static_cast<size_t>(itemIndex)]->Name);
    }
    text += ' ';
    return {text, itemIndex};
}

// One flag per row of the view: is the row selected. Read from the selection's
// ranges, so a list with every entry selected costs one pass.
std::vector<char> SelectedRows(const QListView* view) {
    std::vector<char> selected(static_cast<size_t>(view->model()->rowCount()), 0);
    for (const QItemSelectionRange& range : view->selectionModel()->selection()) {
        std::fill(selected.begin() + range.top(), selected.begin() + range.bottom() + 1, 1);
    }
    return selected;
}

// Selects exactly the flagged rows, one range per run of neighbours.
void SelectRows(QListView* view, const std::vector<char>& selected) {
    QItemSelection selection;
    const QAbstractItemModel* model = view->model();
    for (size_t row = 0; row < selected.size();) {
        if (!selected[row]) {
            ++row;
            continue;
        }
        size_t end = row;
        while (end + 1 < selected.size() && selected[end + 1]) ++end;
        selection.append(QItemSelectionRange(model->index(static_cast<int>(row), 0),
                                             model->index(static_cast<int>(end), 0)));
        row = end + 1;
    }
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// Makes row the focused entry without touching the selection; -1 for none.
void FocusRow(QListView* view, int row) {
    QModelIndex index = row >= 0 ? view->model()->index(row, 0) : QModelIndex();
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    if (index.isValid()) view->scrollTo(index);
}

}  // namespace

frmListMaker::frmListMaker(QWidget* parent, const std::string& list, const std::string& title)
    : QDialog(parent), listTitle(title) {
    // Read before anything is built, so a list that cannot be edited is refused
    // with nothing shown.
    std::vector<int16_t> indices;
    indices.resize(static_cast<size_t>(ParseIntList(indices, list)));

    EnsureAccessibility();
    setObjectName("frmListMaker");
    setWindowTitle("Vellix Editor - List Maker");
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    if (parent) setWindowIcon(parent->window()->windowIcon());
    setFont(NamedFont("Tahoma", 8));
    CreateControls();
    Form_Load(indices);
    // Below the smallest layout the controls would overlap.
    setMinimumSize(Px(kMinFormWidth - kNominalFrameWidth),
                   Px(kMinFormHeight - kNominalFrameHeight));
    resize(Px(kFormWidth - kNominalFrameWidth), Px(kFormHeight - kNominalFrameHeight));
}

frmListMaker::~frmListMaker() = default;

void frmListMaker::CreateControls() {
    auto list = [this](const char* name, ListEntryModel* model) {
        auto* view = new QListView(this);
        view->setObjectName(name);
        view->setModel(model);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Every row is one line of the same font: the view never measures the
        // 32767 entries of a large database one by one.
        view->setUniformItemSizes(true);
        return view;
    };

    curListModel = new ListEntryModel(this);
    allItemsModel = new ListEntryModel(this);
    lblCurList = NamedLabel(this, "lblCurList", "Current List");
    lstCurList = list("lstCurList", curListModel);
    lblAllItems = NamedLabel(this, "lblAllItems", "All Available Items");
    lstAllItems = list("lstAllItems", allItemsModel);
    lstAllItems->installEventFilter(this);
    // The caption over the current list is the list's own name; read aloud, the
    // list says what it is as well.
    lblCurList->setBuddy(lstCurList);
    lstCurList->setAccessibleName("Current List");
    lblAllItems->setBuddy(lstAllItems);
    cmdAttach = NamedButton(this, "cmdAttach", "Attach Item(s)");
    cmdRemove = NamedButton(this, "cmdRemove", "Remove Item(s)");
    cmdUp = NamedButton(this, "cmdUp", "");
    cmdUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cmdUp->setToolTip("Move the selected entries up");
    cmdUp->setAccessibleName("Move Up");
    cmdUp->setAccessibleDescription(cmdUp->toolTip());
    cmdDn = NamedButton(this, "cmdDn", "");
    cmdDn->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    cmdDn->setToolTip("Move the selected entries down");
    cmdDn->setAccessibleName("Move Down");
    cmdDn->setAccessibleDescription(cmdDn->toolTip());
    cmdSort = NamedButton(this, "cmdSort", "Sort List");
    cmdRSort = NamedButton(this, "cmdRSort", "R-Sort List");
    cmdRSort->setAccessibleName("Sort List in Reverse");
    // Each "Select All" stands below its list; read aloud, it names the list.
    cmdCurrentSelectAll = NamedButton(this, "cmdCurrentSelectAll", "Select All");
    cmdCurrentSelectAll->setAccessibleName("Select All of Current List");
    cmdAllSelectAll = NamedButton(this, "cmdAllSelectAll", "Select All");
    cmdAllSelectAll->setAccessibleName("Select All Available Items");
    cmdDone = NamedButton(this, "cmdDone", "&Done");
    cmdCancel = NamedButton(this, "cmdCancel", "&Cancel");

    statusBar = new QStatusBar(this);
    statusBar->setObjectName("statusBar");
    statusBar->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        statusPanel[i] = new QLabel(statusBar);
        statusPanel[i]->setObjectName("statusPanel" + QString::number(i + 1));
        statusBar->addWidget(statusPanel[i], 1);
    }

    // The places that do not follow the window's size.
    Place(lblCurList, 120, 120, kListWidth, 240);
    Place(lstCurList, 120, 360, kListWidth, 3050);
    Place(lblAllItems, kAllItemsLeft, 120, kListWidth, 240);
    Place(lstAllItems, kAllItemsLeft, 360, kListWidth, 3050);
    Place(cmdAttach, kMiddleButtonLeft, 360, kMiddleButtonWidth, kButtonHeight);
    Place(cmdRemove, kMiddleButtonLeft, 780, kMiddleButtonWidth, kButtonHeight);
    Place(cmdUp, kMiddleButtonLeft, 1200, kMiddleButtonWidth, kButtonHeight);
    Place(cmdDn, kMiddleButtonLeft, 1560, kMiddleButtonWidth, kButtonHeight);
    Place(cmdCurrentSelectAll, 120, 3540, 1215, kButtonHeight);
    Place(cmdSort, 120, 3900, 1215, kButtonHeight);
    Place(cmdRSort, 1440, 3900, 1215, kButtonHeight);
    Place(cmdAllSelectAll, 6480, 3540, 1215, kButtonHeight);
    Place(cmdCancel, 5280, 3900, 1095, kButtonHeight);
    Place(cmdDone, 6480, 3900, 1215, kButtonHeight);

    GuardedConnect(cmdAttach, &QPushButton::clicked, this, &frmListMaker::cmdAttach_Click);
    GuardedConnect(cmdRemove, &QPushButton::clicked, this, &frmListMaker::cmdRemove_Click);
    GuardedConnect(cmdUp, &QPushButton::clicked, this, &frmListMaker::cmdUp_Click);
    GuardedConnect(cmdDn, &QPushButton::clicked, this, &frmListMaker::cmdDn_Click);
    GuardedConnect(cmdSort, &QPushButton::clicked, this, &frmListMaker::cmdSort_Click);
    GuardedConnect(cmdRSort, &QPushButton::clicked, this, &frmListMaker::cmdRSort_Click);
    GuardedConnect(cmdCurrentSelectAll, &QPushButton::clicked, this,
                   &frmListMaker::cmdCurrentSelectAll_Click);
    GuardedConnect(cmdAllSelectAll, &QPushButton::clicked, this,
                   &frmListMaker::cmdAllSelectAll_Click);
    GuardedConnect(cmdDone, &QPushButton::clicked, this, &frmListMaker::cmdDone_Click);
    GuardedConnect(cmdCancel, &QPushButton::clicked, this, &frmListMaker::cmdCancel_Click);
    GuardedConnect(lstAllItems, &QListView::doubleClicked, this,
                   &frmListMaker::lstAllItems_DblClick);
    GuardedConnect(lstCurList, &QListView::doubleClicked, this, &frmListMaker::lstCurList_DblClick);
}

void frmListMaker::Form_Load(const std::vector<int16_t>& list) {
    lblCurList->setText(FromAnsi(listTitle));

    std::vector<ListEntry> current;
    current.reserve(list.size());
    for (int16_t itemIndex : list) current.push_back(EntryFor(itemIndex));
    curListModel->SetEntries(std::move(current));
    if (!list.empty()) {
        lstCurList->selectionModel()->setCurrentIndex(curListModel->index(0),
                                                      QItemSelectionModel::ClearAndSelect);
    }

    std::vector<ListEntry> available;
    const int32_t count = GetItemCount();
    available.reserve(static_cast<size_t>(count));
    for (int32_t item = 0; item < count; ++item) {
        available.push_back(EntryFor(static_cast<int16_t>(item)));
    }
    allItemsModel->SetEntries(std::move(available));
    if (count > 0) {
        lstAllItems->selectionModel()->setCurrentIndex(allItemsModel->index(0),
                                                       QItemSelectionModel::ClearAndSelect);
    }

    UpdateProgressBar();
}

void frmListMaker::cmdAttach_Click() {
    const std::vector<char> selected = SelectedRows(lstAllItems);
    const std::vector<ListEntry>& available = allItemsModel->Entries();
    std::vector<ListEntry> attached;
    for (size_t row = 0; row < selected.size(); ++row) {
        if (selected[row]) attached.push_back(available[row]);
    }
    if (attached.empty()) return;

    // A list is stored with a 16-bit count: refuse before anything changes.
    const size_t listed = curListModel->Entries().size();
    if (listed + attached.size() > static_cast<size_t>(kMaxItemCount)) {
        ReportMessage("A list holds at most " + std::to_string(kMaxItemCount) + " items: '" +
                      listTitle + "' has " + std::to_string(listed) + ", so " +
                      std::to_string(attached.size()) + " more cannot be attached.");
        return;
    }

    // The attached entries go before the focused entry, which moves down with
    // the rest, in the order of the available list.
    QModelIndex focused = lstCurList->currentIndex();
    int position = focused.isValid() ? focused.row() : static_cast<int>(listed);
    curListModel->InsertEntries(position, std::move(attached));
    lstAllItems->selectionModel()->clearSelection();
    UpdateProgressBar();
}

void frmListMaker::cmdRemove_Click() {
    const std::vector<char> selected = SelectedRows(lstCurList);
    const std::vector<ListEntry>& entries = curListModel->Entries();
    std::vector<ListEntry> kept;
    kept.reserve(entries.size());
    const int focused = lstCurList->currentIndex().row();
    int focusAfter = -1;
    for (size_t row = 0; row < entries.size(); ++row) {
        // The focus stays on its entry, or passes to the first entry left after it.
        if (static_cast<int>(row) == focused) focusAfter = static_cast<int>(kept.size());
        if (!selected[row]) kept.push_back(entries[row]);
    }
    if (kept.size() == entries.size()) return;
    if (focusAfter >= static_cast<int>(kept.size())) focusAfter = static_cast<int>(kept.size()) - 1;

    curListModel->SetEntries(std::move(kept));
    FocusRow(lstCurList, focusAfter);
    UpdateProgressBar();
}

void frmListMaker::cmdUp_Click() {
    // A selected entry changes place with the unselected one above it; visiting
    // from the top moves a block of selected entries up as a whole, and a block
    // already at the top stays.
    const std::vector<char> selected = SelectedRows(lstCurList);
    std::vector<size_t> order(selected.size());
    std::iota(order.begin(), order.end(), 0);
    for (size_t i = 1; i < order.size(); ++i) {
        if (selected[order[i]] && !selected[order[i - 1]]) std::swap(order[i], order[i - 1]);
    }
    ReorderCurrentList(order, selected);
}

void frmListMaker::cmdDn_Click() {
    const std::vector<char> selected = SelectedRows(lstCurList);
    std::vector<size_t> order(selected.size());
    std::iota(order.begin(), order.end(), 0);
    for (size_t i = order.size(); i-- > 1;) {
        if (selected[order[i - 1]] && !selected[order[i]]) std::swap(order[i - 1], order[i]);
    }
    ReorderCurrentList(order, selected);
}

void frmListMaker::cmdSort_Click() {
    SortList(false);
}

void frmListMaker::cmdRSort_Click() {
    SortList(true);
}

void frmListMaker::SortList(bool descending) {
    // Texts compare by their character codes alone: upper case before lower
    // case, no locale rules. Entries with equal texts keep their order in the
    // ascending sort; the descending sort is its exact reverse, so there they
    // come in the reverse of their order.
    const std::vector<ListEntry>& entries = curListModel->Entries();
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&entries](size_t a, size_t b) {
        return QString::compare(entries[a].text, entries[b].text, Qt::CaseSensitive) < 0;
    });
    if (descending) std::reverse(order.begin(), order.end());
    ReorderCurrentList(order, SelectedRows(lstCurList));
}

void frmListMaker::ReorderCurrentList(const std::vector<size_t>& order,
                                      const std::vector<char>& selected) {
    const std::vector<ListEntry>& entries = curListModel->Entries();
    const int focused = lstCurList->currentIndex().row();
    std::vector<ListEntry> reordered;
    reordered.reserve(order.size());
    std::vector<char> reselected(order.size(), 0);
    int focusAfter = -1;
    for (size_t row = 0; row < order.size(); ++row) {
        reordered.push_back(entries[order[row]]);
        reselected[row] = selected[order[row]];
        if (static_cast<int>(order[row]) == focused) focusAfter = static_cast<int>(row);
    }
    curListModel->ReorderEntries(std::move(reordered));
    SelectRows(lstCurList, reselected);
    FocusRow(lstCurList, focusAfter);
}

void frmListMaker::cmdCurrentSelectAll_Click() {
    lstCurList->selectAll();
}

void frmListMaker::cmdAllSelectAll_Click() {
    lstAllItems->selectAll();
}

void frmListMaker::cmdDone_Click() {
    std::vector<int16_t> indices;
    indices.reserve(curListModel->Entries().size());
    for (const ListEntry& entry : curListModel->Entries()) indices.push_back(entry.itemIndex);
    result = JoinIntList(indices);
    accept();
}

void frmListMaker::cmdCancel_Click() {
    reject();
}

void frmListMaker::lstAllItems_DblClick() {
    cmdAttach_Click();
}

void frmListMaker::lstCurList_DblClick() {
    cmdRemove_Click();
}

void frmListMaker::UpdateProgressBar() {
    statusPanel[0]->setText(QString::number(curListModel->Entries().size()) + " list items");
    statusPanel[1]->setText(QString::number(allItemsModel->Entries().size()) +
                            " items to choose from");
}

void frmListMaker::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    RunCommand([this] { ResizeMe(); });
}

void frmListMaker::ResizeMe() {
    const int formWidth = std::max(PixelsToTwips(width()) + kNominalFrameWidth, kMinFormWidth);
    const int formHeight = std::max(PixelsToTwips(height()) + kNominalFrameHeight, kMinFormHeight);
    const int dw = formWidth - kMinFormWidth;
    const int dh = formHeight - kMinFormHeight;
    const int listWidth = dw / 2 + kListWidth;
    const int listHeight = dh + 1550;

    lstCurList->resize(Px(listWidth), Px(listHeight));
    lblCurList->setGeometry(lstCurList->x(), lblCurList->y(), lstCurList->width(),
                            lblCurList->height());
    lstAllItems->setGeometry(Px(dw / 2 + kAllItemsLeft), lstAllItems->y(), Px(listWidth),
                             Px(listHeight));
    lblAllItems->setGeometry(lstAllItems->x(), lblAllItems->y(), lstAllItems->width(),
                             lblAllItems->height());
    for (QPushButton* middle : {cmdAttach, cmdRemove, cmdUp, cmdDn}) {
        middle->move(Px(dw / 2 + kMiddleButtonLeft), middle->y());
    }
    cmdSort->move(cmdSort->x(), Px(dh + 2400));
    cmdRSort->move(cmdRSort->x(), Px(dh + 2400));
    cmdCurrentSelectAll->move(cmdCurrentSelectAll->x(), Px(dh + 2040));
    cmdAllSelectAll->move(Px(dw + 6480), Px(dh + 2040));
    cmdDone->move(Px(dw + 6480), Px(dh + 2400));
    cmdCancel->move(Px(dw + 5280), Px(dh + 2400));
    statusBar->setGeometry(0, height() - Px(kStatusBarHeight), width(), Px(kStatusBarHeight));
}

bool frmListMaker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstAllItems && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            RunCommand([this] { cmdAttach_Click(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<std::string> frmListMaker::EditList(QWidget* parent, const std::string& list,
                                                  const std::string& itemName) {
    // Owned by a pointer that notices when the parent takes the dialog with it.
    QPointer<frmListMaker> dialog = new frmListMaker(parent, list, itemName);
    dialog->exec();
    std::optional<std::string> answer = dialog ? dialog->Result() : std::nullopt;
    delete dialog.data();
    return answer;
}
