/*
 * Gives item views an assistive-tool table. AccessibleItemView presents the view's model as rows
 * by columns under the root index, and each AccessibleCell stands for one model index. Cells are
 * made on demand by Cell, registered with QAccessible, and kept in cells_ under the flat number
 * row × columns + column. A cached cell whose index no longer matches is deleted and replaced.
 * Selection, focus and headings are read live from the view, its model and its selection model.
 */
#include "AccessibleItemView.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QListView>
#include <QPersistentModelIndex>
#include <QWindow>

#include "AccessibleLeaf.h"

namespace {

// One cell of a grid or one entry of a list.
class AccessibleCell : public AccessibleLeaf, public QAccessibleTableCellInterface {
  public:
    // The view is held by a guarded pointer and the index by a persistent index, so the cell
    // becomes invalid rather than dangling when the view goes, and it follows its item when rows
    // move.
    AccessibleCell(QAbstractItemView* view, const QModelIndex& index)
        : view_(view), index_(index) {}

    // Lets the view's cache tell whether this cell still stands for the index at its number; an
    // invalidated persistent index never matches.
    bool Holds(const QModelIndex& index) const { return index_.isValid() && index_ == index; }

    bool isValid() const override { return view_ && index_.isValid(); }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    // Only the table-cell interface is offered; any other type gives null.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(view_.data());
    }

    QString text(QAccessible::Text kind) const override {
        if (!isValid()) return {};
        if (kind == QAccessible::Description)
            return index_.data(Qt::AccessibleDescriptionRole).toString();
        if (kind != QAccessible::Name) return {};
        // The name prefers the model's accessible text and falls back to the displayed text; any
        // kind other than Name or Description is empty.
        const QString spoken = index_.data(Qt::AccessibleTextRole).toString();
        return spoken.isEmpty() ? index_.data(Qt::DisplayRole).toString() : spoken;
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!Shown()) return {};
        // The rectangle is clipped to the viewport, so a half-scrolled cell reports only its
        // visible part, and is then mapped to screen coordinates.
        const QRect cell = view_->visualRect(index_).intersected(view_->viewport()->rect());
        return QRect(view_->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override {
        return qobject_cast<QListView*>(view_.data()) ? QAccessible::ListItem : QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) return state;
        state.invisible = !Shown();
        const Qt::ItemFlags flags = index_.flags();
        state.disabled = !(flags & Qt::ItemIsEnabled);
        // Only selectable items are reported as focusable.
        if (flags & Qt::ItemIsSelectable) {
            state.selectable = true;
            state.focusable = true;
        }
        state.editable = (flags & Qt::ItemIsEditable) != 0;
        state.readOnly = !state.editable;
        if (QItemSelectionModel* selection = view_->selectionModel()) {
            state.selected = selection->isSelected(index_);
            // The cell is focused only while the view itself has focus and this index is current,
            // which matches focusChild.
            state.focused = view_->hasFocus() && selection->currentIndex() == index_;
        }
        return state;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override {
        return isValid() && view_->selectionModel() && view_->selectionModel()->isSelected(index_);
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return index_.column(); }
    int rowIndex() const override { return index_.row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

  private:
    // Showing: the view is on screen and the cell within its visible part.
    bool Shown() const {
        // Any overlap with the viewport counts as shown, so a partly scrolled-off cell is visible.
        return isValid() && view_->isVisible() &&
               view_->viewport()->rect().intersects(view_->visualRect(index_));
    }

    QPointer<QAbstractItemView> view_;
    QPersistentModelIndex index_;
};

QAbstractItemModel* ModelOf(const QAbstractItemView* view) {
    return view ? view->model() : nullptr;
}

}  // namespace

AccessibleItemView::AccessibleItemView(QAbstractItemView* view)
    : QAccessibleWidget(view,
                        qobject_cast<QListView*>(view) ? QAccessible::List : QAccessible::Table) {}

AccessibleItemView::~AccessibleItemView() {
    // Every cell this interface registered is deleted by its id, so no cached cell outlives the
    // view's interface.
    for (QAccessible::Id id : std::as_const(cells_)) QAccessible::deleteAccessibleInterface(id);
}

int AccessibleItemView::ChildIndex(const QModelIndex& index) {
    if (!index.isValid()) return -1;
    // The same numbering as child() and indexOfChild() use: for example, row 2, column 1 in a
    // 4-column grid is child 2 × 4 + 1 = 9.
    return index.row() * index.model()->columnCount(index.parent()) + index.column();
}

void AccessibleItemView::AnnounceCurrent(QAbstractItemView* view) {
    const QModelIndex current = view->currentIndex();
    // Nothing is announced unless the view has focus and a current index; the event names the
    // view, with the current cell as its child.
    if (!view->hasFocus() || !current.isValid()) return;
    QAccessibleEvent event(view, QAccessible::Focus);
    event.setChild(ChildIndex(current));
    QAccessible::updateAccessibility(&event);
}

QAbstractItemView* AccessibleItemView::View() const {
    return static_cast<QAbstractItemView*>(widget());
}

void* AccessibleItemView::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State AccessibleItemView::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // The focus is the current cell's while there is one.
    if (state.focused && View()->currentIndex().isValid()) state.focused = false;
    return state;
}

