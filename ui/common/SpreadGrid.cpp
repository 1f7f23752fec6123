#include "SpreadGrid.h"

#include "AccessibleItemView.h"
#include "Twips.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <algorithm>
#include <climits>
#include <functional>

namespace {

struct Cell {
    QString text;
    QString spoken;  // null: assistive tools read the text
    QIcon icon;
    bool locked = false;
    bool picture = false;
    bool centred = false;
};

struct RowData {
    QString heading;          // null: the row number is shown
    QString spokenHeading;    // empty: assistive tools read the heading
    std::vector<Cell> cells;  // may be shorter than the column count
};

// Column letters as spreadsheets show them: A..Z, AA..
QString ColumnLetters(int col) {
    QString letters;
    for (int n = col; n > 0; n = (n - 1) / 26) letters.prepend(QChar('A' + (n - 1) % 26));
    return letters;
}

}  // namespace

// The cells of the grid. Grid row r, column c (both from 1) is model row r - 1,
// column c - 1; row 0 and column 0 are the header sections. While drawing is
// suspended the model changes without telling the views and resets them once.
class SpreadGridModel : public QAbstractTableModel {
  public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : cols_;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const Cell* cell = CellAt(index.column() + 1, index.row() + 1);
        if (!cell) return {};
        switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole:
                return cell->picture ? QVariant() : QVariant(cell->text);
            case Qt::DecorationRole:
                return cell->picture && !cell->icon.isNull() ? QVariant(cell->icon) : QVariant();
            case Qt::ToolTipRole:
                return ToolTip(*cell, index);
            case Qt::AccessibleTextRole:
                return cell->spoken.isEmpty() ? QVariant() : QVariant(cell->spoken);
            default:
                return {};
        }
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
        const QString text = value.toString();
        Cell& cell = MutableCell(index.column() + 1, index.row() + 1);
        if (cell.text == text) return true;
        cell.text = text;
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        if (onUserEdit) onUserEdit(index.column() + 1, index.row() + 1);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const Cell* cell = CellAt(index.column() + 1, index.row() + 1);
        if (!cell || (!cell->locked && !cell->picture)) flags |= Qt::ItemIsEditable;
        return flags;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role == Qt::AccessibleTextRole) {
            const QString* spoken = nullptr;
            if (orientation == Qt::Horizontal && section >= 0 && section < cols_)
                spoken = &colSpoken_.at(static_cast<size_t>(section) + 1);
            else if (orientation == Qt::Vertical && section >= 0 && section < Rows())
                spoken = &rows_[static_cast<size_t>(section)].spokenHeading;
            return spoken && !spoken->isEmpty() ? QVariant(*spoken) : QVariant();
        }
        if (role == Qt::ToolTipRole) {
            // A heading cut off by its narrow column shows whole as a tooltip.
            const QString heading = headerData(section, orientation, Qt::DisplayRole).toString();
            if (heading.isEmpty() || !headingFits || headingFits(orientation, section, heading))
                return {};
            return heading;
        }
        if (role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        if (orientation == Qt::Horizontal) {
            const QString& heading = colHeadings_.at(static_cast<size_t>(section) + 1);
            return heading.isNull() ? ColumnLetters(section + 1) : heading;
        }
        if (section < 0 || section >= static_cast<int>(rows_.size())) return {};
        const QString& heading = rows_[static_cast<size_t>(section)].heading;
        return heading.isNull() ? QString::number(section + 1) : heading;
    }

    // --- grid operations (1-based) ---

    bool Suspended() const { return suspended_; }
    void Suspend() { suspended_ = true; }
    // Ends a suspension: one reset when the shape changed, else one repaint.
    void Resume() {
        suspended_ = false;
        if (resetOpen_) {
            resetOpen_ = false;
            endResetModel();
        } else if (textChanged_ && rowCount() > 0 && cols_ > 0) {
            emit dataChanged(index(0, 0), index(rowCount() - 1, cols_ - 1));
            emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
            emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
        }
        textChanged_ = false;
    }

    int Rows() const { return static_cast<int>(rows_.size()); }
    int Cols() const { return cols_; }

    void SetRows(int count) {
        count = std::max(count, 0);
        const int old = Rows();
        if (count == old) return;
        if (suspended_) {
            OpenReset();
            rows_.resize(static_cast<size_t>(count));
        } else if (count > old) {
            beginInsertRows({}, old, count - 1);
            rows_.resize(static_cast<size_t>(count));
            endInsertRows();
        } else {
            beginRemoveRows({}, count, old - 1);
            rows_.resize(static_cast<size_t>(count));
            endRemoveRows();
        }
    }

    void SetCols(int count) {
        count = std::max(count, 0);
        const int old = cols_;
        if (count == old) return;
        auto apply = [&] {
            cols_ = count;
            colHeadings_.resize(static_cast<size_t>(count) + 1);
            colSpoken_.resize(static_cast<size_t>(count) + 1);
            if (count < old) {
                for (RowData& row : rows_)
                    if (row.cells.size() > static_cast<size_t>(count))
                        row.cells.resize(static_cast<size_t>(count));
            }
        };
        if (suspended_) {
            OpenReset();
            apply();
        } else if (count > old) {
            beginInsertColumns({}, old, count - 1);
            apply();
            endInsertColumns();
        } else {
            beginRemoveColumns({}, count, old - 1);
            apply();
            endRemoveColumns();
        }
    }

    // A blank row before row; the last row drops out, so the count stays.
    void InsertRowKeepingCount(int row) {
        const int count = Rows();
        if (row < 1 || row > count) return;
        if (suspended_) {
            OpenReset();
            rows_.pop_back();
            rows_.insert(rows_.begin() + (row - 1), RowData{});
            return;
        }
        beginRemoveRows({}, count - 1, count - 1);
        rows_.pop_back();
        endRemoveRows();
        beginInsertRows({}, row - 1, row - 1);
        rows_.insert(rows_.begin() + (row - 1), RowData{});
        endInsertRows();
    }

    // Removes row; a blank last row takes its place in the count.
    void DeleteRowKeepingCount(int row) {
        const int count = Rows();
        if (row < 1 || row > count) return;
        if (suspended_) {
            OpenReset();
            rows_.erase(rows_.begin() + (row - 1));
            rows_.emplace_back();
            return;
        }
        beginRemoveRows({}, row - 1, row - 1);
        rows_.erase(rows_.begin() + (row - 1));
        endRemoveRows();
        beginInsertRows({}, count - 1, count - 1);
        rows_.emplace_back();
        endInsertRows();
    }

    void SetText(int col, int row, const QString& text) {
        if (row == 0 && col >= 0 && col <= cols_) {
            colHeadings_[static_cast<size_t>(col)] = text;
            if (col > 0) HeaderChanged(Qt::Horizontal, col - 1);
        } else if (col == 0 && row >= 1 && row <= Rows()) {
            rows_[static_cast<size_t>(row) - 1].heading = text;
            HeaderChanged(Qt::Vertical, row - 1);
        } else if (InRange(col, row)) {
            MutableCell(col, row).text = text;
            CellChanged(col, row);
        }
    }

    // Sets a cell's text without telling the views, and says whether it changed:
    // a block written cell by cell tells them once, by BlockChanged.
    bool PutText(int col, int row, const QString& text) {
        const Cell* cell = CellAt(col, row);
        if (!cell || cell->text == text) return false;
        MutableCell(col, row).text = text;
        return true;
    }

    // One repaint for a block of cells (1-based, inclusive) whose text changed.
    void BlockChanged(int top, int left, int bottom, int right) {
        if (suspended_) {
            textChanged_ = true;
            return;
        }
        emit dataChanged(index(top - 1, left - 1), index(bottom - 1, right - 1));
    }

    QString GetText(int col, int row) const {
        if (row == 0 && col >= 0 && col <= cols_) return colHeadings_[static_cast<size_t>(col)];
        if (col == 0 && row >= 1 && row <= Rows())
            return rows_[static_cast<size_t>(row) - 1].heading;
        const Cell* cell = CellAt(col, row);
        return cell ? cell->text : QString();
    }

    void SetLock(int col, int row, bool locked) {
        if (!InRange(col, row)) return;
        MutableCell(col, row).locked = locked;
    }
    bool Lock(int col, int row) const {
        const Cell* cell = CellAt(col, row);
        return cell && cell->locked;
    }

    void SetPicture(int col, int row, const QIcon& icon, bool centred) {
        if (!InRange(col, row)) return;
        Cell& cell = MutableCell(col, row);
        cell.picture = true;
        cell.icon = icon;
        cell.centred = centred;
        CellChanged(col, row);
    }

    void SetSpoken(int col, int row, const QString& text) {
        if (row == 0 && col >= 0 && col <= cols_) {
            colSpoken_[static_cast<size_t>(col)] = text;
        } else if (col == 0 && row >= 1 && row <= Rows()) {
            rows_[static_cast<size_t>(row) - 1].spokenHeading = text;
        } else if (InRange(col, row)) {
            MutableCell(col, row).spoken = text;
        }
    }

    bool IsCentredPicture(const QModelIndex& index) const {
        const Cell* cell = CellAt(index.column() + 1, index.row() + 1);
        return cell && cell->picture && cell->centred;
    }

    std::function<void(int, int)> onUserEdit;
    // Whether a cell's text shows whole in its column; asked only when a tooltip is
    // wanted, so nothing is measured for rows nobody points at.
    std::function<bool(const QModelIndex&)> textFits;
    // The same for a heading.
    std::function<bool(Qt::Orientation, int, const QString&)> headingFits;

  private:
    // The whole text of a cell that is cut off; a cell of several lines is always
    // cut off, as rows show one. Text that looks like markup is escaped so that
    // the tooltip shows what the cell holds.
    QVariant ToolTip(const Cell& cell, const QModelIndex& index) const {
        if (cell.picture || cell.text.isEmpty()) return {};
        if (!cell.text.contains('\n') && textFits && textFits(index)) return {};
        if (Qt::mightBeRichText(cell.text))
            return Qt::convertFromPlainText(cell.text, Qt::WhiteSpaceNormal);
        return cell.text;
    }

    bool InRange(int col, int row) const {
        return row >= 1 && row <= Rows() && col >= 1 && col <= cols_;
    }
    const Cell* CellAt(int col, int row) const {
        if (!InRange(col, row)) return nullptr;
        const RowData& data = rows_[static_cast<size_t>(row) - 1];
        if (static_cast<size_t>(col) > data.cells.size()) return &kEmpty;
        return &data.cells[static_cast<size_t>(col) - 1];
    }
    Cell& MutableCell(int col, int row) {
        RowData& data = rows_[static_cast<size_t>(row) - 1];
        if (data.cells.size() < static_cast<size_t>(col))
            data.cells.resize(static_cast<size_t>(col));
        return data.cells[static_cast<size_t>(col) - 1];
    }
    void OpenReset() {
        if (resetOpen_) return;
        beginResetModel();
        resetOpen_ = true;
    }
    void CellChanged(int col, int row) { BlockChanged(row, col, row, col); }
    void HeaderChanged(Qt::Orientation orientation, int section) {
        if (suspended_) {
            textChanged_ = true;
            return;
        }
        emit headerDataChanged(orientation, section, section);
    }

    static inline const Cell kEmpty{};
    std::vector<RowData> rows_;
    int cols_ = 0;
    std::vector<QString> colHeadings_ = std::vector<QString>(1);
    std::vector<QString> colSpoken_ = std::vector<QString>(1);
    bool suspended_ = false;
    bool resetOpen_ = false;
    bool textChanged_ = false;
};

