/*
 * Qt Test cases for SpreadGrid, a table widget addressed as (column, row) from 1, with row 0 and
 * column 0 standing for the headings; the grid is also a Qt item view, so its model, selection
 * model and header views can be checked directly. The helpers turn grid positions into the
 * zero-based model indexes Qt uses. The tests drive the grid in three ways: through its own
 * setters and Action calls, through the model, and through simulated keys and mouse clicks. They
 * then watch the LeaveRow, cellChanged, blockChanged and pasteClipped signals with QSignalSpy.
 * Tests that depend on focus or key handling first show the widget and wait until it is exposed or
 * active, because Qt delivers those events only then.
 */
#include <QAccessible>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

#include "ItemIcons.h"
#include "SpreadGrid.h"

namespace {
// Writes the list into column 1 from row 1 down and sets the row count to the list's length. The
// caller must set the column count first, since SetText ignores places outside the grid.
void Fill(SpreadGrid& grid, const QStringList& column1) {
    // Runs before the writes, so that every row the loop addresses already exists; a list of three
    // gives rows 1 to 3.
    grid.SetMaxRows(static_cast<int>(column1.size()));
    for (int i = 0; i < column1.size(); ++i) grid.SetText(1, i + 1, column1.at(i));
}
// Reads the texts of one column from row 1 through MaxRows inclusive, with an empty string for an
// empty cell. This lets a test compare a whole column in one QCOMPARE.
QStringList Column(const SpreadGrid& grid, int col) {
    QStringList texts;
    for (int row = 1; row <= grid.MaxRows(); ++row) texts << grid.GetText(col, row);
    return texts;
}
// Packs the active cell as x = column, y = row, the same order the test data uses for QPoint(col,
// row).
QPoint ActiveCell(const SpreadGrid& grid) {
    return {grid.ActiveCol(), grid.ActiveRow()};
}
// SetRow and SetCol only pick the cell that the next Action works on. ActionActiveCell is what
// moves the active cell there, as the tests confirm through ActiveRow and ActiveCol.
void GoTo(SpreadGrid& grid, int col, int row) {
    grid.SetRow(row);
    grid.SetCol(col);
    grid.Action(SpreadGrid::ActionActiveCell);
}
// Takes 1-based edges and selects that rectangle through the selection model. QRect(2, 3, 3, 2)
// gives left 2, top 3, right 4 and bottom 4, so the model indexes run from (row 2, col 1) to (row
// 3, col 3).
void SelectBlock(SpreadGrid& grid, int left, int top, int right, int bottom) {
    QAbstractItemModel* model = grid.model();
    // NoUpdate makes the block's top-left cell current without changing the selection; the next
    // call then replaces any earlier selection with the whole block.
    grid.selectionModel()->setCurrentIndex(model->index(top - 1, left - 1),
                                           QItemSelectionModel::NoUpdate);
    grid.selectionModel()->select(
        QItemSelection(model->index(top - 1, left - 1), model->index(bottom - 1, right - 1)),
        QItemSelectionModel::ClearAndSelect);
}

// A grid between two line edits, as the window places its grids among other boxes.
struct GridAmongBoxes {
    // Declared first so that it exists before the member initialisers below create the children
    // with it as parent. The window then owns and deletes all three children.
    QWidget window;
    // Qt's default focus chain follows the order in which the children are constructed. With the
    // order before, grid, after, Tab out of the grid lands on after and Shift+Tab lands on before.
    QLineEdit* before = new QLineEdit(&window);
    SpreadGrid* grid = new SpreadGrid(&window);
    QLineEdit* after = new QLineEdit(&window);

    GridAmongBoxes() {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(grid);
        layout->addWidget(after);
        // Four columns and three rows: the Tab test's column 4 is the row's last cell, and row 2
        // is a middle row.
        grid->SetMaxCols(4);
        grid->SetMaxRows(3);
        window.resize(600, 300);
    }
    // Returns false if the window did not become active within Qt Test's default wait. Callers
    // QVERIFY the result because simulated keys and focus changes need an active window.
    bool Show() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};
}  // namespace

