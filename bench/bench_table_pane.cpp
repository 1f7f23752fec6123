// The table pane with the largest table the editor handles, 64,000 cells, in three
// shapes (2 rows, 320 rows, 64,000 rows), with and without the fixed header rows:
// showing it (the grid filled and drawn) and storing it back after a cell edit. Runs on the
// offscreen platform unless another is set.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <filesystem>
#include <memory>
#include <random>

#include "EditSession.h"
#include "ItemStore.h"
#include "SpreadGrid.h"
#include "SystemCalls.h"
#include "TableLayout.h"
#include "TablePane.h"
#include "TargetApps.h"
#include "clsDatabase.h"
#include "clsSettings.h"
#include "frmMain.h"

namespace {
namespace fs = std::filesystem;

// Items 1 and 2: tables of rows x cols cells with short texts that differ
// between the two, so that each show fills the grid anew.
void BuildTables(int64_t rows, int64_t cols, bool fixedRows) {
    static const bool settingsMoved = [] {
        std::random_device random;
        fs::path folder =
            fs::temp_directory_path() / ("vellix-bench-table-" + std::to_string(random()));
        fs::create_directories(folder);
        SetEnvironmentValue("XDG_CONFIG_HOME", (folder / "config").string());
        return true;
    }();
    (void)settingsMoved;
    gDatabase.reset();
    ResetItemStore();
    gSettings.reset();
    gSettings->SetSetting("ProportionalTableWidths", "1");
    gSettings->SetSetting("Fixed Table Rows", fixedRows ? "1" : "0");
    gSettings->SetSetting("Table Grid Lines", "1");
    gDatabase->TargetApp = 0;
    gDatabase->AddNewDatabase();
    for (int item = 1; item <= 2; ++item) {
        std::vector<std::string> cells;
        cells.reserve(static_cast<size_t>(rows * cols));
        for (int64_t n = 0; n < rows * cols; ++n)
            cells.push_back((item == 1 ? "c" : "d") + std::to_string(n));
        auto table = std::make_unique<clsVellixItem>();
        table->FillDefaultItemStruct(kKindTable, "Table " + std::to_string(item));
        const bool longLayout = rows > static_cast<int64_t>(kMaxShortTableRows) ||
                                cols > static_cast<int64_t>(kMaxShortTableCols);
        table->SetTableData(BuildTableData(static_cast<size_t>(rows), static_cast<size_t>(cols),
                                           std::vector<uint8_t>(static_cast<size_t>(cols), 40),
                                           cells, longLayout));
        const std::string name = table->Name;
        gDatabase->AppendInfoItem(name, std::move(table), false, item);
    }
}

struct ShownPane {
    EditSession session;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    TablePane* pane = new TablePane(session, host.get());
    ShownPane() {
        host->resize(640, 480);
        pane->LayoutPane(PaneLayout{});
        host->show();
        QApplication::processEvents();
    }
};

void BM_TablePaneShows64000Cells(benchmark::State& state) {
    BuildTables(state.range(0), 64000 / state.range(0), state.range(1) != 0);
    ShownPane shown;
    int32_t item = 1;
    for (auto _ : state) {
        shown.pane->ShowItem(item);
        QApplication::processEvents();
        item = 3 - item;
    }
    auto* grid = shown.pane->findChild<SpreadGrid*>("grdTable");
    if (static_cast<int64_t>(grid->MaxRows() - 1) * grid->MaxCols() != 64000)
        state.SkipWithError("the table was not shown");
}
BENCHMARK(BM_TablePaneShows64000Cells)
    ->ArgsProduct({{2, 320, 64000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// A cell edit is written into the item at once: the whole grid read and packed.
void BM_TablePaneStores64000Cells(benchmark::State& state) {
    BuildTables(state.range(0), 64000 / state.range(0), state.range(1) != 0);
    ShownPane shown;
    shown.pane->ShowItem(1);
    auto* grid = shown.pane->findChild<SpreadGrid*>("grdTable");
    QAbstractItemModel* model = grid->model();
    const QModelIndex cell = model->index(grid->MaxRows() - 1, grid->MaxCols() - 1);
    int edit = 0;
    for (auto _ : state) model->setData(cell, QString::number(++edit));
    if (InfoItems[1]->RawData().size() < 64000) state.SkipWithError("the table was not stored");
}
BENCHMARK(BM_TablePaneStores64000Cells)
    ->ArgsProduct({{2, 320, 64000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
// The window with the two 64,000-cell tables of BuildTables, item 1 shown.
std::unique_ptr<frmMain> ShowTablesInWindow(int64_t rows) {
    BuildTables(rows, 64000 / rows, true);
    const std::string path =
        (fs::temp_directory_path() / ("vellix-bench-tables-" + std::to_string(rows) + ".pdb"))
            .string();
    gDatabase->SetFileName(path);
    if (!gDatabase->SaveDatabase(false)) return nullptr;
    ResetItemStore();
    gDatabase.reset();
    gDatabase->SetFileName(path);
    auto window = std::make_unique<frmMain>();
    window->Form_Load();
    window->show();
    int32_t row = 2;
    window->GoToItemRow(row);
    QApplication::processEvents();
    return window;
}

// A block of 10,000 cells as the clipboard holds it, 10,000 / width rows of
// width cells, tab between cells and a line end after each row.
QString ClipboardBlock(int64_t width, int round) {
    QString text;
    for (int64_t row = 0; row < 10000 / width; ++row) {
        for (int64_t col = 0; col < width; ++col) {
            if (col > 0) text += '\t';
            text += QString("p%1-%2").arg(round).arg(row * width + col);
        }
        text += '\n';
    }
    return text;
}

// One paste of a 10,000-cell block into a 64,000-cell table in the window, from
// Ctrl+V to the item stored as one step (timed), and its undo from the Edit menu
// to the table shown again (timed when state.range(1) is 1).
void BM_WindowPastes10000CellBlock(benchmark::State& state) {
    const int64_t rows = state.range(0);
    const int64_t cols = 64000 / rows;
    std::unique_ptr<frmMain> window = ShowTablesInWindow(rows);
    if (!window) {
        state.SkipWithError("the tables could not be written");
        return;
    }
    auto* grid = window->findChild<SpreadGrid*>("grdTable");
    const bool timeUndo = state.range(1) != 0;
    int round = 0;
    // Every iteration starts with nothing to undo: one undo after the paste must
    // bring it back there.
    bool oneStep = true;
    for (auto _ : state) {
        state.PauseTiming();
        QGuiApplication::clipboard()->setText(
            ClipboardBlock(std::min<int64_t>(cols, 100), ++round));
        grid->SetRow(2);
        grid->SetCol(1);
        grid->Action(SpreadGrid::ActionActiveCell);
        if (!timeUndo) state.ResumeTiming();
        // What Edit > Paste does with the table's grid focused.
        grid->Action(SpreadGrid::ActionClipboardPaste);
        QApplication::processEvents();
        if (!timeUndo) state.PauseTiming();
        oneStep = oneStep && window->History().CanUndo();
        if (timeUndo) state.ResumeTiming();
        window->mnuUndo_Click();
        QApplication::processEvents();
        if (timeUndo) state.PauseTiming();
        oneStep = oneStep && !window->History().CanUndo();
        state.ResumeTiming();
    }
    if (!oneStep) state.SkipWithError("the paste was not one step");
}
BENCHMARK(BM_WindowPastes10000CellBlock)
    ->ArgsProduct({{2, 320, 64000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