namespace {

// Draws picture cells with their icon alone, centred when asked. Tab keys in a
// cell editor keep the edit and then act as in the grid itself. It knows the
// editor open in its view, so that the grid can keep what is being typed before
// a window command runs.
class SpreadGridDelegate : public QStyledItemDelegate {
  public:
    SpreadGridDelegate(QWidget* grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        editor_ = editor;
        return editor;
    }
    // The view lets go of an editor before deleting it later; from here on it is
    // no longer open.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        if (editor_ == editor) editor_ = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    QWidget* OpenEditor() const { return editor_; }
    // Hands the editor's text to the model and closes it, as Tab does; the view
    // that owns the editor does both.
    void Finish(QWidget* editor) {
        emit commitData(editor);
        emit closeEditor(editor, NoHint);
    }

    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                Finish(editor);
                // An editor of a frozen cell belongs to a part that takes no focus.
                grid_->setFocus(Qt::OtherFocusReason);
                QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
                QCoreApplication::sendEvent(grid_, &again);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        auto* model = static_cast<const SpreadGridModel*>(index.model());
        if (model->IsCentredPicture(index)) {
            option->decorationAlignment = Qt::AlignCenter;
            option->decorationPosition = QStyleOptionViewItem::Top;
            option->displayAlignment = Qt::AlignCenter;
        }
        option->decorationSize = QSize(16, 16);
    }

