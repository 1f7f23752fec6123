// Checking the large generated database against opening it, both from the bytes
// in memory; prints the two times and how many times the opening the check takes.
// First it opens and checks 2 GB of zeros (sparse, so they take no room), alone
// and after the generated database, and prints the time both took and the peak
// memory of the program so far.
//
//   bench_check        run the benchmarks (Google Benchmark flags apply)

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <utility>

#include "BenchDatabase.h"
#include "DatabaseCheck.h"
#include "ItemStore.h"
#include "PlatformHooks.h"
#include "TargetApps.h"
#include "clsDatabase.h"

namespace {

const std::string& Image() {
    static const std::string image = benchdb::GenerateDatabase();
    return image;
}

void BM_LoadDatabaseImage(benchmark::State& state) {
    for (auto _ : state) gDatabase->LoadDatabaseImage(Image(), "bench.pdb");
    state.counters["items"] = GetItemCount();
}
BENCHMARK(BM_LoadDatabaseImage)->Unit(benchmark::kMillisecond);

void BM_CheckDatabaseImage(benchmark::State& state) {
    size_t problems = 0;
    for (auto _ : state) {
        problems = CheckDatabaseImage(Image(), "bench.pdb").size();
        benchmark::DoNotOptimize(problems);
    }
    if (problems != 0) state.SkipWithError("the generated database has problems");
}
BENCHMARK(BM_CheckDatabaseImage)->Unit(benchmark::kMillisecond);

// Shows the runs as usual and keeps each one's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> times;  // milliseconds
};

// The program's peak resident memory in megabytes, where the system tells it
// (Linux); -1 elsewhere.
double PeakMemoryMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
    }
    return -1;
}

// Opening and checking 2 GB of zeros (sparse, so they take no room), alone and
// after a whole database: the header refuses the first, and the second is read
// only as far as its last item reaches, so neither reads the zeros.
void MeasureHugeFilesOfZeros() {
    namespace fs = std::filesystem;
    std::random_device random;
    const fs::path path =
        fs::temp_directory_path() / ("vellix-zeros-" + std::to_string(random()) + ".pdb");
    const std::pair<const char*, std::string> files[] = {{"2 GB of zeros", ""},
                                                         {"a database and 2 GB of zeros", Image()}};
    for (const auto& [what, start] : files) {
        std::ofstream(path, std::ios::binary) << start;
        fs::resize_file(path, start.size() + (uintmax_t{2} << 30));
        const auto begin = std::chrono::steady_clock::now();
        gDatabase->SetFileName(path.string());
        const bool opened = gDatabase->OpenDatabase(false);
        const size_t problems = CheckDatabaseFile(path.string()).size();
        const auto end = std::chrono::steady_clock::now();
        std::cout << what << ": " << (opened ? "opened" : "refused") << ", " << problems
                  << " check problem(s), "
                  << std::chrono::duration<double, std::milli>(end - begin).count()
                  << " ms, peak memory so far " << PeakMemoryMegabytes() << " MB\n";
    }
    std::error_code ignored;
    fs::remove(path, ignored);
}

}  // namespace

int main(int argc, char** argv) {
    InitTargetApps();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    InstallPlatformHooks(std::make_unique<QuietPlatformHooks>());
    // First, so that the peak memory is theirs and the generated image's.
    MeasureHugeFilesOfZeros();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto load = reporter.times.find("BM_LoadDatabaseImage");
    const auto check = reporter.times.find("BM_CheckDatabaseImage");
    if (load != reporter.times.end() && check != reporter.times.end() && load->second > 0) {
        std::cout << "open " << load->second << " ms, check " << check->second
                  << " ms: the check takes " << check->second / load->second
                  << " times the opening\n";
    }
    benchmark::Shutdown();
    gDatabase.reset();
    ResetItemStore();
    return 0;
}
