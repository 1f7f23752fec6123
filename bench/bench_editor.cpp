// The editor window with the largest database the format allows: opening it (the
// window built, the file read, the item list filled and item 0 shown) and
// switching between items. Runs on the offscreen platform unless another is set.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "BenchDatabase.h"
#include "ItemStore.h"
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
    FreshGlobals();
    gDatabase->SetFileName(DatabasePath());
    frmMain window;
    window.Form_Load();
    window.show();
    QApplication::processEvents();
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> pick(1, GetItemCount());
    for (auto _ : state) {
        int32_t row = pick(random);
        window.GoToItemRow(row);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_EditorSwitchesItems)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    InitTargetApps();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
