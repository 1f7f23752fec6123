// The edit session seen from the window: every kind of edit is one step that
// undoes to the bytes as opened and redoes to the bytes as edited, what is being
// typed is in the result of whatever command comes next, and a long random run
// of edits and structure commands undoes and redoes exactly.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <random>

#include "../bitmap/BitmapTestSupport.h"
#include "DialogDriving.h"
#include "ItemLinks.h"
#include "MainWindowHarness.h"
#include "StockPane.h"
#include "TextCodec.h"
#include "frmAddItem.h"
#include "frmImport.h"
#include "frmLinkedItems.h"
#include "frmListMaker.h"

namespace {
// Indices into InfoItems of the items in the parts.pdb fixture, passed to Visit; each names the
// pane the edits below need, for example kSizes for the table pane and kWidget for the stock pane.
enum : int32_t { kFasteners = 1, kAbout = 2, kSizes = 3, kWidget = 4, kLogo = 5 };

// The stream is opened in binary mode, so bytes such as "\r\n" are written unchanged. It is closed
// when the function returns, so the file is complete before a caller hands its path to the window.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
}  // namespace

// Drives the main window through its widgets, menus and the scripted hooks of MainWindowHarness,
// and checks the result as whole database images.
class FrmMainSessionTest : public QObject, MainWindowHarness {
    Q_OBJECT

