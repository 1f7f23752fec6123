#include <QClipboard>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include "ItemIcons.h"
#include "SpreadGrid.h"

namespace {
void Fill(SpreadGrid& grid, const QStringList& column1) {
    grid.SetMaxRows(static_cast<int>(column1.size()));
    for (int i = 0; i < column1.size(); ++i) grid.SetText(1, i + 1, column1.at(i));
}
QStringList Column(const SpreadGrid& grid, int col) {
    QStringList texts;
    for (int row = 1; row <= grid.MaxRows(); ++row) texts << grid.GetText(col, row);
    return texts;
}
}  // namespace

class SpreadGridTest : public QObject {
    Q_OBJECT
  private slots:
    void CellsAndHeadingsByColumnAndRow() {
        SpreadGrid grid;
        grid.SetMaxCols(3);
        grid.SetMaxRows(4);
        grid.SetText(2, 3, "cell");
        grid.SetText(2, 0, "H");
        grid.SetText(0, 1, "W");
        QCOMPARE(grid.GetText(2, 3), QString("cell"));
        QCOMPARE(grid.model()->data(grid.model()->index(2, 1)).toString(), QString("cell"));
        QCOMPARE(grid.GetText(2, 0), QString("H"));
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QString("H"));
        QCOMPARE(grid.model()->headerData(0, Qt::Vertical).toString(), QString("W"));
        // Headings never set show letters and numbers.
        QCOMPARE(grid.model()->headerData(2, Qt::Horizontal).toString(), QString("C"));
        QCOMPARE(grid.model()->headerData(3, Qt::Vertical).toString(), QString("4"));
        // Places outside the grid hold nothing and take nothing.
        grid.SetText(4, 1, "x");
        grid.SetText(1, 5, "x");
        QCOMPARE(grid.GetText(4, 1), QString());
        QCOMPARE(grid.GetText(1, 5), QString());
        // Shrinking drops the cells outside; growing brings empty ones.
        grid.SetMaxCols(1);
        grid.SetMaxCols(3);
        QCOMPARE(grid.GetText(2, 3), QString());
        QCOMPARE(grid.model()->columnCount(), 3);
    }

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

    void OnlyTheUsersRowChangesRaiseLeaveRow() {
        SpreadGrid grid;
        grid.SetMaxCols(2);
        Fill(grid, {"A", "B", "C", "D"});
        grid.resize(300, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy leaveRow(&grid, &SpreadGrid::LeaveRow);

        grid.SetRow(3);
        grid.SetCol(1);
        grid.Action(SpreadGrid::ActionActiveCell);
        QCOMPARE(grid.ActiveRow(), 3);
        grid.setFocus();
        QCOMPARE(leaveRow.count(), 0);

        QTest::keyClick(grid.viewport(), Qt::Key_Down);
        QCOMPARE(leaveRow.count(), 1);
        QCOMPARE(leaveRow.at(0).at(0).toInt(), 3);
        QCOMPARE(leaveRow.at(0).at(1).toInt(), 4);
        QCOMPARE(grid.Row(), 4);

        // Moving within the row is no row change.
        QTest::keyClick(grid.viewport(), Qt::Key_Right);
        QCOMPARE(leaveRow.count(), 1);

        const QRect first = grid.visualRect(grid.model()->index(0, 0));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(leaveRow.count(), 2);
        QCOMPARE(leaveRow.at(1).at(1).toInt(), 1);

        // Rows moved about by code, the active one included, stay quiet.
        grid.SetRow(1);
        grid.Action(SpreadGrid::ActionDeleteRow);
        grid.Action(SpreadGrid::ActionInsertRow);
        grid.SetMaxRows(1);
        QCOMPARE(leaveRow.count(), 2);
    }

    void SuspendedFillTellsTheViewOnce() {
        SpreadGrid grid;
        grid.SetMaxCols(2);
        grid.show();
        QSignalSpy inserted(grid.model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(grid.model(), &QAbstractItemModel::modelReset);

        grid.SetRedraw(false);
        QVERIFY(!grid.Redraw());
        grid.SetMaxRows(32767);
        for (int row = 1; row <= 32767; ++row) {
            grid.SetRow(row);
            grid.SetLock(2, row, true);
            grid.SetPicture(1, row, ItemKindIcon(row % 5), true);
            grid.SetText(2, row, QString::number(row));
        }
        grid.SetRow(100);
        grid.SetCol(2);
        grid.Action(SpreadGrid::ActionActiveCell);
        QCOMPARE(inserted.count() + changed.count() + reset.count(), 0);

        grid.SetRedraw(true);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(inserted.count() + changed.count(), 0);
        QCOMPARE(grid.model()->rowCount(), 32767);
        QCOMPARE(grid.verticalHeader()->count(), 32767);
        QCOMPARE(grid.GetText(2, 32767), QString("32767"));
        QCOMPARE(grid.ActiveRow(), 100);
        QCOMPARE(grid.ActiveCol(), 2);
    }

    void LockedAndPictureCellsAreNotEditable() {
        SpreadGrid grid;
        grid.SetMaxCols(3);
        grid.SetMaxRows(1);
        grid.SetLock(2, 1, true);
        grid.SetPicture(3, 1, ItemKindIcon(0), true);
        QSignalSpy edited(&grid, &SpreadGrid::cellChanged);
        QAbstractItemModel* model = grid.model();

        QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
        QVERIFY(model->setData(model->index(0, 0), "typed"));
        QCOMPARE(grid.GetText(1, 1), QString("typed"));
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.at(0).at(0).toInt(), 1);
        QCOMPARE(edited.at(0).at(1).toInt(), 1);

        QVERIFY(!(model->flags(model->index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(!model->setData(model->index(0, 1), "typed"));
        QVERIFY(!(model->flags(model->index(0, 2)) & Qt::ItemIsEditable));
        QVERIFY(grid.Lock(2, 1));
        QVERIFY(!grid.Lock(1, 1));
        // Text from code is no user edit.
        grid.SetText(1, 1, "code");
        QCOMPARE(edited.count(), 1);

        const QVariant picture = model->data(model->index(0, 2), Qt::DecorationRole);
        QVERIFY(picture.canConvert<QIcon>());
        QVERIFY(!picture.value<QIcon>().isNull());
        QVERIFY(model->data(model->index(0, 2), Qt::DisplayRole).isNull());
    }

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
        grid.selectionModel()->select(block, QItemSelectionModel::ClearAndSelect);
        QSignalSpy edited(&grid, &SpreadGrid::cellChanged);

        grid.Action(SpreadGrid::ActionClipboardCut);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("a\tb\nc\td"));
        QCOMPARE(grid.GetText(1, 1), QString());
        QCOMPARE(grid.GetText(2, 2), QString("d"));  // locked
        QCOMPARE(edited.count(), 3);

        grid.selectionModel()->select(grid.model()->index(1, 1),
                                      QItemSelectionModel::ClearAndSelect);
        QGuiApplication::clipboard()->setText("x\ty\tz\r\np\tq\r\n");
        grid.Action(SpreadGrid::ActionClipboardPaste);
        // Locked (2,2) keeps its text, the block is cut at the grid's edge.
        QCOMPARE(Column(grid, 2), QStringList({"", "d", "p"}));
        QCOMPARE(Column(grid, 3), QStringList({"", "y", "q"}));

        grid.selectionModel()->select(grid.model()->index(1, 2),
                                      QItemSelectionModel::ClearAndSelect);
        grid.Action(SpreadGrid::ActionClipboardCopy);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("y"));
        QCOMPARE(grid.GetText(3, 2), QString("y"));
    }

    void WidthsInTwips() {
        SpreadGrid grid;
        grid.SetMaxCols(2);
        grid.SetMaxRows(2);
        grid.show();
        const double scale = grid.logicalDpiX() / 96.0;
        grid.SetColWidthTwips(2, 3000);
        grid.SetColWidthTwips(1, 230);
        QCOMPARE(grid.columnWidth(1), qRound(200 * scale));
        QCOMPARE(grid.columnWidth(0), qRound(230 / 15.0 * scale));
        QCOMPARE(grid.ColWidthTwips(2), 3000);
        grid.SetColWidthTwips(0, 0);
        QVERIFY(grid.verticalHeader()->isHidden());
        QCOMPARE(grid.ColWidthTwips(0), 0);
        grid.SetColWidthTwips(0, 400);
        QVERIFY(!grid.verticalHeader()->isHidden());
        QCOMPARE(grid.verticalHeader()->width(), qRound(400 / 15.0 * scale));
        // Widths outlive a suspended rebuild of the grid.
        grid.SetRedraw(false);
        grid.SetMaxRows(10);
        grid.SetRedraw(true);
        QCOMPARE(grid.columnWidth(1), qRound(200 * scale));
    }

    void FrozenPartStaysInView() {
        SpreadGrid grid;
        grid.SetMaxCols(30);
        grid.SetMaxRows(200);
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.SetFrozen(2, 1);
        const QList<QTableView*> parts = grid.findChildren<QTableView*>("frozenPart");
        QCOMPARE(parts.size(), 3);
        for (QTableView* part : parts) QVERIFY(part->isVisible());

        grid.SetRow(150);
        grid.SetCol(20);
        grid.Action(SpreadGrid::ActionActiveCell);
        QVERIFY(grid.verticalScrollBar()->value() > 0);
        const QRect cell = grid.visualRect(grid.model()->index(149, 19));
        QVERIFY(cell.top() >= grid.rowHeight(0) + grid.rowHeight(1));
        QVERIFY(cell.left() >= grid.columnWidth(0));
        QVERIFY(grid.viewport()->rect().contains(cell.center()));

        grid.SetFrozen(0, 0);
        for (QTableView* part : parts) QVERIFY(!part->isVisible());
    }

    // Widths changed while drawing is suspended reach the frozen part, which still
    // draws once the grid does.
    void FrozenPartFollowsABulkChange() {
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
            QVERIFY(part->updatesEnabled());
            QCOMPARE(part->columnWidth(399), grid.columnWidth(399));
        }
    }
};

QTEST_MAIN(SpreadGridTest)
#include "test_spread_grid.moc"