class SpreadGridTest : public QObject {
    Q_OBJECT
  private slots:
    // Checks how grid positions map onto the model: cell (2, 3) is model index row 2, column 1.
    // Row 0 writes the horizontal heading of that column, and column 0 writes the vertical heading
    // of that row.
    void CellsAndHeadingsByColumnAndRow() {
        SpreadGrid grid;
        grid.SetMaxCols(3);
        grid.SetMaxRows(4);
        grid.SetText(2, 3, "cell");
        grid.SetText(2, 0, "H");
        grid.SetText(0, 1, "W");
        QCOMPARE(grid.GetText(2, 3), QString("cell"));
        // index(2, 1) is row 3 - 1 and column 2 - 1, so it must show the text written to (2, 3).
        QCOMPARE(grid.model()->data(grid.model()->index(2, 1)).toString(), QString("cell"));
        QCOMPARE(grid.GetText(2, 0), QString("H"));
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QString("H"));
        QCOMPARE(grid.model()->headerData(0, Qt::Vertical).toString(), QString("W"));
        // Headings never set show letters and numbers.
        QCOMPARE(grid.model()->headerData(2, Qt::Horizontal).toString(), QString("C"));
        // Horizontal section 2 is the third column, so its default heading is "C"; vertical
        // section 3 is the fourth row, shown as "4".
        QCOMPARE(grid.model()->headerData(3, Qt::Vertical).toString(), QString("4"));
        // Places outside the grid hold nothing and take nothing.
        grid.SetText(4, 1, "x");
        // The grid has 3 columns and 4 rows, so column 4 and row 5 both lie outside it, and the
        // writes are ignored.
        grid.SetText(1, 5, "x");
        QCOMPARE(grid.GetText(4, 1), QString());
        QCOMPARE(grid.GetText(1, 5), QString());
        // Shrinking drops the cells outside; growing brings empty ones.
        grid.SetMaxCols(1);
        grid.SetMaxCols(3);
        // The cell was dropped when the grid shrank to one column. It comes back empty rather than
        // with its old text.
        QCOMPARE(grid.GetText(2, 3), QString());
        QCOMPARE(grid.model()->columnCount(), 3);
    }

    // Insert and delete shift the rows inside a grid of fixed height. From A, B, C, inserting at
    // row 2 pushes B down and drops C off the end, and deleting row 1 pulls everything up and adds
    // an empty row at the bottom.
    void InsertAndDeleteKeepTheRowCount() {
        SpreadGrid grid;
        grid.SetMaxCols(2);
        Fill(grid, {"A", "B", "C"});
        grid.SetRow(2);
        grid.Action(SpreadGrid::ActionInsertRow);
        QCOMPARE(Column(grid, 1), QStringList({"A", "", "B"}));
        grid.SetRow(1);
        grid.Action(SpreadGrid::ActionDeleteRow);
        QCOMPARE(Column(grid, 1), QStringList({"", "B", ""}));
        QCOMPARE(grid.MaxRows(), 3);
        // Rows outside the grid are left alone.
        grid.SetRow(4);
        grid.Action(SpreadGrid::ActionDeleteRow);
        grid.Action(SpreadGrid::ActionInsertRow);
        QCOMPARE(Column(grid, 1), QStringList({"", "B", ""}));
    }

    // LeaveRow carries the old row and the new row, both 1-based. It is raised only when keys or
    // the mouse move the active cell to another row.
    void OnlyTheUsersRowChangesRaiseLeaveRow() {
        SpreadGrid grid;
        grid.SetMaxCols(2);
        Fill(grid, {"A", "B", "C", "D"});
        grid.resize(300, 300);
        grid.show();
        // Key and mouse events reach the viewport only once the widget is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy leaveRow(&grid, &SpreadGrid::LeaveRow);

        grid.SetRow(3);
        grid.SetCol(1);
        grid.Action(SpreadGrid::ActionActiveCell);
        QCOMPARE(grid.ActiveRow(), 3);
        grid.setFocus();
        // Moving the active cell from code left the spy at zero, which makes this the baseline for
        // the user moves below.
        QCOMPARE(leaveRow.count(), 0);

        // Down from row 3 must report (3, 4). The check on Row after it shows that the grid's own
        // cursor follows the user's move.
        QTest::keyClick(grid.viewport(), Qt::Key_Down);
        QCOMPARE(leaveRow.count(), 1);
        QCOMPARE(leaveRow.at(0).at(0).toInt(), 3);
        QCOMPARE(leaveRow.at(0).at(1).toInt(), 4);
        QCOMPARE(grid.Row(), 4);

        // Moving within the row is no row change.
        QTest::keyClick(grid.viewport(), Qt::Key_Right);
        QCOMPARE(leaveRow.count(), 1);

        // visualRect gives viewport coordinates, which is why the click below is sent to the
        // viewport and not to the grid itself.
        const QRect first = grid.visualRect(grid.model()->index(0, 0));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(leaveRow.count(), 2);
        // The click on model row 0 is a move to grid row 1, so the second emission ends on row 1.
        QCOMPARE(leaveRow.at(1).at(1).toInt(), 1);

        // Rows moved about by code, the active one included, stay quiet.
        grid.SetRow(1);
        grid.Action(SpreadGrid::ActionDeleteRow);
        grid.Action(SpreadGrid::ActionInsertRow);
        // Deleting, inserting and shrinking to one row all touch the active row, and still none of
        // them may add an emission.
        grid.SetMaxRows(1);
        QCOMPARE(leaveRow.count(), 2);
    }

    // Tab walks the window's boxes; Ctrl+Tab walks the cells of the row. An open
    // cell editor keeps its text either way.
    void TabLeavesTheGridCtrlTabMovesTheCell_data() {
        // Each row gives the key and modifiers to send, and whether an editor is open at the time.
        // It also gives the column the test starts from in row 2, the widget that should end up
        // with focus, the column that should be active afterwards, and how many rows are frozen.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("startCol");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("frozenRows");
        // Stored as int so the flags fit the int column and can be or-ed together, as ctrl | shift
        // below.
        const int shift = Qt::ShiftModifier;
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << false << 2 << "after" << 2 << 0;
        QTest::newRow("Shift+Tab") << int(Qt::Key_Tab) << shift << false << 2 << "before" << 2 << 0;
        // Keyboards deliver Shift+Tab as Key_Backtab with Shift held, so both spellings must
        // behave alike.
        QTest::newRow("Backtab") << int(Qt::Key_Backtab) << shift << false << 2 << "before" << 2
                                 << 0;
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << ctrl << false << 2 << "grid" << 3 << 0;
        QTest::newRow("Ctrl+Shift+Tab")
            << int(Qt::Key_Tab) << (ctrl | shift) << false << 2 << "grid" << 1 << 0;
        QTest::newRow("Ctrl+Backtab")
            << int(Qt::Key_Backtab) << (ctrl | shift) << false << 2 << "grid" << 1 << 0;
        // Column 4 is the last of the four columns, so Ctrl+Tab has nowhere to go and the active
        // cell stays put.
        QTest::newRow("Ctrl+Tab at the row's end")
            << int(Qt::Key_Tab) << ctrl << false << 4 << "grid" << 4 << 0;
        QTest::newRow("Tab while editing")
            << int(Qt::Key_Tab) << 0 << true << 2 << "after" << 2 << 0;
        QTest::newRow("Shift+Tab while editing")
            << int(Qt::Key_Tab) << shift << true << 2 << "before" << 2 << 0;
        QTest::newRow("Ctrl+Tab while editing")
            << int(Qt::Key_Tab) << ctrl << true << 2 << "grid" << 3 << 0;
        QTest::newRow("Ctrl+Shift+Tab while editing")
            << int(Qt::Key_Backtab) << (ctrl | shift) << true << 2 << "grid" << 1 << 0;
        // Frozen cells are edited in a part laid over the grid.
        QTest::newRow("Tab while editing a frozen cell")
            << int(Qt::Key_Tab) << 0 << true << 2 << "after" << 2 << 2;
        // With two frozen rows, row 2 sits in the frozen part, so the editor belongs to that part
        // and not to the main view.
        QTest::newRow("Ctrl+Tab while editing a frozen cell")
            << int(Qt::Key_Tab) << ctrl << true << 2 << "grid" << 3 << 2;
    }
    void TabLeavesTheGridCtrlTabMovesTheCell() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, editing);
        QFETCH(int, startCol);
        QFETCH(QString, focus);
        QFETCH(int, col);
        QFETCH(int, frozenRows);
        // The edit's end reaches the view that holds the editor, and no other.
        QTest::failOnWarning(QRegularExpression("editor that does not belong"));
        GridAmongBoxes boxes;
        SpreadGrid& grid = *boxes.grid;
        grid.SetFrozen(frozenRows, 0);
        QVERIFY(boxes.Show());
        grid.setFocus();
        // Always row 2, so every expected cell below is (col, 2) and no case moves the row.
        GoTo(grid, startCol, 2);
        QSignalSpy leaveRow(&grid, &SpreadGrid::LeaveRow);
        // In the editing cases the key under test arrives while the editor has focus, and the
        // typed text must be committed rather than lost.
        if (editing) {
            // The first key opens the editor, which takes the rest.
            QTest::keyClick(&grid, Qt::Key_T);
            QTest::keyClicks(QApplication::focusWidget(), "yped");
            // Confirms that the editor, and not the grid, now holds focus, so the next key goes to
            // the editor.
            QVERIFY(QApplication::focusWidget() != &grid);
        }

        // Sent to whichever widget has focus: the editor when editing, otherwise the grid.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        const QMap<QString, QWidget*> widgets{
            {"before", boxes.before}, {"grid", &grid}, {"after", boxes.after}};
        // The expected widget is looked up by the name given in the data column.
        QCOMPARE(QApplication::focusWidget(), widgets.value(focus));
        QCOMPARE(ActiveCell(grid), QPoint(col, 2));
        QCOMPARE(leaveRow.count(), 0);
        // When editing, the typed text must be in the start cell even when Tab left the grid;
        // otherwise the cell was never written and stays empty.
        QCOMPARE(grid.GetText(startCol, 2), editing ? QString("typed") : QString());
    }

    // Home and End keep to the row, Ctrl with them goes to the grid's corners; the
    // hidden first and last columns are passed over. Row changes are the user's.
    void HomeAndEndGoToTheEdges_data() {
        // Five columns with the first and last at zero width, starting from (3, 3). The visible
        // columns are therefore 2 to 4, and Ctrl+Home and Ctrl+End reach rows 1 and 5.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QPoint>("cell");
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0 << QPoint(2, 3);
        QTest::newRow("End") << int(Qt::Key_End) << 0 << QPoint(4, 3);
        QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << ctrl << QPoint(2, 1);
        QTest::newRow("Ctrl+End") << int(Qt::Key_End) << ctrl << QPoint(4, 5);
    }
    void HomeAndEndGoToTheEdges() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QPoint, cell);
        SpreadGrid grid;
        grid.SetMaxCols(5);
        Fill(grid, {"1", "2", "3", "4", "5"});
        // A width of 0 twips hides the column, which the expected cells show: Home stops at column
        // 2, not 1.
        grid.SetColWidthTwips(1, 0);
        grid.SetColWidthTwips(5, 0);
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setFocus();
        GoTo(grid, 3, 3);
        QSignalSpy leaveRow(&grid, &SpreadGrid::LeaveRow);

        // Sent to the grid itself; the grid's own key handling must take it.
        QTest::keyClick(&grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(ActiveCell(grid), cell);
        // Col and Row must follow the user's move just as the active cell does.
        QCOMPARE(QPoint(grid.Col(), grid.Row()), cell);
        // Only Ctrl+Home and Ctrl+End change the row, and each must report (3, new row) exactly
        // once.
        if (cell.y() == 3) {
            QCOMPARE(leaveRow.count(), 0);
        } else {
            QCOMPARE(leaveRow.count(), 1);
            QCOMPARE(leaveRow.at(0).at(0).toInt(), 3);
            QCOMPARE(leaveRow.at(0).at(1).toInt(), cell.y());
        }
    }

    // A cell too narrow for its text shows the whole text as a tooltip, as plain
    // text whatever it holds; a cell whose text fits shows none.
    void TooltipOnlyForTextWiderThanItsColumn_data() {
        // The width is in twips. The last case, 15 twips, is one pixel at 96 dpi: even that narrow
        // a column shows no tooltip for an empty text.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("twips");
        QTest::addColumn<bool>("tip");
        const QString longText = "a text far wider than the narrow column";
        QTest::newRow("fits") << "ab" << 1500 << false;
        QTest::newRow("too wide") << longText << 600 << true;
        QTest::newRow("widened column") << longText << 12000 << false;
        // The text looks like markup and holds an ampersand, so a tooltip passed through as it
        // stands would be shown as rich text.
        QTest::newRow("marks shown as typed") << "<b>bold</b> & " + longText << 600 << true;
        QTest::newRow("line breaks kept") << "first line\nsecond " + longText << 600 << true;
        QTest::newRow("empty") << QString() << 15 << false;
    }
    void TooltipOnlyForTextWiderThanItsColumn() {
        QFETCH(QString, text);
        QFETCH(int, twips);
        QFETCH(bool, tip);
        SpreadGrid grid;
        grid.SetMaxCols(2);
        grid.SetMaxRows(2);
        grid.SetText(2, 2, text);
        grid.SetColWidthTwips(2, twips);
        // Model index (1, 1) is cell (2, 2). An invalid QVariant means the model gives no tooltip
        // at all.
        const QVariant shown = grid.model()->data(grid.model()->index(1, 1), Qt::ToolTipRole);
        QCOMPARE(shown.isValid(), tip);
        if (!tip) return;
        // QToolTip reads a text that looks like markup as markup.
        QTextDocument document;
        // Renders the tooltip the way QToolTip would decide to. The plain text a user would read
        // must then equal the cell text, line breaks included.
        if (Qt::mightBeRichText(shown.toString()))
            document.setHtml(shown.toString());
        else
            document.setPlainText(shown.toString());
        QCOMPARE(document.toPlainText(), text);
    }

    // Assistive tools read a cell by its text and the grid by the name its owner gives.
    void CellsAnswerAssistiveToolsWithTheirText() {
        // Checks that Qt's accessibility layer sees the grid as a table and reaches cell (2, 2)
        // through it.
        SpreadGrid grid;
        grid.SetMaxCols(2);
        grid.SetMaxRows(2);
        grid.SetText(2, 2, "Recipes");
        grid.setAccessibleName("Items");
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&grid);
        QVERIFY(view && view->tableInterface());
        QCOMPARE(view->text(QAccessible::Name), QString("Items"));
        // cellAt takes a zero-based row and column, so (1, 1) is grid cell (2, 2), which holds
        // "Recipes".
        QAccessibleInterface* cell = view->tableInterface()->cellAt(1, 1);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), QString("Recipes"));
    }

    // While drawing is suspended, building a large grid must send the model's views no row or data
    // signals. Turning drawing back on must send exactly one reset.
    void SuspendedFillTellsTheViewOnce() {
        SpreadGrid grid;
        grid.SetMaxCols(2);
        grid.show();
        // The three spies together cover every way the model could announce new rows or changed
        // cells.
        QSignalSpy inserted(grid.model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(grid.model(), &QAbstractItemModel::modelReset);

        grid.SetRedraw(false);
        QVERIFY(!grid.Redraw());
        // Fills 32767 rows with a lock, a picture and a text each. This is large enough that one
        // signal per change would show up at once in the counts.
        grid.SetMaxRows(32767);
        for (int row = 1; row <= 32767; ++row) {
            grid.SetRow(row);
            grid.SetLock(2, row, true);
            // row % 5 cycles through icons 0 to 4.
            grid.SetPicture(1, row, ItemKindIcon(row % 5), true);
            grid.SetText(2, row, QString::number(row));
        }
        grid.SetRow(100);
        grid.SetCol(2);
        grid.Action(SpreadGrid::ActionActiveCell);
        // Zero here means none of the filling, nor the move of the active cell, was announced
        // while suspended.
        QCOMPARE(inserted.count() + changed.count() + reset.count(), 0);

        grid.SetRedraw(true);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(inserted.count() + changed.count(), 0);
        QCOMPARE(grid.model()->rowCount(), 32767);
        // The vertical header is a separate view, so its section count checks that the single
        // reset actually reached it.
        QCOMPARE(grid.verticalHeader()->count(), 32767);
        QCOMPARE(grid.GetText(2, 32767), QString("32767"));
        // The active cell set while suspended must survive the reset.
        QCOMPARE(grid.ActiveRow(), 100);
        QCOMPARE(grid.ActiveCol(), 2);
    }

    // Cell (2, 1) is locked and cell (3, 1) holds a picture. Only the plain cell (1, 1) takes
    // edits through the model.
    void LockedAndPictureCellsAreNotEditable() {
        SpreadGrid grid;
        grid.SetMaxCols(3);
        grid.SetMaxRows(1);
        grid.SetLock(2, 1, true);
        grid.SetPicture(3, 1, ItemKindIcon(0), true);
        QSignalSpy edited(&grid, &SpreadGrid::cellChanged);
        QAbstractItemModel* model = grid.model();

        QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
        // An edit through the model counts as the user's: it raises cellChanged with (column,
        // row), here (1, 1).
        QVERIFY(model->setData(model->index(0, 0), "typed"));
        QCOMPARE(grid.GetText(1, 1), QString("typed"));
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.at(0).at(0).toInt(), 1);
        QCOMPARE(edited.at(0).at(1).toInt(), 1);

        QVERIFY(!(model->flags(model->index(0, 1)) & Qt::ItemIsEditable));
        // setData returns false for the locked cell, so the model refuses the edit rather than
        // ignoring it quietly.
        QVERIFY(!model->setData(model->index(0, 1), "typed"));
        QVERIFY(!(model->flags(model->index(0, 2)) & Qt::ItemIsEditable));
        QVERIFY(grid.Lock(2, 1));
        QVERIFY(!grid.Lock(1, 1));
        // Text from code is no user edit.
        grid.SetText(1, 1, "code");
        QCOMPARE(edited.count(), 1);

        // The picture cell gives its icon for DecorationRole and nothing for DisplayRole, so no
        // text is drawn beside it.
        const QVariant picture = model->data(model->index(0, 2), Qt::DecorationRole);
        QVERIFY(picture.canConvert<QIcon>());
        QVERIFY(!picture.value<QIcon>().isNull());
        QVERIFY(model->data(model->index(0, 2), Qt::DisplayRole).isNull());
    }

    // Cut copies the selected block as rows of tab-separated texts, each row ending in "\n", then
    // clears every cell of it that is not locked.
    void ClipboardWorksOnTheSelectedBlock() {
        SpreadGrid grid;
        grid.SetMaxCols(3);
        grid.SetMaxRows(3);
        grid.SetText(1, 1, "a");
        grid.SetText(2, 1, "b");
        grid.SetText(1, 2, "c");
        grid.SetText(2, 2, "d");
        grid.SetLock(2, 2, true);
        QItemSelection block(grid.model()->index(0, 0), grid.model()->index(1, 1));
        // Selects model rows 0 to 1 and columns 0 to 1, that is cells (1, 1) to (2, 2).
        grid.selectionModel()->select(block, QItemSelectionModel::ClearAndSelect);
        QSignalSpy edited(&grid, &SpreadGrid::cellChanged);
        QSignalSpy blocks(&grid, &SpreadGrid::blockChanged);

        grid.Action(SpreadGrid::ActionClipboardCut);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("a\tb\nc\td\n"));
        QCOMPARE(grid.GetText(1, 1), QString());
        QCOMPARE(grid.GetText(2, 2), QString("d"));  // locked
        QCOMPARE(edited.count(), 0);
        QCOMPARE(blocks.count(), 1);
        // blockChanged carries top, left, bottom, right. The whole 2 by 2 block is reported even
        // though locked (2, 2) kept its text.
        QCOMPARE(blocks.at(0), QVariantList({1, 1, 2, 2}));

        // Model index (1, 1) is cell (2, 2), the block's top-left for the paste.
        grid.selectionModel()->select(grid.model()->index(1, 1),
                                      QItemSelectionModel::ClearAndSelect);
        // Three columns by two rows, pasted from column 2 into a three-column grid: "x" falls on
        // locked (2, 2) and stays out, and "z" falls past column 3 and is dropped.
        QGuiApplication::clipboard()->setText("x\ty\tz\r\np\tq\r\n");
        grid.Action(SpreadGrid::ActionClipboardPaste);
        // Locked (2,2) keeps its text, the block is cut at the grid's edge.
        QCOMPARE(Column(grid, 2), QStringList({"", "d", "p"}));
        QCOMPARE(Column(grid, 3), QStringList({"", "y", "q"}));

        grid.selectionModel()->select(grid.model()->index(1, 2),
                                      QItemSelectionModel::ClearAndSelect);
        // A single cell copies as its text with no line end, unlike the block cut above.
        grid.Action(SpreadGrid::ActionClipboardCopy);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("y"));
        QCOMPARE(grid.GetText(3, 2), QString("y"));
    }

    // A cut or a paste is one change, told once for the block it wrote into and
    // not at all when no text changed; no cell of it counts as typed. The grid
    // holds "old" in rows 1 to 4, nothing in row 5, and a locked cell at (4, 4).
    void CutAndPasteAreOneChange_data() {
        // selected is QRect(column, row, width, height); block is the expected blockChanged
        // argument, empty when none may be raised.
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QRect>("selected");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QVariantList>("block");  // top, left, bottom, right; empty: none
        const QVariantList none;
        QTest::newRow("paste three by three")
            << false << QRect(2, 2, 1, 1) << "a\tb\tc\nd\te\tf\ng\th\ti\n"
            << QVariantList{2, 2, 4, 4};
        QTest::newRow("paste one cell")
            << false << QRect(3, 5, 1, 1) << "x" << QVariantList{5, 3, 5, 3};
        // The selection covers columns 2 to 4 and rows 3 to 4, but one clipboard row of two cells
        // lands from its top-left. The paste therefore fills only (2, 3) and (3, 3).
        QTest::newRow("paste at a selected block's corner")
            << false << QRect(2, 3, 3, 2) << "a\tb\n"
            << QVariantList{3, 2, 3, 3};
        // The widest row sets the block's width, so the one-cell first row still gives a block two
        // columns wide.
        QTest::newRow("paste with a short row")
            << false << QRect(1, 1, 1, 1) << "a\nb\tc" << QVariantList{1, 1, 2, 2};
        // Every cell it writes already holds "old", so no text changes and nothing is reported.
        QTest::newRow("paste of the texts already there")
            << false << QRect(1, 1, 1, 1) << "old\told\nold\n"
            << none;
        QTest::newRow("paste onto a locked cell alone")
            << false << QRect(4, 4, 1, 1) << "x" << none;
        QTest::newRow("cut a block") << true << QRect(2, 2, 2, 3) << "" << QVariantList{2, 2, 4, 3};
        QTest::newRow("cut one cell")
            << true << QRect(2, 1, 1, 1) << "" << QVariantList{1, 2, 1, 2};
        // Columns 3 to 4, rows 3 to 4, taking in locked (4, 4). The block still spans all four
        // cells.
        QTest::newRow("cut a block with a locked cell")
            << true << QRect(3, 3, 2, 2) << "" << QVariantList{3, 3, 4, 4};
        // Row 5 holds nothing, so clearing it changes no text.
        QTest::newRow("cut of empty cells") << true << QRect(1, 5, 5, 1) << "" << none;
        QTest::newRow("cut of a locked cell alone") << true << QRect(4, 4, 1, 1) << "" << none;
    }
    void CutAndPasteAreOneChange() {
        QFETCH(bool, cut);
        QFETCH(QRect, selected);
        QFETCH(QString, clipboard);
        QFETCH(QVariantList, block);
        SpreadGrid grid;
        grid.SetMaxCols(5);
        grid.SetMaxRows(5);
        // Rows 1 to 4 hold "old" in every column and row 5 stays empty, as the data rows assume.
        for (int row = 1; row <= 4; ++row)
            for (int col = 1; col <= 5; ++col) grid.SetText(col, row, "old");
        grid.SetLock(4, 4, true);
        QList<QStringList> before;
        // Snapshot of every column, to compare against after the action.
        for (int col = 1; col <= 5; ++col) before << Column(grid, col);
        SelectBlock(grid, selected.left(), selected.top(), selected.right(), selected.bottom());
        QGuiApplication::clipboard()->setText(clipboard);
        QSignalSpy typed(&grid, &SpreadGrid::cellChanged);
        QSignalSpy blocks(&grid, &SpreadGrid::blockChanged);
        // pasteClipped must not fire, because every paste in this data fits inside the 5 by 5
        // grid.
        QSignalSpy clipped(&grid, &SpreadGrid::pasteClipped);

        grid.Action(cut ? SpreadGrid::ActionClipboardCut : SpreadGrid::ActionClipboardPaste);
        QCOMPARE(typed.count(), 0);
        QCOMPARE(clipped.count(), 0);
        QCOMPARE(blocks.count(), block.isEmpty() ? 0 : 1);
        if (!block.isEmpty()) QCOMPARE(blocks.at(0), block);
        // Every cell whose text changed lies inside the block told.
        const QRect told = block.isEmpty() ? QRect()
                                           : QRect(QPoint(block[1].toInt(), block[0].toInt()),
                                                   QPoint(block[3].toInt(), block[2].toInt()));
        for (int col = 1; col <= 5; ++col) {
            for (int row = 1; row <= 5; ++row) {
                // A null QRect contains no point, so when nothing was reported every cell must
                // keep its earlier text.
                if (!told.contains(col, row))
                    QCOMPARE(grid.GetText(col, row), before[col - 1][row - 1]);
            }
        }
        // Whatever the case, the locked cell never changes.
        QCOMPARE(grid.GetText(4, 4), QString("old"));
    }

    // A paste running off the grid keeps what fits and then tells how many of its
    // cells were left out; a line end after a copied block's last row is no row.
    // The grid is four by four.
    void PasteOffTheGridCountsWhatIsLeftOut_data() {
        // at is the active cell the paste starts from; leftOut is the expected pasteClipped count,
        // with 0 meaning the signal must not fire.
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QVariantList>("block");  // top, left, bottom, right
        QTest::addColumn<QString>("corner");      // the block's bottom right cell
        QTest::addColumn<int>("leftOut");
        const QString threeByThree = "a\tb\tc\nd\te\tf\ng\th\ti\n";
        QTest::newRow("fits") << threeByThree << QPoint(2, 2) << QVariantList{2, 2, 4, 4} << "i"
                              << 0;
        // A 3 by 3 block from column 3 fits only columns 3 and 4. One cell per row is dropped, 3
        // in all, and the corner (4, 3) gets "h".
        QTest::newRow("past the last column")
            << threeByThree << QPoint(3, 1) << QVariantList{1, 3, 3, 4} << "h" << 3;
        QTest::newRow("past the last row")
            << threeByThree << QPoint(1, 3) << QVariantList{3, 1, 4, 3} << "f" << 3;
        // From (3, 3) only a, b, d and e fit, so 9 - 4 = 5 cells are left out.
        QTest::newRow("past both")
            << threeByThree << QPoint(3, 3) << QVariantList{3, 3, 4, 4} << "e" << 5;
        // Row one has one cell and row two has four. From column 3, row two keeps b and c and
        // drops d and e, which gives 2.
        QTest::newRow("rows of different lengths")
            << "a\nb\tc\td\te\n"
            << QPoint(3, 1) << QVariantList{1, 3, 2, 4} << "c" << 2;
        // The second row's two empty cells count as left out even though they carry no text.
        QTest::newRow("empty last row of a block")
            << "a\tb\n\t\n"
            << QPoint(1, 4) << QVariantList{4, 1, 4, 2} << "b" << 2;
        // The trailing CR LF ends the only row and does not start a second one, so nothing falls
        // off the grid.
        QTest::newRow("line end after the last row")
            << "a\tb\r\n"
            << QPoint(1, 4) << QVariantList{4, 1, 4, 2} << "b" << 0;
        // Five cells in one row from (4, 4): only "x" fits and 4 are left out.
        QTest::newRow("one row, one cell fits")
            << "x\ty\tz\tw\tv" << QPoint(4, 4) << QVariantList{4, 4, 4, 4} << "x" << 4;
    }
    void PasteOffTheGridCountsWhatIsLeftOut() {
        QFETCH(QString, clipboard);
        QFETCH(QPoint, at);
        QFETCH(QVariantList, block);
        QFETCH(QString, corner);
        QFETCH(int, leftOut);
        SpreadGrid grid;
        grid.SetMaxCols(4);
        grid.SetMaxRows(4);
        GoTo(grid, at.x(), at.y());
        QGuiApplication::clipboard()->setText(clipboard);
        QSignalSpy blocks(&grid, &SpreadGrid::blockChanged);
        QStringList whenTold;  // the count, and the block's corner as it is told
        // Records the count and the corner's text at the moment the signal fires. Expecting the
        // corner's pasted text shows the signal comes after the cells that fit were written.
        connect(&grid, &SpreadGrid::pasteClipped, &grid, [&](int cells) {
            whenTold << QString::number(cells) << grid.GetText(block[3].toInt(), block[2].toInt());
        });

        grid.Action(SpreadGrid::ActionClipboardPaste);
        QCOMPARE(blocks.count(), 1);
        QCOMPARE(blocks.at(0), block);
        QCOMPARE(grid.GetText(block[3].toInt(), block[2].toInt()), corner);
        // Every clipboard here starts with a one-character cell, so its first character is what
        // lands on the active cell.
        QCOMPARE(grid.GetText(at.x(), at.y()), clipboard.left(1));
        // An empty list means pasteClipped never fired, as required when everything fits.
        QCOMPARE(whenTold,
                 leftOut > 0 ? QStringList({QString::number(leftOut), corner}) : QStringList());
    }

    // CommitEdit keeps what is being typed, in the grid or in its frozen part,
    // exactly as Tab in the editor would, and leaves the focus on the grid.
    void CommitEditKeepsTheTypedText_data() {
        // typed empty means no editor is opened, and CommitEdit must then do nothing. typed equal
        // to old means the editor commits without a change.
        QTest::addColumn<int>("frozenRows");
        QTest::addColumn<int>("frozenCols");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("typed");  // empty: no editor is opened
        QTest::newRow("in the grid") << 0 << 0 << QPoint(2, 2) << ""
                                     << "typed";
        QTest::newRow("over a text") << 0 << 0 << QPoint(2, 2) << "old"
                                     << "typed";
        QTest::newRow("the same text again") << 0 << 0 << QPoint(2, 2) << "typed"
                                             << "typed";
        // Two frozen rows put (2, 1) in the frozen part, so the editor opens there and CommitEdit
        // must reach that view.
        QTest::newRow("in a frozen row") << 2 << 0 << QPoint(2, 1) << ""
                                         << "typed";
        QTest::newRow("in a frozen column") << 0 << 1 << QPoint(1, 2) << ""
                                            << "typed";
        QTest::newRow("in the frozen corner") << 2 << 1 << QPoint(1, 1) << ""
                                              << "typed";
        QTest::newRow("no editor open") << 0 << 0 << QPoint(2, 2) << "old"
                                        << "";
        QTest::newRow("no editor open, frozen") << 2 << 1 << QPoint(1, 1) << "old"
                                                << "";
    }
    void CommitEditKeepsTheTypedText() {
        QFETCH(int, frozenRows);
        QFETCH(int, frozenCols);
        QFETCH(QPoint, cell);
        QFETCH(QString, old);
        QFETCH(QString, typed);
        // The edit's end reaches the view that holds the editor, and no other.
        QTest::failOnWarning(QRegularExpression("editor that does not belong"));
        GridAmongBoxes boxes;
        SpreadGrid& grid = *boxes.grid;
        grid.SetFrozen(frozenRows, frozenCols);
        grid.SetText(cell.x(), cell.y(), old);
        QVERIFY(boxes.Show());
        grid.setFocus();
        GoTo(grid, cell.x(), cell.y());
        // The two branches set up the two states CommitEdit must handle: no editor open, or an
        // editor open that holds focus.
        if (typed.isEmpty()) {
            // Without an editor the focus is left where it is.
            boxes.after->setFocus();
        } else {
            // The first key opens the editor, which takes the rest.
            QTest::keyClick(&grid, typed.at(0).toLatin1());
            // The first key opened the editor and took focus, so the rest is typed into whichever
            // widget now has focus.
            QTest::keyClicks(QApplication::focusWidget(), typed.mid(1));
            QVERIFY(QApplication::focusWidget() != &grid);
            // While the editor is open, the cell still holds its old text; only the commit writes
            // it.
            QCOMPARE(grid.GetText(cell.x(), cell.y()), old);
        }
        // Created after the typing, so it counts only what CommitEdit itself raises.
        QSignalSpy edited(&grid, &SpreadGrid::cellChanged);
        // Focus expected afterwards: the grid once an editor closes, otherwise the box it was left
        // on.
        QWidget* const focus = typed.isEmpty() ? static_cast<QWidget*>(boxes.after) : &grid;

        grid.CommitEdit();
        QCOMPARE(grid.GetText(cell.x(), cell.y()), typed.isEmpty() ? old : typed);
        if (typed.isEmpty() || typed == old) {
            QCOMPARE(edited.count(), 0);
        } else {
            QCOMPARE(edited.count(), 1);
            QCOMPARE(edited.at(0), QVariantList({cell.x(), cell.y()}));
        }
        QCOMPARE(QApplication::focusWidget(), focus);
        // Closed editors are hidden, so a visible line edit means one was left open.
        for (QLineEdit* editor : grid.findChildren<QLineEdit*>()) QVERIFY(!editor->isVisible());
        // Once closed, the editor is not committed again.
        grid.CommitEdit();
        // The second call must not write or report anything again.
        QCOMPARE(edited.count(), typed.isEmpty() || typed == old ? 0 : 1);
    }

    // A block copied and pasted elsewhere arrives whole, its empty cells included.
    void CopiedBlockPastesBackTheSame_data() {
        // Each entry is a list of rows, and every row in an entry has the same length.
        QTest::addColumn<QList<QStringList>>("block");
        QTest::newRow("two by two") << QList<QStringList>{{"a", "b"}, {"c", "d"}};
        QTest::newRow("empty cells inside") << QList<QStringList>{{"a", ""}, {"", "d"}};
        QTest::newRow("empty last row") << QList<QStringList>{{"a", "b"}, {"", ""}};
        QTest::newRow("column ending empty") << QList<QStringList>{{"a"}, {"b"}, {""}};
        QTest::newRow("row ending empty") << QList<QStringList>{{"a", "b", ""}};
        QTest::newRow("one cell") << QList<QStringList>{{"only"}};
    }
    // Copies a block from (1, 1) and pastes it at (3, 4) over cells holding "old". An empty copied
    // cell must overwrite "old" rather than be skipped.
    void CopiedBlockPastesBackTheSame() {
        QFETCH(QList<QStringList>, block);
        SpreadGrid grid;
        grid.SetMaxCols(6);
        grid.SetMaxRows(6);
        const int rows = static_cast<int>(block.size());
        // The first row's length serves as the width, because all rows in the data are equally
        // long.
        const int cols = static_cast<int>(block.first().size());
        const QPoint target(3, 4);
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < cols; ++col) {
                // The target cells are set to "old" so that empty pasted cells can be told apart
                // from cells the paste never reached.
                grid.SetText(col + 1, row + 1, block[row][col]);
                grid.SetText(target.x() + col, target.y() + row, "old");
            }
        }
        SelectBlock(grid, 1, 1, cols, rows);
        grid.Action(SpreadGrid::ActionClipboardCopy);
        GoTo(grid, target.x(), target.y());
        grid.Action(SpreadGrid::ActionClipboardPaste);
        for (int row = 0; row < rows; ++row) {
            QStringList pasted;
            for (int col = 0; col < cols; ++col)
                pasted << grid.GetText(target.x() + col, target.y() + row);
            QCOMPARE(pasted, block[row]);
        }
    }

    // Text from other programs: rows end in CR LF, LF or CR, the last one or not;
    // an empty clipboard changes nothing.
    void PastedTextFillsTheBlockAtTheActiveCell_data() {
        // The grid is 4 by 4 with "old" in cells (2, 2) to (3, 3), and the paste starts at (2, 2).
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QList<QStringList>>("block");
        const QList<QStringList> abcd{{"a", "b"}, {"c", "d"}};
        QTest::newRow("CR LF after each row") << "a\tb\r\nc\td\r\n" << abcd;
        QTest::newRow("LF between rows") << "a\tb\nc\td" << abcd;
        QTest::newRow("LF after each row") << "a\tb\nc\td\n" << abcd;
        QTest::newRow("CR between rows") << "a\tb\rc\td" << abcd;
        QTest::newRow("cells holding no text") << "a\t\r\n\td\r\n"
                                               << QList<QStringList>{{"a", ""}, {"", "d"}};
        // The first row has one cell, so (3, 2) keeps "old" and is not blanked.
        QTest::newRow("short row") << "a\r\nc\td" << QList<QStringList>{{"a", "old"}, {"c", "d"}};
        QTest::newRow("empty clipboard")
            << "" << QList<QStringList>{{"old", "old"}, {"old", "old"}};
    }
    void PastedTextFillsTheBlockAtTheActiveCell() {
        QFETCH(QString, clipboard);
        QFETCH(QList<QStringList>, block);
        SpreadGrid grid;
        grid.SetMaxCols(4);
        grid.SetMaxRows(4);
        for (int row = 2; row <= 3; ++row)
            for (int col = 2; col <= 3; ++col) grid.SetText(col, row, "old");
        GoTo(grid, 2, 2);
        QGuiApplication::clipboard()->setText(clipboard);
        grid.Action(SpreadGrid::ActionClipboardPaste);
        QCOMPARE(QStringList({grid.GetText(2, 2), grid.GetText(3, 2)}), block[0]);
        QCOMPARE(QStringList({grid.GetText(2, 3), grid.GetText(3, 3)}), block[1]);
        // Nothing spills outside the block.
        QCOMPARE(Column(grid, 1), QStringList({"", "", "", ""}));
        QCOMPARE(Column(grid, 4), QStringList({"", "", "", ""}));
    }

    // Widths are given in twips, 15 to a pixel at 96 dpi and scaled by the screen's logical dpi.
    // For example, 3000 twips is 200 pixels at 96 dpi.
    void WidthsInTwips() {
        SpreadGrid grid;
        grid.SetMaxCols(2);
        grid.SetMaxRows(2);
        grid.show();
        // Scaling by logicalDpiX keeps the expected pixels right on screens that are not 96 dpi.
        const double scale = grid.logicalDpiX() / 96.0;
        grid.SetColWidthTwips(2, 3000);
        grid.SetColWidthTwips(1, 230);
        QCOMPARE(grid.columnWidth(1), qRound(200 * scale));
        // 230 / 15 is about 15.33 pixels at 96 dpi, which rounds to 15.
        QCOMPARE(grid.columnWidth(0), qRound(230 / 15.0 * scale));
        // Reads back the twips that were set, not a value converted back from the rounded pixels.
        QCOMPARE(grid.ColWidthTwips(2), 3000);
        // Column 0 is the row headings: width 0 hides the vertical header, and any other width
        // shows it.
        grid.SetColWidthTwips(0, 0);
        QVERIFY(grid.verticalHeader()->isHidden());
        QCOMPARE(grid.ColWidthTwips(0), 0);
        grid.SetColWidthTwips(0, 400);
        QVERIFY(!grid.verticalHeader()->isHidden());
        // 400 / 15 is about 26.67, which rounds to 27 pixels at 96 dpi.
        QCOMPARE(grid.verticalHeader()->width(), qRound(400 / 15.0 * scale));
        // Widths outlive a suspended rebuild of the grid.
        grid.SetRedraw(false);
        grid.SetMaxRows(10);
        grid.SetRedraw(true);
        QCOMPARE(grid.columnWidth(1), qRound(200 * scale));
    }

    // Freezing 2 rows and 1 column adds three overlay views named "frozenPart". When the grid
    // scrolls, the active cell must still appear in the scrolling area, clear of the frozen parts.
    void FrozenPartStaysInView() {
        SpreadGrid grid;
        grid.SetMaxCols(30);
        grid.SetMaxRows(200);
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.SetFrozen(2, 1);
        const QList<QTableView*> parts = grid.findChildren<QTableView*>("frozenPart");
        // Exactly three such views exist while anything is frozen.
        QCOMPARE(parts.size(), 3);
        for (QTableView* part : parts) QVERIFY(part->isVisible());

        grid.SetRow(150);
        grid.SetCol(20);
        grid.Action(SpreadGrid::ActionActiveCell);
        // Row 150 lies far below a 300-pixel-tall view, so making it active must scroll.
        QVERIFY(grid.verticalScrollBar()->value() > 0);
        // Model index (149, 19) is cell (20, 150).
        const QRect cell = grid.visualRect(grid.model()->index(149, 19));
        // The cell must start below the two frozen rows and right of the frozen column, so the
        // overlays do not hide it.
        QVERIFY(cell.top() >= grid.rowHeight(0) + grid.rowHeight(1));
        QVERIFY(cell.left() >= grid.columnWidth(0));
        QVERIFY(grid.viewport()->rect().contains(cell.center()));

        grid.SetFrozen(0, 0);
        // Unfreezing hides the overlays rather than deleting them, since the same pointers are
        // checked.
        for (QTableView* part : parts) QVERIFY(!part->isVisible());
    }

    // Widths changed while drawing is suspended reach the frozen part, which still
    // draws once the grid does.
    void FrozenPartFollowsABulkChange() {
        // Grows the grid to 400 columns and sets every width while drawing is off. The widths run
        // from 301 to 700 twips, so each column differs.
        SpreadGrid grid;
        grid.SetMaxCols(3);
        grid.SetMaxRows(20);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.SetFrozen(2, 1);
        grid.SetRedraw(false);
        grid.SetMaxCols(400);
        for (int col = 1; col <= 400; ++col) grid.SetColWidthTwips(col, 300 + col);
        grid.SetRedraw(true);
        const QList<QTableView*> parts = grid.findChildren<QTableView*>("frozenPart");
        QCOMPARE(parts.size(), 3);
        for (QTableView* part : parts) {
            // The frozen parts must draw again once drawing resumes.
            QVERIFY(part->updatesEnabled());
            // Column 399 is the last of the 400, so a width that never reached the parts would
            // show up here.
            QCOMPARE(part->columnWidth(399), grid.columnWidth(399));
        }
    }
};

// Creates the application object Qt Test needs and runs every private slot above as a test, with
// each _data slot supplying the rows for the slot of the same name.
QTEST_MAIN(SpreadGridTest)
#include "test_spread_grid.moc"