    QAction* Menu(const char* name) const { return Control<QAction>(name); }
    // A real mouse click on the named push button, so the button's clicked signal runs just as it
    // would for a user.
    void Press(const char* name) const {
        QTest::mouseClick(Control<QPushButton>(name), Qt::LeftButton);
    }
    // Activation is awaited because later steps depend on focus: Ctrl+S is sent to the window, and
    // TypeIntoCell finds the cell editor through QApplication::focusWidget.
    void OpenFixture() {
        BuildFixture(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // The serialized database. Comparing two of these strings is the byte-for-byte check that undo
    // and redo rely on.
    std::string Image() const { return gDatabase->BuildDatabaseImage(); }
    SpreadGrid* Table() const { return Control<SpreadGrid>("grdTable"); }

    // Opens a cell editor of the table at grid (col, row) and types text into it,
    // without confirming.
    void TypeIntoCell(int col, int row, const QString& text) {
        // Only the first character goes to the grid, which opens a cell editor and takes focus.
        // The rest is typed into that editor. For "Bolt", "B" opens the editor and "olt" follows
        // in it. No Return is sent, so the edit stays open.
        SpreadGrid* grid = Table();
        grid->setFocus();
        grid->SetRow(row);
        grid->SetCol(col);
        grid->Action(SpreadGrid::ActionActiveCell);
        QTest::keyClicks(grid, text.left(1));
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != grid);
        QTest::keyClicks(editor, text.mid(1));
    }
    // The block is tab-separated columns and newline-separated rows, placed with its top-left at
    // (col, row). Pasting "a\tb\nd\te" at (2, 2) puts "e" at (3, 3).
    void PasteIntoTable(int col, int row, const QString& block) {
        QGuiApplication::clipboard()->setText(block);
        SpreadGrid* grid = Table();
        grid->setFocus();
        grid->SetRow(row);
        grid->SetCol(col);
        grid->Action(SpreadGrid::ActionActiveCell);
        Menu("mnuPaste")->trigger();
    }
    // The label and value boxes then edit the pair in this row of the stock list.
    void SelectPair(int pair) { Control<QListWidget>("lstStockItems")->setCurrentRow(pair); }

  private slots:
    // Qt Test runs init before and cleanup after each test function and each data row, so every
    // row starts from a fresh window and hooks.
    void init() { Init(); }
    void cleanup() { Cleanup(); }

    // Each kind of edit, as the user makes it, is one step: one undo gives the
    // file's bytes and no changed mark, one redo the edited bytes.
    void everyEditIsOneStep_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<std::function<void(FrmMainSessionTest*)>>("edit");
        using T = FrmMainSessionTest;
        // Returns a closure that types text into the named widget. Both pointers are string
        // literals, so they outlive the closures stored in the data table.
        auto keys = [](const char* box, const char* text) {
            return [box, text](T* t) { QTest::keyClicks(t->Control<QWidget>(box), text); };
        };
        // std::function(...) deduces the same function type for every lambda, so each row matches
        // the declared column type.
        QTest::newRow("text typing") << int(kAbout) << std::function(keys("txtTextItem", " More."));
        QTest::newRow("name") << int(kAbout) << std::function(keys("txtItemName", "!"));
        QTest::newRow("title") << int(kAbout) << std::function(keys("txtVellixName", " 2"));
        QTest::newRow("ID") << int(kAbout) << std::function(keys("txtInternalInfoName", "X"));
        // Return, sent to the open cell editor, confirms the cell. The other rows leave their
        // typing to be ended by the Contents press in the test.
        QTest::newRow("table cell") << int(kSizes) << std::function([](T* t) {
            t->TypeIntoCell(2, 3, "Bolt");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QTest::newRow("block paste")
            << int(kSizes)
            << std::function([](T* t) { t->PasteIntoTable(1, 2, "a\tb\tc\nd\te\tf\n"); });
        // From the first test file, a table given n rows in txtRows shows n + 2 grid rows after
        // cmdTableChange.
        QTest::newRow("Reformat") << int(kSizes) << std::function([](T* t) {
            auto* rows = t->Control<QLineEdit>("txtRows");
            rows->selectAll();
            QTest::keyClicks(rows, "4");
            t->Press("cmdTableChange");
        });
        QTest::newRow("stock barcode") << int(kWidget) << std::function(keys("txtBarcode", "9"));
        QTest::newRow("stock SKU") << int(kWidget) << std::function(keys("txtSKU", "-B"));
        QTest::newRow("stock description")
            << int(kWidget) << std::function(keys("txtStockDesc", " More"));
        QTest::newRow("pair add") << int(kWidget)
                                  << std::function([](T* t) { t->Press("cmdInsertStockItem"); });
        QTest::newRow("pair remove") << int(kWidget) << std::function([](T* t) {
            t->SelectPair(1);
            t->Press("cmdRemoveStockItem");
        });
        QTest::newRow("pair label") << int(kWidget) << std::function([](T* t) {
            t->SelectPair(0);
            QTest::keyClicks(t->Control<QLineEdit>("txtStockItemLabel"), "abc");
        });
        QTest::newRow("pair value") << int(kWidget) << std::function([](T* t) {
            t->SelectPair(1);
            auto* value = t->Control<QLineEdit>("txtStockItemValue");
            value->selectAll();
            QTest::keyClicks(value, "42.5");
        });
        // The list maker attaches the third item of all, for both panes that open it.
        auto attachInListMaker = [](const char* button) {
            return [button](T* t) {
                const WhenOpen<frmListMaker> answer([](frmListMaker* maker) {
                    auto* all = Child<QListView>(maker, "lstAllItems");
                    all->selectionModel()->select(all->model()->index(2, 0),
                                                  QItemSelectionModel::ClearAndSelect);
                    Click(maker, "cmdAttach");
                    Click(maker, "cmdDone");
                });
                t->Press(button);
            };
        };
        QTest::newRow("links through the list maker")
            << int(kWidget) << std::function(attachInListMaker("cmdStockListEditor"));
        // The bitmap file is written first, and its path is queued as the answer to the open
        // prompt that cmdBrowseBitmap shows.
        QTest::newRow("bitmap load") << int(kLogo) << std::function([](T* t) {
            const std::string path = t->Path("arrow.bmp");
            WriteBytes(path, MakeWindowsBitmap(ArtPicture({"#..#", ".##.", "#..#"})));
            t->hooks->openAnswers.push_back(path);
            t->Press("cmdBrowseBitmap");
        });
        QTest::newRow("list through the list maker")
            << int(kFasteners) << std::function(attachInListMaker("cmdEditHelpList"));
    }
    // The step count of one shows the whole edit, together with its commit by the command, was
    // recorded as a single step.
    void everyEditIsOneStep() {
        QFETCH(int, item);
        QFETCH(std::function<void(FrmMainSessionTest*)>, edit);
        OpenFixture();
        const std::string original = Image();
        Visit(item);
        edit(this);
        // A command ends the typing: it is stored as it stands.
        Press("cmdContents");
        const std::string edited = Image();
        QVERIFY(edited != original);
        QVERIFY(window->isWindowModified());
        QCOMPARE(window->History().StepCount(), size_t{1});

        // Undo must return the exact opened bytes and clear both the dirty flag and the window's
        // changed mark. A disabled Undo afterwards confirms no further step was recorded.
        Menu("mnuUndo")->trigger();
        QCOMPARE(Image(), original);
        QVERIFY(!gDatabase->IsDirty());
        QVERIFY(!window->isWindowModified());
        QVERIFY(!Menu("mnuUndo")->isEnabled());
        Menu("mnuRedo")->trigger();
        QCOMPARE(Image(), edited);
        QVERIFY(window->isWindowModified());
        QVERIFY(hooks->messages.empty());
    }

    // Typing left open (a cell editor, a box, the text) is in the result of the
    // next command.
    void typingIsCommittedBeforeEveryCommand_data() {
        // Each row pairs one place of unconfirmed typing with one command that must commit it
        // first.
        QTest::addColumn<QString>("typing");
        QTest::addColumn<std::function<void(FrmMainSessionTest*)>>("command");
        // True when the command writes the file the typing must reach.
        QTest::addColumn<bool>("writesFile");
        using T = FrmMainSessionTest;
        using Command = std::function<void(T*)>;
        auto menu = [](const char* name) {
            return Command([name](T* t) { t->Menu(name)->trigger(); });
        };
        auto press = [](const char* name) { return Command([name](T* t) { t->Press(name); }); };
        // Commands that replace the database ask first; the answer is Yes.
        auto replacing = [](Command command) {
            return Command([command](T* t) {
                t->hooks->messageAnswers.push_back(MessageAnswer::Yes);
                command(t);
            });
        };
        const std::vector<std::tuple<const char*, Command, bool>> commands = {
            {"Save", menu("mnuSave"), true},
            {"Save As", Command([](T* t) {
                 t->hooks->saveAnswers.push_back(t->Path("parts.pdb"));
                 t->Menu("mnuSaveAs")->trigger();
             }),
             true},
            {"Export", Command([](T* t) {
                 t->hooks->saveAnswers.push_back(t->Path("export"));
                 t->Menu("mnuExport")->trigger();
                 std::string all;
                 for (const auto& entry : std::filesystem::directory_iterator(t->Path("export")))
                     all += ReadBytes(entry.path().string());
                 WriteBytes(t->Path("parts.pdb"), std::vector<uint8_t>(all.begin(), all.end()));
             }),
             true},
            {"New", replacing(Command([](T* t) {
                 t->hooks->targetAppAnswers.push_back(ScriptedPlatformHooks::kCancelTargetApp);
                 t->Menu("mnuNew")->trigger();
             })),
             true},
            {"Open", replacing(Command([](T* t) {
                 t->hooks->openAnswers.push_back("");
                 t->Menu("mnuOpen")->trigger();
             })),
             true},
            {"dropped file", replacing(Command([](T* t) {
                 t->window->OpenDroppedFile(FromPath(t->Path("parts.pdb")));
             })),
             true},
            {"Exit", replacing(Command([](T* t) { t->Menu("mnuExit")->trigger(); })), true},
            {"Import Options", Command([](T* t) {
                 WriteBytes(t->Path("note.txt"), {'N', 'o', 't', 'e'});
                 t->hooks->openAnswers.push_back(t->Path("note.txt"));
                 const WhenOpen<frmImport> answer([](frmImport* dialog) {
                     QTest::keyClicks(Child<QLineEdit>(dialog, "txtItemName"), "Note");
                     Child<QRadioButton>(dialog, "chkFormatType1")->setChecked(true);
                     Click(dialog, "cmdImport");
                 });
                 t->Menu("mnuImport")->trigger();
                 QCOMPARE(InfoItems[gDatabase->nCurrentItem]->Name, std::string("Note"));
             }),
             false},
            {"Add Item", Command([](T* t) {
                 const WhenOpen<frmAddItem> answer([](frmAddItem* dialog) { dialog->reject(); });
                 t->Press("cmdAddList");
             }),
             false},
            {"move down", press("cmdDn"), false},
            {"Find Parents", Command([](T* t) {
                 const WhenOpen<frmLinkedItems> answer(
                     [](frmLinkedItems* dialog) { dialog->reject(); });
                 t->Menu("mnuFindParents")->trigger();
             }),
             false},
            {"Search for Orphans", menu("mnuOrphans"), false},
            {"Find", Command([](T* t) {
                 auto* find = t->Control<QLineEdit>("txtFind");
                 QTest::keyClicks(find, "Fas");
             }),
             false},
            {"Back", press("cmdBack"), false},
            {"Contents", press("cmdContents"), false},
            {"Undo", Command([](T* t) {
                 // The menu enables Undo for a cell being typed into as it opens.
                 emit t->Control<QMenu>("mnuEdit")->aboutToShow();
                 t->Menu("mnuUndo")->trigger();
             }),
             false},
            {"switching items", Command([](T* t) {
                 QTest::mouseClick(t->Grid()->viewport(), Qt::LeftButton, {},
                                   t->Grid()->visualRect(t->Grid()->model()->index(0, 1)).center());
             }),
             false},
        };
        // Every command is crossed with the three typing places. The tags read "Save, cell",
        // "Undo, text", and so on, which the test uses to spot the Undo rows.
        for (const auto& [name, command, writesFile] : commands) {
            for (const char* typing : {"cell", "text", "barcode"}) {
                QTest::newRow(QString("%1, %2").arg(name, typing).toUtf8())
                    << QString(typing) << command << writesFile;
            }
        }
    }
    // The typed string is looked for as raw bytes in the saved file or the image, so it must not
    // already occur in the fixture. FromAnsi turns it into the text the widgets receive.
    void typingIsCommittedBeforeEveryCommand() {
        QFETCH(QString, typing);
        QFETCH(std::function<void(FrmMainSessionTest*)>, command);
        QFETCH(bool, writesFile);
        OpenFixture();
        Visit(kFasteners);  // so that Back has somewhere to go
        const std::string typed = "Zq7";
        if (typing == "cell") {
            Visit(kSizes);
            TypeIntoCell(1, 2, FromAnsi(typed));
        } else if (typing == "text") {
            Visit(kAbout);
            QTest::keyClicks(Control<QPlainTextEdit>("txtTextItem"), FromAnsi(typed));
        } else {
            Visit(kWidget);
            QTest::keyClicks(Control<QLineEdit>("txtBarcode"), FromAnsi(typed));
        }
        // For Undo, the committed typing becomes its own step and is then undone. The typed string
        // must be gone, and a redo must bring it back.
        const bool undo = QTest::currentDataTag() == QByteArray("Undo, ") + typing.toUtf8();
        command(this);
        // Commands that write the file are checked on disk. The rest are checked in the image in
        // memory.
        if (writesFile) {
            QVERIFY(ReadBytes(Path("parts.pdb")).find(typed) != std::string::npos);
        } else if (undo) {
            // The typing was stored as a step of its own, and that step undone.
            QVERIFY(Image().find(typed) == std::string::npos);
            Menu("mnuRedo")->trigger();
            QVERIFY(Image().find(typed) != std::string::npos);
        } else {
            QVERIFY(Image().find(typed) != std::string::npos);
        }
    }

    // The cell typed into and not confirmed is saved, and the window then counts
    // as unchanged with nothing left to lose.
    void saveStoresAnOpenCellAndExitDoesNotAsk() {
        // The shortcut goes to the active window, which OpenFixture waited for. Close must then
        // succeed with no message, because the save left nothing unsaved.
        OpenFixture();
        Visit(kSizes);
        TypeIntoCell(2, 3, "Screw");
        QTest::keySequence(window.get(), QKeySequence("Ctrl+S"));
        QVERIFY(ReadBytes(Path("parts.pdb")).find("Screw") != std::string::npos);
        QVERIFY(!window->isWindowModified());
        QCOMPARE(Table()->GetText(2, 3), QString("Screw"));
        QVERIFY(window->close());
        QVERIFY(hooks->messages.empty());
    }

    // One paste of a block is one step, stored once; what overhangs the table is
    // left out and said.
    void aPastedBlockIsOneStepAndOverhangIsSaid() {
        // The 3x3 block is pasted at (2, 2) into a table whose last column and row are 3, so only
        // a, b, d and e fit. That leaves c, f, g, h and i, which gives "5 cell(s)". Undo puts
        // "Hi2" back at (2, 3), where "d" had been pasted.
        OpenFixture();
        Visit(kSizes);
        const std::string original = Image();
        PasteIntoTable(2, 2, "a\tb\tc\nd\te\tf\ng\th\ti\n");
        QCOMPARE(window->History().StepCount(), size_t{1});
        QCOMPARE(Table()->GetText(3, 3), QString("e"));
        QCOMPARE(hooks->MessageTexts().size(), size_t{1});
        QVERIFY2(hooks->messages[0].text.find("5 cell(s)") != std::string::npos,
                 hooks->messages[0].text.c_str());
        Menu("mnuUndo")->trigger();
        QCOMPARE(Image(), original);
        QCOMPARE(Table()->GetText(2, 3), QString("Hi2"));
    }

    // After an import of a raw text item list the status bar counts the new items.
    void theStatusBarFollowsEveryStep() {
        // The raw text holds two items, so the item count goes from 6 to 8 and back to 6 on undo.
        // The size panel must change on undo as well, so undo refreshes both panels.
        OpenFixture();
        {
            std::ofstream list(Path("notes.txt"), std::ios::binary);
            list << "One\r\nFirst|\r\nTwo\r\nSecond|\r\n";
        }
        auto* count = Control<QLabel>("statusPanel4");
        QCOMPARE(count->text(), QString("6 items"));
        std::string path = Path("notes.txt");
        window->AppendRawText(path);
        QCOMPARE(count->text(), QString("8 items"));
        const QString size = Control<QLabel>("statusPanel2")->text();
        Menu("mnuUndo")->trigger();
        QCOMPARE(count->text(), QString("6 items"));
        QVERIFY(Control<QLabel>("statusPanel2")->text() != size);
    }

    // A bitmap that cannot be read (its colour table is missing): one message,
    // which says the item keeps its bitmap and why; nothing is recorded.
    void aRefusedBitmapLoadSaysOnceWhy() {
        // The bitmap has 8 bits per pixel, passed through the bitCount option. An equal image and
        // no changed mark show the refused load recorded no step.
        OpenFixture();
        Visit(kLogo);
        const std::string path = Path("colour.bmp");
        WriteBytes(path, MakeWindowsBitmap(BlankPicture(8, 8), {.bitCount = 8}));
        hooks->openAnswers.push_back(path);
        const std::string original = Image();
        Press("cmdBrowseBitmap");
        QCOMPARE(hooks->messages.size(), size_t{1});
        const std::string& text = hooks->messages[0].text;
        QVERIFY2(text.find("keeps its bitmap") != std::string::npos, text.c_str());
        QVERIFY2(text.find("cut short") != std::string::npos, text.c_str());
        QVERIFY(text.find("Default") == std::string::npos);
        QCOMPARE(Image(), original);
        QVERIFY(!window->isWindowModified());
    }

    // A seeded run of pane edits and structure commands: undoing all of it gives
    // the file's bytes, redoing all of it the bytes at the end.
    void aRandomRunUndoesAndRedoesExactly() {
        // The fixed seed makes the 300 steps the same on every run, and pick(n) draws uniformly
        // from 0 to n - 1. Each case is guarded. Item 0 is never renamed, moved or deleted. Down
        // is not used on the last item. Only items FindParents reports no parents for are deleted.
        OpenFixture();
        const std::string original = Image();
        std::mt19937 random(20261213);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        for (int step = 0; step < 300; ++step) {
            const int current = gDatabase->nCurrentItem;
            const int16_t kind = InfoItems[current]->GetType();
            switch (pick(8)) {
                case 0:
                    Visit(pick(GetItemCount()));
                    break;
                case 1:
                    if (current > 0) QTest::keyClicks(Control<QLineEdit>("txtItemName"), "n");
                    break;
                case 2:
                    if (kind == kKindText)
                        QTest::keyClicks(Control<QPlainTextEdit>("txtTextItem"), "t ");
                    if (kind == kKindTable) PasteIntoTable(1 + pick(3), 2 + pick(2), "p\tq\n");
                    if (kind == kKindStock)
                        Press(pick(2) ? "cmdInsertStockItem" : "cmdRemoveStockItem");
                    break;
                case 3:
                    if (kind == kKindStock && Control<QListWidget>("lstStockItems")->count() > 0) {
                        SelectPair(0);
                        QTest::keyClicks(Control<QLineEdit>("txtStockItemLabel"), "l");
                    }
                    break;
                case 4:
                    if (current > 1) Press("cmdUp");
                    break;
                case 5:
                    if (current > 0 && current < GetItemCount() - 1) Press("cmdDn");
                    break;
                case 6: {
                    const WhenOpen<frmAddItem> answer([&](frmAddItem* dialog) {
                        Child<QListWidget>(dialog, "lstItemTypes")->setCurrentRow(pick(5));
                        QTest::keyClicks(Child<QLineEdit>(dialog, "txtItemName"), "R");
                        Click(dialog, "cmdDone");
                    });
                    Press("cmdAddList");
                    break;
                }
                case 7:
                    if (current > 0 && FindParents(current).empty()) Press("cmdDeleteInfoItem");
                    break;
            }
        }
        // The press commits any typing still open, so the final image holds every step before the
        // undo loop starts.
        Press("cmdContents");
        const std::string final = Image();
        QVERIFY(final != original);
        while (Menu("mnuUndo")->isEnabled()) Menu("mnuUndo")->trigger();
        QCOMPARE(Image(), original);
        QVERIFY(!window->isWindowModified());
        while (Menu("mnuRedo")->isEnabled()) Menu("mnuRedo")->trigger();
        QCOMPARE(Image(), final);
    }
};

QTEST_MAIN(FrmMainSessionTest)
#include "test_frmMain_session.moc"