  private:
    QWidget* grid_;
    mutable QPointer<QWidget> editor_;
};

}  // namespace

// A view laid over the grid that shows its frozen rows or columns; it shares the
// grid's model and selection, so it only changes what stays in place. Its own
// delegate reports the end of an edit to it alone: a view told of an editor that
// is not its own complains.
class SpreadGridOverlay : public QTableView {
  public:
    SpreadGridOverlay(SpreadGrid* grid, bool showRowHeadings, bool showColHeadings)
        : QTableView(grid), showRowHeadings_(showRowHeadings), showColHeadings_(showColHeadings) {
        setObjectName("frozenPart");
        setModel(grid->model());
        setSelectionModel(grid->selectionModel());
        setItemDelegate(new SpreadGridDelegate(grid, this));
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollMode(ScrollPerPixel);
        setVerticalScrollMode(ScrollPerPixel);
        setEditTriggers(grid->editTriggers());
        setSelectionBehavior(grid->selectionBehavior());
        setSelectionMode(grid->selectionMode());
        horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        horizontalHeader()->setMinimumSectionSize(1);
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    }
    bool StartEdit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
        return edit(index, trigger, event);
    }
    const bool showRowHeadings_;
    const bool showColHeadings_;

  protected:
    // The part shares the grid's current cell but never the focus: the grid alone
    // tells assistive tools of its cells.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        QAbstractItemView::currentChanged(current, previous);
    }
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override {
        QAbstractItemView::selectionChanged(selected, deselected);
    }
};

