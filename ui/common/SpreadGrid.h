#pragma once

#include <QIcon>
#include <QTableView>
#include <array>
#include <vector>

class SpreadGridModel;
class SpreadGridOverlay;

// A spreadsheet grid in the manner the editor's panes expect: 1-based rows and
// columns with row 0 and column 0 as the headings, a property cursor (Row, Col)
// that the actions work on, cell text by column and row, per-cell locks, picture
// cells, column widths in twips, frozen rows and columns, grid lines, suspended
// redrawing, and actions (active cell, insert row, delete row, clipboard).
// Model/view, so 32767 rows stay fast. Used by the item grid and the table editor.
//
// As in the grid the panes were written for, inserting and deleting rows keep
// MaxRows: an insert pushes the last row out, a delete leaves an empty last row.
//
// Keys: Tab and Shift+Tab move on to the window's next or previous control (an
// open cell editor keeps its text first), Ctrl+Tab and Ctrl+Shift+Tab one cell
// right or left; Home and End go to the row's first and last shown column, with
// Ctrl to the grid's first and last cell. A cell whose text is cut off shows it
// whole as its tooltip. The clipboard holds a block as rows of tab-separated
// cells; pasting reads CR LF, LF or CR line ends and stops at the grid's edges.
//
// Changes the user makes are told as they are made: a typed cell by cellChanged,
// once its editor closes; a cut or a paste by one blockChanged for the whole
// block, however many cells it holds, and by nothing when no text changed. A
// paste that runs past the last row or column keeps what fits and then says how
// many cells it left out (pasteClipped). CommitEdit keeps what is being typed in
// a cell, in the grid or in its frozen part, before the window acts on the
// grid's text: the window runs it before every command.
class SpreadGrid : public QTableView {
    Q_OBJECT
  public:
    enum ActionCode {
        ActionActiveCell = 0,
        ActionClipboardCopy = 2,
        ActionClipboardCut = 3,
        ActionClipboardPaste = 4,
        ActionDeleteRow = 5,
        ActionInsertRow = 7,
    };

    explicit SpreadGrid(QWidget* parent = nullptr);
    ~SpreadGrid() override;

    int MaxRows() const;
    void SetMaxRows(int rows);
    int MaxCols() const;
    void SetMaxCols(int cols);
    // The row and column the actions work on (1-based). Setting them from code
    // moves no cell and raises no LeaveRow; the user's moves set them too.
    int Row() const;
    void SetRow(int row);
    int Col() const;
    void SetCol(int col);
    void Action(int action);
    // The cell the user works in (1-based); 0 when there is none.
    int ActiveRow() const;
    int ActiveCol() const;

    // Row 0 holds the column headings, column 0 the row headings; a heading never
    // set shows the column letter or the row number.
    void SetText(int col, int row, const QString& text);
    QString GetText(int col, int row) const;
    void SetLock(int col, int row, bool locked);
    bool Lock(int col, int row) const;
    // A picture cell (CellType 9) showing icon, centred when centred is true.
    void SetPicture(int col, int row, const QIcon& icon, bool centred);
    // What assistive tools read for a cell or a heading in place of its text (a
    // picture cell has none); an empty text leaves them the cell's own.
    void SetAccessibleText(int col, int row, const QString& text);

    // Column 0 is the row headings; width 0 hides a column.
    void SetColWidthTwips(int col, int twips);
    int ColWidthTwips(int col) const;
    void SetFrozen(int rows, int cols);
    int FrozenRows() const { return frozenRows_; }
    int FrozenCols() const { return frozenCols_; }
    void SetGridLines(bool on);
    void SetColHeadersVisible(bool on);
    // Suspends drawing during a bulk fill; turning it back on redraws once.
    void SetRedraw(bool on);
    bool Redraw() const { return redraw_; }

    // Hands the text of an open cell editor to the grid, as Tab in the editor
    // does (cellChanged when it differs), and closes the editor; the focus stays
    // on the grid. Nothing happens when no cell is being edited.
    void CommitEdit();
    // True while a cell editor is open.
    bool Editing() const;

  signals:
    // The user moved the active cell to another row (mouse or keyboard); row is 0
    // when no cell was active before.
    void LeaveRow(int row, int newRow);
    // The user typed a new text into a cell.
    void cellChanged(int col, int row);
    // A cut or a paste changed the text of cells within this block (1-based,
    // inclusive): the block cut, or the part of the pasted block inside the grid.
    void blockChanged(int top, int left, int bottom, int right);
    // A paste ran past the grid's last row or column: this many of its cells
    // found no place.
    void pasteClipped(int cellsLeftOut);

  protected:
    // Assistive tools hear of the current cell only while the grid has the
    // keyboard focus: a grid that changes its cell while the user types elsewhere,
    // or in a pane put away, says nothing.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    // Ctrl+Tab and Ctrl+Shift+Tab step one cell right and left; Tab and Shift+Tab
    // leave the grid, an open cell editor keeping its text.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void updateGeometries() override;

  public:
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  private:
    // Moves made by code (and the model's own adjustments) are not the user's.
    class CodeMove;
    void MoveCurrent(int row, int col);
    void ApplyColumnWidths();
    bool TextFits(const QModelIndex& index) const;
    bool HeadingFits(Qt::Orientation orientation, int section, const QString& text) const;
    void ApplyRowHeadingWidth();
    void UpdateOverlays();
    void SyncOverlay(SpreadGridOverlay* overlay);
    int FrozenWidth() const;
    int FrozenHeight() const;
    bool SelectedBlock(int& top, int& left, int& bottom, int& right) const;
    void CopyBlock(bool cut);
    void PasteBlock();

    SpreadGridModel* model_;
    int row_ = 1;
    int col_ = 1;
    bool redraw_ = true;
    int codeMoves_ = 0;
    // The active cell kept while drawing is suspended, restored afterwards.
    int pendingRow_ = 0;
    int pendingCol_ = 0;
    int frozenRows_ = 0;
    int frozenCols_ = 0;
    // Widths in twips by grid column; -1 for the default width.
    std::vector<int> widths_;
    // Frozen columns, frozen rows and their corner.
    std::array<SpreadGridOverlay*, 3> overlays_{};
};
