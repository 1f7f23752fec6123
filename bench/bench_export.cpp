// The .vlx export of the generated 32767-item database, against the floor of
// writing the same files with the same bytes into an empty folder, and the same
// export with every item given one name, where each list line resolves among
// 32767 equal names. Prints the times and their ratios.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "BenchDatabase.h"
#include "Globals.h"
#include "ItemStore.h"
#include "PlatformHooks.h"
#include "SystemCalls.h"
#include "TargetApps.h"
#include "VlxExport.h"
#include "clsDatabase.h"

namespace {
namespace fs = std::filesystem;

// Times the export of the generated database to a folder of .vlx files against two others: writing
// the same recorded bytes plainly, and exporting after every item is given one name. ExportSet is
// built once, on first use: it makes a scratch folder with its own config, loads the generated
// image, runs one probe export and keeps each written file's name and bytes for the floor.
// TimeRuns gives each iteration a new folder, times only the write and leaves the mean seconds in
// a global. main prints those globals as ratios after all benchmarks have run.
struct ExportSet {
    fs::path folder;
    // The files one export writes, names relative to its folder, with their bytes.
    std::vector<std::pair<std::string, std::string>> files;
    std::string image;
    int runs = 0;

    ExportSet() {
        std::random_device random;
        folder = fs::temp_directory_path() /
                 ("vellix-export-bench-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(folder / "config");
        SetEnvironmentValue("XDG_CONFIG_HOME", (folder / "config").string());
        InitTargetApps();
        InstallPlatformHooks(std::make_unique<QuietPlatformHooks>());
        image = benchdb::GenerateDatabase();
        gDatabase->LoadDatabaseImage(image, (folder / "gen.pdb").string());
        // The probe export only records what an export writes; its folder is removed at once.
        const fs::path probe = NextFolder();
        ExportReport report = ExportVellixFolder(probe.string(), false);
        for (const std::string& path : report.written) {
            std::ifstream in(path, std::ios::binary);
            // Only the file name is kept, so the floor writes each file directly into its run
            // folder.
            files.emplace_back(fs::path(path).filename().string(),
                               std::string(std::istreambuf_iterator<char>(in), {}));
        }
        fs::remove_all(probe);
    }
    ~ExportSet() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // runs only grows, so each call names a new folder (run0, run1, …); the probe takes run0.
    fs::path NextFolder() { return folder / ("run" + std::to_string(runs++)); }
};

// Built inside the first benchmark that calls it, before that benchmark's loop, and destroyed at
// exit, which removes the whole scratch folder.
ExportSet& Set() {
    static ExportSet set;
    return set;
}

double gExportSeconds = 0, gFloorSeconds = 0, gSameNamesSeconds = 0;

// Each run writes into a new empty folder; removing it is not timed.
template <typename Write>
void TimeRuns(benchmark::State& state, Write write, double& seconds) {
    ExportSet& set = Set();
    double total = 0;
    for (auto _ : state) {
        const fs::path out = set.NextFolder();
        auto start = std::chrono::steady_clock::now();
        write(out);
        auto end = std::chrono::steady_clock::now();
        // With UseManualTime this value is the reported time, so creating and removing folders
        // around write(out) is not counted.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        total += std::chrono::duration<double>(end - start).count();
        state.PauseTiming();
        fs::remove_all(out);
        state.ResumeTiming();
    }
    // Mean per iteration, for example 2.4 s over 12 iterations gives 0.2 s. The library may call a
    // benchmark more than once, and each call overwrites the global, so the last call's mean is
    // kept.
    seconds = total / static_cast<double>(state.iterations());
    state.counters["files"] = static_cast<double>(set.files.size());
}

void BM_ExportVellixFolder(benchmark::State& state) {
    TimeRuns(
        state, [](const fs::path& out) { ExportVellixFolder(out.string(), false); },
        gExportSeconds);
}
BENCHMARK(BM_ExportVellixFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WriteSameFilesFloor(benchmark::State& state) {
    TimeRuns(
        state,
        [](const fs::path& out) {
            fs::create_directories(out);
            for (const auto& [name, bytes] : Set().files) {
                std::ofstream file(out / name, std::ios::binary | std::ios::trunc);
                file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            }
        },
        gFloorSeconds);
}
BENCHMARK(BM_WriteSameFilesFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ExportVellixFolderSameNames(benchmark::State& state) {
    Set();  // loads the generated database
    // Renames the items in the shared database, so the load below must follow the timing.
    for (const auto& item : InfoItems) item->Name = "Part";
    TimeRuns(
        state, [](const fs::path& out) { ExportVellixFolder(out.string(), false); },
        gSameNamesSeconds);
    // Reloading the image restores the generated names for any benchmark that runs after this one.
    gDatabase->LoadDatabaseImage(Set().image, (Set().folder / "gen.pdb").string());
}
BENCHMARK(BM_ExportVellixFolderSameNames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A global stays 0 when its benchmark was filtered out, so a ratio is printed only when both
    // of its times exist.
    if (gFloorSeconds > 0) {
        std::cout << "export " << gExportSeconds * 1000 << " ms, floor " << gFloorSeconds * 1000
                  << " ms, ratio " << gExportSeconds / gFloorSeconds << "\n";
    }
    if (gExportSeconds > 0 && gSameNamesSeconds > 0) {
        std::cout << "export with one name for all " << gSameNamesSeconds * 1000
                  << " ms, ratio to the ordinary export " << gSameNamesSeconds / gExportSeconds
                  << "\n";
    }
    return 0;
}
