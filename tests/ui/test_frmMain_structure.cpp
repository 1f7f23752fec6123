// Shaping the database in the window: adding, deleting, moving and importing
// items, the parents and orphans searches, undo and redo, and finding an item.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

#include "DatabaseDump.h"
#include "DialogDriving.h"
#include "MainWindowHarness.h"
#include "StringRoutines.h"
#include "TextCodec.h"
#include "clsSettings.h"
#include "frmAddItem.h"
#include "frmImport.h"
#include "frmLinkedItems.h"
#include "frmListMaker.h"
#include "frmUnLinkedItems.h"

namespace {
// The add item dialog answers with a kind (its row in the list) and a name.
std::unique_ptr<WhenOpen<frmAddItem>> AnswerAddItem(int kindRow, const QString& name) {
    return std::make_unique<WhenOpen<frmAddItem>>([kindRow, name](frmAddItem* dialog) {
        Child<QListWidget>(dialog, "lstItemTypes")->setCurrentRow(kindRow);
        QTest::keyClicks(Child<QLineEdit>(dialog, "txtItemName"), name);
        Click(dialog, "cmdDone");
    });
}

// Every item's name, kind and links, in order: what a structure edit changes.
std::vector<std::string> Shape() {
    std::vector<std::string> shape;
    for (const auto& item : InfoItems) {
        shape.push_back(item->Name + "|" + std::to_string(item->GetType()) + "|" + item->GetList());
    }
    return shape;
}
}  // namespace

class FrmMainStructureTest : public QObject, MainWindowHarness {
    Q_OBJECT

    QAction* Menu(const char* name) const { return Control<QAction>(name); }
    void Press(const char* name) const {
        QTest::mouseClick(Control<QPushButton>(name), Qt::LeftButton);
    }
    QString GridName(int32_t index) const { return Grid()->GetText(2, index + 1); }
    // The grid shows exactly the items, in order.
    void VerifyGridFollowsItems() const {
        QCOMPARE(Grid()->MaxRows(), GetItemCount());
        for (int32_t i = 1; i < GetItemCount(); ++i) {
            QCOMPARE(GridName(i), FromAnsi(TrimSpaces(InfoItems[i]->Name)));
        }
    }
    void OpenFixture() {
        BuildFixture(Path("parts.pdb"));
        Open(Path("parts.pdb"));
    }

  private slots:
    void init() { Init(); }
    void cleanup() { Cleanup(); }

