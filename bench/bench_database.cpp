// Opening and saving a large database, against the floor of reading and
// writing the same bytes without looking at them.
//
//   bench_database                       run the benchmarks (Google Benchmark flags apply)
//   bench_database --generate FILE       write the benchmark database to FILE
//   bench_database --open-save IN OUT    open IN, save it as OUT and print the peak memory

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

#include "AtomicFile.h"
#include "BenchDatabase.h"
#include "ItemStore.h"
#include "TargetApps.h"
#include "clsDatabase.h"

namespace {

namespace fs = std::filesystem;

struct BenchFiles {
    fs::path folder;
    std::string source;
    std::string target;
    size_t size = 0;

    BenchFiles() {
        // A folder of its own, so that runs side by side do not share files.
        std::random_device random;
        folder = fs::temp_directory_path() /
                 ("vellix-bench-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(folder);
        source = (folder / "bench.pdb").string();
        target = (folder / "bench-out.pdb").string();
        std::string image = benchdb::GenerateDatabase();
        WriteFileAtomically(source, image);
        size = image.size();
    }
    ~BenchFiles() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

BenchFiles& Files() {
    static BenchFiles files;
    return files;
}

// Peak resident memory of the process so far, in megabytes; 0 where unknown.
double PeakMemoryMB() {
#if defined(__unix__)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
#elif defined(__APPLE__)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / (1024.0 * 1024.0);
#else
    return 0;
#endif
}

bool Open(const std::string& path) {
    gDatabase->SetFileName(path);
    return gDatabase->OpenDatabase(false);
}

bool Save(const std::string& path) {
    gDatabase->SetFileName(path);
    return gDatabase->SaveDatabase(false);
}

void Counters(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(Files().size));
    state.counters["items"] = GetItemCount();
    state.counters["file_MB"] = static_cast<double>(Files().size) / (1024.0 * 1024.0);
}

void BM_OpenDatabase(benchmark::State& state) {
    for (auto _ : state) {
        if (!Open(Files().source)) state.SkipWithError("the database did not open");
    }
    Counters(state);
}
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMillisecond);

// The same without a database open before, so nothing is released on the way:
// how the editor opens a file named on its command line.
void BM_OpenDatabaseIntoEmptyStore(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ResetItemStore();
        state.ResumeTiming();
        if (!Open(Files().source)) state.SkipWithError("the database did not open");
    }
    Counters(state);
}
BENCHMARK(BM_OpenDatabaseIntoEmptyStore)->Unit(benchmark::kMillisecond);

void BM_SaveDatabase(benchmark::State& state) {
    if (!Open(Files().source)) state.SkipWithError("the database did not open");
    for (auto _ : state) {
        if (!Save(Files().target)) state.SkipWithError("the database was not saved");
    }
    Counters(state);
}
BENCHMARK(BM_SaveDatabase)->Unit(benchmark::kMillisecond);

void BM_OpenAndSave(benchmark::State& state) {
    for (auto _ : state) {
        if (!Open(Files().source)) state.SkipWithError("the database did not open");
        if (!Save(Files().target)) state.SkipWithError("the database was not saved");
    }
    Counters(state);
}
BENCHMARK(BM_OpenAndSave)->Unit(benchmark::kMillisecond);

// Open and save in a fresh process: nothing open before, so nothing released.
void BM_OpenIntoEmptyStoreAndSave(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ResetItemStore();
        state.ResumeTiming();
        if (!Open(Files().source)) state.SkipWithError("the database did not open");
        if (!Save(Files().target)) state.SkipWithError("the database was not saved");
    }
    Counters(state);
}
BENCHMARK(BM_OpenIntoEmptyStoreAndSave)->Unit(benchmark::kMillisecond);

void BM_CalcDBSize(benchmark::State& state) {
    if (!Open(Files().source)) state.SkipWithError("the database did not open");
    for (auto _ : state) benchmark::DoNotOptimize(gDatabase->CalcDBSize());
    state.counters["items"] = GetItemCount();
}
BENCHMARK(BM_CalcDBSize)->Unit(benchmark::kMillisecond);

// The bytes in one read; what any reader of the file has to pay.
std::string ReadAll(const std::string& path) {
    std::string bytes(static_cast<size_t>(fs::file_size(path)), '\0');
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file || std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
    if (file) std::fclose(file);
    return bytes;
}

// The floor: read the file and write the same bytes, plainly.
void BM_FloorReadWrite(benchmark::State& state) {
    for (auto _ : state) {
        std::string bytes = ReadAll(Files().source);
        std::FILE* out = std::fopen(Files().target.c_str(), "wb");
        if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
            state.SkipWithError("the floor could not write");
        }
        if (out) std::fclose(out);
    }
    Counters(state);
}
BENCHMARK(BM_FloorReadWrite)->Unit(benchmark::kMillisecond);

// The same with the safe write that SaveDatabase uses (temporary file, flushed
// to disk, renamed over the target): what the editor's save cannot go below.
void BM_FloorReadWriteAtomic(benchmark::State& state) {
    for (auto _ : state) {
        std::string bytes = ReadAll(Files().source);
        WriteFileAtomically(Files().target, bytes);
    }
    Counters(state);
}
BENCHMARK(BM_FloorReadWriteAtomic)->Unit(benchmark::kMillisecond);

int OpenSaveOnce(const std::string& in, const std::string& out) {
    const double before = PeakMemoryMB();
    if (!Open(in)) return 1;
    const double afterOpen = PeakMemoryMB();
    if (!Save(out)) return 1;
    const double afterSave = PeakMemoryMB();
    // Opening over an open database holds both until the new one is complete.
    if (!Open(in)) return 1;
    const double afterReopen = PeakMemoryMB();
    std::cout << "file " << fs::file_size(in) << " bytes, " << GetItemCount() << " items\n"
              << "peak memory: " << before << " MB at start, " << afterOpen << " MB after opening, "
              << afterSave << " MB after saving, " << afterReopen
              << " MB after opening it again over itself\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    InitTargetApps();
    if (argc == 3 && std::strcmp(argv[1], "--generate") == 0) {
        WriteFileAtomically(argv[2], benchdb::GenerateDatabase());
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--open-save") == 0)
        return OpenSaveOnce(argv[2], argv[3]);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Files();  // generated before any timing starts
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gDatabase.reset();
    ResetItemStore();
    return 0;
}
