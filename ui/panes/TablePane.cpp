#include "TablePane.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "CommandGuard.h"
#include "Messages.h"
#include "NamedControls.h"
#include "SpreadGrid.h"
#include "StringLists.h"
#include "StringRoutines.h"
#include "TableLayout.h"
#include "TextBoxes.h"
#include "TextCodec.h"
#include "Twips.h"
#include "VellixError.h"
#include "clsSettings.h"
#include "clsVellixItem.h"

namespace {
// The pane's controls, in twips from the pane's top left corner.
constexpr int kGridTop = 360;
constexpr int kRowHeadingWidth = 400;
// A width cell of -1 asks for the usual width.
constexpr int kUsualColumnWidth = 75;
// Narrower columns would hide their text; a typed width beyond any screen is
// drawn as this many units, so the twips stay countable.
constexpr double kMinShownWidth = 20;
constexpr double kMaxShownWidth = 10000;

double LeadingNumberOf(const QString& text) {
    return LeadingNumber(text.toStdString());
}

bool SettingIsOn(const char* name) {
    return LeadingNumber(gSettings->GetSetting(name)) != 0;
}

// The handheld's fonts are wider than the screen's for the same width: each
// width unit takes more twips with the larger samples.
int TwipsPerWidthUnit(int16_t fontIndex) {
    if (fontIndex <= 0) return 15;
    if (fontIndex <= 3) return 19;
    return 25;
}

// A width cell as the byte the table stores.
uint8_t StoredWidth(const QString& text) {
    long long width = RoundHalfEven(LeadingNumberOf(text));
    if (width == -1) return kUsualColumnWidth;
    return static_cast<uint8_t>(std::clamp<long long>(width, 0, kWidestColumn));
}

// A cell's text as stored: a NUL would end the cell early and shift every cell
// after it, so none is kept.
std::string StoredText(QString text, QStringList* unstorable) {
    text.remove(QChar(0));
    return ToAnsi(text, unstorable);
}

// Why a table of rows x cols is beyond the pane, or "" when it is not.
std::string SizeRefusal(int64_t rows, int64_t cols) {
    if (rows < 0 || cols < 0) return "The grid holds no table.";
    const std::string size =
        std::to_string(rows) + " rows and " + std::to_string(cols) + " columns";
    if (cols > TablePane::kMaxTableCols)
        return "A table of " + size + " has more than " + std::to_string(TablePane::kMaxTableCols) +
               " columns.";
    if (rows > kMaxTableCells || rows * cols > kMaxTableCells)
        return "A table of " + size + " has more than " + std::to_string(kMaxTableCells) +
               " cells.";
    return "";
}

// Suspends the grid's drawing for a bulk change and restores it afterwards. The
// frozen rows and columns are let go meanwhile: the grid brings them up to date
// over every column whenever one column's width changes, which for a table of
// thousands of columns would take minutes instead of milliseconds.
class BulkChange {
  public:
    explicit BulkChange(SpreadGrid* grid)
        : grid_(grid),
          redraw_(grid->Redraw()),
          rows_(grid->FrozenRows()),
          cols_(grid->FrozenCols()) {
        grid_->SetFrozen(0, 0);
        grid_->SetRedraw(false);
    }
    ~BulkChange() {
        grid_->SetRedraw(redraw_);
        grid_->SetFrozen(rows_, cols_);
    }
    BulkChange(const BulkChange&) = delete;
    BulkChange& operator=(const BulkChange&) = delete;

  private:
    SpreadGrid* grid_;
    bool redraw_;
    int rows_;
    int cols_;
};
}  // namespace

