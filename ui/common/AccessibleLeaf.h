#pragma once

#include <QAccessibleInterface>

// An object that assistive tools see but that is no widget of its own and holds
// nothing further (a cell of a grid, a tab of a tab bar): what every such leaf
// answers alike. Its view gives its parent, place and state.
class AccessibleLeaf : public QAccessibleInterface {
  public:
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};
