// The main window driven by control name on the offscreen platform.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include "MainWindowHarness.h"
#include "clsRecentFile.h"
#include "clsSettings.h"

// The harness is a private base that supplies the window, the scripted hooks and the helpers used
// below (Open, Grid, Control, Visit, Path, BuildFixture).
class FrmMainTest : public QObject, MainWindowHarness {
    Q_OBJECT

  private slots:
    // Each test starts from Init and ends with Cleanup, so no window or global carries over.
    void init() { Init(); }
    void cleanup() { Cleanup(); }

    void startsWithANewDatabaseWithoutAsking() {
        // An empty path starts a new database, and no target application is asked for.
        Open("");
        QCOMPARE(window->windowTitle(), QString("Vellix Editor - Untitled.pdb[*]"));
        QCOMPARE(Grid()->MaxRows(), 1);
        QCOMPARE(Grid()->GetText(2, 1), QString("Contents"));
        QCOMPARE(Control<QLabel>("lblAppType")->text(), QString("Vellix Reader"));
        QCOMPARE(Control<QLineEdit>("txtVellixName")->text(), QString("Untitled"));
        QCOMPARE(Control<QLineEdit>("txtInternalInfoName")->text(), QString("NONE"));
        QVERIFY(hooks->targetAppRequests.empty());
        QVERIFY(!Control<QLineEdit>("txtItemName")->isEnabled());
        QCOMPARE(Control<QLabel>("statusPanel1")->text(), QString("List Item"));
        // The new database's file and its one item measure 154 and 64 bytes.
        QCOMPARE(Control<QLabel>("statusPanel2")->text(), QString("DB: 154 bytes"));
        QCOMPARE(Control<QLabel>("statusPanel3")->text(), QString("Item: 64 bytes"));
        QCOMPARE(Control<QLabel>("statusPanel4")->text(), QString("1 items"));
    }

