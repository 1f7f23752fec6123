// The list maker on the offscreen platform: a small database built in memory,
// the dialog driven control by control, and the list text it hands back.

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ComRoutines.h"
#include "Globals.h"
#include "ItemStore.h"
#include "ScriptedPlatformHooks.h"
#include "SystemCalls.h"
#include "TestEnvironment.h"
#include "Twips.h"
#include "VellixError.h"
#include "frmListMaker.h"

using Rows = std::vector<int>;
// QTest data columns of std::string and std::optional<std::string> need these types known to
// QMetaType; without the declarations the addColumn and QFETCH calls below would not compile.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::optional<std::string>)

namespace {

// Names chosen for the sort: upper case before lower case, and two items that
// share a name.
const char* const kFixtureNames[] = {"Parts", "Fasteners", "About", "B",    "a",
                                     "A",     "Twin",      "Twin",  "Sizes"};
// Must equal the number of names above: FillItemStore reads kFixtureNames[i] for every i below
// this count, so item i is named kFixtureNames[i] (item 3 "B", item 4 "a", item 5 "A", items 6 and
// 7 "Twin").
constexpr int kFixtureCount = 9;

// Empties the store, then appends count list items, the i-th named name(i). The item number a list
// entry refers to is therefore i, so the list text "3,0" means items "B" and "Parts" in the
// fixture.
void FillItemStore(int count, const std::function<std::string(int)>& name) {
    ResetItemStore();
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<clsVellixItem>();
        item->FillDefaultItemStruct(kKindList, name(i));
        InfoItems.push_back(std::move(item));
    }
}

// Looks a list up by object name; qFatal stops the whole run at once rather than letting a wrong
// name turn into a null pointer later in the test.
QListView* View(QWidget* dialog, const char* name) {
    auto* view = dialog->findChild<QListView*>(name);
    if (!view) qFatal("no list %s", name);
    return view;
}

// A mouse click sends press and release to the button's centre, so the button reacts as to a user
// rather than having its slot called directly.
void Click(QWidget* dialog, const char* name) {
    auto* button = dialog->findChild<QPushButton*>(name);
    if (!button) qFatal("no button %s", name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Reads each row's Qt::UserRole value, the item number the entry stands for. The tests compare
// these rather than the shown text, because names repeat ("Twin" twice) and an unknown entry shows
// no name at all.
Rows ItemIndexes(const QListView* view) {
    Rows indexes;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        indexes.push_back(model->index(row, 0).data(Qt::UserRole).toInt());
    }
    return indexes;
}

// The shown text of each row, in row order.
QStringList Texts(const QListView* view) {
    QStringList texts;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        texts << model->index(row, 0).data().toString();
    }
    return texts;
}

// Sorted so that the result does not depend on the order in which rows were selected; for example,
// a Ctrl-click on row 3 after a run 2 to 5 still compares as {2, 4, 5}.
Rows SelectedRows(const QListView* view) {
    Rows rows;
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Selects exactly rows and puts the focus on focusRow (-1: no focused entry).
void Select(QListView* view, const Rows& rows, int focusRow) {
    // Clear empties the selection and sets the current index without selecting it; an invalid
    // index leaves no focused entry. The rows are then selected on their own, so the focused row
    // need not be one of them; Attach tests rely on this to give an insertion point while nothing
    // in that list is selected.
    QItemSelectionModel* selection = view->selectionModel();
    selection->setCurrentIndex(focusRow >= 0 ? view->model()->index(focusRow, 0) : QModelIndex(),
                               QItemSelectionModel::Clear);
    for (int row : rows) {
        selection->select(view->model()->index(row, 0), QItemSelectionModel::Select);
    }
}

// visualRect is in viewport coordinates, which is why every mouse event built from this point is
// sent to view->viewport() and not to the view.
QPoint RowCentre(QListView* view, int row) {
    return view->visualRect(view->model()->index(row, 0)).center();
}

// The events of a real double click: QTest's own sends the second press alone.
void DoubleClick(QListView* view, int row) {
    // Press, release, double-click press, release: the second press arrives as the double-click
    // event, as a platform delivers it, so the view sees a complete first click before the double
    // click.
    const QPoint at = RowCentre(view, row);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
}

// Panel 1 holds the count of list entries and panel 2 the count of available items; a missing
// label is not checked here and would crash.
QString StatusText(QWidget* dialog, int panel) {
    return dialog->findChild<QLabel*>("statusPanel" + QString::number(panel))->text();
}

}  // namespace

