// The editor window with the largest database the format allows: opening it (the
// window built, the file read, the item list filled and item 0 shown) and
// switching between items. Runs on the offscreen platform unless another is set.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "BenchDatabase.h"
#include "EditHistory.h"
#include "ItemLinks.h"
#include "ItemStore.h"
#include "RecoveryKeeper.h"
#include "SpreadGrid.h"
#include "SystemCalls.h"
#include "TargetApps.h"
#include "clsDatabase.h"
#include "clsRecentFile.h"
#include "clsSettings.h"
#include "frmMain.h"

namespace {
namespace fs = std::filesystem;

const std::string& DatabasePath() {
    static const std::string path = [] {
        std::random_device random;
        fs::path folder =
            fs::temp_directory_path() / ("vellix-bench-editor-" + std::to_string(random()));
        fs::create_directories(folder);
        // Settings (recent files) go to the scratch folder, not the user's.
        SetEnvironmentValue("XDG_CONFIG_HOME", (folder / "config").string());
        std::string file = (folder / "large.pdb").string();
        std::ofstream(file, std::ios::binary) << benchdb::GenerateDatabase();
        return file;
    }();
    return path;
}

void FreshGlobals() {
    gDatabase.reset();
    ResetItemStore();
    gSettings.reset();
    gRecentFiles.reset();
}

// A window showing the largest database, item 0 current.
std::unique_ptr<frmMain> ShowLargestDatabase() {
    FreshGlobals();
    gDatabase->SetFileName(DatabasePath());
    auto window = std::make_unique<frmMain>();
    window->Form_Load();
    window->show();
    QApplication::processEvents();
    return window;
}

void BM_EditorOpensLargestDatabase(benchmark::State& state) {
    const std::string& path = DatabasePath();
    for (auto _ : state) {
        state.PauseTiming();
        FreshGlobals();
        gDatabase->SetFileName(path);
        state.ResumeTiming();
        auto window = std::make_unique<frmMain>();
        window->Form_Load();
        window->show();
        QApplication::processEvents();
        state.PauseTiming();
        if (GetItemCount() != 32767 || gDatabase->nCurrentItem != 0) {
            state.SkipWithError("the database was not shown");
        }
        window.reset();
        state.ResumeTiming();
    }
    state.counters["items"] = GetItemCount();
}
BENCHMARK(BM_EditorOpensLargestDatabase)->Unit(benchmark::kMillisecond)->Iterations(5);

// Each iteration makes another item current: the old pane stored, the new one
// filled (lists and texts of the generated mix), the window repainted.
void BM_EditorSwitchesItems(benchmark::State& state) {
    const std::unique_ptr<frmMain> shown = ShowLargestDatabase();
    frmMain& window = *shown;
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> pick(1, GetItemCount());
    for (auto _ : state) {
        int32_t row = pick(random);
        window.GoToItemRow(row);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_EditorSwitchesItems)->Unit(benchmark::kMillisecond);

// A hundred cells typed into the largest table of the largest database, each
// committed as the user commits a cell (its own step); the time is per edit, and
// history_bytes is what the hundred steps keep for undo.
void BM_EditorTableEditsHistory(benchmark::State& state) {
    const std::unique_ptr<frmMain> shown = ShowLargestDatabase();
    frmMain& window = *shown;
    int32_t largest = -1;
    size_t largestSize = 0;
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        if (InfoItems[i]->GetType() == kKindTable && InfoItems[i]->RawData().size() > largestSize) {
            largest = i;
            largestSize = InfoItems[i]->RawData().size();
        }
    }
    int32_t row = largest + 1;
    window.GoToItemRow(row);
    auto* grid = window.findChild<SpreadGrid*>("grdTable");
    QAbstractItemModel* model = grid->model();
    std::mt19937 random(11);
    int edits = 0;
    for (auto _ : state) {
        for (int n = 0; n < 100; ++n) {
            const int r = std::uniform_int_distribution<int>(1, grid->MaxRows() - 1)(random);
            const int c = std::uniform_int_distribution<int>(0, grid->MaxCols() - 1)(random);
            // The model's edit is the user's: the pane stores it at once.
            model->setData(model->index(r, c), QString("edit %1").arg(++edits));
        }
        QApplication::processEvents();
    }
    state.counters["table_bytes"] = static_cast<double>(largestSize);
    state.counters["steps"] = static_cast<double>(window.History().StepCount());
    state.counters["history_bytes"] = static_cast<double>(window.History().MemoryUse());
    state.counters["edits"] =
        benchmark::Counter(static_cast<double>(edits), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EditorTableEditsHistory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The recovery copy of the largest database: the image built on the window's
// thread (range 0), and the whole copy, image and file, waited for (range 1).
void BM_EditorRecoveryCopy(benchmark::State& state) {
    const std::unique_ptr<frmMain> shown = ShowLargestDatabase();
    gDatabase->SetDirty(true);
    for (auto _ : state) {
        if (state.range(0) == 0) {
            benchmark::DoNotOptimize(gDatabase->BuildDatabaseImage());
        } else {
            shown->Recovery().DatabaseChanged(true);
            shown->Recovery().WriteNow();
        }
    }
    shown->Recovery().Discard();
    gDatabase->SetDirty(false);
}
BENCHMARK(BM_EditorRecoveryCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Showing one long text item and painting it: a text of range(0) characters,
// all on one line of words (range(1) = 0), in lines of 70 characters (1), or as
// one word without a break (2).
void BM_EditorShowsLongText(benchmark::State& state) {
    FreshGlobals();
    gDatabase->TargetApp = 0;
    gDatabase->AddNewDatabase();
    const auto size = static_cast<size_t>(state.range(0));
    std::string text;
    text.reserve(size);
    for (size_t i = 0; text.size() < size; ++i) {
        if (state.range(1) == 1 && i % 72 == 70) {
            text += "\r\n";
            ++i;
        } else {
            text += static_cast<char>(i % 7 == 6 && state.range(1) != 2 ? ' ' : 'a' + i % 26);
        }
    }
    text.resize(size);
    auto item = std::make_unique<clsVellixItem>();
    item->FillDefaultItemStruct(kKindText, "Long");
    item->SetText(text);
    int32_t index = 1;
    gDatabase->AppendInfoItem("Long", std::move(item), false, index);
    gDatabase->screenDisplayFlag = true;
    frmMain window;
    window.resize(632, 419);
    window.show();
    window.RefreshDisplayFromDatabaseObject();
    QApplication::processEvents();
    for (auto _ : state) {
        int32_t text = 2;
        window.GoToItemRow(text);
        QApplication::processEvents();
        state.PauseTiming();
        int32_t contents = 1;
        window.GoToItemRow(contents);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["characters"] = static_cast<double>(size);
}
BENCHMARK(BM_EditorShowsLongText)
    ->ArgsProduct({{65536, 300000, 1 << 20, 4 << 20}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The generated database is full: the last item is taken out of its lists and
// out of the database, so that one item can be added.
void MakeRoomForOneItem(frmMain& window) {
    const int32_t last = GetItemCount() - 1;
    for (int32_t parent : FindParents(last)) {
        std::vector<int16_t> children;
        const int16_t count = InfoItems[parent]->GetIntList(children);
        children.resize(static_cast<size_t>(std::max<int16_t>(count, 0)));
        std::erase(children, static_cast<int16_t>(last));
        InfoItems[parent]->PutIntListToType(children);
    }
    EditStep step;
    step.RemoveItem(last);
    window.FillItemGrid();
}

// The structure commands on the largest database, renumbering of every link and
// the grid update included, with the window repainted: range(0) picks the
// command (0 add after item 100, 1 delete, 2 move down); range(1) times the
// command itself (0), its undo (1) or its redo (2). What is not timed restores
// the database, so every iteration starts alike.
void BM_EditorStructureCommand(benchmark::State& state) {
    const std::unique_ptr<frmMain> shown = ShowLargestDatabase();
    frmMain& window = *shown;
    MakeRoomForOneItem(window);
    const int command = static_cast<int>(state.range(0));
    const int timed = static_cast<int>(state.range(1));
    auto goTo = [&window](int32_t index) {
        int32_t row = index + 1;
        window.GoToItemRow(row);
    };
    auto add = [&window] {
        auto item = std::make_unique<clsVellixItem>();
        item->FillDefaultItemStruct(kKindText, "Bench");
        window.AppendInfoItem("Bench", std::move(item), true);
    };
    // Deleting needs an item without parents: a fresh one, at 101.
    if (command == 1) {
        goTo(100);
        add();
    }
    auto command_ = [&] {
        if (command == 0) add();
        if (command == 1) window.DeleteCurrentItem();
        if (command == 2) window.cmdDn_Click();
        QApplication::processEvents();
    };
    auto undo = [&window] {
        window.mnuUndo_Click();
        QApplication::processEvents();
    };
    for (auto _ : state) {
        state.PauseTiming();
        goTo(command == 1 ? 101 : 100);
        if (timed == 0) state.ResumeTiming();
        command_();
        if (timed == 0) state.PauseTiming();
        if (timed == 1) state.ResumeTiming();
        undo();
        if (timed == 1) state.PauseTiming();
        if (timed == 2) {
            state.ResumeTiming();
            window.mnuRedo_Click();
            QApplication::processEvents();
            state.PauseTiming();
            undo();
        }
        state.ResumeTiming();
    }
    state.counters["items"] = GetItemCount();
    state.counters["history_bytes"] = static_cast<double>(window.History().MemoryUse());
}
BENCHMARK(BM_EditorStructureCommand)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// One keystroke in the find box: the names searched and the item found shown.
void BM_EditorFindKeystroke(benchmark::State& state) {
    const std::unique_ptr<frmMain> shown = ShowLargestDatabase();
    frmMain& window = *shown;
    auto* find = window.findChild<QLineEdit*>("txtFind");
    const QString fragments[] = {"q", "qu", "zz", "ZZz", "v", "va", "valve"};
    size_t next = 0;
    for (auto _ : state) {
        // As typing does: the box's text changes and it says it was edited.
        find->setText(fragments[next++ % std::size(fragments)]);
        emit find->textEdited(find->text());
        QApplication::processEvents();
    }
}
BENCHMARK(BM_EditorFindKeystroke)->Unit(benchmark::kMillisecond);
}  // namespace
