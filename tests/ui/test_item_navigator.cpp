// The item navigator on its own: a grid, a Back button and a find box over the
// fixture's items, without the main window.

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ItemNavigator.h"
#include "MainWindowHarness.h"

class ItemNavigatorTest : public QObject, MainWindowHarness {
    Q_OBJECT
    std::unique_ptr<QWidget> host;
    SpreadGrid* grid = nullptr;
    QPushButton* back = nullptr;
    QLineEdit* find = nullptr;
    ItemNavigator* navigator = nullptr;
    std::vector<int32_t> entered;
    QStringList missed;

  private slots:
    void init() {
        Init();
        ReadFixture();
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        find = new QLineEdit(host.get());
        grid = new SpreadGrid(host.get());
        grid->SetMaxCols(2);
        back = new QPushButton("Back", host.get());
        layout->addWidget(find);
        layout->addWidget(grid);
        layout->addWidget(back);
        navigator = new ItemNavigator(grid, back, find, host.get());
        entered.clear();
        missed.clear();
        // What the window does: an entered row becomes the current item.
        navigator->onRowEntered = [this](int32_t row) {
            entered.push_back(row - 1);
            gDatabase->nCurrentItem = row - 1;
            navigator->NoteVisited(static_cast<int16_t>(row - 1));
        };
        navigator->onFindMissed = [this](const QString& message) { missed << message; };
        navigator->FillItemGrid();
        navigator->ClearBackList();
        host->show();
        host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host.get()));
    }
    void cleanup() {
        host.reset();
        Cleanup();
    }

    // One row per item, and Back retraces the visits, last first, showing only
    // while there is somewhere to go back to.
    void backRetracesTheVisits() {
        QCOMPARE(grid->MaxRows(), GetItemCount());
        QCOMPARE(grid->GetText(2, 1), QString("Contents"));
        QCOMPARE(grid->GetText(2, 3), QString("About"));
        navigator->GoToItem(0);
        QVERIFY(back->isHidden());
        for (int32_t item : {3, 1, 4}) navigator->GoToItem(item);
        QVERIFY(!back->isHidden());
        navigator->GoBack();
        navigator->GoBack();
        navigator->GoToContents();
        QCOMPARE(entered, (std::vector<int32_t>{0, 3, 1, 4, 1, 3, 0}));
        int32_t beyond = 99;
        navigator->GoToItemRow(beyond);
        QCOMPARE(beyond, GetItemCount());  // the last row
    }

    // Typing searches as it goes. A search that finds nothing colours the box
    // and says so; leaving the box ends the search and its colour.
    void findColoursOnlyWhileSearching() {
        const QColor normal = find->palette().color(QPalette::Base);
        navigator->FocusFind();
        QTest::keyClicks(find, "ize");
        QCOMPARE(entered, std::vector<int32_t>{3});  // Sizes
        QCOMPARE(find->palette().color(QPalette::Base), normal);
        QTest::keyClicks(find, "zz");
        QCOMPARE(missed,
                 (QStringList{"No item name holds \"izez\"", "No item name holds \"izezz\""}));
        QVERIFY(find->palette().color(QPalette::Base) != normal);
        QTest::keyClick(find, Qt::Key_Escape);
        QVERIFY(grid->hasFocus());
        QCOMPARE(find->palette().color(QPalette::Base), normal);
    }
};

QTEST_MAIN(ItemNavigatorTest)
#include "test_item_navigator.moc"
