// The list maker over the largest database the format allows: opening it (both
// lists filled, the window shown and painted) and attaching a thousand chosen
// items. Runs on the offscreen platform unless another is set.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <memory>
#include <string>

#include "ItemStore.h"
#include "frmListMaker.h"

namespace {

// Names of the length a real catalogue has, every one different.
void FillLargestDatabase() {
    ResetItemStore();
    InfoItems.reserve(kMaxItemCount);
    for (int32_t i = 0; i < kMaxItemCount; ++i) {
        auto item = std::make_unique<clsVellixItem>();
        item->FillDefaultItemStruct(i % 5 == 0 ? kKindList : kKindText,
                                    "Pump housing assembly " + std::to_string(i));
        InfoItems.push_back(std::move(item));
    }
}

// A list of a few dozen children, as a List item of such a database holds.
std::string ChildList() {
    std::string list;
    for (int i = 1; i <= 40; ++i) list += (i > 1 ? "," : "") + std::to_string(i * 800);
    return list;
}

void BM_ListMakerOpensLargestDatabase(benchmark::State& state) {
    FillLargestDatabase();
    const std::string list = ChildList();
    for (auto _ : state) {
        auto dialog = std::make_unique<frmListMaker>(nullptr, list, "Contents");
        dialog->show();
        QApplication::processEvents();
        state.PauseTiming();
        auto* available = dialog->findChild<QListView*>("lstAllItems");
        if (available->model()->rowCount() != kMaxItemCount) {
            state.SkipWithError("not every item was offered");
        }
        dialog.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["items"] = kMaxItemCount;
}
BENCHMARK(BM_ListMakerOpensLargestDatabase)->Unit(benchmark::kMillisecond)->Iterations(10);

// Each iteration attaches 1,000 items spread over the whole available list (one
// selection range each) into the middle of a list of range(0) entries, and
// paints the result.
void BM_ListMakerAttachesThousandItems(benchmark::State& state) {
    FillLargestDatabase();
    std::string list;
    for (int64_t i = 0; i < state.range(0); ++i) list += (i ? "," : "") + std::to_string(i);
    frmListMaker dialog(nullptr, list, "Contents");
    dialog.show();
    QApplication::processEvents();
    auto* current = dialog.findChild<QListView*>("lstCurList");
    auto* available = dialog.findChild<QListView*>("lstAllItems");
    const int listed = current->model()->rowCount();
    for (auto _ : state) {
        state.PauseTiming();
        QItemSelection chosen;
        for (int row = 0; row < 32000; row += 32) {
            QModelIndex index = available->model()->index(row, 0);
            chosen.select(index, index);
        }
        available->selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect);
        current->selectionModel()->setCurrentIndex(current->model()->index(listed / 2, 0),
                                                   QItemSelectionModel::Clear);
        QApplication::processEvents();
        state.ResumeTiming();

        dialog.cmdAttach_Click();
        QApplication::processEvents();

        state.PauseTiming();
        if (current->model()->rowCount() != listed + 1000) {
            state.SkipWithError("the items were not attached");
        }
        // Take the attached block out again for the next round.
        int first = listed / 2;
        current->selectionModel()->select(QItemSelection(current->model()->index(first, 0),
                                                         current->model()->index(first + 999, 0)),
                                          QItemSelectionModel::ClearAndSelect);
        dialog.cmdRemove_Click();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListMakerAttachesThousandItems)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
