// The settings dialog on the offscreen platform: shown through the function the
// window calls, driven by mouse and keys, and judged by the settings file it
// leaves and the answer it hands back.

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DialogDriving.h"
#include "ScriptedPlatformHooks.h"
#include "SystemCalls.h"
#include "TestEnvironment.h"
#include "clsSettings.h"
#include "frmOptions.h"

namespace {

using Settings = std::map<std::string, std::string>;

// One row per check box of the dialog; enterIsDone tells whether Return on that box closes the
// dialog as Done does, which EnterActsAsDoneOnlyOnSomeBoxes checks against the dialog.
struct Box {
    const char* name;
    const char* caption;
    const char* key;
    const char* heading;  // the group box it sits in
    bool display;         // a change asks the window to show its item again
    bool enterIsDone;
};

// In the order Done stores them.
const Box kBoxes[] = {
    {"chkUnlinked", "Unlinked item warning before each save", "Unlinked Items Warning", "fraErrors",
     false, true},
    {"chkSuppressMessage", "Suppress message boxes during command line execution",
     "Suppress Error Messages", "fraErrors", false, false},
    {"chkLogErrors", "Log database import errors in .log file", "Log Errors", "fraErrors", false,
     true},
    {"chkShowSplashScreen", "Don't Show Splash Screen", "Don't Show Splash Screen", "fraView",
     false, false},
    {"chkImportColumnWidths", "Column Widths imported as first row", "Import Column Widths",
     "fraTable", false, false},
    {"chkRealisticSize", "Display Vellix Items using Realistic Size", "Realistic Size", "fraView",
     true, true},
    {"chkColorCoded", "Colorful background", "Color Coded", "fraView", true, true},
    {"chkTableFixedRows", "Fix 2 rows and 1 column for scrolling in table Items",
     "Fixed Table Rows", "fraTable", true, true},
    {"chkTableGridLines", "Show Grid Lines", "Table Grid Lines", "fraTable", true, false},
    {"chkProportionalTableWidths", "Proportional table column widths", "ProportionalTableWidths",
     "fraTable", true, false},
};

// Linear search of kBoxes by object name; an unknown name stops the whole run through qFatal, so
// control never falls off the end of the function.
const Box& BoxNamed(const QString& name) {
    for (const Box& box : kBoxes) {
        if (name == box.name) return box;
    }
    qFatal("no box %s", qPrintable(name));
}

QCheckBox* BoxOf(QWidget* dialog, const Box& box) {
    return Child<QCheckBox>(dialog, box.name);
}

// The dialog as the user does gestures to it; the answer of EditSettings.
bool EditWith(QWidget* owner, const QStringList& gestures) {
    // The gestures are registered before EditSettings is called, so they are in place when the
    // dialog is shown; each gesture string is handed to Perform in list order.
    WhenShown([gestures](QDialog* dialog) {
        for (const QString& gesture : gestures) Perform(dialog, gesture);
    });
    return frmOptions::EditSettings(owner);
}

// A file that cannot be opened, such as a missing settings file, reads as an empty string, the
// same as an empty file.
std::string ReadBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

// The key=value lines of the settings file, in file order.
std::vector<std::pair<std::string, std::string>> Entries(const std::string& path) {
    // The result is a vector, not a map, so callers can check both the order of the keys and
    // duplicate keys.
    std::vector<std::pair<std::string, std::string>> entries;
    for (const QString& line : QString::fromStdString(ReadBytes(path)).split('\n')) {
        const qsizetype equals = line.indexOf('=');
        // equals > 0 skips lines with no '=' (-1) and lines starting with '=' (0), so the "; kept"
        // comment and the "[Vellix Editor Settings]" header never appear as entries.
        if (equals > 0) {
            // Only the value is trimmed, which also strips a trailing '\r': "Log Errors=1\r" gives
            // ("Log Errors", "1"), while spaces around the key stay part of it.
            entries.emplace_back(line.left(equals).toStdString(),
                                 line.mid(equals + 1).trimmed().toStdString());
        }
    }
    return entries;
}

// Removes each '&' not followed by another '&', matching Qt's access key marking: "&Done" becomes
// "Done", and "A&&B" becomes "A&B" because the first '&' fails the lookahead and only the second
// is removed.
QString WithoutAccessKey(QString caption) {
    return caption.remove(QRegularExpression("&(?!&)"));
}

}  // namespace