    // A new item goes right after the current one, links are renumbered, and
    // undo and redo take it out and put it back exactly.
    void addPutsTheItemAfterTheCurrentOne_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("expectedIndex");
        QTest::addColumn<std::string>("contentsAfter");
        QTest::newRow("Contents current") << 0 << 1 << std::string("2,3,4");
        QTest::newRow("item 1 current") << 1 << 2 << std::string("1,3,4");
        QTest::newRow("last item current") << 5 << 6 << std::string("1,2,3");
    }
    void addPutsTheItemAfterTheCurrentOne() {
        QFETCH(int, current);
        QFETCH(int, expectedIndex);
        QFETCH(std::string, contentsAfter);
        OpenFixture();
        Visit(current);
        const std::string before = gDatabase->BuildDatabaseImage();
        auto added = AnswerAddItem(1, "Notes");  // Text
        Press("cmdAddList");
        QCOMPARE(gDatabase->nCurrentItem, expectedIndex);
        QCOMPARE(InfoItems[expectedIndex]->Name, std::string("Notes"));
        QCOMPARE(InfoItems[expectedIndex]->GetType(), int16_t(kKindText));
        QCOMPARE(InfoItems[0]->GetList(), contentsAfter);
        QCOMPARE(GridName(expectedIndex), QString("Notes"));
        VerifyGridFollowsItems();
        QVERIFY(window->isWindowModified());
        const std::string after = gDatabase->BuildDatabaseImage();

        Menu("mnuUndo")->trigger();
        QCOMPARE(gDatabase->BuildDatabaseImage(), before);
        QCOMPARE(gDatabase->nCurrentItem, current);
        VerifyGridFollowsItems();
        QVERIFY(!gDatabase->IsDirty());
        QVERIFY(!window->isWindowModified());
        QVERIFY(!Menu("mnuUndo")->isEnabled());

        Menu("mnuRedo")->trigger();
        QCOMPARE(gDatabase->BuildDatabaseImage(), after);
        QCOMPARE(gDatabase->nCurrentItem, expectedIndex);
        VerifyGridFollowsItems();
        QVERIFY(gDatabase->IsDirty());
    }

    void addCancelledChangesNothing() {
        OpenFixture();
        const std::vector<std::string> before = Shape();
        const WhenOpen<frmAddItem> answer([](frmAddItem* dialog) { Click(dialog, "cmdCancel"); });
        Press("cmdAddList");
        QCOMPARE(Shape(), before);
        QVERIFY(!gDatabase->IsDirty());
    }

    // An item that lists name cannot be deleted: the message counts the parents
    // and the parents dialog lists them and goes to the one chosen.
    void deleteRefusedForAnItemWithParents() {
        OpenFixture();
        // Fasteners names Widget twice.
        InfoItems[1]->SetList("4,5,4");
        Visit(4);
        const std::vector<std::string> before = Shape();
        QStringList listed;
        const WhenOpen<frmLinkedItems> answer([&listed](frmLinkedItems* dialog) {
            auto* list = Child<QListWidget>(dialog, "lstLinkedItems");
            for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
            Click(dialog, "cmdDone");
        });
        Press("cmdDeleteInfoItem");
        QCOMPARE(hooks->MessageTexts().size(), size_t(1));
        QCOMPARE(hooks->MessageTexts().back(),
                 std::string("Item Widget not deleted. \r\n2 parent item(s)."));
        QCOMPARE(listed, QStringList({"Fasteners ", "Fasteners "}));
        QCOMPARE(Shape(), before);
        QCOMPARE(gDatabase->nCurrentItem, 1);  // "&View" went to the parent
    }

    // Deleting the last item makes the new last item current; a stock item's
    // link to it is removed and said, and undo brings both back.
    void deleteRemovesStockLinksAndUndoRestoresThem() {
        OpenFixture();
        AddItem("Spare", kKindText);  // item 6, named by no list
        InfoItems[4]->SetList("6,2");
        FillGridAgain();
        Visit(6);
        const std::string before = gDatabase->BuildDatabaseImage();
        Press("cmdDeleteInfoItem");
        QCOMPARE(GetItemCount(), 6);
        QCOMPARE(gDatabase->nCurrentItem, 5);
        QCOMPARE(InfoItems[4]->GetList(), std::string("2"));
        QCOMPARE(hooks->MessageTexts().size(), size_t(1));
        QVERIFY(hooks->MessageTexts().back().find("1 link(s) of stock items") != std::string::npos);
        VerifyGridFollowsItems();

        Menu("mnuUndo")->trigger();
        QCOMPARE(gDatabase->BuildDatabaseImage(), before);
        QCOMPARE(gDatabase->nCurrentItem, 6);
        VerifyGridFollowsItems();
    }

    void deleteContentsIsRefused() {
        OpenFixture();
        Visit(0);
        Press("cmdDeleteInfoItem");
        QCOMPARE(hooks->MessageTexts(),
                 std::vector<std::string>({"'Contents' List Item cannot be deleted."}));
        QCOMPARE(GetItemCount(), 6);
    }

    // Moves exchange places in the item array; every link still names its item.
    void moveUpAndDown_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("currentAfter");
        QTest::addColumn<std::string>("contentsAfter");
        QTest::newRow("item 1 up") << 1 << "cmdUp"
                                   << "This item can't be moved up." << 1 << std::string("1,2,3");
        QTest::newRow("Contents down")
            << 0 << "cmdDn"
            << "The contents item can't be moved down." << 0 << std::string("1,2,3");
        QTest::newRow("last down") << 5 << "cmdDn"
                                   << "This item can't be moved down." << 5 << std::string("1,2,3");
        QTest::newRow("item 3 up") << 3 << "cmdUp"
                                   << "" << 2 << std::string("1,3,2");
        QTest::newRow("item 2 down") << 2 << "cmdDn"
                                     << "" << 3 << std::string("1,3,2");
    }
    void moveUpAndDown() {
        QFETCH(int, current);
        QFETCH(QString, button);
        QFETCH(QString, message);
        QFETCH(int, currentAfter);
        QFETCH(std::string, contentsAfter);
        OpenFixture();
        Visit(current);
        const std::string movedName = InfoItems[current]->Name;
        Press(button.toLatin1().constData());
        if (message.isEmpty()) {
            QVERIFY(hooks->messages.empty());
            QVERIFY(gDatabase->IsDirty());
        } else {
            QCOMPARE(hooks->MessageTexts(), std::vector<std::string>({message.toStdString()}));
            QVERIFY(!gDatabase->IsDirty());
        }
        QCOMPARE(gDatabase->nCurrentItem, currentAfter);
        QCOMPARE(InfoItems[currentAfter]->Name, movedName);
        QCOMPARE(InfoItems[0]->GetList(), contentsAfter);
        VerifyGridFollowsItems();
    }

    // The import dialog's three imports: one item after the current one, a raw
    // text item list at the end, a .vlx file in place of the database.
    void importDialogImportsAnItem() {
        OpenFixture();
        WriteFile("note.txt", "Imported text");
        Visit(1);
        hooks->openAnswers.push_back(Path("note.txt"));
        const WhenOpen<frmImport> answer([](frmImport* dialog) {
            QTest::keyClicks(Child<QLineEdit>(dialog, "txtItemName"), "Note");
            Child<QRadioButton>(dialog, "chkFormatType1")->setChecked(true);
            Click(dialog, "cmdImport");
        });
        Press("cmdImport");
        QCOMPARE(gDatabase->nCurrentItem, 2);
        QCOMPARE(InfoItems[2]->Name, std::string("Note"));
        QCOMPARE(InfoItems[2]->GetText(), std::string("Imported text"));
        QCOMPARE(InfoItems[0]->GetList(), std::string("1,3,4"));
        VerifyGridFollowsItems();
    }

    // A list file may name the item being imported: that entry names the new
    // item where it is placed, and the other entries follow the renumbering.
    void importedListNamingItselfNamesItsPlace() {
        OpenFixture();
        WriteFile("group.lst", "About\r\nGroup\r\n");
        Visit(1);
        hooks->openAnswers.push_back(Path("group.lst"));
        const WhenOpen<frmImport> answer([](frmImport* dialog) {
            QTest::keyClicks(Child<QLineEdit>(dialog, "txtItemName"), "Group");
            Click(dialog, "cmdImport");  // List is selected when the dialog opens
        });
        Press("cmdImport");
        QCOMPARE(gDatabase->nCurrentItem, 2);
        QCOMPARE(InfoItems[2]->GetType(), int16_t(kKindList));
        QCOMPARE(InfoItems[2]->GetList(), std::string("3,2"));  // About moved to 3
        QCOMPARE(InfoItems[3]->Name, std::string("About"));
    }

    // A command the core refuses is reported, and the database and the window
    // are as before it.
    void addToAFullDatabaseIsRefused() {
        OpenFixture();
        while (GetItemCount() < kMaxItemCount) {
            QVERIFY(gDatabase->InsertVellixItem("Filler", kKindText, GetItemCount()));
        }
        FillGridAgain();
        Visit(1);
        const std::vector<std::string> before = Shape();
        auto added = AnswerAddItem(1, "One too many");
        Press("cmdAddList");
        QCOMPARE(hooks->MessageTexts().size(), size_t(1));
        QVERIFY(hooks->MessageTexts().back().find("32767") != std::string::npos);
        QCOMPARE(Shape(), before);
        QCOMPARE(gDatabase->nCurrentItem, 1);
        QCOMPARE(Grid()->MaxRows(), kMaxItemCount);
        QVERIFY(!Menu("mnuUndo")->isEnabled());
    }

    void importDialogAppendsARawTextList() {
        OpenFixture();
        WriteFile("raw.txt", "Title\r\none\r\ntwo|\r\nOther\r\nx|\r\n");
        Visit(2);
        hooks->openAnswers.push_back(Path("raw.txt"));
        const WhenOpen<frmImport> answer(
            [](frmImport* dialog) { Click(dialog, "cmdMassTextImport"); });
        Menu("mnuImport")->trigger();
        QCOMPARE(GetItemCount(), 8);
        QCOMPARE(InfoItems[6]->Name, std::string("Title"));
        QCOMPARE(InfoItems[6]->GetText(), std::string("one\r\ntwo"));
        QCOMPARE(InfoItems[7]->Name, std::string("Other"));
        QCOMPARE(InfoItems[7]->GetText(), std::string("x"));
        QCOMPARE(gDatabase->nCurrentItem, 2);  // the current item stays
        VerifyGridFollowsItems();
        Menu("mnuUndo")->trigger();
        QCOMPARE(GetItemCount(), 6);
        VerifyGridFollowsItems();
    }

    void importDialogReplacesTheDatabaseWithAVlxFile() {
        OpenFixture();
        WriteFile("c.lst", "Note\r\n");
        WriteFile("n.txt", "hello");
        WriteFile("new.vlx", "new.pdb\r\nNEWDB\r\n0\r\nImported,0,c.lst\r\nNote,1,n.txt\r\n");
        // A changed database is offered for saving before it is replaced.
        QTest::keyClicks(Control<QLineEdit>("txtVellixName"), "X");
        hooks->messageAnswers.push_back(MessageAnswer::No);
        hooks->openAnswers.push_back(Path("new.vlx"));
        const WhenOpen<frmImport> answer(
            [](frmImport* dialog) { Click(dialog, "cmdImportNewDB"); });
        Press("cmdImport");
        QCOMPARE(GetItemCount(), 2);
        QCOMPARE(InfoItems[1]->Name, std::string("Note"));
        QCOMPARE(Control<QLineEdit>("txtVellixName")->text(), QString("Imported"));
        VerifyGridFollowsItems();
        // The built database is not saved yet, and nothing before it can be undone.
        QVERIFY(gDatabase->IsDirty());
        QVERIFY(!Menu("mnuUndo")->isEnabled());
    }

    // With "Unlinked Items Warning" on, a save with orphans asks; only "&Save"
    // writes the file, and "&View" goes to the orphan.
    void orphanWarningBeforeSave_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("currentAfter");
        QTest::newRow("Save") << "cmdDone" << true << 1;
        QTest::newRow("Cancel") << "cmdCancel" << false << 1;
        QTest::newRow("View") << "cmdView" << false << 6;
    }
    void orphanWarningBeforeSave() {
        QFETCH(QString, button);
        QFETCH(bool, written);
        QFETCH(int, currentAfter);
        OpenFixture();
        gSettings->SetSetting("Unlinked Items Warning", "1");
        AddItem("Loose", kKindText);
        FillGridAgain();
        Visit(1);
        const std::string onDisk = ReadBytes(Path("parts.pdb"));
        bool saveShown = false;
        const WhenOpen<frmUnLinkedItems> answer([&saveShown, button](frmUnLinkedItems* dialog) {
            saveShown = Child<QPushButton>(dialog, "cmdDone")->isVisible();
            auto* list = Child<QListWidget>(dialog, "lstUnLinkedItems");
            QCOMPARE(list->count(), 1);
            QCOMPARE(list->item(0)->text(), QString("Loose "));
            Click(dialog, button.toLatin1().constData());
        });
        Menu("mnuSave")->trigger();
        QVERIFY(saveShown);
        QCOMPARE(ReadBytes(Path("parts.pdb")) != onDisk, written);
        QCOMPARE(gDatabase->nCurrentItem, currentAfter);
    }

    void noOrphansNoWarning() {
        OpenFixture();
        gSettings->SetSetting("Unlinked Items Warning", "1");
        QTest::keyClicks(Control<QLineEdit>("txtVellixName"), "X");
        Menu("mnuSave")->trigger();
        QCOMPARE(InfoItems[0]->Name, std::string("PartsX"));
        QVERIFY(!gDatabase->IsDirty());
        QVERIFY(ReadBytes(Path("parts.pdb")).find("PartsX") != std::string::npos);
    }

    void linkSearchesFromTheMenu() {
        OpenFixture();
        Visit(0);
        Menu("mnuFindParents")->trigger();
        Menu("mnuOrphans")->trigger();
        QCOMPARE(hooks->MessageTexts(),
                 std::vector<std::string>({"This item has no parents.", "No Orhpans!"}));
        AddItem("Loose", kKindList);
        FillGridAgain();
        const WhenOpen<frmUnLinkedItems> answer([](frmUnLinkedItems* dialog) {
            QVERIFY(!Child<QPushButton>(dialog, "cmdDone")->isVisible());
            Click(dialog, "cmdView");
        });
        Menu("mnuOrphans")->trigger();
        QCOMPARE(gDatabase->nCurrentItem, 6);
        // Back returns to the item current before the jump.
        Press("cmdBack");
        QCOMPARE(gDatabase->nCurrentItem, 0);
    }

    // A mixed run of edits undone through the menu gives back the file as read,
    // unchanged; redone, the edited database again.
    void undoAndRedoEveryKindOfEdit() {
        OpenFixture();
        const std::string original = gDatabase->BuildDatabaseImage();
        Visit(2);
        Control<QPlainTextEdit>("txtTextItem")->insertPlainText("More. ");
        QTest::keyClicks(Control<QLineEdit>("txtItemName"), "!");
        Visit(3);  // stores the text and the name
        Press("cmdDn");
        QTest::keyClicks(Control<QLineEdit>("txtInternalInfoName"), "2");
        auto added = AnswerAddItem(0, "Group");
        Press("cmdAddList");
        const std::string edited = gDatabase->BuildDatabaseImage();
        const std::vector<std::string> editedShape = Shape();

        int undos = 0;
        while (Menu("mnuUndo")->isEnabled() && undos < 20) {
            Menu("mnuUndo")->trigger();
            ++undos;
        }
        QCOMPARE(gDatabase->BuildDatabaseImage(), original);
        QVERIFY(!gDatabase->IsDirty());
        QVERIFY(!window->isWindowModified());
        QCOMPARE(Control<QLineEdit>("txtInternalInfoName")->text(), QString("PartsDB"));
        VerifyGridFollowsItems();

        while (Menu("mnuRedo")->isEnabled()) Menu("mnuRedo")->trigger();
        QCOMPARE(gDatabase->BuildDatabaseImage(), edited);
        QCOMPARE(Shape(), editedShape);
        QVERIFY(gDatabase->IsDirty());
        VerifyGridFollowsItems();

        // A save is the new unchanged point; undoing past it changes the file's
        // state again.
        Menu("mnuSave")->trigger();
        QVERIFY(!gDatabase->IsDirty());
        Menu("mnuUndo")->trigger();
        QVERIFY(gDatabase->IsDirty());
        Menu("mnuRedo")->trigger();
        QVERIFY(!gDatabase->IsDirty());
    }

    // Ctrl+F reaches the find box; typing goes to the first name holding the
    // text, Enter to the next, Escape back to the list.
    void findWithEnterAndEscape() {
        OpenFixture();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        Visit(0);
        Grid()->setFocus();
        QTest::keySequence(window.get(), QKeySequence::Find);
        auto* find = Control<QLineEdit>("txtFind");
        QTRY_VERIFY(find->hasFocus());
        const QColor normal = find->palette().color(QPalette::Base);
        QTest::keyClicks(find, "iz");
        QCOMPARE(gDatabase->nCurrentItem, 3);  // Sizes
        QTest::keyClick(find, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(find, "S");
        QCOMPARE(gDatabase->nCurrentItem, 3);  // the current item holds it already
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(gDatabase->nCurrentItem, 0);  // "Parts", after wrapping round
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(gDatabase->nCurrentItem, 1);  // Fasteners
        QCOMPARE(find->palette().color(QPalette::Base), normal);
        QTest::keyClicks(find, "zzz");
        QCOMPARE(gDatabase->nCurrentItem, 1);
        QVERIFY(find->palette().color(QPalette::Base) != normal);  // nothing found
        QTest::keyClick(find, Qt::Key_Escape);
        QTRY_VERIFY(Grid()->hasFocus());
        // The search is over: the box looks as it did before it.
        QCOMPARE(find->palette().color(QPalette::Base), normal);
        QVERIFY(!gDatabase->IsDirty());
    }

    // A new user's whole session: a new database built item by item, linked
    // with the list maker, reordered, trimmed, saved, and read back.
    void buildADatabaseFromNothing() {
        window = std::make_unique<frmMain>();
        window->Form_Load();
        window->show();
        QTest::keyClick(Control<QLineEdit>("txtVellixName"), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Control<QLineEdit>("txtVellixName"), "Workshop");
        const char* names[] = {"Tools", "Manual", "Logo", "Sizes", "Widget"};
        for (int kindRow = 0; kindRow < 5; ++kindRow) {
            Visit(GetItemCount() - 1);
            auto added = AnswerAddItem(kindRow, names[kindRow]);
            Press("cmdAddList");
        }
        auto attach = [this](int32_t list, std::vector<int> items) {
            Visit(list);
            const WhenOpen<frmListMaker> answer([items](frmListMaker* maker) {
                auto* all = Child<QListView>(maker, "lstAllItems");
                all->selectionModel()->clearSelection();
                for (int item : items) {
                    all->selectionModel()->select(all->model()->index(item, 0),
                                                  QItemSelectionModel::Select);
                }
                Click(maker, "cmdAttach");
                Click(maker, "cmdDone");
            });
            Press("cmdEditHelpList");
        };
        attach(0, {1, 2});
        attach(1, {3, 4, 5});
        Visit(5);
        Press("cmdUp");  // Widget before Sizes
        auto added = AnswerAddItem(1, "Scratch");
        Press("cmdAddList");
        Press("cmdDeleteInfoItem");
        Menu("mnuUndo")->trigger();
        QCOMPARE(InfoItems[gDatabase->nCurrentItem]->Name, std::string("Scratch"));
        Menu("mnuRedo")->trigger();
        hooks->saveAnswers.push_back(Path("workshop.pdb"));
        Menu("mnuSave")->trigger();
        QVERIFY(!gDatabase->IsDirty());

        window.reset();
        ResetAllGlobalsForTests();
        InitTargetApps();
        gDatabase->SetFileName(Path("workshop.pdb"));
        QVERIFY(gDatabase->OpenDatabase(false));
        QCOMPARE(Shape(), std::vector<std::string>({"Workshop|0|1,2", "Tools|0|3,5,4", "Manual|1|",
                                                    "Logo|2|", "Widget|4|", "Sizes|3|"}));
        const std::string dump = DumpDatabase();
        for (const char* name : names) QVERIFY(dump.find(name) != std::string::npos);
    }

    // File > Export as .vlx writes the database into the folder the user names
    // and says where; a folder holding anything is refused and left alone. The
    // UTF-8 entry writes the same with LF line ends.
    void exportFromTheMenu() {
        OpenFixture();
        hooks->saveAnswers.push_back(Path("exported"));
        Menu("mnuExport")->trigger();
        QCOMPARE(hooks->MessageTexts().size(), size_t(1));
        QVERIFY(hooks->MessageTexts().back().find("files into") != std::string::npos);
        QVERIFY(std::filesystem::exists(Path("exported/PartsDB.vlx")));
        hooks->saveAnswers.push_back(Path("exported"));
        Menu("mnuExport")->trigger();
        QCOMPARE(hooks->MessageTexts().size(), size_t(2));
        QVERIFY(hooks->MessageTexts().back().find("not empty") != std::string::npos);
        QVERIFY(!gDatabase->IsDirty());
        // In UTF-8 for editors on Linux: LF line ends.
        hooks->saveAnswers.push_back(Path("exported-utf8"));
        Menu("mnuExportUtf8")->trigger();
        const std::string vlx = ReadBytes(Path("exported-utf8/PartsDB.vlx"));
        QVERIFY(vlx.find("PartsDB") != std::string::npos);
        QVERIFY(vlx.find('\n') != std::string::npos);
        QVERIFY(vlx.find('\r') == std::string::npos);
        QVERIFY(ReadBytes(Path("exported/PartsDB.vlx")).find("\r\n") != std::string::npos);
    }

  private:
    void WriteFile(const char* name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    // Items added behind the window's back get their rows.
    void FillGridAgain() const { window->FillItemGrid(); }
};

QTEST_MAIN(FrmMainStructureTest)
#include "test_frmMain_structure.moc"