class SpreadGrid::CodeMove {
  public:
    explicit CodeMove(SpreadGrid* grid) : grid_(grid) { ++grid_->codeMoves_; }
    ~CodeMove() { --grid_->codeMoves_; }

  private:
    SpreadGrid* grid_;
};

SpreadGrid::SpreadGrid(QWidget* parent) : QTableView(parent), model_(new SpreadGridModel) {
    model_->setParent(this);
    model_->onUserEdit = [this](int col, int row) { emit cellChanged(col, row); };
    model_->textFits = [this](const QModelIndex& index) { return TextFits(index); };
    model_->headingFits = [this](Qt::Orientation orientation, int section, const QString& text) {
        return HeadingFits(orientation, section, text);
    };
    setModel(model_);
    setItemDelegate(new SpreadGridDelegate(this, this));
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setSelectionMode(ContiguousSelection);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    // Tab walks the window's controls, as everywhere else in the window; Ctrl+Tab
    // walks the cells (keyPressEvent).
    setTabKeyNavigation(false);
    setIconSize(QSize(16, 16));
    // Every row has the same height; uniform sections keep 32767 rows cheap.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    // Narrow columns such as the item grid's icon column are narrower than the
    // style's usual minimum.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setHighlightSections(false);
    widths_.assign(1, -1);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (overlays_[1]) overlays_[1]->horizontalScrollBar()->setValue(value);
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (overlays_[0]) overlays_[0]->verticalScrollBar()->setValue(value);
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { UpdateOverlays(); });
}

SpreadGrid::~SpreadGrid() = default;

int SpreadGrid::MaxRows() const {
    return model_->Rows();
}
int SpreadGrid::MaxCols() const {
    return model_->Cols();
}

void SpreadGrid::SetMaxRows(int rows) {
    CodeMove guard(this);
    model_->SetRows(std::clamp(rows, 0, 32767 * 2));
    if (model_->Suspended()) pendingRow_ = std::min(pendingRow_, MaxRows());
}

void SpreadGrid::SetMaxCols(int cols) {
    CodeMove guard(this);
    const int count = std::clamp(cols, 0, 32767);
    model_->SetCols(count);
    widths_.resize(static_cast<size_t>(count) + 1, -1);
    if (model_->Suspended()) {
        pendingCol_ = std::min(pendingCol_, MaxCols());
    } else {
        ApplyColumnWidths();
        UpdateOverlays();
    }
}

