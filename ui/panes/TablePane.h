#pragma once

#include <QStringList>
#include <cstdint>
#include <vector>

#include "Filling.h"
#include "ItemPane.h"

class QLabel;
class QLineEdit;
class QPushButton;
class SpreadGrid;

// The pane of a Table item: the picture area picTable holding the grid grdTable,
// the boxes "# Rows:" and "# Cols:" and the Reformat button.
//
// Grid row 1 holds the column widths, grid row 2 the table's header row and grid
// column 1 its header column; the user edits all of them. A table of R rows and
// C columns fills grid rows 1..R + 1 and columns 1..C. A cell edit, a pasted or
// cut block and a Reformat are each written into the item at once, as one step.
class TablePane : public ItemPane {
    Q_OBJECT
  public:
    // The largest table the pane shows and builds: as many cells as the table
    // import accepts (kMaxTableCells), and as many columns as the grid holds.
    static constexpr int64_t kMaxTableCols = 32767;

    explicit TablePane(ItemEditor& editor, QWidget* parent = nullptr);

    QString ShowItem(int32_t index) override { return ShowTableItem(index); }
    bool StoreItem(int32_t index) override;
    bool Differs(int32_t index) const override;
    void ApplyItemFont(const QFont& font, int16_t fontIndex) override;
    void LayoutPane(const PaneLayout& layout) override;

    QString ShowTableItem(int32_t index);
    void LayoutTablePane();
    void HandleFixedTableRows();
    void ShowTableData(const std::vector<uint8_t>& data);
    void ShowShortTable(const std::vector<uint8_t>& data);
    void ShowLongTable(const std::vector<uint8_t>& data);
    void SetTableHeadings(int32_t rows, int32_t cols, const std::vector<uint8_t>& data,
                          size_t offset);
    void SetTableColumnWidths();
    // The grid as table data: the short layout while it fits, else the long one.
    // Characters Windows-1252 cannot hold are stored as '?' and listed in
    // unstorable.
    std::vector<uint8_t> ReadTableGrid(QStringList* unstorable = nullptr) const;
    std::vector<uint8_t> ReadShortTableGrid(QStringList* unstorable = nullptr) const;
    std::vector<uint8_t> ReadLongTableGrid(QStringList* unstorable = nullptr) const;

    // The data last put into the grid; empty once the user has changed a cell.
    const std::vector<uint8_t>& LastShownTable() const { return lastShownTable; }
    // The item the grid holds, -1 for none.
    int32_t ShownItem() const { return shownItem; }

  public slots:
    void cmdTableChange_Click();
    void txtRows_Change();
    void txtCols_Change();
    void grdTable_Change(int col, int row);
    // A pasted or cut block: one change of the item.
    void grdTable_BlockChange(int top, int left, int bottom, int right);
    // A paste ran past the grid's edge: what fitted is pasted, the rest is said.
    void grdTable_PasteClipped(int cellsLeftOut);

  private:
    // Both layouts fill the grid alike once R, C and the widths are found.
    void FillGrid(const std::vector<uint8_t>& data);
    // The table data of the grid's texts for a table of rows x cols cells; places
    // beyond the grid read as empty.
    std::vector<uint8_t> GridData(int64_t rows, int64_t cols, bool longLayout,
                                  QStringList* unstorable) const;
    void ShowReformatButton();
    // Empties the grid when the item's table is beyond what the pane can hold.
    void ShowNoTable();
    // The cell shows what the item will hold: no NUL, and '?' for what
    // Windows-1252 cannot hold (listed in unstorable).
    void NormaliseCell(int col, int row, QStringList& unstorable);
    // The user changed cells: the grid is stored into the shown item.
    void StoreEditedGrid(const QStringList& unstorable);
    const clsVellixItem& TableItem(int32_t index) const;
    std::string ItemLabel(int32_t index) const;

    SpreadGrid* grdTable;
    QLabel* lblCols;
    QLineEdit* txtCols;
    QLabel* lblRows;
    QLineEdit* txtRows;
    QPushButton* cmdTableChange;

    PaneLayout layout_;
    int16_t nSelectedFont = 0;
    std::vector<uint8_t> lastShownTable;
    int32_t shownItem = -1;
    // The user changed cells that are not yet stored.
    bool gridEdited = false;
    Filling filling;
};
