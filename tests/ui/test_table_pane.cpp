// The table pane driven by control name on the offscreen platform: what it shows,
// and the bytes it leaves in the item.

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "MainWindowHarness.h"
#include "TableLayout.h"
#include "TablePane.h"
#include "clsSettings.h"

namespace {
using Bytes = std::vector<uint8_t>;

// The default table: 2 rows of 3 columns 75 wide, Hi HI HI / Hi Hi2 HI.
const Bytes kDefaultTable = {0x02, 0x03, 0x4B, 0x4B, 0x4B, 'H', 'i', 0,   'H', 'I', 0,   'H',
                             'I',  0,    'H',  'i',  0,    'H', 'i', '2', 0,   'H', 'I', 0};

// A rows x cols table whose cell (r, c) (from 0) reads "r.c", every width 40.
Bytes NumberedTable(size_t rows, size_t cols, bool longLayout) {
    std::vector<std::string> cells;
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < cols; ++c)
            cells.push_back(std::to_string(r) + "." + std::to_string(c));
    return BuildTableData(rows, cols, Bytes(cols, 40), cells, longLayout);
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Cells(std::initializer_list<const char*> texts) {
    Bytes bytes;
    for (const char* text : texts) {
        bytes.insert(bytes.end(), text, text + std::strlen(text));
        bytes.push_back(0);
    }
    return bytes;
}
}  // namespace

class TablePaneTest : public QObject, MainWindowHarness {
    Q_OBJECT

    // The panes change items through it; it outlives them.
    std::unique_ptr<EditSession> session;
    std::unique_ptr<QWidget> host;
    TablePane* pane = nullptr;

    // Items 1 and 2 are Table items holding the given data.
    void Build(const Bytes& first, const Bytes& second = kDefaultTable) {
        gDatabase->TargetApp = 0;
        gDatabase->AddNewDatabase();
        AddItem("Sizes", kKindTable);
        AddItem("Twin", kKindTable);
        InfoItems[1]->SetTableData(first);
        InfoItems[2]->SetTableData(second);
        host = std::make_unique<QWidget>();
        host->resize(800, 600);
        session = std::make_unique<EditSession>();
        pane = new TablePane(*session, host.get());
        host->show();
    }
    void Rebuild() {
        host.reset();
        hooks->messages.clear();
        ResetAllGlobalsForTests();
        InitTargetApps();
    }
    template <typename T>
    T* Find(const char* name) const {
        T* control = pane->findChild<T*>(name);
        if (!control) qFatal("no control %s", name);
        return control;
    }
    SpreadGrid* Table() const { return Find<SpreadGrid>("grdTable"); }
    QLineEdit* Rows() const { return Find<QLineEdit>("txtRows"); }
    QLineEdit* Cols() const { return Find<QLineEdit>("txtCols"); }
    QPushButton* Reformat() const { return Find<QPushButton>("cmdTableChange"); }
    Bytes Data(int32_t index) const { return InfoItems[index]->RawData(); }
    // A cell changed as the grid's editor commits it.
    void Type(int col, int row, const QString& text) {
        QAbstractItemModel* model = Table()->model();
        QVERIFY(model->setData(model->index(row - 1, col - 1), text));
    }

  private slots:
    void init() { Init(); }
    void cleanup() {
        host.reset();
        Cleanup();
    }

    void showsTheTableWithHeadingsWidthsAndCells() {
        Build(kDefaultTable);
        QCOMPARE(pane->objectName(), QString("picTable"));
        QCOMPARE(pane->ShowItem(1), QString("Table Item"));
        SpreadGrid* grid = Table();
        QCOMPARE(grid->MaxRows(), 3);
        QCOMPARE(grid->MaxCols(), 3);
        QCOMPARE(Cols()->text(), QString("2"));
        QCOMPARE(Rows()->text(), QString("1"));
        QVERIFY(Reformat()->isHidden());
        const QStringList expected[] = {
            {"W", "75", "75", "75"}, {"H", "Hi", "HI", "HI"}, {"1", "Hi", "Hi2", "HI"}};
        for (int row = 1; row <= 3; ++row)
            for (int col = 0; col <= 3; ++col)
                QCOMPARE(grid->GetText(col, row), expected[row - 1].at(col));
        QCOMPARE(grid->GetText(1, 0), QString("H"));
        QCOMPARE(grid->GetText(3, 0), QString("2"));
        QCOMPARE(grid->ColWidthTwips(0), 400);
        QCOMPARE(grid->ActiveRow(), 1);
        QCOMPARE(grid->ActiveCol(), 1);
    }