int SpreadGrid::Row() const {
    return row_;
}
void SpreadGrid::SetRow(int row) {
    row_ = row;
}
int SpreadGrid::Col() const {
    return col_;
}
void SpreadGrid::SetCol(int col) {
    col_ = col;
}

int SpreadGrid::ActiveRow() const {
    if (model_->Suspended()) return pendingRow_;
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

int SpreadGrid::ActiveCol() const {
    if (model_->Suspended()) return pendingCol_;
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() + 1 : 0;
}

void SpreadGrid::MoveCurrent(int row, int col) {
    if (row < 1 || row > MaxRows() || MaxCols() < 1) return;
    col = std::clamp(col, 1, MaxCols());
    if (model_->Suspended()) {
        pendingRow_ = row;
        pendingCol_ = col;
        return;
    }
    CodeMove guard(this);
    const QModelIndex target = model_->index(row - 1, col - 1);
    selectionModel()->setCurrentIndex(
        target, QItemSelectionModel::ClearAndSelect |
                    (selectionBehavior() == SelectRows ? QItemSelectionModel::Rows
                                                       : QItemSelectionModel::NoUpdate));
    scrollTo(target);
}

void SpreadGrid::Action(int action) {
    switch (action) {
        case ActionActiveCell:
            MoveCurrent(row_, col_);
            break;
        case ActionInsertRow: {
            CodeMove guard(this);
            model_->InsertRowKeepingCount(row_);
            if (model_->Suspended() && pendingRow_ >= row_ && pendingRow_ > 0)
                pendingRow_ = std::min(pendingRow_ + 1, MaxRows());
            break;
        }
        case ActionDeleteRow: {
            CodeMove guard(this);
            model_->DeleteRowKeepingCount(row_);
            if (model_->Suspended() && pendingRow_ > row_) --pendingRow_;
            break;
        }
        case ActionClipboardCopy:
            CopyBlock(false);
            break;
        case ActionClipboardCut:
            CopyBlock(true);
            break;
        case ActionClipboardPaste:
            PasteBlock();
            break;
        default:
            break;
    }
}

void SpreadGrid::SetText(int col, int row, const QString& text) {
    model_->SetText(col, row, text);
}
QString SpreadGrid::GetText(int col, int row) const {
    return model_->GetText(col, row);
}
void SpreadGrid::SetLock(int col, int row, bool locked) {
    model_->SetLock(col, row, locked);
}
bool SpreadGrid::Lock(int col, int row) const {
    return model_->Lock(col, row);
}

void SpreadGrid::SetPicture(int col, int row, const QIcon& icon, bool centred) {
    model_->SetPicture(col, row, icon, centred);
}

void SpreadGrid::SetAccessibleText(int col, int row, const QString& text) {
    model_->SetSpoken(col, row, text);
}

void SpreadGrid::SetColWidthTwips(int col, int twips) {
    if (col < 0) return;
    if (static_cast<size_t>(col) >= widths_.size())
        widths_.resize(static_cast<size_t>(col) + 1, -1);
    widths_[static_cast<size_t>(col)] = std::max(twips, 0);
    if (col == 0) {
        ApplyRowHeadingWidth();
    } else if (col <= MaxCols() && !model_->Suspended()) {
        const int pixels = TwipsToPixels(widths_[static_cast<size_t>(col)]);
        setColumnHidden(col - 1, pixels == 0);
        if (pixels > 0) setColumnWidth(col - 1, pixels);
    }
    UpdateOverlays();
}

int SpreadGrid::ColWidthTwips(int col) const {
    if (col < 0) return 0;
    if (static_cast<size_t>(col) < widths_.size() && widths_[static_cast<size_t>(col)] >= 0)
        return widths_[static_cast<size_t>(col)];
    if (col == 0)
        return PixelsToTwips(verticalHeader()->isHidden() ? 0 : verticalHeader()->width());
    return PixelsToTwips(horizontalHeader()->defaultSectionSize());
}

void SpreadGrid::ApplyRowHeadingWidth() {
    const int twips = widths_.empty() ? -1 : widths_[0];
    if (twips < 0) {
        verticalHeader()->setMinimumWidth(0);
        verticalHeader()->setMaximumWidth(QWIDGETSIZE_MAX);
        verticalHeader()->show();
        return;
    }
    const int pixels = TwipsToPixels(twips);
    verticalHeader()->setVisible(pixels > 0);
    if (pixels > 0) verticalHeader()->setFixedWidth(pixels);
}

void SpreadGrid::ApplyColumnWidths() {
    ApplyRowHeadingWidth();
    for (int col = 1; col <= MaxCols(); ++col) {
        const int twips =
            static_cast<size_t>(col) < widths_.size() ? widths_[static_cast<size_t>(col)] : -1;
        if (twips < 0) {
            setColumnHidden(col - 1, false);
            continue;
        }
        const int pixels = TwipsToPixels(twips);
        setColumnHidden(col - 1, pixels == 0);
        if (pixels > 0) setColumnWidth(col - 1, pixels);
    }
}

void SpreadGrid::SetGridLines(bool on) {
    setShowGrid(on);
    for (SpreadGridOverlay* overlay : overlays_)
        if (overlay) overlay->setShowGrid(on);
}

void SpreadGrid::SetColHeadersVisible(bool on) {
    horizontalHeader()->setVisible(on);
    UpdateOverlays();
}

void SpreadGrid::SetRedraw(bool on) {
    if (on == redraw_) return;
    redraw_ = on;
    if (!on) {
        pendingRow_ = ActiveRow();
        pendingCol_ = ActiveCol();
        model_->Suspend();
        setUpdatesEnabled(false);
        return;
    }
    {
        CodeMove guard(this);
        const int row = pendingRow_;
        const int col = pendingCol_;
        model_->Resume();
        ApplyColumnWidths();
        if (row > 0) MoveCurrent(row, col);
    }
    setUpdatesEnabled(true);
    UpdateOverlays();
    viewport()->update();
}

void SpreadGrid::SetFrozen(int rows, int cols) {
    frozenRows_ = std::max(rows, 0);
    frozenCols_ = std::max(cols, 0);
    const bool any = frozenRows_ > 0 || frozenCols_ > 0;
    for (size_t i = 0; i < overlays_.size(); ++i) {
        if (any && !overlays_[i]) {
            overlays_[i] = new SpreadGridOverlay(this, i != 0, i != 1);
            overlays_[i]->setShowGrid(showGrid());
            overlays_[i]->setFont(font());
        }
    }
    UpdateOverlays();
}

int SpreadGrid::FrozenWidth() const {
    int width = 0;
    for (int col = 0; col < std::min(frozenCols_, MaxCols()); ++col) width += columnWidth(col);
    return width;
}

int SpreadGrid::FrozenHeight() const {
    int height = 0;
    for (int row = 0; row < std::min(frozenRows_, MaxRows()); ++row) height += rowHeight(row);
    return height;
}

void SpreadGrid::SyncOverlay(SpreadGridOverlay* overlay) {
    const bool rowHeadings = overlay->showRowHeadings_ && !verticalHeader()->isHidden();
    const bool colHeadings = overlay->showColHeadings_ && !horizontalHeader()->isHidden();
    overlay->verticalHeader()->setVisible(rowHeadings);
    if (rowHeadings) overlay->verticalHeader()->setFixedWidth(verticalHeader()->width());
    overlay->horizontalHeader()->setVisible(colHeadings);
    if (colHeadings) overlay->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    overlay->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    // A header that may repaint works out where each resized section lies, from
    // the first section on: with thousands of columns that made every sync take
    // longer than showing the whole grid.
    // Only the overlay's own switch is set back: updates the grid holds off it
    // still inherits.
    const bool forcedOff = overlay->testAttribute(Qt::WA_ForceUpdatesDisabled);
    overlay->setUpdatesEnabled(false);
    for (int col = 0; col < MaxCols(); ++col) {
        overlay->setColumnHidden(col, isColumnHidden(col));
        overlay->setColumnWidth(col, columnWidth(col));
    }
    overlay->setUpdatesEnabled(!forcedOff);
}

void SpreadGrid::UpdateOverlays() {
    const bool any = frozenRows_ > 0 || frozenCols_ > 0;
    for (SpreadGridOverlay* overlay : overlays_)
        if (overlay) overlay->setVisible(any);
    if (!any || !overlays_[0] || model_->Suspended()) return;

    const QRect area = viewport()->geometry();
    const int rowHeadingWidth = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
    const int colHeadingHeight = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    const int left = area.left() - rowHeadingWidth;
    const int top = area.top() - colHeadingHeight;
    const int width = std::min(FrozenWidth(), area.width());
    const int height = std::min(FrozenHeight(), area.height());

    for (SpreadGridOverlay* overlay : overlays_) SyncOverlay(overlay);
    // Frozen columns scroll with the rows; frozen rows with the columns.
    overlays_[0]->setVisible(frozenCols_ > 0);
    overlays_[0]->setGeometry(area.left(), top, width, colHeadingHeight + area.height());
    overlays_[0]->verticalScrollBar()->setValue(verticalScrollBar()->value());
    overlays_[1]->setVisible(frozenRows_ > 0);
    overlays_[1]->setGeometry(left, area.top(), rowHeadingWidth + area.width(), height);
    overlays_[1]->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    overlays_[2]->setVisible(frozenRows_ > 0 && frozenCols_ > 0);
    overlays_[2]->setGeometry(left, top, rowHeadingWidth + width, colHeadingHeight + height);
    for (SpreadGridOverlay* overlay : overlays_) overlay->raise();
}

void SpreadGrid::updateGeometries() {
    QTableView::updateGeometries();
    UpdateOverlays();
}

void SpreadGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    UpdateOverlays();
}

void SpreadGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        for (SpreadGridOverlay* overlay : overlays_)
            if (overlay) overlay->setFont(font());
        UpdateOverlays();
    }
}

void SpreadGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || (frozenRows_ == 0 && frozenCols_ == 0)) return;
    // A cell that scrolled in under the frozen part is brought out from under it.
    const QRect rect = visualRect(index);
    if (index.column() >= frozenCols_ && rect.left() < FrozenWidth()) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() -
                                        (FrozenWidth() - rect.left()));
    }
    if (index.row() >= frozenRows_ && rect.top() < FrozenHeight()) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() - (FrozenHeight() - rect.top()));
    }
}

bool SpreadGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // A frozen cell is edited where it is seen: in the part laid over the grid.
    if (index.isValid() && overlays_[0] &&
        (index.row() < frozenRows_ || index.column() < frozenCols_)) {
        const size_t which = index.row() < frozenRows_ ? (index.column() < frozenCols_ ? 2 : 1) : 0;
        if (overlays_[which]->isVisible())
            return overlays_[which]->StartEdit(index, trigger, event);
    }
    return QTableView::edit(index, trigger, event);
}

bool SpreadGrid::Editing() const {
    const std::array<const QAbstractItemView*, 4> views{this, overlays_[0], overlays_[1],
                                                        overlays_[2]};
    for (const QAbstractItemView* view : views) {
        auto* delegate =
            view ? dynamic_cast<const SpreadGridDelegate*>(view->itemDelegate()) : nullptr;
        if (delegate && delegate->OpenEditor()) return true;
    }
    return false;
}