// Each test starts from a fresh temporary configuration directory, reset globals, scripted
// platform hooks that record messages instead of showing them, and the nine-item fixture.
class ListMakerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Not owned: ownership of the scripted hooks passes to InstallPlatformHooks, and this pointer
    // is only used between init and cleanup to read the recorded messages.
    ScriptedPlatformHooks* hooks = nullptr;

    // A dialog over the fixture database, shown so that clicks reach it.
    std::unique_ptr<frmListMaker> Open(const std::string& list, const std::string& title = "Kit") {
        // The dialog has no parent. Only a warning, not a failure, is given when the window is not
        // exposed; tests that then click would fail on their own checks.
        auto dialog = std::make_unique<frmListMaker>(nullptr, list, title);
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get())) qWarning("dialog not exposed");
        return dialog;
    }

  private slots:
    void init() {
        // A new temporary directory per test; pointing XDG_CONFIG_HOME into it keeps whatever is
        // read or written there from carrying over between tests.
        dir = std::make_unique<QTemporaryDir>();
        SetEnvironmentValue("XDG_CONFIG_HOME", dir->filePath("config").toStdString());
        // Globals are reset first, then the scripted hooks go in, then the store is filled, so
        // every test sees the same nine items and an empty message list.
        ResetAllGlobalsForTests();
        auto scripted = std::make_unique<ScriptedPlatformHooks>();
        hooks = scripted.get();
        InstallPlatformHooks(std::move(scripted));
        FillItemStore(kFixtureCount, [](int i) { return kFixtureNames[i]; });
    }
    void cleanup() {
        // Hooks are removed before the globals are reset; the hooks pointer is not used again
        // until the next init sets it.
        InstallPlatformHooks(nullptr);
        ResetAllGlobalsForTests();
    }

    // The list "3,0,3,8" names item 3 twice and item 0; the title argument becomes the caption
    // over the list, while the window title stays fixed.
    void OpensWithTheListAndEveryItem() {
        auto dialog = Open("3,0,3,8", "Fasteners");
        QCOMPARE(dialog->windowTitle(), QString("Vellix Editor - List Maker"));
        QCOMPARE(dialog->findChild<QLabel*>("lblCurList")->text(), QString("Fasteners"));
        QCOMPARE(dialog->findChild<QLabel*>("lblAllItems")->text(), QString("All Available Items"));
        const std::pair<const char*, const char*> captions[] = {
            {"cmdAttach", "Attach Item(s)"},
            {"cmdRemove", "Remove Item(s)"},
            {"cmdSort", "Sort List"},
            {"cmdRSort", "R-Sort List"},
            {"cmdCurrentSelectAll", "Select All"},
            {"cmdAllSelectAll", "Select All"},
            {"cmdDone", "&Done"},
            {"cmdCancel", "&Cancel"}};
        for (const auto& [name, caption] : captions) {
            QCOMPARE(dialog->findChild<QPushButton*>(name)->text(), QString(caption));
        }
        QVERIFY(dialog->findChild<QPushButton*>("cmdUp"));
        QVERIFY(dialog->findChild<QPushButton*>("cmdDn"));

        // The same item twice and item 0 are shown as listed; every entry is the
        // name and one blank.
        QListView* current = View(dialog.get(), "lstCurList");
        // Duplicates and item 0 are kept as given, in order, with no merging.
        QCOMPARE(ItemIndexes(current), (Rows{3, 0, 3, 8}));
        QCOMPARE(Texts(current), (QStringList{"B ", "Parts ", "B ", "Sizes "}));
        // On opening, the first list entry is both focused and the only selected one.
        QCOMPARE(current->currentIndex().row(), 0);
        QCOMPARE(SelectedRows(current), Rows{0});

        QListView* available = View(dialog.get(), "lstAllItems");
        // The available list holds every item in item-number order, so its row number equals the
        // item number; the Attach data below relies on this.
        QCOMPARE(ItemIndexes(available), (Rows{0, 1, 2, 3, 4, 5, 6, 7, 8}));
        QCOMPARE(Texts(available).first(), QString("Parts "));
        QCOMPARE(Texts(available).last(), QString("Sizes "));
        QCOMPARE(available->currentIndex().row(), 0);
        QCOMPARE(SelectedRows(available), Rows{0});
        for (QListView* view : {current, available}) {
            QCOMPARE(view->selectionMode(), QAbstractItemView::ExtendedSelection);
        }

        // 4 entries in the list and 9 items in the store.
        QCOMPARE(StatusText(dialog.get(), 1), QString("4 list items"));
        QCOMPARE(StatusText(dialog.get(), 2), QString("9 items to choose from"));
        QVERIFY(hooks->messages.empty());
    }

    // With an empty list, nothing can be focused, so the current index is invalid rather than row
    // 0.
    void OpensAnEmptyListWithoutFocus() {
        auto dialog = Open("");
        QListView* current = View(dialog.get(), "lstCurList");
        QCOMPARE(current->model()->rowCount(), 0);
        QVERIFY(!current->currentIndex().isValid());
        QCOMPARE(StatusText(dialog.get(), 1), QString("0 list items"));
    }

    // An entry that names no item (a damaged list) shows no name but keeps its
    // number; an entry no item number can be is refused before anything shows.
    void ShowsUnknownEntriesAndRefusesImpossibleOnes() {
        // Item 40 does not exist among nine items, so its entry shows only the blank; Done hands
        // back "2,40" unchanged, so such an entry survives the round trip.
        auto dialog = Open("2,40");
        QCOMPARE(Texts(View(dialog.get(), "lstCurList")), (QStringList{"About ", " "}));
        Click(dialog.get(), "cmdDone");
        QCOMPARE(dialog->Result(), std::optional<std::string>("2,40"));

        // 70000 is beyond any 16-bit item number, so the constructor throws VellixError instead of
        // building a dialog.
        QVERIFY_THROWS_EXCEPTION(VellixError, frmListMaker(nullptr, "1,70000", "Kit"));
    }

    // Rows in the available list equal item numbers. For "5,3,6" with focus on row 2 (item 6),
    // choosing {1, 2} inserts before item 6, giving 5,3,1,2,6 with focus following item 6 to row
    // 4. With no focused entry, the chosen items are appended and nothing is focused after.
    void AttachInsertsBeforeTheFocusedEntry_data() {
        QTest::addColumn<std::string>("list");
        QTest::addColumn<int>("focus");
        QTest::addColumn<Rows>("chosen");
        QTest::addColumn<Rows>("expected");
        QTest::addColumn<int>("focusAfter");
        // Entries A, B, C are items 5, 3, 6 here; X and Y are items 1 and 2.
        QTest::newRow("before the focused last entry")
            << std::string("5,3,6") << 2 << Rows{1, 2} << Rows{5, 3, 1, 2, 6} << 4;
        QTest::newRow("before the first entry")
            << std::string("5,3,6") << 0 << Rows{2, 1} << Rows{1, 2, 5, 3, 6} << 2;
        QTest::newRow("no focused entry appends")
            << std::string("5,3,6") << -1 << Rows{8} << Rows{5, 3, 6, 8} << -1;
        // Chosen as {7, 0, 4}, yet attached as 0,4,7: entries come in available-list order, not
        // the order in which they were selected.
        QTest::newRow("empty list, in available order")
            << std::string("") << -1 << Rows{7, 0, 4} << Rows{0, 4, 7} << -1;
        // Item 0 and the item the list belongs to are attached like any other, inserted before the
        // focused entry at row 0, which moves to row 2.
        QTest::newRow("the list's own item and item 0")
            << std::string("1") << 0 << Rows{0, 1} << Rows{0, 1, 1} << 2;
        QTest::newRow("nothing chosen changes nothing")
            << std::string("5,3") << 1 << Rows{} << Rows{5, 3} << 1;
    }
    void AttachInsertsBeforeTheFocusedEntry() {
        QFETCH(std::string, list);
        QFETCH(int, focus);
        QFETCH(Rows, chosen);
        QFETCH(Rows, expected);
        QFETCH(int, focusAfter);
        auto dialog = Open(list);
        QListView* current = View(dialog.get(), "lstCurList");
        QListView* available = View(dialog.get(), "lstAllItems");
        // No entry selected in the list, only a focus, which sets where Attach inserts.
        Select(current, {}, focus);
        Select(available, chosen, 0);

        Click(dialog.get(), "cmdAttach");
        QCOMPARE(ItemIndexes(current), expected);
        QCOMPARE(current->currentIndex().row(), focusAfter);
        // A successful Attach clears the available selection.
        QVERIFY(SelectedRows(available).empty());
        QCOMPARE(StatusText(dialog.get(), 1),
                 QString::number(expected.size()) + QString(" list items"));
        QVERIFY(hooks->messages.empty());
    }

    // The button, Enter in the available list and a double click attach alike.
    void AttachFromEveryTrigger_data() {
        QTest::addColumn<int>("trigger");
        QTest::newRow("button") << 0;
        QTest::newRow("Enter") << 1;
        QTest::newRow("double click") << 2;
    }
    void AttachFromEveryTrigger() {
        QFETCH(int, trigger);
        auto dialog = Open("5");
        QListView* available = View(dialog.get(), "lstAllItems");
        // Item 4 ("a") is selected; whatever the trigger, it is inserted before entry 0, the focus
        // set on opening, giving 4,5.
        Select(available, {4}, 4);
        switch (trigger) {
            case 0:
                Click(dialog.get(), "cmdAttach");
                break;
            case 1:
                available->setFocus();
                QTest::keyClick(available, Qt::Key_Return);
                break;
            default:
                DoubleClick(available, 4);
                break;
        }
        QCOMPARE(ItemIndexes(View(dialog.get(), "lstCurList")), (Rows{4, 5}));
        // No trigger closes the dialog, so there is no Result yet.
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->Result(), std::optional<std::string>());
    }

    void RemoveTakesTheSelectedEntries_data() {
        QTest::addColumn<Rows>("selected");
        QTest::addColumn<int>("focus");
        QTest::addColumn<Rows>("expected");
        QTest::addColumn<int>("focusAfter");
        // The list is 1, 2, 3, 4, 5.
        QTest::newRow("focus kept on its entry") << Rows{0, 2} << 3 << Rows{2, 4, 5} << 1;
        QTest::newRow("focus passes to the next entry") << Rows{1, 2} << 1 << Rows{1, 4, 5} << 1;
        QTest::newRow("focus at the end passes back") << Rows{3, 4} << 4 << Rows{1, 2, 3} << 2;
        QTest::newRow("everything") << Rows{0, 1, 2, 3, 4} << 0 << Rows{} << -1;
        QTest::newRow("nothing selected") << Rows{} << 2 << Rows{1, 2, 3, 4, 5} << 2;
    }
    void RemoveTakesTheSelectedEntries() {
        QFETCH(Rows, selected);
        QFETCH(int, focus);
        QFETCH(Rows, expected);
        QFETCH(int, focusAfter);
        auto dialog = Open("1,2,3,4,5");
        QListView* current = View(dialog.get(), "lstCurList");
        Select(current, selected, focus);
        Click(dialog.get(), "cmdRemove");
        QCOMPARE(ItemIndexes(current), expected);
        QCOMPARE(current->currentIndex().row(), focusAfter);
        // Removal leaves nothing selected in the list.
        QVERIFY(SelectedRows(current).empty());
        QCOMPARE(StatusText(dialog.get(), 1),
                 QString::number(expected.size()) + QString(" list items"));
    }

    void DoubleClickRemovesTheEntry() {
        auto dialog = Open("1,2,3");
        QListView* current = View(dialog.get(), "lstCurList");
        // A double click removes just the entry under the pointer (item 2), whatever else is
        // selected.
        DoubleClick(current, 1);
        QCOMPARE(ItemIndexes(current), (Rows{1, 3}));
    }

    void MoveShiftsSelectedBlocks_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<Rows>("selected");
        QTest::addColumn<Rows>("expected");
        QTest::addColumn<Rows>("selectedAfter");
        // The list is 1, 2, 3, 4, 5; the selection goes with its entries.
        QTest::newRow("up: a block at the top stays")
            << "cmdUp" << Rows{0, 1} << Rows{1, 2, 3, 4, 5} << Rows{0, 1};
        QTest::newRow("up: entries 2 and 4 each move")
            << "cmdUp" << Rows{1, 3} << Rows{2, 1, 4, 3, 5} << Rows{0, 2};
        QTest::newRow("up: a block moves as a whole")
            << "cmdUp" << Rows{2, 3, 4} << Rows{1, 3, 4, 5, 2} << Rows{1, 2, 3};
        QTest::newRow("up: top block stays, the other moves")
            << "cmdUp" << Rows{0, 3} << Rows{1, 2, 4, 3, 5} << Rows{0, 2};
        QTest::newRow("down: a block at the bottom stays")
            << "cmdDn" << Rows{3, 4} << Rows{1, 2, 3, 4, 5} << Rows{3, 4};
        QTest::newRow("down: a block moves as a whole")
            << "cmdDn" << Rows{0, 1} << Rows{3, 1, 2, 4, 5} << Rows{1, 2};
        QTest::newRow("down: entries 1 and 3 each move")
            << "cmdDn" << Rows{0, 2} << Rows{2, 1, 4, 3, 5} << Rows{1, 3};
        QTest::newRow("nothing selected") << "cmdDn" << Rows{} << Rows{1, 2, 3, 4, 5} << Rows{};
    }
    void MoveShiftsSelectedBlocks() {
        QFETCH(QString, button);
        QFETCH(Rows, selected);
        QFETCH(Rows, expected);
        QFETCH(Rows, selectedAfter);
        auto dialog = Open("1,2,3,4,5");
        QListView* current = View(dialog.get(), "lstCurList");
        // The focus goes on the first selected row, or on row 0 when nothing is selected;
        // focusedItem records its item number so the check below can find where that entry went.
        Select(current, selected, selected.empty() ? 0 : selected.front());
        const int focusedItem = ItemIndexes(current)[current->currentIndex().row()];
        // The QByteArray from toLatin1 lives until the end of this statement, so constData stays
        // valid for the whole Click call.
        Click(dialog.get(), button.toLatin1().constData());
        QCOMPARE(ItemIndexes(current), expected);
        QCOMPARE(SelectedRows(current), selectedAfter);
        // The focus follows its entry.
        QCOMPARE(ItemIndexes(current)[current->currentIndex().row()], focusedItem);
    }

    // Sorting compares character codes, so "A" (5) comes before "B" (3), which comes before "a"
    // (4). The two "Twin" items keep their order ascending (7 before 6), and come out reversed
    // descending. "A" comes before "About", which begins with it.
    void SortByCharacterCodes_data() {
        QTest::addColumn<std::string>("list");
        QTest::addColumn<QString>("button");
        QTest::addColumn<Rows>("expected");
        // Items 3 "B", 4 "a", 5 "A"; 6 and 7 are both "Twin".
        QTest::newRow("ascending, upper case first")
            << std::string("3,4,5") << "cmdSort" << Rows{5, 3, 4};
        QTest::newRow("descending") << std::string("3,4,5") << "cmdRSort" << Rows{4, 3, 5};
        QTest::newRow("equal names keep their order ascending")
            << std::string("7,3,6") << "cmdSort" << Rows{3, 7, 6};
        QTest::newRow("equal names swap descending")
            << std::string("7,3,6") << "cmdRSort" << Rows{6, 7, 3};
        QTest::newRow("a name before the longer one it begins")
            << std::string("2,8,5,1") << "cmdSort" << Rows{5, 2, 1, 8};
        QTest::newRow("empty list") << std::string("") << "cmdSort" << Rows{};
    }
    void SortByCharacterCodes() {
        QFETCH(std::string, list);
        QFETCH(QString, button);
        QFETCH(Rows, expected);
        auto dialog = Open(list);
        QListView* current = View(dialog.get(), "lstCurList");
        Click(dialog.get(), button.toLatin1().constData());
        QCOMPARE(ItemIndexes(current), expected);
        if (!expected.empty()) {
            // The first entry was selected and focused on opening: both follow it.
            const int first = std::stoi(list.substr(0, list.find(',')));
            const int row = static_cast<int>(std::find(expected.begin(), expected.end(), first) -
                                             expected.begin());
            QCOMPARE(current->currentIndex().row(), row);
            QCOMPARE(SelectedRows(current), Rows{row});
        }
    }

    // Select All in the available list then Attach inserts all nine items before the focused entry
    // (row 0), so they precede the original 1,2,3.
    void SelectAllButtons() {
        auto dialog = Open("1,2,3");
        Click(dialog.get(), "cmdCurrentSelectAll");
        QCOMPARE(SelectedRows(View(dialog.get(), "lstCurList")), (Rows{0, 1, 2}));
        Click(dialog.get(), "cmdAllSelectAll");
        QCOMPARE(SelectedRows(View(dialog.get(), "lstAllItems")).size(), size_t{kFixtureCount});
        Click(dialog.get(), "cmdAttach");
        QCOMPARE(ItemIndexes(View(dialog.get(), "lstCurList")),
                 (Rows{0, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3}));
    }

    // Click chooses one entry, Ctrl-click adds or drops one, Shift-click takes
    // the run from the focused entry.
    void ExtendedSelectionByMouse() {
        // The list is empty so only the available list matters. A click on row 2, a Shift-click on
        // row 5 takes rows 2 to 5, a Ctrl-click drops row 3, and another adds row 7; Attach then
        // appends them in row order.
        auto dialog = Open("");
        QListView* available = View(dialog.get(), "lstAllItems");
        QWidget* viewport = available->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, RowCentre(available, 2));
        QCOMPARE(SelectedRows(available), Rows{2});
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, RowCentre(available, 5));
        QCOMPARE(SelectedRows(available), (Rows{2, 3, 4, 5}));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, RowCentre(available, 3));
        QCOMPARE(SelectedRows(available), (Rows{2, 4, 5}));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, RowCentre(available, 7));
        QCOMPARE(SelectedRows(available), (Rows{2, 4, 5, 7}));
        Click(dialog.get(), "cmdAttach");
        QCOMPARE(ItemIndexes(View(dialog.get(), "lstCurList")), (Rows{2, 4, 5, 7}));
    }

    // EditList hands back the list text only through Done; every other way out
    // gives nullopt, so the caller changes nothing. No item is ever changed here.
    void EditListHandsBackOnlyDone_data() {
        // ending: 0 Done, 1 Cancel, 2 the window closed, 3 Escape. Done on an emptied list gives
        // "" rather than nullopt, so an empty list is told apart from a cancelled edit.
        QTest::addColumn<int>("ending");
        QTest::addColumn<std::string>("list");
        QTest::addColumn<Rows>("attach");
        QTest::addColumn<std::optional<std::string>>("expected");
        QTest::newRow("Done after edits")
            << 0 << std::string("1,2,3") << Rows{2, 3, 5} << std::optional<std::string>("2,3,5");
        QTest::newRow("Done on an emptied list")
            << 0 << std::string("1") << Rows{} << std::optional<std::string>("");
        QTest::newRow("Cancel after edits")
            << 1 << std::string("1,2,3") << Rows{4} << std::optional<std::string>();
        QTest::newRow("close box")
            << 2 << std::string("1,2,3") << Rows{4} << std::optional<std::string>();
        QTest::newRow("Escape") << 3 << std::string("1,2,3") << Rows{4}
                                << std::optional<std::string>();
    }
    void EditListHandsBackOnlyDone() {
        QFETCH(int, ending);
        QFETCH(std::string, list);
        QFETCH(Rows, attach);
        QFETCH(std::optional<std::string>, expected);
        // Every item's name and list text, taken before and after, show that the dialog leaves the
        // store unchanged even when Done hands back a new list.
        auto snapshot = [] {
            std::vector<std::string> items;
            for (const auto& item : InfoItems) items.push_back(item->Name + "|" + item->GetList());
            return items;
        };
        const std::vector<std::string> before = snapshot();

        bool driven = false;
        // EditList blocks in the dialog's own event loop, so the dialog is driven from a zero-time
        // timer that fires inside that loop and finds it as the active modal widget. A failed
        // QVERIFY inside the lambda only returns from the lambda, which is why driven is checked
        // after EditList returns.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<frmListMaker*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            driven = true;
            // Empty the list, then attach the chosen items.
            Click(dialog, "cmdCurrentSelectAll");
            Click(dialog, "cmdRemove");
            Select(View(dialog, "lstAllItems"), attach, 0);
            Click(dialog, "cmdAttach");
            switch (ending) {
                case 0:
                    Click(dialog, "cmdDone");
                    break;
                case 1:
                    Click(dialog, "cmdCancel");
                    break;
                case 2:
                    dialog->close();
                    break;
                default:
                    QTest::keyClick(dialog, Qt::Key_Escape);
                    break;
            }
        });
        // Returns only once the lambda has ended the dialog by one of the four ways.
        const std::optional<std::string> answer = frmListMaker::EditList(nullptr, list, "Kit");
        QVERIFY(driven);
        QCOMPARE(answer, expected);
        QCOMPARE(snapshot(), before);
        QVERIFY(hooks->messages.empty());
    }

    // The largest database: every item offered, nothing asked, and a list that
    // would outgrow its 16-bit count is refused before it changes.
    void LargestDatabase() {
        // kMaxItemCount items named "Item 0" onward; the status texts below show that this count
        // is 32767.
        FillItemStore(kMaxItemCount, [](int i) { return "Item " + std::to_string(i); });
        auto dialog = Open("");
        QListView* current = View(dialog.get(), "lstCurList");
        QListView* available = View(dialog.get(), "lstAllItems");
        QCOMPARE(available->model()->rowCount(), kMaxItemCount);
        QCOMPARE(StatusText(dialog.get(), 2), QString("32767 items to choose from"));
        QVERIFY(hooks->messages.empty());

        // Selecting every item and attaching fills the empty list to exactly the limit.
        Click(dialog.get(), "cmdAllSelectAll");
        Click(dialog.get(), "cmdAttach");
        QCOMPARE(current->model()->rowCount(), kMaxItemCount);
        QCOMPARE(StatusText(dialog.get(), 1), QString("32767 list items"));

        // One more item would make 32768 entries, so Attach refuses with a message naming the
        // title 'Kit'; the list keeps its size and, unlike a successful Attach, the available
        // selection stays.
        Select(available, {9}, 9);
        Click(dialog.get(), "cmdAttach");
        QCOMPARE(hooks->MessageTexts(),
                 std::vector<std::string>{"A list holds at most 32767 items: 'Kit' has 32767, "
                                          "so 1 more cannot be attached."});
        hooks->messages.clear();
        QCOMPARE(current->model()->rowCount(), kMaxItemCount);
        QCOMPARE(SelectedRows(available), Rows{9});

        // Descending by character codes, "Item 9999" comes first: '9' is above '3', so it precedes
        // "Item 32766". It is followed by 9998 and 9997, then the names with three digits after
        // "999", cut here after 18 characters.
        Click(dialog.get(), "cmdRSort");
        Click(dialog.get(), "cmdDone");
        QVERIFY(dialog->Result().has_value());
        QCOMPARE(dialog->Result()->substr(0, 18), std::string("9999,9998,9997,999"));
        // The handed-back text still holds all 32767 entries after the sort.
        QCOMPARE(static_cast<int>(CountIntList(*dialog->Result())), kMaxItemCount);
    }

    // The lists share the room beyond the smallest window; the buttons follow the
    // right and bottom edges. The layout counts a nominal title bar and borders
    // of 8 by 31 pixels as part of the window.
    void ResizeFollowsTheWindow_data() {
        // Pixel sizes; an invalid QSize means the window is left at its opening size.
        QTest::addColumn<QSize>("size");  // pixels; empty: as opened
        QTest::newRow("as opened") << QSize();
        QTest::newRow("larger") << QSize(740, 470);
        QTest::newRow("below the smallest") << QSize(300, 100);
    }
    void ResizeFollowsTheWindow() {
        QFETCH(QSize, size);
        auto dialog = Open("1");
        if (size.isValid()) dialog->resize(size);
        // The window size plus the nominal 8 by 31 pixel frame, converted to twips. As opened this
        // is 8000 by 5000 twips, within the rounding of one pixel, and a resize below the smallest
        // is held at 8000 by 3500.
        const int formWidth = PixelsToTwips(dialog->width() + 8);
        const int formHeight = PixelsToTwips(dialog->height() + 31);
        if (!size.isValid()) {
            QVERIFY(std::abs(formWidth - 8000) < 15 && std::abs(formHeight - 5000) < 15);
        }
        QVERIFY(formWidth >= 8000 - 14 && formHeight >= 3500 - 14);
        // dw and dh are the twips beyond the smallest window, zero when the window is not larger.
        // Example: a form 9000 twips wide gives dw 1000, so each list grows by 500 to 3395 wide
        // and the available list starts at 5300.
        const int dw = std::max(formWidth, 8000) - 8000;
        const int dh = std::max(formHeight, 3500) - 3500;
        auto widget = [&](const char* name) { return dialog->findChild<QWidget*>(name); };
        auto at = [](int left, int top) { return QPoint(TwipsToPixels(left), TwipsToPixels(top)); };
        const QRect cur = widget("lstCurList")->geometry();
        const QRect all = widget("lstAllItems")->geometry();
        QCOMPARE(cur.topLeft(), at(120, 360));
        QCOMPARE(cur.size(), QSize(TwipsToPixels(dw / 2 + 2895), TwipsToPixels(dh + 1550)));
        QCOMPARE(all.size(), cur.size());
        QCOMPARE(all.topLeft(), at(dw / 2 + 4800, 360));
        QCOMPARE(widget("lblAllItems")->x(), all.x());
        QCOMPARE(widget("lblAllItems")->width(), all.width());
        QCOMPARE(widget("lblCurList")->x(), cur.x());
        QCOMPARE(widget("lblCurList")->width(), cur.width());
        for (const char* middle : {"cmdAttach", "cmdRemove", "cmdUp", "cmdDn"}) {
            // The middle buttons sit at dw/2 + 3120, after the current list's right edge at dw/2 +
            // 3015 and before the available list's left edge at dw/2 + 4800.
            QCOMPARE(widget(middle)->x(), TwipsToPixels(dw / 2 + 3120));
            // Between the lists, over neither.
            QVERIFY(widget(middle)->x() > cur.right() &&
                    widget(middle)->geometry().right() < all.x());
        }
        // Done, Cancel and the lower buttons keep their distances from the right and bottom edges,
        // moving by the whole of dw and dh.
        QCOMPARE(widget("cmdDone")->pos(), at(dw + 6480, dh + 2400));
        QCOMPARE(widget("cmdCancel")->pos(), at(dw + 5280, dh + 2400));
        QCOMPARE(widget("cmdAllSelectAll")->pos(), at(dw + 6480, dh + 2040));
        QCOMPARE(widget("cmdCurrentSelectAll")->y(), TwipsToPixels(dh + 2040));
        QCOMPARE(widget("cmdSort")->y(), TwipsToPixels(dh + 2400));
        QCOMPARE(widget("cmdRSort")->y(), TwipsToPixels(dh + 2400));
        // Nothing is hidden under the status bar.
        QVERIFY(widget("cmdDone")->geometry().bottom() < widget("statusBar")->y());
    }
};

QTEST_MAIN(ListMakerTest)
#include "test_list_maker.moc"