int AccessibleItemView::rowCount() const {
    QAbstractItemModel* model = ModelOf(View());
    // The count is taken under the view's root index; with no model it is zero, which makes
    // childCount zero too.
    return model ? model->rowCount(View()->rootIndex()) : 0;
}

int AccessibleItemView::columnCount() const {
    QAbstractItemModel* model = ModelOf(View());
    return model ? model->columnCount(View()->rootIndex()) : 0;
}

int AccessibleItemView::childCount() const {
    // Every cell counts as a child, shown or not; for example, 10 rows of 3 columns give 30
    // children.
    return rowCount() * columnCount();
}

QAccessibleInterface* AccessibleItemView::Cell(const QModelIndex& index) const {
    if (!index.isValid()) return nullptr;
    const int number = ChildIndex(index);
    const auto found = cells_.constFind(number);
    // A cached cell is reused only while it still holds this index. If it is gone, or its
    // persistent index has moved or become invalid, the old entry is deleted and a new cell takes
    // the number.
    if (found != cells_.constEnd()) {
        auto* cell = static_cast<AccessibleCell*>(QAccessible::accessibleInterface(*found));
        if (cell && cell->Holds(index)) return cell;
        QAccessible::deleteAccessibleInterface(*found);
    }
    auto* cell = new AccessibleCell(View(), index);
    cells_.insert(number, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

QAccessibleInterface* AccessibleItemView::cellAt(int row, int column) const {
    QAbstractItemModel* model = ModelOf(View());
    // Out-of-range coordinates give null instead of an invalid index.
    if (!model || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return nullptr;
    return Cell(model->index(row, column, View()->rootIndex()));
}

QAccessibleInterface* AccessibleItemView::child(int index) const {
    const int columns = columnCount();
    if (index < 0 || columns == 0 || index >= childCount()) return nullptr;
    // Child n is at row n / columns and column n % columns, so child 9 of a 4-column grid is row
    // 2, column 1. Zero columns return null before the division.
    return cellAt(index / columns, index % columns);
}

int AccessibleItemView::indexOfChild(const QAccessibleInterface* child) const {
    // Only cells whose parent is this interface count, and the number is rebuilt from the cell's
    // row and column, so it agrees with child().
    if (!child || child->parent() != this) return -1;
    auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
    if (!cell) return -1;
    return cell->rowIndex() * columnCount() + cell->columnIndex();
}

QAccessibleInterface* AccessibleItemView::childAt(int x, int y) const {
    QAbstractItemView* view = View();
    const QPoint inViewport = view->viewport()->mapFromGlobal(QPoint(x, y));
    // The screen point is mapped into the viewport; a point over no item gives an invalid index,
    // and then Cell returns null.
    return Cell(view->indexAt(inViewport));
}

QAccessibleInterface* AccessibleItemView::focusChild() const {
    if (!View()->hasFocus()) return nullptr;
    QAccessibleInterface* current = Cell(View()->currentIndex());
    // With focus but no current index, the view itself is the focus child; this is the only case
    // in which state() leaves the view marked focused.
    return current ? current : const_cast<AccessibleItemView*>(this);
}

QString AccessibleItemView::columnDescription(int column) const {
    return Heading(Qt::Horizontal, column);
}

QString AccessibleItemView::rowDescription(int row) const {
    return Heading(Qt::Vertical, row);
}

QString AccessibleItemView::Heading(Qt::Orientation orientation, int section) const {
    QAbstractItemModel* model = ModelOf(View());
    if (!model) return {};
    const QString spoken =
        model->headerData(section, orientation, Qt::AccessibleTextRole).toString();
    // The header's accessible text comes first, and its display text is used otherwise.
    return spoken.isEmpty() ? model->headerData(section, orientation).toString() : spoken;
}

int AccessibleItemView::selectedCellCount() const {
    // Selected indexes are counted, so one fully selected row of 3 columns counts as 3 cells.
    return View()->selectionModel() ? View()->selectionModel()->selectedIndexes().size() : 0;
}

int AccessibleItemView::selectedColumnCount() const {
    return selectedColumns().size();
}

int AccessibleItemView::selectedRowCount() const {
    return selectedRows().size();
}

QList<QAccessibleInterface*> AccessibleItemView::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    if (!View()->selectionModel()) return cells;
    for (const QModelIndex& index : View()->selectionModel()->selectedIndexes())
        cells.append(Cell(index));
    return cells;
}

QList<int> AccessibleItemView::selectedColumns() const {
    QList<int> columns;
    if (!View()->selectionModel()) return columns;
    // The selection model's selectedColumns lists only columns whose every row is selected.
    for (const QModelIndex& index : View()->selectionModel()->selectedColumns())
        columns.append(index.column());
    return columns;
}

QList<int> AccessibleItemView::selectedRows() const {
    QList<int> rows;
    if (!View()->selectionModel()) return rows;
    // Likewise, only rows whose every column is selected are listed.
    for (const QModelIndex& index : View()->selectionModel()->selectedRows())
        rows.append(index.row());
    return rows;
}

bool AccessibleItemView::isColumnSelected(int column) const {
    return View()->selectionModel() &&
           View()->selectionModel()->isColumnSelected(column, View()->rootIndex());
}

bool AccessibleItemView::isRowSelected(int row) const {
    return View()->selectionModel() &&
           View()->selectionModel()->isRowSelected(row, View()->rootIndex());
}
