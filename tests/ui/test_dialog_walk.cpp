// Walks every dialog as it opens: each access key leads to one control, each
// button shows its whole caption, and each control shows when it has the focus. CTest runs this
// program a second time at 200 % scaling (QT_SCALE_FACTOR=2).

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "Globals.h"
#include "ItemStore.h"
#include "KeyboardFocusStyle.h"
#include "PlatformHooks.h"
#include "ScriptedPlatformHooks.h"
#include "SystemCalls.h"
#include "TargetApps.h"
#include "TestEnvironment.h"
#include "WindowWalk.h"
#include "clsVellixItem.h"
#include "frmAddItem.h"
#include "frmDBType.h"
#include "frmImport.h"
#include "frmLinkedItems.h"
#include "frmListMaker.h"
#include "frmOptions.h"
#include "frmPicture.h"
#include "frmSplash.h"
#include "frmUnLinkedItems.h"

using OpenDialog = std::function<QDialog*()>;
// Registers the factory type so a data row can carry a function that builds its dialog.
Q_DECLARE_METATYPE(OpenDialog)

namespace {

// Three list entries, each a caption and a number, for the dialogs that show a list of items.
std::vector<ListBoxEntry> SomeEntries() {
    return {{"1 Parts", 1}, {"2 Fasteners", 2}, {"3 A rather long item name", 3}};
}

}  // namespace

class DialogWalkTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

  private slots:
    // Runs once before all rows; the target applications are set up here, not in init.
    void initTestCase() {
        InitTargetApps();
        // The style the program itself runs with.
        ShowKeyboardFocus();
    }
    void init() {
        // Each test gets a new temporary folder, and settings go to its "config" subfolder;
        // replacing the pointer deletes the previous folder.
        dir = std::make_unique<QTemporaryDir>();
        SetEnvironmentValue("XDG_CONFIG_HOME", dir->filePath("config").toStdString());
        ResetAllGlobalsForTests();
        InstallPlatformHooks(std::make_unique<ScriptedPlatformHooks>());
        ResetItemStore();
        // Three list items named Parts, Fasteners and About go into InfoItems, so dialogs that
        // read the item list have items to show.
        for (const char* name : {"Parts", "Fasteners", "About"}) {
            auto item = std::make_unique<clsVellixItem>();
            item->FillDefaultItemStruct(kKindList, name);
            InfoItems.push_back(std::move(item));
        }
    }
    void cleanup() {
        InstallPlatformHooks(nullptr);
        ResetAllGlobalsForTests();
    }

    void EveryDialogAsItOpens_data() {
        QTest::addColumn<OpenDialog>("open");
        // A 40 by 30 white image, captured by value by the picture row's factory.
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // Rows hold factories, not dialogs, so each dialog is built in the test function after
        // init has reset the globals for that row.
        QTest::newRow("add item") << OpenDialog([] { return new frmAddItem; });
        QTest::newRow("target application") << OpenDialog([] { return new frmDBType; });
        QTest::newRow("import") << OpenDialog([] { return new frmImport; });
        QTest::newRow("parents") << OpenDialog(
            [] { return new frmLinkedItems(nullptr, SomeEntries()); });
        QTest::newRow("list maker")
            << OpenDialog([] { return new frmListMaker(nullptr, "1,2", "Parts"); });
        QTest::newRow("settings") << OpenDialog([] { return new frmOptions; });
        QTest::newRow("picture") << OpenDialog(
            [picture] { return new frmPicture(picture, "A picture of 40 by 30 pixels", nullptr); });
        QTest::newRow("splash") << OpenDialog([] { return new frmSplash(false); });
        QTest::newRow("about") << OpenDialog([] { return new frmSplash(true); });
        // Two rows for the orphans dialog, one with offerSave false and one with it true.
        for (bool offerSave : {false, true}) {
            QTest::newRow(offerSave ? "orphans before a save" : "orphans") << OpenDialog(
                [offerSave] { return new frmUnLinkedItems(nullptr, SomeEntries(), offerSave); });
        }
    }
    void EveryDialogAsItOpens() {
        QFETCH(OpenDialog, open);
        // The factory returns a new dialog, and the unique_ptr deletes it when the row ends.
        std::unique_ptr<QDialog> dialog(open());
        dialog->show();
        dialog->activateWindow();
        // The checks below include focus, which only shows in the active window, so the test waits
        // for activation.
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));

        // Access keys of the visible captions that lead to more than one control; any found are
        // joined with "; " in the failure message.
        const QStringList shared = SharedAccessKeys(VisibleCaptions(dialog.get()));
        QVERIFY2(shared.isEmpty(), qPrintable(shared.join("; ")));
        // Captions the checker finds cut off, listed in the same way.
        const QStringList cut = CutCaptions(dialog.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
        // Controls that look the same with and without the focus, named in the message followed by
        // "show no focus".
        const QStringList unseen = ControlsWithoutVisibleFocus(dialog.get());
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(", ") + " show no focus"));
    }
};

QTEST_MAIN(DialogWalkTest)
#include "test_dialog_walk.moc"
