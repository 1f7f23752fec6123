// A photo made into a Bitmap item: a 4000 x 3000 JPEG decoded and scaled for
// the picture dialog; each preview update after a control moves (the tones and
// one method on the 160 x 120 grey picture); and the whole of --picture, from the
// file to the one-bit bitmap written.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "GreyPicture.h"
#include "PictureLoader.h"

namespace {
// A photo-like 4000 x 3000 JPEG: smooth shading with detail on it, so that it
// neither compresses to nothing nor is pure noise. Made once.
const QByteArray& PhotoJpeg() {
    static const QByteArray bytes = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int shade = (x / 16 + y / 12) % 256;
                const int detail = int(40 * std::sin(x * 0.05) * std::cos(y * 0.07));
                row[x] = qRgb(std::clamp(shade + detail, 0, 255), (shade * 3 / 4) % 256,
                              std::clamp(255 - shade + detail, 0, 255));
            }
        }
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 85);
        return out;
    }();
    return bytes;
}

void BM_DecodeAndScale(benchmark::State& state) {
    const QByteArray& jpeg = PhotoJpeg();
    for (auto _ : state) {
        const LoadedPicture loaded = LoadPictureData(jpeg);
        GreyPicture grey = ScaledGreyPicture(loaded.image, PictureChoice{});
        benchmark::DoNotOptimize(grey.grey.data());
        if (grey.width != 160) state.SkipWithError("the photo was not fitted");
    }
    state.counters["JPEG bytes"] = double(jpeg.size());
}
BENCHMARK(BM_DecodeAndScale)->Unit(benchmark::kMillisecond);

// range(0): the method, in the order of DitherMethod.
void BM_PreviewUpdate(benchmark::State& state) {
    const LoadedPicture loaded = LoadPictureData(PhotoJpeg());
    const GreyPicture grey = ScaledGreyPicture(loaded.image, PictureChoice{});
    DitherChoice choice;
    choice.method = static_cast<DitherMethod>(state.range(0));
    int brightness = 0;
    for (auto _ : state) {
        // A slider moved: new tones each time.
        choice.tones.brightness = brightness++ % 50;
        choice.tones.gamma = 1.2;
        OneBitPicture result = DitherPicture(grey, choice);
        QImage shown = OneBitImage(result);
        benchmark::DoNotOptimize(shown.constBits());
    }
    state.SetLabel(std::string(DitherMethodName(choice.method)));
}
BENCHMARK(BM_PreviewUpdate)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// What --picture does in the program, from the file on disk to the file written.
void BM_PictureCommandPath(benchmark::State& state) {
    const QString input = QDir::temp().filePath("vellix-bench-photo.jpg");
    const std::string output = QDir::temp().filePath("vellix-bench-photo.bmp").toStdString();
    {
        QFile file(input);
        file.open(QIODevice::WriteOnly);
        file.write(PhotoJpeg());
    }
    PictureChoice choice;
    choice.dither.method = DitherMethod::FloydSteinberg;
    for (auto _ : state) {
        const LoadedPicture loaded = LoadPictureFile(input);
        std::vector<uint8_t> image;
        if (!ConvertWindowsBitmapData(
                 EncodeOneBitWindowsBitmap(MakeOneBitPicture(loaded.image, choice)), image)
                 .empty() ||
            ExportPalmBitmap(output, image)) {
            state.SkipWithError("the picture was not written");
        }
    }
}
BENCHMARK(BM_PictureCommandPath)->Unit(benchmark::kMillisecond);
}  // namespace
