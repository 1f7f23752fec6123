// The .vlx conversion of a 32767-item database, against the floor of reading
// every item file and writing the output's number of bytes, and the import of
// a 64000-cell table file.
//
//   bench_conversion                  run the benchmarks (Google Benchmark flags apply)
//   bench_conversion --convert N      convert the benchmark set N times (for profilers)

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#include "ConversionFiles.h"
#include "Globals.h"
#include "ItemStore.h"
#include "PlatformHooks.h"
#include "SystemCalls.h"
#include "TargetApps.h"
#include "clsDatabase.h"
#include "clsVellixItem.h"

namespace {

namespace fs = std::filesystem;

struct BenchSet {
    fs::path folder;
    convbench::ConversionSet files;
    std::string tablePath;
    size_t outputSize = 0;

    BenchSet() {
        // A folder of its own, made current as the command line does with the
        // .vlx file's folder; the settings file lives there too.
        std::random_device random;
        folder = fs::temp_directory_path() /
                 ("vellix-conv-bench-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(folder / "config");
        SetEnvironmentValue("XDG_CONFIG_HOME", (folder / "config").string());
        fs::current_path(folder);
        files = convbench::WriteConversionSet(folder);
        tablePath = (folder / "large.tbl").string();
        convbench::WriteBytes(tablePath, convbench::LargeTable(256, 250));
        InitTargetApps();
        InstallPlatformHooks(std::make_unique<QuietPlatformHooks>());
        CommandLineMode = true;
    }
    ~BenchSet() {
        std::error_code ignored;
        fs::current_path(folder.parent_path(), ignored);
        fs::remove_all(folder, ignored);
    }
};

BenchSet& Set() {
    static BenchSet set;
    return set;
}

bool Convert() {
    std::string path = Set().files.vlxPath;
    return gDatabase->ImportVellixFormat(path, true) && gDatabase->SaveDatabase(false);
}

void BM_Conversion(benchmark::State& state) {
    BenchSet& set = Set();
    for (auto _ : state) {
        // The command line converts once into an empty store: dropping the
        // previous run's items is not part of a conversion.
        state.PauseTiming();
        ResetItemStore();
        state.ResumeTiming();
        if (!Convert()) {
            state.SkipWithError("the conversion failed");
            return;
        }
    }
    set.outputSize = static_cast<size_t>(fs::file_size(set.files.outputPath));
    state.counters["items"] = GetItemCount();
    state.counters["files"] = static_cast<double>(set.files.itemFiles.size());
    state.counters["output_MB"] = static_cast<double>(set.outputSize) / 1e6;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(set.outputSize));
}

// Reading every item file and writing the output's size: what no conversion
// can beat.
void BM_ConversionFloor(benchmark::State& state) {
    BenchSet& set = Set();
    if (set.outputSize == 0) {
        if (!Convert()) {
            state.SkipWithError("the conversion failed");
            return;
        }
        set.outputSize = static_cast<size_t>(fs::file_size(set.files.outputPath));
    }
    const std::string floorPath = (set.folder / "floor.pdb").string();
    std::string buffer;
    std::string output(set.outputSize, 'x');
    for (auto _ : state) {
        size_t total = 0;
        for (const std::string& path : set.files.itemFiles) {
            std::FILE* file = std::fopen(path.c_str(), "rb");
            if (!file) {
                state.SkipWithError("an item file is missing");
                return;
            }
            buffer.resize(65536);
            size_t got;
            while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) total += got;
            std::fclose(file);
        }
        benchmark::DoNotOptimize(total);
        std::FILE* out = std::fopen(floorPath.c_str(), "wb");
        std::fwrite(output.data(), 1, output.size(), out);
        std::fclose(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(set.outputSize));
}

void BM_TableImport(benchmark::State& state) {
    BenchSet& set = Set();
    for (auto _ : state) {
        clsVellixItem item;
        std::string path = set.tablePath;
        if (!item.ImportTableItem(path, false)) {
            state.SkipWithError("the table import failed");
            return;
        }
        benchmark::DoNotOptimize(item.RawData().data());
    }
}

// The conversion first, so the floor knows the output's size.
BENCHMARK(BM_Conversion)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ConversionFloor)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_TableImport)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--convert") == 0) {
        int times = std::atoi(argv[2]);
        for (int i = 0; i < times; ++i) {
            if (!Convert()) {
                std::cerr << "the conversion failed\n";
                return 1;
            }
        }
        std::cout << GetItemCount() << " items, " << Set().files.itemFiles.size() << " files, "
                  << fs::file_size(Set().files.outputPath) << " bytes\n";
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