TablePane::TablePane(ItemEditor& editor, QWidget* parent) : ItemPane(editor, parent) {
    setObjectName("picTable");
    // Enter in either box reformats, as the button does.
    auto box = [this](const char* name) {
        return OneLineBox(this, name, [this] { RunCommand([this] { cmdTableChange_Click(); }); });
    };
    lblCols = new QLabel("# Cols:", this);
    lblCols->setObjectName("lblCols");
    txtCols = box("txtCols");
    lblCols->setBuddy(txtCols);
    lblRows = new QLabel("# Rows:", this);
    lblRows->setObjectName("lblRows");
    txtRows = box("txtRows");
    lblRows->setBuddy(txtRows);
    cmdTableChange = new QPushButton("Reformat", this);
    cmdTableChange->setObjectName("cmdTableChange");
    cmdTableChange->setStyleSheet("background-color: rgb(128, 255, 128);");
    cmdTableChange->hide();
    grdTable = new SpreadGrid(this);
    grdTable->setObjectName("grdTable");
    grdTable->setAccessibleName("Table cells");
    grdTable->setAccessibleDescription(
        "The first row holds the column widths, the second the header row and the first "
        "column the header column");
    grdTable->SetColWidthTwips(0, kRowHeadingWidth);

    // The captions get the room they need at the usual font size.
    Place(lblCols, 0, 75, 780, 255);
    Place(txtCols, 780, 45, 450, 285);
    Place(lblRows, 1350, 75, 780, 255);
    Place(txtRows, 2130, 45, 450, 285);
    Place(cmdTableChange, 2700, 30, 1095, 300);

    GuardedConnect(cmdTableChange, &QPushButton::clicked, this, &TablePane::cmdTableChange_Click);
    GuardedInputConnect(txtRows, &QLineEdit::textChanged, this, &TablePane::txtRows_Change);
    GuardedInputConnect(txtCols, &QLineEdit::textChanged, this, &TablePane::txtCols_Change);
    GuardedInputConnect(grdTable, &SpreadGrid::cellChanged, this, &TablePane::grdTable_Change);
    GuardedInputConnect(grdTable, &SpreadGrid::blockChanged, this,
                        &TablePane::grdTable_BlockChange);
    GuardedInputConnect(grdTable, &SpreadGrid::pasteClipped, this,
                        &TablePane::grdTable_PasteClipped);
    LayoutPane(layout_);
}

const clsVellixItem& TablePane::TableItem(int32_t index) const {
    const clsVellixItem& item = Editor().Item(index);
    if (item.GetType() != kKindTable)
        throw VellixError("Item " + std::to_string(index) + " is not a Table item.");
    return item;
}

std::string TablePane::ItemLabel(int32_t index) const {
    return "item " + std::to_string(index) + " \"" + TrimSpaces(Editor().Item(index).Name) + "\"";
}

// ---- Showing -------------------------------------------------------------------

QString TablePane::ShowTableItem(int32_t index) {
    const clsVellixItem& item = TableItem(index);
    LayoutTablePane();
    // Until the grid is filled whole it holds no item: nothing of a half-filled
    // grid is ever stored.
    shownItem = -1;
    gridEdited = false;
    {
        BulkChange pause(grdTable);
        std::vector<uint8_t> data;
        item.GetTableData(data);
        ByteReader reader(data.data(), data.size(), "Table data");
        const TableLayout layout = ReadTableLayout(reader);
        const std::string refusal =
            SizeRefusal(static_cast<int64_t>(layout.rows), static_cast<int64_t>(layout.cols));
        if (!refusal.empty()) {
            ShowNoTable();
            ReportMessage("The table editor cannot show " + ItemLabel(index) +
                          "; the item is kept as it is. " + refusal);
            show();
            return "Table Item";
        }
        ShowTableData(data);
        // The boxes show the item's size, whatever was typed into them before:
        // there is nothing to reformat.
        Filling::Scope fill(filling);
        txtCols->setText(QString::number(grdTable->MaxCols() - 1));
        txtRows->setText(QString::number(grdTable->MaxRows() - 2));
        cmdTableChange->hide();
    }
    grdTable->setEnabled(true);
    txtCols->setEnabled(true);
    txtRows->setEnabled(true);
    shownItem = index;
    show();
    return "Table Item";
}

void TablePane::ShowNoTable() {
    Filling::Scope fill(filling);
    lastShownTable.clear();
    grdTable->SetMaxRows(0);
    grdTable->SetMaxCols(0);
    txtCols->clear();
    txtRows->clear();
    grdTable->setEnabled(false);
    txtCols->setEnabled(false);
    txtRows->setEnabled(false);
    cmdTableChange->hide();
}

