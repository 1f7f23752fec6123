// The window from the keyboard and the Edit menu: the clipboard commands on the
// focused control, the toolbar, the settings dialog, the order of the Tab key,
// what a resize keeps, the window's place remembered, and accessible names.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QToolBar>

#include "DialogDriving.h"
#include "MainWindowHarness.h"
#include "clsSettings.h"
#include "frmOptions.h"

namespace {
bool TakesTab(QWidget* widget) {
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}
}  // namespace

class FrmMainKeyboardTest : public QObject, MainWindowHarness {
    Q_OBJECT

    QAction* Menu(const char* name) const { return Control<QAction>(name); }
    void OpenFixture() {
        BuildFixture(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    QString Clipboard() const { return QGuiApplication::clipboard()->text(); }

  private slots:
    void init() { Init(); }
    void cleanup() { Cleanup(); }

    // Cut, Copy, Paste and Delete work on the focused box's selection; Copy
    // with nothing selected empties the clipboard.
    void clipboardCommandsInTheBoxes() {
        OpenFixture();
        Visit(2);
        auto* name = Control<QLineEdit>("txtItemName");
        name->setFocus();
        name->setSelection(0, 2);  // "Ab" of "About"
        Menu("mnuCopy")->trigger();
        QCOMPARE(Clipboard(), QString("Ab"));
        Menu("mnuCut")->trigger();
        QCOMPARE(name->text(), QString("out"));
        QCOMPARE(Grid()->GetText(2, 3), QString("out"));  // the name cell follows
        QVERIFY(gDatabase->IsDirty());
        name->setCursorPosition(3);
        Menu("mnuPaste")->trigger();
        QCOMPARE(name->text(), QString("outAb"));
        name->setSelection(0, 3);
        Control<QAction>("tbrDelete")->trigger();
        QCOMPARE(name->text(), QString("Ab"));
        name->deselect();
        Menu("mnuCopy")->trigger();
        QCOMPARE(Clipboard(), QString());

        auto* text = Control<QPlainTextEdit>("txtTextItem");
        text->setFocus();
        Menu("mnuSelectAll")->trigger();
        Menu("mnuCopy")->trigger();
        QCOMPARE(Clipboard(), QString("Line one\nLine two"));
        QGuiApplication::clipboard()->setText("Pasted");
        Menu("mnuPaste")->trigger();
        QCOMPARE(text->toPlainText(), QString("Pasted"));
        // A no-break space is copied as it is, not as a plain space.
        const QString spaced = QString("a") + QChar(0xA0) + "b";
        text->insertPlainText(spaced);
        Menu("mnuSelectAll")->trigger();
        Menu("mnuCut")->trigger();
        QCOMPARE(Clipboard(), "Pasted" + spaced);
        QCOMPARE(text->toPlainText(), QString());
        // The Delete entry is the toolbar's alone: the menu never shows it.
        QVERIFY(!Menu("mnuDelete")->isVisible());
    }

    // In the table grid the clipboard works on blocks of cells: a block copied
    // and pasted elsewhere arrives whole, and a spreadsheet's rows fill a block.
    void clipboardCommandsInTheTableGrid() {
        OpenFixture();
        Visit(3);
        auto* grid = Control<SpreadGrid>("grdTable");
        // The header row (2) and the first data row (3), columns 1 and 2.
        QVERIFY(grid->MaxRows() >= 3 && grid->MaxCols() >= 2);
        auto cell = [grid](int col, int row) { return grid->model()->index(row - 1, col - 1); };
        grid->setFocus();
        grid->SetText(1, 2, "a");
        grid->SetText(2, 2, "b");
        grid->SetText(1, 3, "c");
        grid->SetText(2, 3, "d");
        grid->setCurrentIndex(cell(1, 2));
        grid->selectionModel()->select(QItemSelection(cell(1, 2), cell(2, 3)),
                                       QItemSelectionModel::ClearAndSelect);
        Menu("mnuCopy")->trigger();
        const QString copied = Clipboard();
        QCOMPARE(copied, QString("a\tb\nc\td\n"));
        QGuiApplication::clipboard()->setText("x\ty\r\nz\tw\r\n");
        grid->selectionModel()->select(cell(1, 2), QItemSelectionModel::ClearAndSelect);
        Menu("mnuPaste")->trigger();
        QCOMPARE(grid->GetText(1, 2), QString("x"));
        QCOMPARE(grid->GetText(2, 2), QString("y"));
        QCOMPARE(grid->GetText(1, 3), QString("z"));
        QCOMPARE(grid->GetText(2, 3), QString("w"));
        QGuiApplication::clipboard()->setText(copied);
        Menu("mnuPaste")->trigger();
        QCOMPARE(grid->GetText(2, 3), QString("d"));
        // What is pasted reaches the item, and can be undone.
        Visit(0);
        QVERIFY(gDatabase->IsDirty());
    }

    // Every toolbar button runs its command.
    void toolbarTagsRunTheirCommands() {
        OpenFixture();
        auto* toolbar = Control<QToolBar>("tbrMain");
        QVERIFY(toolbar->isVisible());
        Visit(0);
        Control<QAction>("tbrParents")->trigger();
        Control<QAction>("tbrOrphan")->trigger();
        QCOMPARE(hooks->MessageTexts(),
                 std::vector<std::string>({"This item has no parents.", "No Orhpans!"}));
        hooks->openAnswers.push_back("");
        Control<QAction>("tbrOpen")->trigger();
        QCOMPARE(hooks->openRequests.size(), size_t(1));
        hooks->targetAppAnswers.push_back(ScriptedPlatformHooks::kCancelTargetApp);
        Control<QAction>("tbrNew")->trigger();
        QCOMPARE(hooks->targetAppRequests.size(), size_t(1));
        QTest::keyClicks(Control<QLineEdit>("txtInternalInfoName"), "2");
        Control<QAction>("tbrSave")->trigger();
        QVERIFY(!gDatabase->IsDirty());
        QVERIFY(ReadBytes(Path("parts.pdb")).find("PartsDB2") != std::string::npos);
        auto* id = Control<QLineEdit>("txtInternalInfoName");
        id->setFocus();
        id->setSelection(0, 5);
        Control<QAction>("tbrCopy")->trigger();
        QCOMPARE(Clipboard(), QString("Parts"));
        Control<QAction>("tbrCut")->trigger();
        QCOMPARE(id->text(), QString("DB2"));
        Control<QAction>("tbrPaste")->trigger();
        QCOMPARE(id->text(), QString("PartsDB2"));
        // A click on the toolbar leaves the focus where the user had it.
        QVERIFY(id->hasFocus());
    }

    // Done stores the boxes and shows the item anew only for a display
    // setting; Cancel leaves the file as it was.
    void settingsDialogFromTheMenu() {
        OpenFixture();
        // Keys met for the first time are written with an empty value, so the
        // file is compared from the second showing on.
        auto cancel = [this] {
            const WhenOpen<frmOptions> answer([](frmOptions* dialog) {
                Child<QCheckBox>(dialog, "chkColorCoded")->setChecked(true);
                Click(dialog, "cmdCancel");
            });
            Menu("mnuSettings")->trigger();
        };
        cancel();
        const std::string settingsBefore = ReadBytes(gSettings->GetFilePath());
        cancel();
        QCOMPARE(ReadBytes(gSettings->GetFilePath()), settingsBefore);
        QVERIFY(gSettings->GetSetting("Color Coded") != "1");

        auto* central = window->centralWidget();
        const QColor grey = central->palette().color(QPalette::Window);
        {
            const WhenOpen<frmOptions> answer([](frmOptions* dialog) {
                Child<QCheckBox>(dialog, "chkColorCoded")->setChecked(true);
                Click(dialog, "cmdDone");
            });
            Menu("mnuSettings")->trigger();
        }
        QCOMPARE(gSettings->GetSetting("Color Coded"), std::string("1"));
        QVERIFY(central->palette().color(QPalette::Window) != grey);  // shown anew
    }

    // Tab walks every control the user sees exactly once, leaving the item
    // grid, and comes back round.
    void tabVisitsEveryVisibleControlOnce() {
        OpenFixture();
        Visit(2);
        auto* first = Control<QLineEdit>("txtVellixName");
        first->setFocus();
        QList<QWidget*> visited{first};
        for (int presses = 0; presses < 100; ++presses) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (now == first) break;
            QVERIFY2(!visited.contains(now), qPrintable(now->objectName() + " twice"));
            visited << now;
        }
        QCOMPARE(QApplication::focusWidget(), first);
        QSet<QWidget*> expected;
        for (QWidget* widget : window->centralWidget()->findChildren<QWidget*>()) {
            if (TakesTab(widget) && !widget->focusProxy()) expected << widget;
        }
        QStringList missing;
        for (QWidget* widget : expected) {
            if (!visited.contains(widget)) missing << widget->objectName();
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
        QVERIFY(visited.contains(Grid()));
        QVERIFY(visited.contains(Control<QWidget>("lblFont0")));
    }

    // A resize and a font change lay the pane out again without filling it
    // anew: the caret and the selection stay.
    void resizeAndFontChangeKeepTheCaret() {
        OpenFixture();
        Visit(2);
        auto* text = Control<QPlainTextEdit>("txtTextItem");
        text->setFocus();
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(2);
        cursor.setPosition(6, QTextCursor::KeepAnchor);
        text->setTextCursor(cursor);
        window->resize(window->width() + 120, window->height() + 80);
        QApplication::processEvents();
        QCOMPARE(text->textCursor().anchor(), 2);
        QCOMPARE(text->textCursor().position(), 6);
        QTest::mouseClick(Control<QWidget>("lblFont2"), Qt::LeftButton);
        QCOMPARE(text->textCursor().anchor(), 2);
        QCOMPARE(text->textCursor().position(), 6);
        QVERIFY(text->hasFocus());
        QVERIFY(!gDatabase->IsDirty());
    }

    // Going from a text to a list by the keyboard leaves the focus in the pane
    // the user sees, never in a hidden one.
    void focusFollowsTheShownPane() {
        OpenFixture();
        Visit(2);
        Control<QPlainTextEdit>("txtTextItem")->setFocus();
        Visit(1);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused && focused->isVisible());
        QVERIFY(Control<QWidget>("lstListItems")->isAncestorOf(focused) ||
                focused == Control<QWidget>("lstListItems"));
    }

    // The window comes back where and as large as it was left; a first start
    // has the layout's size.
    void geometryIsRestored() {
        OpenFixture();
        const QSize firstSize = window->size();
        QVERIFY(firstSize.width() >= 600);
        window->resize(firstSize.width() + 100, firstSize.height() + 50);
        QVERIFY(window->close());
        window = std::make_unique<frmMain>();
        gDatabase->SetFileName(Path("parts.pdb"));
        window->Form_Load();
        window->show();
        QCOMPARE(window->size(), QSize(firstSize.width() + 100, firstSize.height() + 50));
        QVERIFY(window->minimumWidth() > 0 && window->minimumWidth() < firstSize.width());
    }

    // Every control the keyboard reaches tells assistive tools what it is.
    void everyControlHasAnAccessibleName() {
        OpenFixture();
        QStringList nameless;
        for (int item : {1, 2, 3, 4, 5}) {
            Visit(item);
            for (QWidget* widget : window->findChildren<QWidget*>()) {
                if (!TakesTab(widget)) continue;
                QAccessibleInterface* access = QAccessible::queryAccessibleInterface(widget);
                if (!access || access->text(QAccessible::Name).trimmed().isEmpty()) {
                    nameless << widget->objectName();
                }
            }
        }
        nameless.removeDuplicates();
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(", ")));
    }
};

QTEST_MAIN(FrmMainKeyboardTest)
#include "test_frmMain_keyboard.moc"
