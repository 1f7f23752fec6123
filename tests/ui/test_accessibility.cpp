// What a screen reader finds: the main window with an item of every kind shown
// and every dialog, walked through the accessibility interfaces as an assistive
// tool walks them.

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <vector>

#include "ItemNavigator.h"
#include "ItemStore.h"
#include "MainWindowHarness.h"
#include "frmAddItem.h"
#include "frmDBType.h"
#include "frmImport.h"
#include "frmLinkedItems.h"
#include "frmListMaker.h"
#include "frmOptions.h"
#include "frmSplash.h"
#include "frmUnLinkedItems.h"

using DialogMaker = std::function<QDialog*(QWidget* owner)>;
Q_DECLARE_METATYPE(DialogMaker)

namespace {

// The kinds as the item grid's pictures show them, by kind code.
const char* const kKindWords[] = {"List", "Text", "Bitmap", "Table", "Stock"};

QWidget* WidgetOf(QAccessibleInterface* iface) {
    QObject* object = iface->object();
    return object && object->isWidgetType() ? static_cast<QWidget*>(object) : nullptr;
}

// Whether the user can see what the interface stands for: its widget is visible,
// and a cell lies within the visible part of its view.
bool SeenByTheEye(QAccessibleInterface* iface) {
    if (QWidget* widget = WidgetOf(iface)) return widget->isVisible();
    QAccessibleInterface* owner = iface->parent();
    while (owner && !WidgetOf(owner)) owner = owner->parent();
    if (!owner || !WidgetOf(owner)->isVisible()) return false;
    QAccessibleTableCellInterface* cell = iface->tableCellInterface();
    auto* view = qobject_cast<QAbstractItemView*>(WidgetOf(owner));
    if (!cell || !view) return true;
    const QModelIndex index = view->model()->index(cell->rowIndex(), cell->columnIndex());
    return view->viewport()->rect().intersects(view->visualRect(index));
}

QString Describe(QAccessibleInterface* iface) {
    QAccessibleInterface* owner = iface;
    while (owner && !WidgetOf(owner)) owner = owner->parent();
    QString where = owner ? WidgetOf(owner)->objectName() : QString("?");
    if (QAccessibleTableCellInterface* cell = iface->tableCellInterface())
        where += QString(" cell %1,%2").arg(cell->rowIndex()).arg(cell->columnIndex());
    return where + " (" + iface->text(QAccessible::Name) + ")";
}

// What a walk through one screen finds wrong.
struct Walk {
    QStringList nameless, falselyShowing, focused, unlabelled;
    bool dialog = false;

    void Visit(QAccessibleInterface* iface) {
        const QAccessible::State state = iface->state();
        const QString name = iface->text(QAccessible::Name).trimmed();
        const bool actionable =
            iface->actionInterface() && !iface->actionInterface()->actionNames().isEmpty();
        // An empty cell the user types into reads as blank; any other control
        // that takes the focus or acts says what it is.
        const bool blankCell = iface->tableCellInterface() && state.editable;
        if ((state.focusable || actionable) && !state.invisible && name.isEmpty() && !blankCell)
            nameless << Describe(iface);
        if (!state.invisible && !SeenByTheEye(iface)) falselyShowing << Describe(iface);
        if (state.focused) focused << Describe(iface);
        const QAccessible::Role role = iface->role();
        // A group box's own title is its caption.
        auto* box = qobject_cast<QGroupBox*>(WidgetOf(iface));
        if (dialog && !state.invisible &&
            (role == QAccessible::List || role == QAccessible::Table ||
             role == QAccessible::Grouping) &&
            iface->relations(QAccessible::Label).isEmpty() && !(box && !box->title().isEmpty()))
            unlabelled << Describe(iface);
        for (int i = 0; i < iface->childCount(); ++i) {
            if (QAccessibleInterface* child = iface->child(i)) Visit(child);
        }
    }

    void Check(QWidget* window) {
        QVERIFY(QTest::qWaitForWindowActive(window));
        Visit(QAccessible::queryAccessibleInterface(window));
        QVERIFY2(nameless.isEmpty(), qPrintable("without a name: " + nameless.join("; ")));
        QVERIFY2(falselyShowing.isEmpty(),
                 qPrintable("showing but not seen: " + falselyShowing.join("; ")));
        QVERIFY2(focused.size() == 1,
                 qPrintable("focused: " + focused.join("; ") + " / focus widget: " +
                            (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                         : QString("none"))));
        QVERIFY2(unlabelled.isEmpty(), qPrintable("no caption linked: " + unlabelled.join("; ")));
    }
};

}  // namespace