void TablePane::ShowTableData(const std::vector<uint8_t>& data) {
    // An unedited grid that shows these very bytes keeps its place and cursor.
    if (!lastShownTable.empty() && data == lastShownTable) return;
    lastShownTable.clear();
    BulkChange pause(grdTable);
    grdTable->SetMaxRows(1);
    grdTable->SetMaxCols(1);
    if (!data.empty() && data[0] >= kLongTableMarker) {
        ShowLongTable(data);
    } else {
        ShowShortTable(data);
    }
    grdTable->SetRow(1);
    grdTable->SetCol(1);
    grdTable->Action(SpreadGrid::ActionActiveCell);
    lastShownTable = data;
}

void TablePane::ShowShortTable(const std::vector<uint8_t>& data) {
    FillGrid(data);
}

void TablePane::ShowLongTable(const std::vector<uint8_t>& data) {
    FillGrid(data);
}

void TablePane::FillGrid(const std::vector<uint8_t>& data) {
    ByteReader reader(data.data(), data.size(), "Table data");
    const TableLayout layout = ReadTableLayout(reader);
    const auto rows = static_cast<int32_t>(layout.rows);
    const auto cols = static_cast<int32_t>(layout.cols);
    grdTable->SetMaxRows(rows + 1);
    grdTable->SetMaxCols(cols);
    txtCols->setText(QString::number(cols - 1));
    txtRows->setText(QString::number(rows - 1));
    SetTableHeadings(rows, cols, data, layout.widthsOffset);
    const size_t cellCount = layout.CellCount();
    if (cellCount == 0) return;
    std::vector<std::string> cells;
    UnpackStringList(cells, cellCount, data, layout.cellsOffset);
    for (size_t n = 0; n < cellCount; ++n) {
        grdTable->SetText(static_cast<int>(n % layout.cols) + 1,
                          static_cast<int>(n / layout.cols) + 2, FromAnsi(cells[n]));
    }
}

void TablePane::SetTableHeadings(int32_t rows, int32_t cols, const std::vector<uint8_t>& data,
                                 size_t offset) {
    grdTable->SetColWidthTwips(0, kRowHeadingWidth);
    // The headings are letters and numbers to the eye and words to the ear.
    for (int32_t i = 1; i <= cols; ++i) {
        grdTable->SetText(i, 0, i == 1 ? QString("H") : QString::number(i - 1));
        grdTable->SetAccessibleText(
            i, 0, i == 1 ? QString("Header column") : QString("Column %1").arg(i - 1));
        grdTable->SetText(i, 1, QString::number(data.at(offset + static_cast<size_t>(i) - 1)));
    }
    grdTable->SetText(0, 1, "W");
    grdTable->SetAccessibleText(0, 1, "Column widths");
    if (rows >= 1) {
        grdTable->SetText(0, 2, "H");
        grdTable->SetAccessibleText(0, 2, "Header row");
    }
    for (int32_t j = 1; j <= rows - 1; ++j) {
        grdTable->SetText(0, j + 2, QString::number(j));
        grdTable->SetAccessibleText(0, j + 2, QString("Row %1").arg(j));
    }
    SetTableColumnWidths();
}

void TablePane::SetTableColumnWidths() {
    const int scale = TwipsPerWidthUnit(nSelectedFont);
    const bool proportional = LeadingNumber(gSettings->GetSetting("ProportionalTableWidths")) == 1;
    BulkChange pause(grdTable);
    for (int col = 1; col <= grdTable->MaxCols(); ++col) {
        double units = 100;
        if (proportional) {
            units = std::clamp(LeadingNumberOf(grdTable->GetText(col, 1)), kMinShownWidth,
                               kMaxShownWidth);
        }
        grdTable->SetColWidthTwips(col, static_cast<int>(std::lround(scale * units)));
    }
}

// ---- Layout and font -----------------------------------------------------------

void TablePane::LayoutPane(const PaneLayout& layout) {
    layout_ = layout;
    LayoutTablePane();
}

