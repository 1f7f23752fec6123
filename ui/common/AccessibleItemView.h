#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class QAbstractItemView;
class QModelIndex;

// What assistive tools see of the window's grids and lists: the view named as any
// other control (its own name, or the caption whose buddy it is, linked as its
// label), and its cells, each named by the model's spoken text (the display
// text where there is none).
//
// Unlike the toolkit's own, only what the user can see reports showing, and only
// what has the keyboard focus reports it: a view's current cell is focused only
// while the view itself has the focus, and a hidden view's cells are hidden too.
// So a pane put away with the previous item's cells still in it reads as nothing,
// and the one focused object is the one the keyboard acts on.
//
// Cells are numbered row by row, row * columns + column, with no header cells:
// the column headings are the columns' descriptions.
class AccessibleItemView : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit AccessibleItemView(QAbstractItemView* view);
    ~AccessibleItemView() override;

    // The child number of a model cell, as focus events carry it.
    static int ChildIndex(const QModelIndex& index);
    // Tells assistive tools that the view's current cell has the focus; nothing
    // while the view does not have it.
    static void AnnounceCurrent(QAbstractItemView* view);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int columnCount() const override;
    int rowCount() const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    QAccessibleInterface* cellAt(int row, int column) const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    // Choosing is the user's, with the keyboard: assistive tools read the
    // selection but do not change it.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

  private:
    QAbstractItemView* View() const;
    QAccessibleInterface* Cell(const QModelIndex& index) const;
    // A column's or row's heading as assistive tools read it.
    QString Heading(Qt::Orientation orientation, int section) const;

    // The cells handed out so far, by child number; a cell whose model entry has
    // moved or gone is replaced when asked for again.
    mutable QHash<int, QAccessible::Id> cells_;
};
