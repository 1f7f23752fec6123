// The structure edits and link searches on the 32767-item database: the
// searches, an insertion, a removal and an exchange with their undo and redo,
// and the memory the history holds after a run of structure edits.
//
//   bench_structure                      run the benchmarks (Google Benchmark flags apply)

#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "BenchDatabase.h"
#include "EditHistory.h"
#include "ItemLinks.h"
#include "ItemStore.h"
#include "TargetApps.h"
#include "clsDatabase.h"

namespace {

// The benchmark database with one item more at 1 that no list names, so that
// there is an item to remove whose removal renumbers nearly every link; one
// place is left for the insertion, which brings it to the full 32767.
void LoadDatabase() {
    static bool loaded = false;
    if (loaded) return;
    gDatabase->LoadDatabaseImage(benchdb::GenerateDatabase(kMaxItemCount - 2), "bench.pdb");
    EditStep step;
    auto item = std::make_unique<clsVellixItem>();
    item->FillDefaultItemStruct(kKindText, "Loose notes");
    step.InsertItem(1, std::move(item), true);
    loaded = true;
}

std::unique_ptr<clsVellixItem> NewText(const std::string& name, size_t length) {
    auto item = std::make_unique<clsVellixItem>();
    item->FillDefaultItemStruct(kKindText, name);
    item->SetText(std::string(length, 'x'));
    return item;
}

// Times one of the three phases of an edit: applying it, undoing it or redoing
// it; the others run untimed, and every iteration leaves the database as it was.
enum class Phase { Apply, Undo, Redo };

void TimeEdit(benchmark::State& state, Phase phase, const std::function<void(EditStep&)>& edit) {
    LoadDatabase();
    for (auto _ : state) {
        EditStep step;
        if (phase != Phase::Apply) state.PauseTiming();
        edit(step);
        if (phase == Phase::Apply) state.PauseTiming();
        if (phase == Phase::Redo) {
            step.Undo();
            state.ResumeTiming();
            step.Redo();
            state.PauseTiming();
            step.Undo();
        } else if (phase == Phase::Undo) {
            state.ResumeTiming();
            step.Undo();
            state.PauseTiming();
        } else {
            step.Undo();
        }
        state.ResumeTiming();
    }
    state.counters["items"] = GetItemCount();
}

void Insert(EditStep& step) {
    step.InsertItem(1, NewText("Inserted", 200), true);
}
void Remove(EditStep& step) {
    step.RemoveItem(1);
}
void Swap(EditStep& step) {
    step.SwapItems(2, GetItemCount() - 1);
}

void BM_InsertItemAt1(benchmark::State& state) {
    TimeEdit(state, static_cast<Phase>(state.range(0)), Insert);
}
void BM_RemoveItem1(benchmark::State& state) {
    TimeEdit(state, static_cast<Phase>(state.range(0)), Remove);
}
void BM_SwapItems(benchmark::State& state) {
    TimeEdit(state, static_cast<Phase>(state.range(0)), Swap);
}
// Argument: 0 apply, 1 undo, 2 redo.
BENCHMARK(BM_InsertItemAt1)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveItem1)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwapItems)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_FindOrphans(benchmark::State& state) {
    LoadDatabase();
    for (auto _ : state) benchmark::DoNotOptimize(FindOrphans());
    state.counters["orphans"] = static_cast<double>(FindOrphans().size());
}
BENCHMARK(BM_FindOrphans)->Unit(benchmark::kMillisecond);

void BM_FindParents(benchmark::State& state) {
    LoadDatabase();
    // The last child of the last list: found only at the end of the walk.
    int32_t child = -1;
    for (int32_t i = GetItemCount() - 1; i >= 0 && child < 0; --i) {
        std::vector<int16_t> links;
        if (InfoItems[static_cast<size_t>(i)]->GetType() == kKindList &&
            InfoItems[static_cast<size_t>(i)]->GetIntList(links) > 0) {
            child = links.back();
        }
    }
    for (auto _ : state) benchmark::DoNotOptimize(FindParents(child));
    state.counters["parents"] = static_cast<double>(FindParents(child).size());
}
BENCHMARK(BM_FindParents)->Unit(benchmark::kMillisecond);

void BM_FindItemByNameMissing(benchmark::State& state) {
    LoadDatabase();
    for (auto _ : state) benchmark::DoNotOptimize(FindItemByName("no such name", 1));
}
BENCHMARK(BM_FindItemByNameMissing)->Unit(benchmark::kMillisecond);

// The resident memory of the process now, in megabytes; 0 where unknown.
double ResidentMB() {
    std::ifstream statm("/proc/self/statm");
    double size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * 4096.0 / (1024.0 * 1024.0);
}

// 50 insertions of 2 KB texts at random places and 50 removals of items no list
// names, each recorded as one step.
void BM_HistoryOf100Edits(benchmark::State& state) {
    LoadDatabase();
    for (auto _ : state) {
        state.PauseTiming();
        const double before = ResidentMB();
        state.ResumeTiming();
        EditHistory history;
        std::mt19937 random(7);
        for (int edit = 0; edit < 100; ++edit) {
            EditStep step;
            if (edit % 2 == 0) {
                const int at = std::uniform_int_distribution<int>(1, GetItemCount())(random);
                step.InsertItem(at, NewText("Inserted " + std::to_string(edit), 2048), true);
            } else {
                const std::vector<int32_t> orphans = FindOrphans();
                step.RemoveItem(
                    orphans[std::uniform_int_distribution<size_t>(0, orphans.size() - 1)(random)]);
            }
            history.Record(std::move(step));
        }
        state.PauseTiming();
        state.counters["history_MB"] = static_cast<double>(history.MemoryUse()) / (1024.0 * 1024.0);
        state.counters["rss_growth_MB"] = ResidentMB() - before;
        while (history.Undo()) {
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HistoryOf100Edits)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    InitTargetApps();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    LoadDatabase();  // built before any timing starts
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gDatabase.reset();
    ResetItemStore();
    return 0;
}
