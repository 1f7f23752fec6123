// Feeds arbitrary bytes through the picture path of the bitmap pane and of
// --picture: decode (with Qt's allocation limit set), scale, dither, and the
// one-bit Windows bitmap handed to the bitmap import. A refusal must say why;
// whatever is read must become a picture within the handheld's screen that the
// import takes and the export writes back byte for byte.

#include <QByteArray>
#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "Bitmap.h"
#include "FuzzSupport.h"
#include "GreyPicture.h"
#include "PictureLoader.h"
#include "SystemCalls.h"

namespace {
[[noreturn]] void Broken(const char* what) {
    fuzzsupport::Broken("picture_fuzzer", what);
}

constexpr DitherMethod kMethods[] = {DitherMethod::Threshold, DitherMethod::FloydSteinberg,
                                     DitherMethod::Atkinson, DitherMethod::Ordered};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool initialised = [] {
        auto folder = std::filesystem::temp_directory_path() / "vellix-picture-fuzzer";
        std::filesystem::create_directories(folder);
        SetEnvironmentValue("XDG_CONFIG_HOME", folder.string());
        // Drawings need fonts, and fonts an application; nothing is shown.
        SetEnvironmentValue("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "picture_fuzzer";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
        fuzzsupport::InstallQuietHooks();
        return true;
    }();
    (void)initialised;

    const LoadedPicture loaded =
        LoadPictureData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (loaded.image.isNull()) {
        if (loaded.refusal.isEmpty()) Broken("a picture was refused without a reason");
        return 0;
    }
    if (qint64(loaded.image.width()) * loaded.image.height() > kMaxPicturePixels) {
        Broken("a picture beyond the pixel limit was read");
    }
    PictureChoice choice;
    choice.dither.method = kMethods[size % 4];
    choice.dither.tones.invert = size % 8 >= 4;
    const OneBitPicture picture = MakeOneBitPicture(loaded.image, choice);
    if (picture.width < 1 || picture.height < 1 || picture.width > kHandheldScreen.width ||
        picture.height > kHandheldScreen.height) {
        Broken("the picture was not fitted to the screen");
    }
    if (picture.black.size() != size_t(picture.width) * size_t(picture.height)) {
        Broken("the picture's pixels do not match its size");
    }
    const std::vector<uint8_t> file = EncodeOneBitWindowsBitmap(picture);
    std::vector<uint8_t> image;
    if (!ConvertWindowsBitmapData(file, image).empty()) Broken("the import refused the picture");
    std::vector<uint8_t> again;
    if (ExportPalmBitmapData(image, again) || again != file) {
        Broken("the stored picture did not export to the same file");
    }
    return 0;
}
