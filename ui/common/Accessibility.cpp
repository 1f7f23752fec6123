#include "Accessibility.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QFocusFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTreeView>

#include "AccessibleItemView.h"
#include "AccessibleTabBar.h"

namespace {

// Dynamic properties that mark what the interfaces below present differently.
constexpr char kGroupProperty[] = "vellixAccessibleGroup";
constexpr char kChoiceProperty[] = "vellixAccessibleChoice";

// A plain container whose hidden children are no part of the tree: a pane, a
// tab page or a button put away still holds what it last showed, and reading it
// would read stale content.
class ShownChildrenContainer : public QAccessibleWidget {
  public:
    explicit ShownChildrenContainer(QWidget* widget) : QAccessibleWidget(widget) {}

    QAccessible::Role role() const override {
        return widget()->property(kGroupProperty).toBool() ? QAccessible::Grouping
                                                           : QAccessible::Client;
    }

    int childCount() const override { return static_cast<int>(ShownChildren().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = ShownChildren();
        if (index < 0 || index >= children.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || !child->object() || !child->object()->isWidgetType()) return -1;
        return static_cast<int>(ShownChildren().indexOf(static_cast<QWidget*>(child->object())));
    }

  private:
    QList<QWidget*> ShownChildren() const {
        QList<QWidget*> shown;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (!child || child->isWindow() || child->isHidden() || qobject_cast<QMenu*>(child) ||
                qobject_cast<QFocusFrame*>(child))
                continue;
            shown.append(child);
        }
        return shown;
    }
};

// A label that is one of a group of choices: read as a radio button, checked
// while chosen.
class LabelChoice : public QAccessibleWidget {
  public:
    explicit LabelChoice(QWidget* widget) : QAccessibleWidget(widget, QAccessible::RadioButton) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = widget()->property(kChoiceProperty).toBool();
        return state;
    }
    QStringList actionNames() const override {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        QCoreApplication::sendEvent(widget(), &press);
    }
};

bool IsOwnItemView(QObject* object) {
    auto* view = qobject_cast<QAbstractItemView*>(object);
    if (!view || qobject_cast<QTreeView*>(view)) return false;
    // A combo box's drop-down list belongs to the combo box's own interface.
    return !view->parent() ||
           qstrcmp(view->parent()->metaObject()->className(), "QComboBoxPrivateContainer") != 0;
}

// Asked first for an object's own class, then for each class it derives from;
// the views and choices are told by what they are, not by their class's name,
// so that the toolkit's interfaces for their base classes never come first.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (IsOwnItemView(object))
        return new AccessibleItemView(static_cast<QAbstractItemView*>(object));
    if (auto* tabBar = qobject_cast<QTabBar*>(object)) return new AccessibleTabBar(tabBar);
    if (qobject_cast<QLabel*>(object) && widget->property(kChoiceProperty).isValid())
        return new LabelChoice(widget);
    if (className == QLatin1String("QWidget")) return new ShownChildrenContainer(widget);
    return nullptr;
}

// A control whose interface was made before it was marked (a label announces
// its text while it is built) gets the interface of what it now is.
void RenewInterface(QWidget* widget) {
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace

void EnsureAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

void MakeAccessibleGroup(QWidget* container, const QString& name, QLabel* heading) {
    container->setProperty(kGroupProperty, true);
    if (!name.isEmpty()) container->setAccessibleName(name);
    if (heading) heading->setBuddy(container);
}

void MakeAccessibleChoice(QWidget* choice) {
    choice->setProperty(kChoiceProperty, false);
    RenewInterface(choice);
}

void SetAccessibleChoiceChecked(QWidget* choice, bool checked) {
    if (choice->property(kChoiceProperty).toBool() == checked) return;
    choice->setProperty(kChoiceProperty, checked);
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(choice, changed);
    QAccessible::updateAccessibility(&event);
}