void TablePane::LayoutTablePane() {
    {
        BulkChange pause(grdTable);
        grdTable->SetGridLines(SettingIsOn("Table Grid Lines"));
        const int width = layout_.realisticSize ? 3000 : layout_.Width();
        const int height = layout_.realisticSize ? 3000 : layout_.formHeight - 2310;
        Place(this, layout_.left, layout_.top, width, height);
        Place(grdTable, 0, kGridTop, width, std::max(height - 400, 0));
        SetTableColumnWidths();
    }
    HandleFixedTableRows();
}

void TablePane::HandleFixedTableRows() {
    // The widths row, the header row and the header column stay in view. Frozen
    // parts already in place are not laid out again: for a table of thousands of
    // columns that takes longer than filling the grid.
    const bool fixed = gSettings->GetSetting("Fixed Table Rows") == "1";
    const int rows = fixed ? 2 : 0;
    const int cols = fixed ? 1 : 0;
    if (grdTable->FrozenRows() != rows || grdTable->FrozenCols() != cols) {
        grdTable->SetFrozen(rows, cols);
    }
}

void TablePane::ApplyItemFont(const QFont& font, int16_t fontIndex) {
    nSelectedFont = std::clamp<int16_t>(fontIndex, 0, 4);
    grdTable->setFont(font);
    SetTableColumnWidths();
}

// ---- Reading the grid ------------------------------------------------------------

std::vector<uint8_t> TablePane::GridData(int64_t rows, int64_t cols, bool longLayout,
                                         QStringList* unstorable) const {
    const std::string refusal = SizeRefusal(rows, cols);
    if (!refusal.empty()) throw VellixError(refusal);
    std::vector<uint8_t> widths(static_cast<size_t>(cols));
    for (int64_t i = 0; i < cols; ++i)
        widths[static_cast<size_t>(i)] = StoredWidth(grdTable->GetText(static_cast<int>(i) + 1, 1));
    std::vector<std::string> cells;
    cells.reserve(static_cast<size_t>(rows * cols));
    for (int64_t row = 2; row <= rows + 1; ++row) {
        for (int64_t col = 1; col <= cols; ++col) {
            cells.push_back(StoredText(
                grdTable->GetText(static_cast<int>(col), static_cast<int>(row)), unstorable));
        }
    }
    return BuildTableData(static_cast<size_t>(rows), static_cast<size_t>(cols), widths, cells,
                          longLayout);
}

std::vector<uint8_t> TablePane::ReadTableGrid(QStringList* unstorable) const {
    const int64_t rows = grdTable->MaxRows() - 1;
    const int64_t cols = grdTable->MaxCols();
    const bool fitsShort = rows <= static_cast<int64_t>(kMaxShortTableRows) &&
                           cols <= static_cast<int64_t>(kMaxShortTableCols);
    return fitsShort ? ReadShortTableGrid(unstorable) : ReadLongTableGrid(unstorable);
}

std::vector<uint8_t> TablePane::ReadShortTableGrid(QStringList* unstorable) const {
    return GridData(grdTable->MaxRows() - 1, grdTable->MaxCols(), false, unstorable);
}

std::vector<uint8_t> TablePane::ReadLongTableGrid(QStringList* unstorable) const {
    return GridData(grdTable->MaxRows() - 1, grdTable->MaxCols(), true, unstorable);
}

// ---- Storing -------------------------------------------------------------------

bool TablePane::Differs(int32_t index) const {
    if (index != shownItem) return false;
    // A cell being typed into is stored as soon as a command runs.
    if (grdTable->Editing()) return true;
    // A grid the user has not changed since it was filled or stored is the item
    // as it is, whatever layout the item's bytes use.
    if (!gridEdited) return false;
    try {
        std::vector<uint8_t> stored;
        TableItem(index).GetTableData(stored);
        return ReadTableGrid() != stored;
    } catch (const VellixError&) {
        return true;  // what the grid holds cannot be stored: it is not in the item
    }
}

