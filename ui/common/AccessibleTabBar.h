#pragma once

#include <QAccessibleWidget>
#include <QHash>

class QTabBar;

// The tabs of a tab control as assistive tools see them: each tab named by its
// caption and selected while its page shows, but focused only while the tab bar
// itself has the keyboard focus. The toolkit's own tabs say the current tab has
// the focus wherever the focus is, so a second object claimed it beside the
// control the user types in.
class AccessibleTabBar : public QAccessibleWidget {
  public:
    explicit AccessibleTabBar(QTabBar* tabBar);
    ~AccessibleTabBar() override;

    // Without a name of its own, the tab bar takes its tab control's.
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;

  private:
    QTabBar* TabBar() const;

    mutable QHash<int, QAccessible::Id> tabs_;
};
