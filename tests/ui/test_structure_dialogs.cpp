// The add item, parents, orphans and import dialogs on the offscreen platform:
// each is shown through the function the window calls, driven by mouse and
// keys, and judged by the answer it hands back.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <optional>
#include <vector>

#include "DialogDriving.h"
#include "TextBoxes.h"
#include "TextCodec.h"
#include "clsVellixItem.h"
#include "frmAddItem.h"
#include "frmImport.h"
#include "frmLinkedItems.h"
#include "frmUnLinkedItems.h"

// Registering these enums with the meta-type system lets them be used as QTest data columns and
// read back with QFETCH in the orphan and import answer tests.
Q_DECLARE_METATYPE(OrphanAnswer::Action)
Q_DECLARE_METATYPE(ImportChoice::Action)

namespace {

// Pairs the caption shown in a kind list with the code the list stores as its user data; a row's
// position in kKinds is the row it must have in the dialog, so `kKinds[row].code` is the kind an
// answer must carry.
struct Kind {
    const char* text;
    int16_t code;
};
const Kind kKinds[] = {{"List", kKindList},
                       {"Text", kKindText},
                       {"Bitmap", kKindBitmap},
                       {"Table", kKindTable},
                       {"Stock", kKindStock}};

// Names as core hands them over: Windows-1252 bytes and one blank; item numbers
// that are not the rows.
const std::vector<ListBoxEntry> kEntries = {
    {"Caf\xE9 ", 7}, {"\x80uro prices ", 2}, {"Parts ", 31}};

// Each row must show the name decoded from its Windows-1252 bytes by FromAnsi and carry the
// entry's item number in UserRole, not its row. For example, row 2 holds 31. A list that stored
// row indexes or kept the raw bytes fails here.
void ShowEntries(const QListWidget* list) {
    QCOMPARE(list->count(), int(kEntries.size()));
    for (int row = 0; row < list->count(); ++row) {
        QCOMPARE(list->item(row)->text(), FromAnsi(kEntries[row].text));
        QCOMPARE(list->item(row)->data(Qt::UserRole).toInt(), kEntries[row].itemData);
    }
    // The first entry is already current and selected, so a gesture made without picking a row
    // acts on entry 0.
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(list->item(0)->isSelected());
}

}  // namespace

class StructureDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    // Each test gets a fresh owner window, so a test that deletes its window or leaves a dialog
    // behind does not affect the next one.
    void init() { owner = MakeOwner(); }
    // If a test has already deleted the window, `data()` is null and deleting null does nothing,
    // so this cleanup is harmless after the window-loss test.
    void cleanup() { delete owner.data(); }

    // Builds the dialog without showing it and checks its captions, its icon, its kind list in
    // kKinds order and its empty name box.
    void AddItemDialogOffersTheKinds() {
        frmAddItem dialog(owner);
        QCOMPARE(dialog.windowTitle(), QString("Vellix Editor - Add Item"));
        // Equal cache keys mean the dialog shares the owner's icon rather than loading another.
        QCOMPARE(dialog.windowIcon().cacheKey(), owner->windowIcon().cacheKey());
        QCOMPARE(Child<QLabel>(&dialog, "lblCurList")->text(),
                 QString("Select type of Item to add:"));
        QCOMPARE(Child<QLabel>(&dialog, "Label1")->text(), QString("Name:"));
        QCOMPARE(Child<QPushButton>(&dialog, "cmdDone")->text(), QString("&Done"));
        QCOMPARE(Child<QPushButton>(&dialog, "cmdCancel")->text(), QString("&Cancel"));
        auto* kinds = Child<QListWidget>(&dialog, "lstItemTypes");
        QCOMPARE(kinds->count(), int(std::size(kKinds)));
        for (int row = 0; row < kinds->count(); ++row) {
            QCOMPARE(kinds->item(row)->text(), QString(kKinds[row].text));
            QCOMPARE(kinds->item(row)->data(Qt::UserRole).toInt(), int(kKinds[row].code));
        }
        QCOMPARE(kinds->currentItem()->text(), QString("List"));
        auto* name = Child<QLineEdit>(&dialog, "txtItemName");
        QVERIFY(name->text().isEmpty());
        QCOMPARE(name->maxLength(), 49);
        // The `dynamic_cast` is null when there is no validator or when the validator is of
        // another type, so this checks the exact kind of validator on the name box.
        QVERIFY(dynamic_cast<const NulFreeValidator*>(name->validator()));
    }

    // Each row picks a kind row, types a name, makes one gesture through Perform, and says whether
    // Ask must hand back a choice.
    void AddItemDialogAnswers_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("Done") << 3 << "Parts"
                              << "click cmdDone" << true;
        // An empty name is still accepted, so the dialog does not refuse a blank name.
        QTest::newRow("Enter in the kind list") << 4 << ""
                                                << "return lstItemTypes" << true;
        QTest::newRow("keypad Enter in the kind list") << 1 << "x"
                                                       << "enter lstItemTypes" << true;
        // The name is compared as typed, so leading, trailing and doubled blanks must all survive
        // into the answer.
        QTest::newRow("Enter in the name box") << 2 << " two  blanks "
                                               << "return txtItemName" << true;
        QTest::newRow("Enter on Done") << 0 << "Parts"
                                       << "return cmdDone" << true;
        QTest::newRow("double-click on a kind") << 4 << "Half typ"
                                                << "double-click lstItemTypes" << true;
        QTest::newRow("Cancel") << 3 << "Parts"
                                << "click cmdCancel" << false;
        QTest::newRow("close box") << 1 << "Parts"
                                   << "close box" << false;
        QTest::newRow("Escape in the kind list") << 2 << "Parts"
                                                 << "escape lstItemTypes" << false;
        QTest::newRow("Escape in the name box") << 2 << "Parts"
                                                << "escape txtItemName" << false;
    }
    // The lambda is registered before Ask and receives the dialog while it is up. It captures the
    // fetched values by reference, and these live until Ask returns.
    void AddItemDialogAnswers() {
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(QString, gesture);
        QFETCH(bool, accepted);
        WhenShown([&](QDialog* dialog) {
            auto* kinds = Child<QListWidget>(dialog, "lstItemTypes");
            auto* box = Child<QLineEdit>(dialog, "txtItemName");
            // Every use starts afresh.
            QCOMPARE(kinds->currentRow(), 0);
            QVERIFY(box->text().isEmpty());
            // The row is chosen before typing, and no gesture changes it afterwards, so the kind
            // in the answer comes from this row.
            kinds->setCurrentRow(row);
            QTest::keyClicks(box, name);
            Perform(dialog, gesture);
        });
        const std::optional<NewItemChoice> choice = frmAddItem::Ask(owner);
        QCOMPARE(choice.has_value(), accepted);
        if (!choice) return;
        // For example, row 3 must answer with the Table code, which is taken from the row's data
        // rather than from its caption.
        QCOMPARE(choice->kind, kKinds[row].code);
        QCOMPARE(choice->name, name);
    }

    void ParentsDialogListsTheParents() {
        frmLinkedItems dialog(owner, kEntries);
        QCOMPARE(dialog.windowTitle(), QString("Vellix Editor - Parent Item(s)"));
        QCOMPARE(dialog.windowIcon().cacheKey(), owner->windowIcon().cacheKey());
        QCOMPARE(Child<QLabel>(&dialog, "Label17")->text(), QString("This is item is a child of:"));
        QCOMPARE(Child<QPushButton>(&dialog, "cmdDone")->text(), QString("&View"));
        QCOMPARE(Child<QPushButton>(&dialog, "cmdCancel")->text(), QString("&Cancel"));
        ShowEntries(Child<QListWidget>(&dialog, "lstLinkedItems"));
    }

    // A row of -1 leaves the list as the dialog opened it.
    void ParentsDialogAnswers_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("viewed");
        QTest::newRow("View") << 1 << "click cmdDone" << true;
        // Without a row being set, the preselected first entry is the one viewed, and the check
        // below maps -1 to index 0.
        QTest::newRow("View the first entry as shown") << -1 << "click cmdDone" << true;
        QTest::newRow("Enter in the list") << 2 << "return lstLinkedItems" << true;
        QTest::newRow("double-click") << 2 << "double-click lstLinkedItems" << true;
        QTest::newRow("Cancel") << 1 << "click cmdCancel" << false;
        QTest::newRow("close box") << 1 << "close box" << false;
        QTest::newRow("Escape") << 1 << "escape lstLinkedItems" << false;
    }
    void ParentsDialogAnswers() {
        QFETCH(int, row);
        QFETCH(QString, gesture);
        QFETCH(bool, viewed);
        WhenShown([&](QDialog* dialog) {
            if (row >= 0) Child<QListWidget>(dialog, "lstLinkedItems")->setCurrentRow(row);
            Perform(dialog, gesture);
        });
        // The answer is the entry's item number, not its row. For example, row 2 gives 31 and row
        // 1 gives 2.
        const std::optional<int32_t> item = frmLinkedItems::ChooseItem(owner, kEntries);
        QCOMPARE(item.has_value(), viewed);
        // `std::max(row, 0)` turns the untouched case into entry 0, whose item number is 7.
        if (item) QCOMPARE(*item, kEntries[std::max(row, 0)].itemData);
    }

    void OrphansDialogListsTheOrphans_data() {
        QTest::addColumn<bool>("offerSave");
        QTest::newRow("search") << false;
        QTest::newRow("save flow") << true;
    }
    void OrphansDialogListsTheOrphans() {
        QFETCH(bool, offerSave);
        frmUnLinkedItems dialog(owner, kEntries, offerSave);
        // A child only reports itself visible when its window is shown, so without `show()` the
        // Save button would read hidden in both cases.
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString("Vellix Editor - Orphans"));
        QCOMPARE(dialog.windowIcon().cacheKey(), owner->windowIcon().cacheKey());
        QCOMPARE(Child<QLabel>(&dialog, "Label1")->text(), QString("Unlinked Vellix Items"));
        QCOMPARE(Child<QPushButton>(&dialog, "cmdView")->text(), QString("&View"));
        QCOMPARE(Child<QPushButton>(&dialog, "cmdCancel")->text(), QString("&Cancel"));
        auto* save = Child<QPushButton>(&dialog, "cmdDone");
        QCOMPARE(save->text(), QString("&Save"));
        QCOMPARE(save->isVisible(), offerSave);
        ShowEntries(Child<QListWidget>(&dialog, "lstUnLinkedItems"));
    }

    // Unlike the other dialogs, this one always answers. Cancel, the close box and Escape all give
    // Close rather than no value.
    void OrphansDialogAnswers_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<OrphanAnswer::Action>("action");
        QTest::addColumn<bool>("offerSave");
        using A = OrphanAnswer::Action;
        QTest::newRow("View") << 1 << "click cmdView" << A::View << true;
        // Before a save, Enter goes on with the save that waits; when only looking,
        // it goes to the item.
        QTest::newRow("Enter in the list, save waiting")
            << 2 << "return lstUnLinkedItems" << A::Save << true;
        QTest::newRow("Enter in the list, looking")
            << 2 << "return lstUnLinkedItems" << A::View << false;
        // A double-click views the item even while a save waits, unlike Enter in the list.
        QTest::newRow("double-click") << 2 << "double-click lstUnLinkedItems" << A::View << true;
        QTest::newRow("Save") << 1 << "click cmdDone" << A::Save << true;
        QTest::newRow("Cancel") << 1 << "click cmdCancel" << A::Close << true;
        QTest::newRow("close box") << 1 << "close box" << A::Close << true;
        QTest::newRow("Escape") << 1 << "escape lstUnLinkedItems" << A::Close << true;
    }
    void OrphansDialogAnswers() {
        QFETCH(int, row);
        QFETCH(QString, gesture);
        QFETCH(OrphanAnswer::Action, action);
        QFETCH(bool, offerSave);
        // Both flags start opposite to what is expected, so if the lambda never runs, the two
        // comparisons after Ask fail instead of passing by default.
        bool saysSaveWaits = !offerSave;
        bool saveIsDefault = !offerSave;
        WhenShown([&](QDialog* dialog) {
            Child<QListWidget>(dialog, "lstUnLinkedItems")->setCurrentRow(row);
            // These are read while the dialog is up and before the gesture closes it; once Ask
            // returns, the dialog no longer exists.
            saysSaveWaits = Child<QLabel>(dialog, "lblSaveWaiting")->isVisible();
            saveIsDefault = Child<QPushButton>(dialog, "cmdDone")->isDefault();
            Perform(dialog, gesture);
        });
        const OrphanAnswer answer = frmUnLinkedItems::Ask(owner, kEntries, offerSave);
        // The save that waits is said, and the default button goes on with it.
        QCOMPARE(saysSaveWaits, offerSave);
        QCOMPARE(saveIsDefault, offerSave);
        QCOMPARE(answer.action, action);
        // Only View carries an item: View on row 1 gives 2, while Save and Close give -1.
        QCOMPARE(answer.item, action == OrphanAnswer::Action::View ? kEntries[row].itemData : -1);
    }

    // Checks the controls, the tab chain, and how Tab actually moves among the kind buttons.
    void ImportDialogControls() {
        frmImport dialog(owner);
        QCOMPARE(dialog.windowTitle(), QString("Vellix Editor - Import Data"));
        QCOMPARE(dialog.windowIcon().cacheKey(), owner->windowIcon().cacheKey());
        QCOMPARE(Child<QLabel>(&dialog, "Label17")->text(),
                 QString("Select Type of Vellix Item to Import:"));
        QCOMPARE(Child<QLabel>(&dialog, "Label17_1")->text(),
                 QString("Name of Vellix Item to Import:"));
        auto* name = Child<QLineEdit>(&dialog, "txtItemName");
        QCOMPARE(name->maxLength(), 49);
        QVERIFY(dynamic_cast<const NulFreeValidator*>(name->validator()));
        QVERIFY(Child<QRadioButton>(&dialog, "chkFormatType0")->isChecked());
        // With the first button checked, the selected format is the List kind.
        QCOMPARE(int(dialog.GetSelectedFormatType()), int(kKindList));

        // The controls in tab order with their captions.
        const std::pair<const char*, const char*> order[] = {
            {"txtItemName", ""},
            {"chkFormatType0", "&List"},
            {"chkFormatType1", "&Text"},
            {"chkFormatType2", "&Bitmap"},
            {"chkFormatType3", "T&able"},
            {"chkFormatType4", "&Stock"},
            {"cmdImport", "&Import Item..."},
            {"cmdCancel", "&Cancel"},
            {"cmdImportNewDB", "&Database Image"},
            {"cmdMassTextImport", "&Raw Text Item List"}};
        // Each step follows the focus chain and skips widgets without tab focus, such as labels.
        // Successive entries of `order` must therefore be successive tab stops, and buttons must
        // also have the listed caption.
        QWidget* control = name;
        for (const auto& [controlName, caption] : order) {
            QCOMPARE(control->objectName(), QString(controlName));
            if (auto* button = qobject_cast<QAbstractButton*>(control))
                QCOMPARE(button->text(), QString(caption));
            do control = control->nextInFocusChain();
            while (!(control->focusPolicy() & Qt::TabFocus));
        }

        // Tab stops at the selected kind only, either way; the arrow keys move among them.
        Child<QRadioButton>(&dialog, "chkFormatType3")->setChecked(true);
        // Key focus only moves inside an active window, so the dialog is shown and waited on
        // before any Tab is sent.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        name->setFocus();
        // Starting from the name box, Tab stops at the checked kind button only, then at each
        // button in turn, and wraps back to the name box.
        for (const char* stop : {"chkFormatType3", "cmdImport", "cmdCancel", "cmdImportNewDB",
                                 "cmdMassTextImport", "txtItemName"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString(stop));
        }
        Child(&dialog, "cmdImport")->setFocus();
        // Going backwards from Import also lands on the checked kind, not on the last kind button
        // in the chain.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("chkFormatType3"));
    }

    // Return in the name box must not accept the dialog; it moves to the kind buttons, and a
    // second Return there imports.
    void ImportDialogEnterMovesOnThenImports() {
        WhenShown([](QDialog* dialog) {
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto* name = Child<QLineEdit>(dialog, "txtItemName");
            QCOMPARE(QApplication::focusWidget(), name);
            QTest::keyClicks(name, "Fasteners");
            QTest::keyClick(name, Qt::Key_Return);
            // The dialog is still up after the first Return, which shows that Return in the name
            // box did not accept it.
            QVERIFY(dialog->isVisible());
            QCOMPARE(QApplication::focusWidget(), Child(dialog, "chkFormatType0"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        const std::optional<ImportChoice> choice = frmImport::Ask(owner);
        QVERIFY(choice);
        QCOMPARE(choice->action, ImportChoice::Action::Item);
        QCOMPARE(int(choice->kind), int(kKindList));
        QCOMPARE(choice->name, QString("Fasteners"));
    }

    // `kind` is both the radio button's number and the index into kKinds.
    void ImportDialogAnswers_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<ImportChoice::Action>("action");
        using A = ImportChoice::Action;
        QTest::newRow("Import Item, Table") << 3 << "click cmdImport" << true << A::Item;
        QTest::newRow("Import Item, Bitmap") << 2 << "click cmdImport" << true << A::Item;
        QTest::newRow("Enter on Stock") << 4 << "return chkFormatType4" << true << A::Item;
        QTest::newRow("keypad Enter on Text") << 1 << "enter chkFormatType1" << true << A::Item;
        // The two other import buttons accept with their own action; for these, kind and name are
        // not checked.
        QTest::newRow("Raw Text Item List")
            << 2 << "click cmdMassTextImport" << true << A::RawTextList;
        QTest::newRow("Database Image") << 2 << "click cmdImportNewDB" << true << A::DatabaseImage;
        // When the dialog is rejected, Ask gives no value, so the action column is never compared
        // for these rows.
        QTest::newRow("Cancel") << 3 << "click cmdCancel" << false << A::Item;
        QTest::newRow("close box") << 3 << "close box" << false << A::Item;
        QTest::newRow("Escape") << 3 << "escape txtItemName" << false << A::Item;
    }
    void ImportDialogAnswers() {
        QFETCH(int, kind);
        QFETCH(QString, gesture);
        QFETCH(bool, accepted);
        QFETCH(ImportChoice::Action, action);
        const QString name = "Sizes";
        WhenShown([&](QDialog* dialog) {
            QTest::keyClicks(Child(dialog, "txtItemName"), name);
            // The kind button is clicked by number. The check against the bare number passes only
            // when the selected kind's code equals that button's number.
            Perform(dialog, QString("click chkFormatType%1").arg(kind));
            // WhenShown hands over a plain QDialog, so the cast is needed to reach the import
            // dialog's own getter.
            QCOMPARE(int(static_cast<frmImport*>(dialog)->GetSelectedFormatType()), kind);
            Perform(dialog, gesture);
        });
        const std::optional<ImportChoice> choice = frmImport::Ask(owner);
        QCOMPARE(choice.has_value(), accepted);
        if (!choice) return;
        QCOMPARE(choice->action, action);
        // Only an Item import carries a kind and a name to compare.
        if (action != ImportChoice::Action::Item) return;
        QCOMPARE(choice->kind, kKinds[kind].code);
        QCOMPARE(choice->name, name);
    }

    // Arrow keys move both focus and the checked state: two Down presses from List leave Bitmap
    // selected and focused.
    void ArrowKeysMoveTheImportKind() {
        frmImport dialog(owner);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* first = Child(&dialog, "chkFormatType0");
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Down);
        // The second press goes to whichever widget has focus now, since the first press moved
        // focus to the next button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(int(dialog.GetSelectedFormatType()), int(kKindBitmap));
        QCOMPARE(QApplication::focusWidget(), Child(&dialog, "chkFormatType2"));
    }

    // The window may go while a dialog is up; the dialog goes with it and its
    // function answers as if cancelled.
    void DialogsAnswerNothingWhenTheirWindowGoes() {
        // Deleting the owner while its dialog is up nulls the QPointer. That is why each call
        // below needs a new window from MakeOwner before it.
        auto goAway = [this](QDialog*) { delete owner.data(); };
        WhenShown(goAway);
        QVERIFY(!frmAddItem::Ask(owner));
        owner = MakeOwner();
        WhenShown(goAway);
        QVERIFY(!frmLinkedItems::ChooseItem(owner, kEntries));
        owner = MakeOwner();
        WhenShown(goAway);
        QCOMPARE(frmUnLinkedItems::Ask(owner, kEntries, true).action, OrphanAnswer::Action::Close);
        owner = MakeOwner();
        WhenShown(goAway);
        QVERIFY(!frmImport::Ask(owner));
        // No modal widget may remain, so none of the four dialogs outlives its deleted window.
        QVERIFY(!QApplication::activeModalWidget());
    }

  private:
    // A QPointer clears itself when the window is deleted elsewhere, which lets tests delete the
    // window and still leaves cleanup harmless.
    QPointer<QWidget> owner;
};

// QTEST_MAIN creates the application and runs each private slot with init and cleanup around it.
// The moc include is required because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(StructureDialogsTest)
#include "test_structure_dialogs.moc"