bool TablePane::StoreItem(int32_t index) {
    if (index != shownItem || !gridEdited) return false;
    TableItem(index);  // refuses an item that is no table
    QStringList unstorable;
    const std::vector<uint8_t> data = ReadTableGrid(&unstorable);
    bool changed = false;
    Editor().ChangeItem(index, [&](clsVellixItem& item) {
        std::vector<uint8_t> stored;
        item.GetTableData(stored);
        if (data == stored) return false;
        item.SetTableData(data);
        return changed = true;
    });
    gridEdited = false;
    ReportUnstorable(unstorable, index);
    return changed;
}

// ---- Handlers ------------------------------------------------------------------

void TablePane::NormaliseCell(int col, int row, QStringList& unstorable) {
    const QString typed = grdTable->GetText(col, row);
    const QString stored = FromAnsi(StoredText(typed, &unstorable));
    if (stored != typed) grdTable->SetText(col, row, stored);
}

void TablePane::StoreEditedGrid(const QStringList& unstorable) {
    lastShownTable.clear();
    gridEdited = true;
    if (shownItem < 0) return;
    ReportUnstorable(unstorable, shownItem);
    StoreItem(shownItem);
}

void TablePane::grdTable_Change(int col, int row) {
    QStringList unstorable;
    NormaliseCell(col, row, unstorable);
    StoreEditedGrid(unstorable);
}

void TablePane::grdTable_BlockChange(int top, int left, int bottom, int right) {
    QStringList unstorable;
    {
        BulkChange pause(grdTable);
        for (int row = top; row <= bottom; ++row)
            for (int col = left; col <= right; ++col) NormaliseCell(col, row, unstorable);
    }
    StoreEditedGrid(unstorable);
}

void TablePane::grdTable_PasteClipped(int cellsLeftOut) {
    if (shownItem < 0) return;
    ReportMessage(std::to_string(cellsLeftOut) +
                  " cell(s) of the pasted block lay beyond the last row or column of the "
                  "table of " +
                  ItemLabel(shownItem) +
                  " and were not pasted. Enlarge the table with # Rows and # Cols and "
                  "Reformat, then paste again.");
}

void TablePane::cmdTableChange_Click() {
    if (shownItem < 0) return;
    TableItem(shownItem);  // refuses an item that is no table
    const long long cols = std::max(RoundHalfEven(LeadingNumberOf(txtCols->text()) + 1), 2LL);
    const long long rows = std::max(RoundHalfEven(LeadingNumberOf(txtRows->text()) + 1), 2LL);
    // Everything is checked and built before the grid or the item changes.
    const std::string refusal = SizeRefusal(rows, cols);
    if (!refusal.empty()) {
        ReportMessage("The table of " + ItemLabel(shownItem) + " was not reformatted. " + refusal);
        return;
    }
    const bool fitsShort = rows <= static_cast<long long>(kMaxShortTableRows) &&
                           cols <= static_cast<long long>(kMaxShortTableCols);
    QStringList unstorable;
    const std::vector<uint8_t> data = GridData(rows, cols, !fitsShort, &unstorable);
    Editor().ChangeItem(shownItem, [&](clsVellixItem& item) {
        std::vector<uint8_t> stored;
        item.GetTableData(stored);
        if (data == stored) return false;
        item.SetTableData(data);
        return true;
    });
    gridEdited = false;

    cmdTableChange->hide();
    {
        BulkChange pause(grdTable);
        txtCols->setText(QString::number(cols - 1));
        txtRows->setText(QString::number(rows - 1));
        ShowTableData(data);
    }
    ShowReformatButton();
    ReportUnstorable(unstorable, shownItem);
}

void TablePane::txtRows_Change() {
    if (!filling) ShowReformatButton();
}

void TablePane::txtCols_Change() {
    if (!filling) ShowReformatButton();
}

void TablePane::ShowReformatButton() {
    const bool differs = LeadingNumberOf(txtCols->text()) != grdTable->MaxCols() - 1 ||
                         LeadingNumberOf(txtRows->text()) != grdTable->MaxRows() - 2;
    cmdTableChange->setVisible(differs && shownItem >= 0);
}
