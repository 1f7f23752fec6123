/*
 * Shows a tab bar's tabs to assistive tools as leaf objects. AccessibleTabBar makes a tab's object
 * the first time its child number is asked for, registers it and keeps its id, so later requests
 * for that number get the same object until the bar's interface is destroyed. Each tab reads its
 * name, state and place from the bar on every call, through a guarded pointer. A tab whose bar is
 * gone, or whose number is past the last tab, reports invalid and answers empty.
 */
#include "AccessibleTabBar.h"

#include <QPointer>
#include <QTabBar>
#include <QWindow>

#include "AccessibleLeaf.h"

namespace {

class AccessibleTab : public AccessibleLeaf, public QAccessibleActionInterface {
  public:
    AccessibleTab(QTabBar* tabBar, int index) : tabBar_(tabBar), index_(index) {}

    int Index() const { return index_; }

    // The number is checked only against the top, since child() never makes a tab below 0.
    bool isValid() const override { return tabBar_ && index_ < tabBar_->count(); }
    QWindow* window() const override {
        return tabBar_ ? tabBar_->window()->windowHandle() : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // Only the press action is offered; every other interface kind answers null.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(tabBar_.data());
    }

    QString text(QAccessible::Text kind) const override {
        if (!isValid()) return {};
        // Every ampersand is dropped, so a caption "&File" is read as "File".
        if (kind == QAccessible::Name) return QString(tabBar_->tabText(index_)).remove('&');
        if (kind == QAccessible::Description) return tabBar_->tabToolTip(index_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!Shown()) return {};
        const QRect tab = tabBar_->tabRect(index_);
        return QRect(tabBar_->mapToGlobal(tab.topLeft()), tab.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) return state;
        state.invisible = !Shown();
        state.disabled = !tabBar_->isTabEnabled(index_);
        state.focusable = true;
        state.selectable = true;
        state.selected = tabBar_->currentIndex() == index_;
        // Selected follows the current tab wherever the focus is, but focused also needs the bar
        // itself to hold the focus.
        state.focused = state.selected && tabBar_->hasFocus();
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction() && isValid()) tabBar_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    // A tab scrolled out of the bar's area counts as hidden, and so does every tab of a hidden
    // bar.
    bool Shown() const {
        return isValid() && tabBar_->isVisible() && tabBar_->isTabVisible(index_) &&
               tabBar_->rect().intersects(tabBar_->tabRect(index_));
    }

    QPointer<QTabBar> tabBar_;
    int index_;
};

}  // namespace

AccessibleTabBar::AccessibleTabBar(QTabBar* tabBar)
    : QAccessibleWidget(tabBar, QAccessible::PageTabList) {}

AccessibleTabBar::~AccessibleTabBar() {
    // Each tab handed out was registered, so the registry is told to delete it along with its bar.
    for (QAccessible::Id id : std::as_const(tabs_)) QAccessible::deleteAccessibleInterface(id);
}

QTabBar* AccessibleTabBar::TabBar() const {
    return static_cast<QTabBar*>(widget());
}

QString AccessibleTabBar::text(QAccessible::Text kind) const {
    const QString own = QAccessibleWidget::text(kind);
    // Only an empty name is replaced, and only from the direct parent widget; every other kind of
    // text is the widget's own.
    if (!own.isEmpty() || kind != QAccessible::Name || !TabBar()->parentWidget()) return own;
    return TabBar()->parentWidget()->accessibleName();
}

QAccessible::State AccessibleTabBar::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // The focus is the current tab's.
    if (TabBar()->currentIndex() >= 0) state.focused = false;
    return state;
}

int AccessibleTabBar::childCount() const {
    return TabBar()->count();
}

QAccessibleInterface* AccessibleTabBar::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    const auto found = tabs_.constFind(index);
    if (found != tabs_.constEnd()) return QAccessible::accessibleInterface(*found);
    // The new tab is registered before it is returned, and its id is kept for reuse and for
    // deletion in the destructor.
    auto* tab = new AccessibleTab(TabBar(), index);
    tabs_.insert(index, QAccessible::registerAccessibleInterface(tab));
    return tab;
}

int AccessibleTabBar::indexOfChild(const QAccessibleInterface* child) const {
    // The cast below relies on the role check and on the child belonging to this bar.
    if (!child || child->role() != QAccessible::PageTab || child->parent() != this) return -1;
    return static_cast<const AccessibleTab*>(child)->Index();
}

QAccessibleInterface* AccessibleTabBar::focusChild() const {
    // With no current tab, currentIndex is -1 and child() returns null.
    if (!TabBar()->hasFocus()) return nullptr;
    return child(TabBar()->currentIndex());
}
