// Feeds arbitrary bytes to the Windows bitmap import. Whatever it accepts must be
// a well-formed Palm image within the editor's limits, decompress, export, and
// import again to the same image. The same bytes, taken as a Palm image, go to
// the export, which must refuse damage cleanly.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "FuzzSupport.h"
#include "PlatformHooks.h"
#include "SystemCalls.h"
#include "VellixError.h"

namespace {
using namespace fuzzsupport;

[[noreturn]] void Broken(const char* what) {
    fuzzsupport::Broken("bmp_fuzzer", what);
}
// Headless hooks without the messages: refusals are the common case here.
uint16_t Word(const std::vector<uint8_t>& image, size_t at) {
    return static_cast<uint16_t>(image[at] << 8 | image[at + 1]);
}

void CheckImported(const std::vector<uint8_t>& image) {
    if (image.size() < 19 || image.size() > kMaxPalmImageSize) Broken("image size out of range");
    const uint16_t width = Word(image, 0), height = Word(image, 2), rowBytes = Word(image, 4);
    if (width < 1 || width > kMaxPalmBitmapSide || height < 1 || height > kMaxPalmBitmapSide) {
        Broken("width or height out of range");
    }
    if (rowBytes != GetWindowsRowStride(width)) Broken("row bytes are not the row stride");
    const size_t plainSize = 16 + size_t{rowBytes} * height;
    std::vector<uint8_t> plain;
    switch (Word(image, 6)) {
        case 0:
            if (image.size() != plainSize) Broken("uncompressed image of the wrong length");
            break;
        case 1:
            if (image.size() != 19u + Word(image, 16) || Word(image, 16) > kMaxCompressedRowsSize) {
                Broken("size word does not match the compressed image");
            }
            try {
                DecompressPalmBitmap(image, plain);
            } catch (const VellixError& error) {
                std::fprintf(stderr, "%s\n", error.what());
                Broken("an imported image did not decompress");
            }
            if (plain.size() != plainSize) Broken("decompressed image of the wrong length");
            break;
        default:
            Broken("flags other than 0 and 1");
    }

    std::vector<uint8_t> file;
    if (ExportPalmBitmapData(image, file)) Broken("an imported image did not export");
    if (file.size() != 62 + plainSize - 16) Broken("exported file of the wrong length");
    std::vector<uint8_t> again;
    if (ImportWindowsBitmapData(file, again)) Broken("an exported file did not import");
    if (again != image) Broken("export and import changed the image");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool initialised = [] {
        // Settings read by the message routine must not touch the user's own file.
        auto folder = std::filesystem::temp_directory_path() / "vellix-bmp-fuzzer";
        std::filesystem::create_directories(folder);
        SetEnvironmentValue("XDG_CONFIG_HOME", folder.string());
        InstallQuietHooks();
        return true;
    }();
    (void)initialised;

    const std::vector<uint8_t> bytes(data, data + size);
    std::vector<uint8_t> image;
    if (!ImportWindowsBitmapData(bytes, image)) CheckImported(image);

    std::vector<uint8_t> file;
    if (!ExportPalmBitmapData(bytes, file)) {
        if (file.size() < 62) Broken("an export shorter than its header");
    }
    return 0;
}