class AccessibilityTest : public QObject, public MainWindowHarness {
    Q_OBJECT
  private slots:
    void init() {
        Init();
        BuildFixture(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() { Cleanup(); }

    // Moving through the item list with the keyboard, every item's pane is as a
    // screen reader should find it, and each row of the list says kind and name.
    void mainWindowWithEveryKindShown_data() {
        QTest::addColumn<int>("item");
        for (int item = 0; item < 6; ++item)
            QTest::newRow(qPrintable(QString("item %1").arg(item))) << item;
    }
    void mainWindowWithEveryKindShown() {
        QFETCH(int, item);
        Grid()->setFocus();
        for (int row = 0; row < item; ++row) QTest::keyClick(Grid(), Qt::Key_Down);
        QCOMPARE(gDatabase->nCurrentItem, item);
        Walk walk;
        walk.Check(window.get());

        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(Grid());
        QAccessibleTableInterface* table = grid->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->columnDescription(0), QString("Kind"));
        QCOMPARE(table->columnDescription(1), QString("Name"));
        QCOMPARE(table->rowCount(), GetItemCount());
        for (int row = 0; row < GetItemCount(); ++row) {
            const QString kind = kKindWords[InfoItems[row]->GetType()];
            QCOMPARE(table->cellAt(row, 0)->text(QAccessible::Name), kind);
            QCOMPARE(table->cellAt(row, 1)->text(QAccessible::Name),
                     kind + ", " + ItemNavigator::ItemRowCaption(row));
        }
        QVERIFY(table->cellAt(item, 1)->state().focused);
        QVERIFY(!gDatabase->IsDirty());
    }

    // Every dialog, open over the window: named controls, captions linked to
    // their lists and groups, one focus, nothing hidden that says it shows.
    void everyDialog_data() {
        QTest::addColumn<DialogMaker>("make");
        QTest::newRow("add item") << DialogMaker(
            [](QWidget* owner) -> QDialog* { return new frmAddItem(owner); });
        QTest::newRow("target application")
            << DialogMaker([](QWidget* owner) -> QDialog* { return new frmDBType(owner); });
        QTest::newRow("import") << DialogMaker(
            [](QWidget* owner) -> QDialog* { return new frmImport(owner); });
        QTest::newRow("list maker") << DialogMaker([](QWidget* owner) -> QDialog* {
            return new frmListMaker(owner, InfoItems[1]->GetList(), "Fasteners");
        });
        QTest::newRow("parents") << DialogMaker([](QWidget* owner) -> QDialog* {
            return new frmLinkedItems(owner, {{"Contents", 0}, {"Fasteners", 1}});
        });
        QTest::newRow("orphans") << DialogMaker([](QWidget* owner) -> QDialog* {
            return new frmUnLinkedItems(owner, {{"Logo", 5}}, true);
        });
        QTest::newRow("settings") << DialogMaker(
            [](QWidget* owner) -> QDialog* { return new frmOptions(owner); });
        QTest::newRow("about") << DialogMaker(
            [](QWidget* owner) -> QDialog* { return new frmSplash(true, owner); });
    }
    void everyDialog() {
        QFETCH(DialogMaker, make);
        std::unique_ptr<QDialog> dialog(make(window.get()));
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        Walk walk;
        walk.dialog = true;
        walk.Check(dialog.get());
    }

    // The font samples are one group of choices: the chosen one checked, and
    // Space on another checks that one instead.
    void fontSamplesAreCheckableChoices() {
        auto* sample = Control<QWidget>("lblFont3");
        QAccessibleInterface* group = QAccessible::queryAccessibleInterface(sample)->parent();
        QCOMPARE(group->role(), QAccessible::Grouping);
        QVERIFY(!group->text(QAccessible::Name).isEmpty());
        // The names of the checked choices; a member that is no checkable choice
        // counts as checked under a name of its own.
        auto checked = [group] {
            QStringList names;
            for (int i = 0; i < group->childCount(); ++i) {
                QAccessibleInterface* choice = group->child(i);
                if (choice->role() != QAccessible::RadioButton || !choice->state().checkable)
                    names << "not a choice: " + choice->text(QAccessible::Name);
                else if (choice->state().checked)
                    names << choice->text(QAccessible::Name);
            }
            return names;
        };
        QCOMPARE(group->childCount(), 5);
        QCOMPARE(checked().size(), 1);

        sample->setFocus();
        QTest::keyClick(sample, Qt::Key_Space);
        QCOMPARE(checked(), QStringList{sample->accessibleName()});
        QVERIFY(QAccessible::queryAccessibleInterface(sample)->state().focused);
        QVERIFY(!gDatabase->IsDirty());
    }
};

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"