// QtTest runs init before and cleanup after every private slot, so each test gets its own
// temporary directory, hooks and owner window.
class OptionsDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // A plain pointer to the hooks object whose unique_ptr is moved into InstallPlatformHooks;
    // tests read its recorded messages through it.
    ScriptedPlatformHooks* hooks = nullptr;
    // A QPointer turns null if the owner is destroyed elsewhere, so cleanup's delete of data() is
    // then a delete of null and does nothing.
    QPointer<QWidget> owner;

    std::string SettingsPath() const { return gSettings->GetFilePath(); }

    // A settings file holding value for every box's key (none when value is
    // null), a comment and a key of its own, read afresh by the next use.
    void WriteSettings(const QString& value, const std::map<std::string, QString>& overrides = {}) {
        ResetAllGlobalsForTests();
        QDir().mkpath(dir->filePath("config"));
        // Fixed preamble: a comment line, the section header and nFont, a key that belongs to no
        // box; later tests check that the comment stays first and that nFont=2 survives a Done.
        QString text = "; kept\n[Vellix Editor Settings]\nnFont=2\n";
        for (const Box& box : kBoxes) {
            auto found = overrides.find(box.key);
            // An override replaces the shared value for its key only: WriteSettings("0", {{"Log
            // Errors", "1"}}) writes Log Errors=1 and every other box key as 0.
            const QString& v = found == overrides.end() ? value : found->second;
            // A null QString leaves the key out, while an empty one writes "key=" with no value;
            // the "absent" and "empty" rows of LoadingTicksOnlyForOne depend on this difference.
            if (!v.isNull()) text += QString(box.key) + "=" + v + "\n";
        }
        QFile file(QString::fromStdString(SettingsPath()));
        // On failure QVERIFY records the failure and returns from this helper, so nothing is
        // written.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

  private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        // The environment value is set before the globals are reset, so anything the reset reads
        // from the environment sees this test's directory.
        SetEnvironmentValue("XDG_CONFIG_HOME", dir->filePath("config").toStdString());
        ResetAllGlobalsForTests();
        auto scripted = std::make_unique<ScriptedPlatformHooks>();
        // The raw pointer is taken before the move, since scripted is empty afterwards.
        hooks = scripted.get();
        InstallPlatformHooks(std::move(scripted));
        owner = MakeOwner();
    }
    void cleanup() {
        // The owner is deleted while the hooks are still installed; only then are the hooks
        // removed and the globals reset.
        delete owner.data();
        InstallPlatformHooks(nullptr);
        ResetAllGlobalsForTests();
    }

    void ShowsTheBoxesUnderTheirHeadings() {
        frmOptions dialog(owner);
        QCOMPARE(dialog.windowTitle(), QString("Vellix Editor - Settings"));
        // Equal cache keys show that the dialog uses the owner's own icon, not just an icon that
        // looks the same.
        QCOMPARE(dialog.windowIcon().cacheKey(), owner->windowIcon().cacheKey());
        const std::pair<const char*, const char*> headings[] = {{"fraView", "View Settings"},
                                                                {"fraErrors", "Error Tracking"},
                                                                {"fraTable", "Table Settings"}};
        for (const auto& [name, title] : headings) {
            QCOMPARE(Child<QGroupBox>(&dialog, name)->title(), QString(title));
        }
        QList<int> accessKeys;
        for (const Box& box : kBoxes) {
            QCheckBox* check = BoxOf(&dialog, box);
            QCOMPARE(WithoutAccessKey(check->text()), QString(box.caption));
            QCOMPARE(QAccessible::queryAccessibleInterface(check)->text(QAccessible::Name),
                     QString(box.caption));
            QCOMPARE(check->parent()->objectName(), QString(box.heading));
            // mnemonic gives an empty sequence for a caption with no '&', and its first key is
            // then 0, which the check below rejects.
            accessKeys << QKeySequence::mnemonic(check->text())[0].toCombined();
        }
        auto* cmdCancel = Child<QPushButton>(&dialog, "cmdCancel");
        auto* cmdDone = Child<QPushButton>(&dialog, "cmdDone");
        QCOMPARE(cmdCancel->text(), QString("&Cancel"));
        QCOMPARE(cmdDone->text(), QString("&Done"));
        accessKeys << QKeySequence::mnemonic(cmdCancel->text())[0].toCombined()
                   << QKeySequence::mnemonic(cmdDone->text())[0].toCombined();
        for (int i = 0; i < accessKeys.size(); ++i) {
            // indexOf returns the first match, so it equals i only when no earlier control has the
            // same key; if Cancel and Color Coded both used Alt+C, the later one would find the
            // earlier index and fail.
            QVERIFY2(accessKeys[i] != 0 && accessKeys.indexOf(accessKeys[i]) == i,
                     "every control has an access key of its own");
        }

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Two columns: view and error tracking on the left, table settings on the
        // right with the buttons below it, Cancel left of Done. Nothing is cut off.
        auto frame = [&](const char* name) {
            QWidget* w = Child(&dialog, name);
            return QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size());
        };
        auto place = [&](QWidget* w) { return QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size()); };
        // The strict comparisons require a gap between the frames, so touching or overlapping
        // frames fail.
        QVERIFY(frame("fraErrors").top() > frame("fraView").bottom());
        QVERIFY(frame("fraTable").left() > frame("fraView").right());
        QVERIFY(frame("fraTable").left() > frame("fraErrors").right());
        QVERIFY(place(cmdCancel).top() > frame("fraTable").bottom());
        QVERIFY(place(cmdCancel).left() >= frame("fraTable").left());
        QVERIFY(place(cmdDone).left() > place(cmdCancel).right());
        // Every descendant widget, named or not, must be at least its minimum size hint and lie
        // entirely inside the dialog; the object name in the message identifies the failing
        // widget.
        for (QWidget* control : dialog.findChildren<QWidget*>()) {
            QVERIFY2(control->width() >= control->minimumSizeHint().width() &&
                         control->height() >= control->minimumSizeHint().height() &&
                         dialog.rect().contains(place(control)),
                     qPrintable(control->objectName()));
        }
    }

    // Keyboard alone: Tab walks the left column, then the right one, then the
    // buttons; Space ticks the focused box.
    void TabGoesColumnByColumn() {
        // The expected focus chain from the first focused widget; twelve Tabs must wrap back to
        // its start.
        const QStringList order = {"chkRealisticSize",    "chkColorCoded",
                                   "chkShowSplashScreen", "chkUnlinked",
                                   "chkSuppressMessage",  "chkLogErrors",
                                   "chkTableFixedRows",   "chkProportionalTableWidths",
                                   "chkTableGridLines",   "chkImportColumnWidths",
                                   "cmdCancel",           "cmdDone"};
        frmOptions dialog(owner);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        for (const QString& name : order) {
            QCOMPARE(dialog.focusWidget()->objectName(), name);
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
        }
        // Back at the first widget after one full round, which shows that the chain is a closed
        // loop of exactly these twelve widgets.
        QCOMPARE(dialog.focusWidget()->objectName(), order.first());
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Space);
        QVERIFY(Child<QCheckBox>(&dialog, order.first())->isChecked());
    }

    // Each box alone set to "1" among "0"s: exactly that box is ticked.
    void LoadingTicksTheBoxOfEachSetting() {
        // Each pass writes a new file; &box == &ticked compares addresses in kBoxes, so exactly
        // one box is expected to be ticked per pass.
        for (const Box& ticked : kBoxes) {
            WriteSettings("0", {{ticked.key, "1"}});
            frmOptions dialog(owner);
            for (const Box& box : kBoxes) {
                QVERIFY2(BoxOf(&dialog, box)->isChecked() == (&box == &ticked), box.name);
            }
        }
    }

    // Only the exact value "1" ticks a box; an empty value, a missing key, "2", "-1" and "yes" all
    // leave it clear.
    void LoadingTicksOnlyForOne_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("absent") << QString() << false;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("-1") << "-1" << false;
        QTest::newRow("yes") << "yes" << false;
    }
    void LoadingTicksOnlyForOne() {
        QFETCH(QString, value);
        QFETCH(bool, ticked);
        WriteSettings(value);
        frmOptions dialog(owner);
        for (const Box& box : kBoxes)
            QVERIFY2(BoxOf(&dialog, box)->isChecked() == ticked, box.name);
    }

    // With no settings file, the keys come to the file in the order in which the
    // dialog reads and stores them (each SetSetting itself changes only the cache,
    // so the order of the calls leaves no trace of its own in the file).
    void DoneStoresEveryBoxInTheFixedOrder() {
        // No WriteSettings here, so the fresh temporary directory holds no settings file before
        // Done.
        QVERIFY(
            EditWith(owner, {"click chkLogErrors", "space chkTableGridLines", "click cmdDone"}));
        std::vector<std::pair<std::string, std::string>> expected;
        for (const Box& box : kBoxes) {
            const bool ticked = box.name == std::string("chkLogErrors") ||
                                box.name == std::string("chkTableGridLines");
            expected.emplace_back(box.key, ticked ? "1" : "0");
        }
        // Comparing vectors checks both the order of the keys and that no other key=value lines
        // were written; nFont is absent because no file existed before.
        QCOMPARE(Entries(SettingsPath()), expected);
        QVERIFY(hooks->messages.empty());
    }

    // The rows cover no change at all, a box ticked and then cleared again, every box flipped
    // alone both ways, and Log Errors together with Show Grid Lines, where only Grid Lines has the
    // display flag.
    void DoneAsksForARedrawWhenADisplaySettingChanged_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("gestures");
        QTest::newRow("nothing changed") << "0" << QStringList{};
        QTest::newRow("nothing changed, all ticked") << "1" << QStringList{};
        QTest::newRow("ticked and cleared again")
            << "0" << QStringList{"click chkColorCoded", "click chkColorCoded"};
        for (const Box& box : kBoxes) {
            QTest::addRow("only %s ticked", box.name)
                << "0" << QStringList{QString("click ") + box.name};
            QTest::addRow("only %s cleared", box.name)
                << "1" << QStringList{QString("click ") + box.name};
        }
        QTest::newRow("Log Errors and Show Grid Lines")
            << "0" << QStringList{"click chkLogErrors", "click chkTableGridLines"};
    }
    void DoneAsksForARedrawWhenADisplaySettingChanged() {
        QFETCH(QString, before);
        QFETCH(QStringList, gestures);
        WriteSettings(before);
        bool displayChanged = false;
        Settings expected;
        for (const Box& box : kBoxes) {
            // An odd number of clicks flips a box; an even number leaves it as it was, so "ticked
            // and cleared again" expects no redraw.
            const int clicks = int(gestures.count(QString("click ") + box.name));
            if (clicks % 2 && box.display) displayChanged = true;
            // The expected value is the old value XOR the flip: with before "0" and one click on
            // chkColorCoded, false != true gives "1", and since Color Coded is a display box the
            // expected answer is true.
            expected[box.key] = (before == "1") != (clicks % 2 == 1) ? "1" : "0";
        }
        expected["nFont"] = "2";

        QCOMPARE(EditWith(owner, gestures + QStringList{"click cmdDone"}), displayChanged);
        const auto entries = Entries(SettingsPath());
        // The map comparison ignores order but still rejects extra or missing keys.
        QCOMPARE(Settings(entries.begin(), entries.end()), expected);
        // rfind from position 0 is a starts-with test: the "; kept" comment line must still open
        // the file.
        QVERIFY(ReadBytes(SettingsPath()).rfind("; kept\n", 0) == 0);
    }

    // Four ways of closing the dialog without Done: the Cancel button clicked, Return on Cancel,
    // Escape on a box and the window's close box.
    void CancelStoresNothing_data() {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("Cancel") << "click cmdCancel";
        QTest::newRow("Enter on Cancel") << "return cmdCancel";
        QTest::newRow("Escape") << "escape chkTableGridLines";
        QTest::newRow("close box") << "close box";
    }
    void CancelStoresNothing() {
        QFETCH(QString, gesture);
        WriteSettings("0", {{"Log Errors", "1"}});
        const std::string before = ReadBytes(SettingsPath());
        QVERIFY(!EditWith(owner, {"click chkRealisticSize", "space chkLogErrors",
                                  "click chkTableGridLines", gesture}));
        // Compared byte for byte, so even a rewrite with the same entries would fail.
        QCOMPARE(ReadBytes(SettingsPath()), before);
        // Nor does the cache hold the boxes for the next Save of the settings.
        gSettings->Save();
        QCOMPARE(ReadBytes(SettingsPath()), before);
    }

    // Return on every box, plus keypad Enter on one box whose enterIsDone is true and on one whose
    // flag is false.
    void EnterActsAsDoneOnlyOnSomeBoxes_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("how");
        for (const Box& box : kBoxes) QTest::newRow(box.name) << box.name << "return";
        QTest::newRow("keypad Enter on chkUnlinked") << "chkUnlinked"
                                                     << "enter";
        QTest::newRow("keypad Enter on chkShowSplashScreen") << "chkShowSplashScreen"
                                                             << "enter";
    }
    void EnterActsAsDoneOnlyOnSomeBoxes() {
        QFETCH(QString, box);
        QFETCH(QString, how);
        const bool done = BoxNamed(box).enterIsDone;
        WriteSettings("0");
        const std::string before = ReadBytes(SettingsPath());
        bool stayedOpen = false;
        WhenShown([&](QDialog* dialog) {
            // Color Coded is changed first, so that a Done shows up as a change to the file.
            Perform(dialog, "click chkColorCoded");
            Perform(dialog, how + " " + box);
            // Visibility is read inside the callback, right after the key, while the dialog still
            // exists.
            stayedOpen = dialog->isVisible();
        });
        QCOMPARE(frmOptions::EditSettings(owner), done);
        QCOMPARE(stayedOpen, !done);
        // The file stays unchanged exactly when the key did not act as Done.
        QCOMPARE(ReadBytes(SettingsPath()) == before, !done);
        if (done) QCOMPARE(gSettings->GetSetting("Color Coded"), std::string("1"));
    }
};

// QTEST_MAIN supplies main, which runs every private slot of the class in turn.
QTEST_MAIN(OptionsDialogTest)
#include "test_options_dialog.moc"