void SpreadGrid::CommitEdit() {
    const std::array<QAbstractItemView*, 4> views{this, overlays_[0], overlays_[1], overlays_[2]};
    for (QAbstractItemView* view : views) {
        auto* delegate = view ? dynamic_cast<SpreadGridDelegate*>(view->itemDelegate()) : nullptr;
        QWidget* editor = delegate ? delegate->OpenEditor() : nullptr;
        if (!editor) continue;
        // The window's focus may sit in the editor while a menu is open over it; it
        // comes back to the grid, not to an editor that is gone.
        QWidget* focused = window()->focusWidget();
        const bool typing = focused && (focused == editor || editor->isAncestorOf(focused));
        delegate->Finish(editor);
        if (typing) setFocus(Qt::OtherFocusReason);
    }
}

void SpreadGrid::focusInEvent(QFocusEvent* event) {
    {
        // Taking the focus may pick a first cell; that is no move of the user's.
        CodeMove guard(this);
        QTableView::focusInEvent(event);
    }
    // The window tells assistive tools of the grid taking the focus once this
    // returns; the cell the keys act on is told after it.
    QMetaObject::invokeMethod(
        this, [this] { AccessibleItemView::AnnounceCurrent(this); }, Qt::QueuedConnection);
}

void SpreadGrid::keyPressEvent(QKeyEvent* event) {
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (!tab || !(event->modifiers() & Qt::ControlModifier)) {
        QTableView::keyPressEvent(event);
        return;
    }
    const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    QKeyEvent step(QEvent::KeyPress, back ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
    QTableView::keyPressEvent(&step);
    event->accept();
}

bool SpreadGrid::TextFits(const QModelIndex& index) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QSize needed = itemDelegateForIndex(index)->sizeHint(option, index);
    return needed.width() <= columnWidth(index.column());
}