    void navigatesAndGoesBack() {
        BuildFixture(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        QCOMPARE(window->windowTitle(), QString("Vellix Editor - parts.pdb[*]"));
        QCOMPARE(Grid()->MaxRows(), 6);
        QCOMPARE(Grid()->GetText(2, 1), QString("Contents"));  // whatever item 0 is called
        QCOMPARE(Grid()->GetText(2, 4), QString("Sizes"));
        QCOMPARE(Control<QLineEdit>("txtVellixName")->text(), QString("Parts"));
        auto* back = Control<QPushButton>("cmdBack");
        QVERIFY(back->isHidden());
        // Items 3, 5, 5 and 2 are visited from item 0; the repeated 5 is stored once, so Back goes
        // through 5, 3 and 0, then hides itself.
        Visit(3);
        Visit(5);
        Visit(5);  // the same item twice is stored once
        Visit(2);
        QVERIFY(!back->isHidden());
        QCOMPARE(Control<QLabel>("statusPanel1")->text(), QString("Text Item"));
        QCOMPARE(Control<QPlainTextEdit>("txtTextItem")->toPlainText(),
                 QString("Line one\nLine two"));
        for (int expected : {5, 3, 0}) {
            QTest::mouseClick(back, Qt::LeftButton);
            QCOMPARE(gDatabase->nCurrentItem, expected);
        }
        QVERIFY(back->isHidden());

        // Picking a child in the list pane makes it current.
        auto* list = Control<QListWidget>("lstListItems");
        QCOMPARE(list->count(), 3);
        // List entries begin with a space before the item name.
        QCOMPARE(list->item(1)->text(), QString(" About"));
        list->item(1)->setSelected(true);
        // The selection may reach the window only through the event loop, so QTRY_COMPARE waits
        // for it.
        QTRY_COMPARE(gDatabase->nCurrentItem, 2);
        QTest::mouseClick(Control<QPushButton>("cmdContents"), Qt::LeftButton);
        QCOMPARE(gDatabase->nCurrentItem, 0);
    }

    void editsAreSavedByteForByte() {
        BuildFixture(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        Visit(2);
        auto* name = Control<QLineEdit>("txtItemName");
        name->setFocus();
        name->selectAll();
        // Typing replaces the selected name, and the grid row shows the new name at once.
        QTest::keyClicks(name, "Read me");
        QCOMPARE(Grid()->GetText(2, 3), QString("Read me"));  // the grid follows the typing
        auto* text = Control<QPlainTextEdit>("txtTextItem");
        // The stored text is "New\r\ntext" (checked below): the trailing spaces are gone and the
        // line break becomes CR LF, giving an item of 74 bytes.
        text->setPlainText("New\ntext  ");
        QCOMPARE(Control<QLabel>("statusPanel3")->text(), QString("Item: 74 bytes"));
        Control<QLineEdit>("txtVellixName")->setText("Parts 2");
        window->findChild<QAction*>("mnuSave")->trigger();
        QVERIFY(!gDatabase->IsDirty());
        std::string saved = ReadBytes(Path("parts.pdb"));

        // The same edits made on the items directly give the same file.
        window.reset();
        ResetAllGlobalsForTests();
        InitTargetApps();
        gDatabase->SetFileName(Path("parts.pdb"));
        QVERIFY(gDatabase->OpenDatabase(false));
        QCOMPARE(InfoItems[2]->Name, std::string("Read me"));
        QCOMPARE(InfoItems[2]->GetText(), std::string("New\r\ntext"));
        QCOMPARE(InfoItems[0]->Name, std::string("Parts 2"));
        // Rebuilding the reopened database must give exactly the saved bytes.
        QCOMPARE(gDatabase->BuildDatabaseImage(), saved);
    }

    void saveChangesPromptGuardsNew() {
        Open("");
        Control<QLineEdit>("txtVellixName")->setText("Changed");
        // Cancel on the save question stops New before it asks for a target application, so the
        // changed name stays.
        hooks->messageAnswers = {MessageAnswer::Cancel};
        window->mnuNew_Click();
        QCOMPARE(hooks->messages.size(), size_t{1});
        QCOMPARE(hooks->messages.back().text,
                 std::string("Do you want to save your changes to\rUntitled.pdb?"));
        QCOMPARE(hooks->messages.back().title, std::string("Vellix Editor"));
        QVERIFY(hooks->messages.back().buttons == MessageButtons::YesNoCancel);
        QVERIFY(hooks->targetAppRequests.empty());  // cancelled: New did nothing
        QCOMPARE(InfoItems[0]->Name, std::string("Changed"));

        // No discards the changes, New asks once for the target application, and the answer's name
        // "Fresh" shows with the database unchanged.
        hooks->messageAnswers = {MessageAnswer::No};
        hooks->targetAppAnswers = {{0, "Fresh"}};
        window->mnuNew_Click();
        QCOMPARE(hooks->targetAppRequests.size(), size_t{1});
        QCOMPARE(Control<QLineEdit>("txtVellixName")->text(), QString("Fresh"));
        QVERIFY(!gDatabase->IsDirty());
    }

    void saveAsAppendsTheExtensionAndListsRecentFiles() {
        Open("");
        // A name without an extension is saved with ".pdb" added and goes to the top of the recent
        // list as "&1 " followed by the path.
        hooks->saveAnswers = {Path("first")};
        window->mnuSaveAs_Click();
        QVERIFY(std::filesystem::exists(Path("first.pdb")));
        QCOMPARE(window->windowTitle(), QString("Vellix Editor - first.pdb[*]"));
        QAction* recent = window->findChild<QAction*>("mnuRecentFile0");
        QVERIFY(recent->isVisible());
        QCOMPARE(recent->text(), QString::fromStdString("&1 " + Path("first.pdb")));

        // An empty answer cancels Save As, and the file name stays first.pdb.
        hooks->saveAnswers = {""};  // Save As cancelled keeps the name
        window->mnuSaveAs_Click();
        QCOMPARE(QString::fromStdString(gDatabase->GetFileName()),
                 QString::fromStdString(Path("first.pdb")));

        // A name of spaces only counts as no name, so Save shows one message and writes nothing.
        Control<QLineEdit>("txtVellixName")->setText("   ");
        window->mnuSave_Click();
        QCOMPARE(hooks->messages.size(), size_t{1});
        QCOMPARE(hooks->messages.back().text, std::string("No Name specified for this database."));
    }

    void recentFilesReopenOrDropOut() {
        BuildFixture(Path("a.pdb"));
        BuildFixture(Path("b.pdb"));
        Open(Path("a.pdb"));
        // After a.pdb and then b.pdb, b.pdb is first in the recent list and a.pdb second.
        hooks->openAnswers = {Path("b.pdb")};
        window->mnuOpen_Click();
        QCOMPARE(window->windowTitle(), QString("Vellix Editor - b.pdb[*]"));
        QAction* first = window->findChild<QAction*>("mnuRecentFile0");
        QAction* second = window->findChild<QAction*>("mnuRecentFile1");
        QCOMPARE(second->text(), QString::fromStdString("&2 " + Path("a.pdb")));
        QVERIFY(window->findChild<QAction*>("mnuLine")->isVisible());

        second->trigger();  // reopens a.pdb, which moves to the top
        QCOMPARE(window->windowTitle(), QString("Vellix Editor - a.pdb[*]"));
        QCOMPARE(first->text(), QString::fromStdString("&1 " + Path("a.pdb")));

        // With b.pdb deleted, the second entry (now b.pdb) reports it missing, drops out of the
        // list, and leaves a.pdb open.
        std::filesystem::remove(Path("b.pdb"));
        second->trigger();  // gone: reported, dropped from the list, a.pdb stays open
        QCOMPARE(hooks->messages.size(), size_t{1});
        QCOMPARE(hooks->messages.back().text, "File : " + Path("b.pdb") + " not found.");
        QVERIFY(!second->isVisible());
        QCOMPARE(QString::fromStdString(gDatabase->GetFileName()),
                 QString::fromStdString(Path("a.pdb")));
        QCOMPARE(window->windowTitle(), QString("Vellix Editor - a.pdb[*]"));
    }

    void convertedDatabaseSavesUnchanged() {
        // The examples are copied so the conversion writes into the test folder, and the current
        // folder is moved into the copy.
        std::filesystem::copy(VELLIX_EXAMPLES, Path("examples"),
                              std::filesystem::copy_options::recursive);
        std::string vlx = Path("examples/parts.vlx");
        std::filesystem::current_path(Path("examples"));
        QVERIFY(gDatabase->ImportVellixFormat(vlx, true));
        QVERIFY(gDatabase->SaveDatabase(false));
        std::string converted = ReadBytes(Path("examples/parts.pdb"));
        ResetAllGlobalsForTests();
        InitTargetApps();

        Open(Path("examples/parts.pdb"));
        // Every item is visited so that every item's display code runs before saving.
        for (int32_t item = 0; item < GetItemCount(); ++item) Visit(item);
        QVERIFY(!gDatabase->IsDirty());  // showing items changes nothing
        window->mnuSave_Click();
        // Saving from the window must give the same bytes as the direct conversion.
        QCOMPARE(ReadBytes(Path("examples/parts.pdb")), converted);
    }

    void closingAsksAndCanBeCancelled() {
        Open("");
        Control<QLineEdit>("txtVellixName")->setText("Changed");
        hooks->messageAnswers = {MessageAnswer::Cancel};
        // Cancel on the save question keeps the window open and close() returns false; No lets it
        // close.
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        hooks->messageAnswers = {MessageAnswer::No};
        QVERIFY(window->close());
    }

    void fontSamplesAndLayout() {
        BuildFixture(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        Visit(2);
        // Sizes are kept in units of 15 per pixel: 9600 by 6750 at the opening size.
        QCOMPARE(window->nFormWidth, 9600);
        QCOMPARE(window->nFormHeight, 6750);
        auto* text = Control<QPlainTextEdit>("txtTextItem");
        // (4625 + 7) / 15 = 308 rounds 308.3 to the nearest pixel; the height is (4405 + 7) / 15 =
        // 294.
        QCOMPARE(text->width(), (4625 + 7) / 15);
        QCOMPARE(text->height(), (4405 + 7) / 15);
        QCOMPARE(Control<QLineEdit>("txtItemName")->width(), (4625 + 7) / 15);

        // Choosing sample 2 stores "2" as the nFont setting, sets the text box font to PilotLarge,
        // and marks sample 2 black while the others stay yellow.
        QTest::mouseClick(Control<QLabel>("lblFont2"), Qt::LeftButton);
        QCOMPARE(gSettings->GetSetting("nFont"), std::string("2"));
        QCOMPARE(window->nSelectedFont, int16_t{2});
        QCOMPARE(text->font().families().value(0), QString("PilotLarge"));
        QCOMPARE(Control<QLabel>("lblFont2")->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(Control<QLabel>("lblFont0")->palette().color(QPalette::Window),
                 QColor(255, 255, 0));

        // Below the minimum size the layout stays as at the minimum.
        window->resize(300, 200);
        QCOMPARE(window->nFormWidth, 8475);
        QCOMPARE(window->nFormHeight, 5760);
        QCOMPARE(text->width(), (8475 - 4975 + 7) / 15);
    }

    // "Edit List..." stands clear of every row of the list, whatever the
    // window's size and the realistic-size setting.
    void editListNeverCoversTheList_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("realistic");
        // An invalid QSize leaves the window at its opening size, since the test resizes only for
        // a valid size.
        QTest::newRow("opening size") << QSize() << "0";
        QTest::newRow("smallest") << QSize(100, 100) << "0";
        QTest::newRow("wide and low") << QSize(1400, 420) << "0";
        QTest::newRow("tall") << QSize(700, 1100) << "0";
        QTest::newRow("large, realistic size") << QSize(1600, 1200) << "1";
        QTest::newRow("smallest, realistic size") << QSize(100, 100) << "1";
    }
    void editListNeverCoversTheList() {
        QFETCH(QSize, size);
        QFETCH(QString, realistic);
        // The realistic-size setting is written before the database is opened, so the window lays
        // itself out with it.
        gSettings->SetSetting("Realistic Size", realistic.toStdString());
        BuildFixture(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        if (size.isValid()) window->resize(size);
        // Lets the layout handle the resize before the positions are read.
        QApplication::processEvents();
        Visit(0);
        auto* list = Control<QListWidget>("lstListItems");
        auto* button = Control<QPushButton>("cmdEditHelpList");
        QVERIFY(list->isVisible() && button->isVisible());
        // Both rectangles are mapped into the window's coordinates, so they can be compared
        // directly.
        const QRect listArea(list->mapTo(window.get(), QPoint()), list->size());
        const QRect buttonArea(button->mapTo(window.get(), QPoint()), button->size());
        QVERIFY2(!listArea.intersects(buttonArea),
                 qPrintable(QString("list %1,%2 %3x%4, button at %5,%6")
                                .arg(listArea.x())
                                .arg(listArea.y())
                                .arg(listArea.width())
                                .arg(listArea.height())
                                .arg(buttonArea.x())
                                .arg(buttonArea.y())));
        // Both stay inside the window, above the status bar.
        QVERIFY(window->rect().contains(buttonArea));
        // The list must keep some height, even at the smallest size.
        QVERIFY(listArea.height() > 0);
    }

    // Within the menu bar and within each menu, no two entries share an access
    // key, so Alt and a letter always reach the entry it names.
    void accessKeysAreUniqueInEveryMenu() {
        BuildFixture(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        // A file name containing '&' goes into the recent list, so recent entries are checked for
        // stray access keys too.
        gRecentFiles->PushRecentFile(Path("a&b.pdb"));
        gRecentFiles->PushRecentFile(Path("parts.pdb"));
        auto checkUnique = [](const QString& where, const QList<QAction*>& actions) {
            QMap<QString, QString> taken;
            for (QAction* action : actions) {
                // Separators and hidden actions, such as unused recent-file slots, are skipped.
                if (action->isSeparator() || !action->isVisible()) continue;
                // The access key is upper-cased, so "a" and "A" count as the same key; a caption
                // with none gives an empty string and is skipped.
                const QString key = QKeySequence::mnemonic(action->text()).toString().toUpper();
                if (key.isEmpty()) continue;
                QVERIFY2(!taken.contains(key), qPrintable(where + ": " + action->text() + " and " +
                                                          taken.value(key) + " share " + key));
                taken.insert(key, action->text());
            }
        };
        QList<QAction*> bar = window->menuBar()->actions();
        // The menu bar needs at least three entries, and each must open a menu that is checked in
        // turn.
        QVERIFY(bar.size() >= 3);
        checkUnique("menu bar", bar);
        for (QAction* entry : bar) {
            QVERIFY(entry->menu());
            checkUnique(entry->text(), entry->menu()->actions());
        }
    }

    // The font sample with the keyboard focus looks different from itself
    // without it, chosen or not.
    void focusedFontSampleShowsIt() {
        Open("");
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        for (const char* name : {"lblFont0", "lblFont1"}) {
            auto* sample = Control<QLabel>(name);
            // Focus first moves away from the sample, so the reference image shows it unfocused.
            Control<QLineEdit>("txtVellixName")->setFocus();
            const QImage plain = sample->grab().toImage();
            // Tab as the reason, so the focus arrives the way the keyboard brings it.
            sample->setFocus(Qt::TabFocusReason);
            QVERIFY(sample->hasFocus());
            QVERIFY2(sample->grab().toImage() != plain, name);
        }
    }
};

QTEST_MAIN(FrmMainTest)
#include "test_frmMain.moc"
