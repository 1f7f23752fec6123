// Checking the large generated database against opening it, both from the bytes
// in memory; prints the two times and how many times the opening the check takes.
//
//   bench_check        run the benchmarks (Google Benchmark flags apply)

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>

#include "BenchDatabase.h"
#include "DatabaseCheck.h"
#include "ItemStore.h"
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

}  // namespace

int main(int argc, char** argv) {
    InitTargetApps();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Image();  // generated before any timing starts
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
