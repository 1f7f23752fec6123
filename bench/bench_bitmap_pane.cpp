// The bitmap pane showing a Bitmap item: the picture made from the item's data,
// the pane laid out and painted. A 160 x 160 picture (the handheld's screen) and
// the largest pictures the bitmap import makes: 700,000 bytes of image, as a
// square and as wide as a side may be (no picture that large compresses into
// 65000 bytes, so they are kept uncompressed); and a sparse picture that does
// compress, to time the decompression too.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <random>

#include "Bitmap.h"
#include "BitmapPane.h"
#include "EditSession.h"
#include "ItemStore.h"
#include "PlatformHooks.h"
#include "TargetApps.h"
#include "clsDatabase.h"

namespace {
// An uncompressed Palm image of noise with the given share of black pixels,
// compressed when that fits.
std::vector<uint8_t> NoiseImage(int32_t width, int32_t height, double density) {
    const auto rowBytes = static_cast<size_t>(GetWindowsRowStride(width));
    std::vector<uint8_t> image(kPalmHeaderSize + rowBytes * static_cast<size_t>(height), 0);
    auto put = [&](size_t at, int32_t value) {
        image[at] = static_cast<uint8_t>(value >> 8);
        image[at + 1] = static_cast<uint8_t>(value);
    };
    put(0, width);
    put(2, height);
    put(4, static_cast<int32_t>(rowBytes));
    std::mt19937 random(11);
    std::bernoulli_distribution black(density);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (black(random)) {
                image[kPalmHeaderSize + static_cast<size_t>(y) * rowBytes + x / 8] |=
                    static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    std::vector<uint8_t> packed;
    // Noise beyond 65000 compressed bytes stays uncompressed, as the import keeps it.
    if (!CompressPalmBitmap(image, packed)) return packed;
    return image;
}

int32_t AddBitmapItem(const std::string& name, const std::vector<uint8_t>& image) {
    auto item = std::make_unique<clsVellixItem>();
    item->FillDefaultItemStruct(kKindBitmap, name);
    item->SetBitmapData(image);
    int32_t index = GetItemCount();
    gDatabase->AppendInfoItem(name, std::move(item), false, index);
    return index;
}

// range(0) x range(1) pixels, range(2) per mille black.
void BM_BitmapPaneShows(benchmark::State& state) {
    gDatabase.reset();
    ResetItemStore();
    gDatabase->TargetApp = 0;
    gDatabase->AddNewDatabase();
    const auto width = static_cast<int32_t>(state.range(0));
    const auto height = static_cast<int32_t>(state.range(1));
    const std::vector<uint8_t> image =
        NoiseImage(width, height, static_cast<double>(state.range(2)) / 1000);
    const int32_t shown = AddBitmapItem("Measured", image);
    // Showing another item in between makes every timed show convert anew.
    const int32_t other = AddBitmapItem("Other", GetDefaultPalmBitmap());

    EditSession session;
    QWidget window;
    window.resize(632, 419);
    auto* pane = new BitmapPane(session, &window);
    pane->LayoutPane(PaneLayout{});
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        pane->ShowItem(shown);
        pane->repaint();
        state.PauseTiming();
        if (pane->LastShownBitmap() != image) state.SkipWithError("the bitmap was not shown");
        pane->ShowItem(other);
        pane->repaint();
        state.ResumeTiming();
    }
    state.counters["item bytes"] = static_cast<double>(image.size());
    state.counters["compressed"] = IsCompressedPalmBitmap(image) ? 1 : 0;
}
BENCHMARK(BM_BitmapPaneShows)
    ->Args({160, 160, 300})
    ->Args({2360, 2360, 500})
    ->Args({32767, 170, 500})
    ->Args({1600, 1600, 1})
    ->Unit(benchmark::kMillisecond);
}  // namespace