bool SpreadGrid::HeadingFits(Qt::Orientation orientation, int section, const QString& text) const {
    const QHeaderView* header =
        orientation == Qt::Horizontal ? horizontalHeader() : verticalHeader();
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int room = orientation == Qt::Horizontal ? header->sectionSize(section) : header->width();
    return header->fontMetrics().horizontalAdvance(text) + 2 * margin <= room;
}

void SpreadGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The table view's own announcement would speak for a grid without the focus.
    QAbstractItemView::currentChanged(current, previous);
    AccessibleItemView::AnnounceCurrent(this);
    if (codeMoves_ > 0 || model_->Suspended() || !current.isValid()) return;
    row_ = current.row() + 1;
    col_ = current.column() + 1;
    if (!previous.isValid() || previous.row() != current.row())
        emit LeaveRow(previous.isValid() ? previous.row() + 1 : 0, current.row() + 1);
}

void SpreadGrid::selectionChanged(const QItemSelection& selected,
                                  const QItemSelection& deselected) {
    // The focused cell says whether it is selected; the table view's own
    // announcements number cells otherwise than the grid's interface does.
    QAbstractItemView::selectionChanged(selected, deselected);
}

bool SpreadGrid::SelectedBlock(int& top, int& left, int& bottom, int& right) const {
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty()) {
        const QModelIndex current = currentIndex();
        if (!current.isValid()) return false;
        top = bottom = current.row() + 1;
        left = right = current.column() + 1;
        return true;
    }
    top = left = INT_MAX;
    bottom = right = 0;
    for (const QItemSelectionRange& range : selection) {
        top = std::min(top, range.top() + 1);
        left = std::min(left, range.left() + 1);
        bottom = std::max(bottom, range.bottom() + 1);
        right = std::max(right, range.right() + 1);
    }
    return true;
}

void SpreadGrid::CopyBlock(bool cut) {
    int top, left, bottom, right;
    if (!SelectedBlock(top, left, bottom, right)) return;
    // Tab between cells; a block ends every row with a line end, as spreadsheets
    // write it, so that an empty last row survives the trip. One cell is its text
    // alone, ready for a text box.
    QString text;
    for (int row = top; row <= bottom; ++row) {
        QStringList cells;
        for (int col = left; col <= right; ++col) cells << GetText(col, row);
        text += cells.join('\t');
        if (top != bottom || left != right) text += '\n';
    }
    QGuiApplication::clipboard()->setText(text);
    if (!cut) return;
    // A cut is one change to the block, told once.
    bool changed = false;
    for (int row = top; row <= bottom; ++row) {
        for (int col = left; col <= right; ++col)
            if (!Lock(col, row)) changed |= model_->PutText(col, row, QString());
    }
    if (!changed) return;
    model_->BlockChanged(top, left, bottom, right);
    emit blockChanged(top, left, bottom, right);
}

void SpreadGrid::PasteBlock() {
    int top, left, bottom, right;
    if (!SelectedBlock(top, left, bottom, right)) return;
    QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) return;
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    QStringList lines = text.split('\n');
    // Copied blocks end with a line break; it opens no further row.
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    // A paste stops at the grid's edges; the cells beyond them are counted so that
    // the user can be told. The whole block is one change, told once.
    int leftOut = 0;
    bool changed = false;
    bottom = top - 1;
    right = left - 1;
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList cells = lines.at(i).split('\t');
        const int row = top + i;
        const int count = static_cast<int>(cells.size());
        const int fit = row <= MaxRows() ? std::clamp(MaxCols() - left + 1, 0, count) : 0;
        leftOut += count - fit;
        if (fit == 0) continue;
        bottom = row;
        right = std::max(right, left + fit - 1);
        for (int j = 0; j < fit; ++j)
            if (!Lock(left + j, row)) changed |= model_->PutText(left + j, row, cells.at(j));
    }
    if (changed) {
        model_->BlockChanged(top, left, bottom, right);
        emit blockChanged(top, left, bottom, right);
    }
    if (leftOut > 0) emit pasteClipped(leftOut);
}
