// The clipboard commands on one box at a time, without the main window.

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

#include "ClipboardCommands.h"

// Registers the enum with Qt's meta-type system so the data table can hold it in a column and
// QFETCH can read it back.
Q_DECLARE_METATYPE(ClipboardCommand)

class ClipboardCommandsTest : public QObject {
    Q_OBJECT
  private slots:
    // "Hello world" with "world" selected, and "old" on the clipboard: each
    // command on each kind of box, writable or read-only.
    void commandsOnTheFocusedBox_data() {
        // Each row gives the box kind, whether it is read-only, and the command, then the box text
        // and the clipboard text expected after the command runs.
        QTest::addColumn<bool>("multiLine");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<ClipboardCommand>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        using C = ClipboardCommand;
        // The nine rows are added once per box kind, 18 rows in all, and the kind prefixes each
        // row name so no two names clash.
        for (bool multiLine : {false, true}) {
            const char* kind = multiLine ? "text box" : "one-line box";
            // The lambda captures kind and multiLine by reference and runs within the same
            // iteration, so each row gets that iteration's values.
            auto row = [&](const char* name, bool readOnly, C command, const char* text,
                           const char* clipboard) {
                QTest::addRow("%s, %s", kind, name)
                    << multiLine << readOnly << command << QString(text) << QString(clipboard);
            };
            // "world" is selected at positions 6 to 11, so Cut leaves "Hello " and puts "world" on
            // the clipboard in place of "old".
            row("cut", false, C::Cut, "Hello ", "world");
            row("copy", false, C::Copy, "Hello world", "world");
            row("paste", false, C::Paste, "Hello old", "old");
            // Delete takes the selection out like Cut, but the clipboard keeps "old".
            row("delete", false, C::Delete, "Hello ", "old");
            // The expected text doubles as the expected selection, which the test checks only for
            // Select All.
            row("select all", false, C::SelectAll, "Hello world", "old");
            // On a read-only box only Copy changes anything: cut, paste and delete leave both the
            // text and "old" on the clipboard.
            row("cut, read-only", true, C::Cut, "Hello world", "old");
            row("copy, read-only", true, C::Copy, "Hello world", "world");
            row("paste, read-only", true, C::Paste, "Hello world", "old");
            row("delete, read-only", true, C::Delete, "Hello world", "old");
        }
    }
    void commandsOnTheFocusedBox() {
        QFETCH(bool, multiLine);
        QFETCH(bool, readOnly);
        QFETCH(ClipboardCommand, command);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        // The boxes are children of window but are declared after it, so their unique_ptrs delete
        // them first; a deleted child leaves its parent, so window does not delete them again.
        QWidget window;
        std::unique_ptr<QLineEdit> line;
        std::unique_ptr<QPlainTextEdit> multi;
        QWidget* box = nullptr;
        if (multiLine) {
            multi = std::make_unique<QPlainTextEdit>("Hello world", &window);
            multi->setReadOnly(readOnly);
            QTextCursor cursor = multi->textCursor();
            cursor.setPosition(6);
            // The anchor at 6 and KeepAnchor at 11 select the five characters of "world", the same
            // range setSelection(6, 5) gives the one-line box.
            cursor.setPosition(11, QTextCursor::KeepAnchor);
            multi->setTextCursor(cursor);
            box = multi.get();
        } else {
            line = std::make_unique<QLineEdit>("Hello world", &window);
            line->setReadOnly(readOnly);
            line->setSelection(6, 5);
            box = line.get();
        }
        window.show();
        window.activateWindow();
        // Focus only lands on a widget in the active window, so the test waits for activation
        // before focusing the box the command acts on.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        // Set after the setup, so every row that leaves the clipboard alone expects "old".
        QGuiApplication::clipboard()->setText("old");

        RunClipboardCommand(command);

        QCOMPARE(multiLine ? multi->toPlainText() : line->text(), text);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        const QString selected =
            multiLine ? multi->textCursor().selectedText() : line->selectedText();
        // Only Select All is checked for its selection: the whole text must be selected.
        if (command == ClipboardCommand::SelectAll) QCOMPARE(selected, text);
    }

    // A control with a clipboard of its own takes the command before the box.
    void aPictureHandlerComesFirst() {
        QLineEdit box("Hello");
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        box.selectAll();
        QGuiApplication::clipboard()->setText("old");
        QWidget* asked = nullptr;
        // The handler gets the focused widget and the command; by returning true it takes the
        // command, so the box is not cut and the clipboard keeps "old".
        RunClipboardCommand(ClipboardCommand::Cut, [&](QWidget* focused, ClipboardCommand) {
            asked = focused;
            return true;
        });
        QCOMPARE(asked, &box);
        QCOMPARE(box.text(), QString("Hello"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("old"));
    }
};

QTEST_MAIN(ClipboardCommandsTest)
#include "test_clipboard_commands.moc"