    // Tables the editor would write otherwise (long layout for a small table, a
    // marker above 251, widths beyond 250) keep every byte while only viewed.
    void viewingKeepsEveryByteAndEmitsNothing() {
        Bytes marker252 = NumberedTable(3, 2, true);
        marker252[0] = 252;
        Bytes wideWidth = kDefaultTable;
        wideWidth[2] = 255;
        const Bytes noCells = {0x05, 0x00};
        for (const Bytes& data : {kDefaultTable, NumberedTable(10, 4, true), marker252, wideWidth,
                                  noCells, NumberedTable(300, 2, true)}) {
            Build(data);
            StepSpy changed(*session);
            QSignalSpy edited(pane, &ItemPane::edited);
            pane->LayoutPane(PaneLayout{});
            pane->ShowItem(1);
            pane->ApplyItemFont(QFont(), 3);
            pane->ShowItem(2);
            pane->ShowItem(1);
            QVERIFY(!pane->Differs(1));
            QVERIFY(!pane->StoreItem(1));
            QCOMPARE(Data(1), data);
            QCOMPARE(Data(2), kDefaultTable);
            QCOMPARE(changed.count() + edited.count(), 0);
            QVERIFY(hooks->messages.empty());
            Rebuild();
        }
    }

    void aCellEditIsWrittenAtOnce() {
        Build(NumberedTable(10, 4, true));
        pane->ShowItem(1);
        StepSpy changed(*session);
        // Typed into table row 3, column 3 and committed with Enter.
        SpreadGrid* grid = Table();
        QVERIFY(QTest::qWaitForWindowActive(host.get()));
        grid->setFocus();
        grid->SetRow(4);
        grid->SetCol(3);
        grid->Action(SpreadGrid::ActionActiveCell);
        QTest::keyClick(grid, Qt::Key_N);
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != grid);
        QCOMPARE(changed.count(), 0);
        QTest::keyClicks(editor, "ew");
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::sendPostedEvents();  // the editor commits after its key
        QCOMPARE(grid->GetText(3, 4), QString("new"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(pane->LastShownTable().empty());
        // The editor writes a small table in the short layout.
        Bytes expected = NumberedTable(10, 4, false);
        const Bytes old = Cells({"2.2"});
        const auto at = std::search(expected.begin(), expected.end(), old.begin(), old.end()) -
                        expected.begin();
        expected.erase(expected.begin() + at, expected.begin() + at + 4);
        const Bytes typed = Cells({"new"});
        expected.insert(expected.begin() + at, typed.begin(), typed.end());
        QCOMPARE(Data(1), expected);
        QVERIFY(!pane->Differs(1));
        QVERIFY(!pane->StoreItem(1));

        // Typing the same text again is no change.
        Type(3, 4, "new");
        QCOMPARE(changed.count(), 1);
    }

    // Widths, header row and header column are edited like cells; widths are
    // rounded halves to even, -1 is the usual width, and each stays in 0..250.
    void widthsHeaderRowAndHeaderColumnAreEditable() {
        Build(kDefaultTable);
        pane->ShowItem(1);
        Type(1, 1, "33.5");
        Type(2, 1, "32.5");
        Type(3, 1, "-1");
        Type(2, 2, "Top");
        Type(1, 3, "Side");
        const Bytes expected =
            Concat({{0x02, 0x03, 34, 32, 75}, Cells({"Hi", "Top", "HI", "Side", "Hi2", "HI"})});
        QCOMPARE(Data(1), expected);
        for (auto [typed, stored] : {std::pair{"300", 250}, {"-7", 0}, {"abc", 0}, {" 12x", 12}}) {
            Type(1, 1, typed);
            QCOMPARE(static_cast<int>(Data(1)[2]), stored);
        }
    }

    void unstorableCharactersAreStoredAsQuestionMarksAndReported() {
        Build(kDefaultTable);
        pane->ShowItem(1);
        Type(2, 2, QString("a") + QChar(0x2713) + QChar(0) + "\u00e9");
        QCOMPARE(Table()->GetText(2, 2), QString("a?\u00e9"));
        QCOMPARE(Data(1), Concat({{0x02, 0x03, 75, 75, 75},
                                  Cells({"Hi", "a?\xe9", "HI", "Hi", "Hi2", "HI"})}));
        QCOMPARE(hooks->messages.size(), size_t{1});
        QCOMPARE(hooks->messages[0].text,
                 std::string("Some characters cannot be stored in item 1 \"Sizes\" and were "
                             "stored as \"?\": U+2713."));
    }

    void eachTableShowsItsOwnEdits() {
        Build(kDefaultTable, kDefaultTable);
        pane->ShowItem(1);
        Type(2, 2, "Mine");
        pane->ShowItem(2);
        QCOMPARE(Table()->GetText(2, 2), QString("HI"));
        pane->ShowItem(1);
        QCOMPARE(Table()->GetText(2, 2), QString("Mine"));
        QCOMPARE(Data(2), kDefaultTable);
    }

    void reformatGrowsAndShrinks() {
        struct Case {
            const char* cols;
            const char* rows;
            bool enter;
            Bytes expected;
        };
        const Case cases[] = {
            // grown by a column and a row: new cells empty, the new width 0
            {"3", "2", false,
             Concat({{0x03, 0x04, 75, 75, 75, 0},
                     Cells({"Hi", "HI", "HI", "", "Hi", "Hi2", "HI", "", "", "", "", ""})})},
            // shrunk: the last column's texts and width go
            {"1", "1", true, Concat({{0x02, 0x02, 75, 75}, Cells({"Hi", "HI", "Hi", "Hi2"})})},
            // nothing, zero and negatives make one data row and column; 1.5 is 2
            {"", "0", false, Concat({{0x02, 0x02, 75, 75}, Cells({"Hi", "HI", "Hi", "Hi2"})})},
            {"-4", "0.5", true, Concat({{0x02, 0x02, 75, 75}, Cells({"Hi", "HI", "Hi", "Hi2"})})},
            // halves go to the even number: 1.5 + 1 is 2 columns, 2.5 + 1 is 4
            {"1.5", "1", false, Concat({{0x02, 0x02, 75, 75}, Cells({"Hi", "HI", "Hi", "Hi2"})})},
            {"2.5", "1", true,
             Concat({{0x02, 0x04, 75, 75, 75, 0},
                     Cells({"Hi", "HI", "HI", "", "Hi", "Hi2", "HI", ""})})},
            // the same size: the boxes are set right, the item stays
            {"2.4", "1", false, kDefaultTable},
        };
        for (const Case& c : cases) {
            Build(kDefaultTable);
            pane->ShowItem(1);
            StepSpy changed(*session);
            Cols()->setText(c.cols);
            Rows()->setText(c.rows);
            const bool sameSize = c.expected == kDefaultTable;
            QVERIFY(!Reformat()->isHidden());
            if (c.enter) {
                // Enter reformats and goes no further.
                QSignalSpy passedOn(Rows(), &QLineEdit::returnPressed);
                QTest::keyClick(Rows(), Qt::Key_Return);
                QCOMPARE(passedOn.count(), 0);
            } else {
                QTest::mouseClick(Reformat(), Qt::LeftButton);
            }
            QCOMPARE(Data(1), c.expected);
            QCOMPARE(changed.count(), sameSize ? 0 : 1);
            QVERIFY(Reformat()->isHidden());
            ByteReader reader(c.expected.data(), c.expected.size(), "expected");
            const TableLayout layout = ReadTableLayout(reader);
            QCOMPARE(Table()->MaxCols(), static_cast<int>(layout.cols));
            QCOMPARE(Table()->MaxRows(), static_cast<int>(layout.rows) + 1);
            QCOMPARE(Cols()->text(), QString::number(layout.cols - 1));
            QCOMPARE(Rows()->text(), QString::number(layout.rows - 1));
            QCOMPARE(Table()->GetText(0, static_cast<int>(layout.rows) + 1),
                     QString::number(layout.rows - 1));
            QVERIFY(hooks->messages.empty());
            Rebuild();
        }
    }

    // 250 rows (header row included) and 255 columns fit the short layout; one
    // more of either needs the long layout. Both read back to the same grid.
    void shortAndLongLayoutBoundary() {
        struct Case {
            size_t rows, cols;
            bool longLayout;
        };
        for (Case c :
             {Case{250, 3, false}, Case{251, 3, true}, Case{2, 255, false}, Case{2, 256, true}}) {
            // Shown from the long layout, which holds every size.
            Build(NumberedTable(c.rows, c.cols, true));
            pane->ShowItem(1);
            QCOMPARE(Table()->GetText(static_cast<int>(c.cols), static_cast<int>(c.rows) + 1),
                     QString("%1.%2").arg(c.rows - 1).arg(c.cols - 1));
            const Bytes expected = NumberedTable(c.rows, c.cols, c.longLayout);
            QCOMPARE(pane->ReadTableGrid(), expected);
            QCOMPARE(expected[0] == kLongTableMarker, c.longLayout);
            Type(1, 2, "0.0x");
            Type(1, 2, "0.0");
            QCOMPARE(Data(1), expected);
            // What was written shows the same grid again.
            InfoItems[2]->SetTableData(expected);
            pane->ShowItem(2);
            QCOMPARE(pane->ReadTableGrid(), expected);
            Rebuild();
        }
        // Reformat crosses the boundary too.
        Build(kDefaultTable);
        pane->ShowItem(1);
        Rows()->setText("250");
        QTest::keyClick(Rows(), Qt::Key_Enter);
        QCOMPARE(Data(1)[0], kLongTableMarker);
        QCOMPARE(Data(1).size(), size_t{5 + 3 + 19 + (3 * 251 - 6)});
        Rows()->setText("249");
        QTest::keyClick(Rows(), Qt::Key_Enter);
        QCOMPARE(Data(1)[0], uint8_t{250});
    }

    // Beyond the pane's limits nothing changes, and the user is told why.
    void reformatBeyondTheLimitsIsRefused() {
        struct Case {
            const char* cols;
            const char* rows;
            const char* message;
        };
        const Case cases[] = {
            {"1", "32000", "A table of 32001 rows and 2 columns has more than 64000 cells."},
            {"1", "1e300", "columns has more than 64000 cells."},
            {"32767", "1", "A table of 2 rows and 32768 columns has more than 32767 columns."},
            {"1e300", "1e300", "has more than 32767 columns."},
            {"99", "999", "A table of 1000 rows and 100 columns has more than 64000 cells."},
        };
        for (const Case& c : cases) {
            Build(kDefaultTable);
            pane->ShowItem(1);
            Type(2, 2, "kept");
            const Bytes before = Data(1);
            StepSpy changed(*session);
            Cols()->setText(c.cols);
            Rows()->setText(c.rows);
            QTest::mouseClick(Reformat(), Qt::LeftButton);
            QCOMPARE(Data(1), before);
            QCOMPARE(changed.count(), 0);
            QCOMPARE(Table()->MaxRows(), 3);
            QCOMPARE(Table()->MaxCols(), 3);
            QCOMPARE(Table()->GetText(2, 2), QString("kept"));
            QVERIFY2(hooks->messages.size() == 1, hooks->MessageTexts().back().c_str());
            QVERIFY2(hooks->messages[0].text.find(c.message) != std::string::npos,
                     hooks->messages[0].text.c_str());
            QVERIFY(hooks->messages[0].text.starts_with(
                "The table of item 1 \"Sizes\" was not reformatted. "));
            Rebuild();
        }
        // 31999 data rows of one data column is the largest table Reformat makes.
        Build(kDefaultTable);
        pane->ShowItem(1);
        Cols()->setText("1");
        Rows()->setText("31999");
        QTest::mouseClick(Reformat(), Qt::LeftButton);
        QCOMPARE(Table()->MaxRows(), 32001);
        QCOMPARE(Data(1)[0], kLongTableMarker);
    }

    // A table wider than the grid holds is shown as nothing and kept whole.
    void aTableBeyondThePaneIsKeptAsItIs() {
        const Bytes wide = NumberedTable(1, 40000, true);
        Build(wide);
        pane->ShowItem(1);
        QCOMPARE(Table()->MaxCols(), 0);
        QVERIFY(!Table()->isEnabled());
        QVERIFY(!Rows()->isEnabled());
        QCOMPARE(hooks->messages.size(), size_t{1});
        QCOMPARE(hooks->messages[0].text,
                 std::string("The table editor cannot show item 1 \"Sizes\"; the item is kept "
                             "as it is. A table of 1 rows and 40000 columns has more than 32767 "
                             "columns."));
        QVERIFY(!pane->Differs(1));
        QVERIFY(!pane->StoreItem(1));
        QCOMPARE(Data(1), wide);
        // The next table is shown as usual.
        pane->ShowItem(2);
        QVERIFY(Table()->isEnabled());
        QCOMPARE(Table()->MaxCols(), 3);
    }

    void columnWidthsFollowTheFontAndTheSetting() {
        struct Case {
            int16_t font;
            const char* proportional;
            const char* width;
            int twips;
        };
        const Case cases[] = {
            {4, "1", "40", 1000}, {0, "1", "40", 600},   {1, "1", "40", 760},
            {3, "1", "40", 760},  {0, "1", "10", 300},   {0, "", "40", 1500},
            {4, "2", "40", 2500}, {2, "1", "33.5", 637}, {0, "1", "-1", 300},
        };
        Build(kDefaultTable);
        for (const Case& c : cases) {
            gSettings->SetSetting("ProportionalTableWidths", c.proportional);
            pane->ApplyItemFont(QFont(), c.font);
            pane->ShowItem(1);
            Type(2, 1, c.width);
            pane->SetTableColumnWidths();
            QCOMPARE(Table()->ColWidthTwips(2), c.twips);
        }
    }

    // A column too narrow for its heading shows the heading whole as a tooltip;
    // a heading that fits shows none.
    void cutHeadingsShowAsTooltips() {
        constexpr size_t kCols = 120;
        gSettings->SetSetting("ProportionalTableWidths", "1");
        Build(BuildTableData(2, kCols, Bytes(kCols, 10), std::vector<std::string>(2 * kCols, "x"),
                             false));
        pane->ApplyItemFont(QFont(), 0);
        pane->ShowItem(1);
        const QAbstractItemModel* model = Table()->model();
        auto tooltip = [&](int col) {
            return model->headerData(col - 1, Qt::Horizontal, Qt::ToolTipRole).toString();
        };
        QCOMPARE(tooltip(1), QString());
        QCOMPARE(tooltip(kCols), Table()->GetText(kCols, 0));
    }

    void layoutFollowsTheSettings() {
        Build(kDefaultTable);
        gSettings->SetSetting("Fixed Table Rows", "1");
        gSettings->SetSetting("Table Grid Lines", "1");
        pane->LayoutPane(PaneLayout{9600, 6750, false, 5000});
        pane->ShowItem(1);
        QCOMPARE(Table()->FrozenRows(), 2);
        QCOMPARE(Table()->FrozenCols(), 1);
        QVERIFY(Table()->showGrid());
        QCOMPARE(pane->geometry(), QRect(320, 56, 308, 296));  // 4625 x 4440 twips
        QCOMPARE(Table()->geometry(), QRect(0, 24, 308, 269));
        // The fixed parts follow the grid's widths and still draw after a bulk fill.
        Type(3, 1, "90");
        pane->ShowItem(2);
        pane->ShowItem(1);
        const auto frozen = Table()->findChildren<QTableView*>("frozenPart");
        QCOMPARE(frozen.size(), 3);
        for (QTableView* part : frozen) {
            QVERIFY(part->updatesEnabled());
            QCOMPARE(part->columnWidth(2), Table()->columnWidth(2));
        }

        gSettings->SetSetting("Fixed Table Rows", "yes");
        gSettings->SetSetting("Table Grid Lines", "0");
        pane->LayoutPane(PaneLayout{12000, 9000, true, 5000});
        QCOMPARE(Table()->FrozenRows(), 0);
        QCOMPARE(Table()->FrozenCols(), 0);
        QVERIFY(!Table()->showGrid());
        QCOMPARE(pane->size(), QSize(200, 200));  // 3000 x 3000 twips
    }
};

QTEST_MAIN(TablePaneTest)
#include "test_table_pane.moc"
