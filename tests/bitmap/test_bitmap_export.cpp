/*
 * Checks the export of Palm images back to one-bit Windows bitmap files against the writer and
 * decoder in BitmapTestSupport.h. A picture goes through MakeWindowsBitmap, is imported into a
 * compressed Palm image and is exported again. The file must come back byte for byte, whether the
 * compressed image or its decompressed form is exported. The other tests damage or hand-build Palm
 * images and expect one of two outcomes: decompression throws VellixError, or export returns true,
 * empties its output and raises one failure message. The import and export functions return false
 * on success.
 */
#include <gtest/gtest.h>

#include "AtomicFile.h"
#include "Bitmap.h"
#include "BitmapTestSupport.h"
#include "ByteStream.h"
#include "TestEnvironment.h"
#include "VellixError.h"

namespace {

const std::string kExportFailed = "Failed to export bitmap!";

// EXPECT rather than ASSERT: a failed conversion is recorded and its output is still returned for
// the comparisons that follow.
std::vector<uint8_t> Import(const std::vector<uint8_t>& fileBytes) {
    std::vector<uint8_t> image;
    EXPECT_FALSE(ImportWindowsBitmapData(fileBytes, image));
    return image;
}

std::vector<uint8_t> Export(const std::vector<uint8_t>& image) {
    std::vector<uint8_t> fileBytes;
    EXPECT_FALSE(ExportPalmBitmapData(image, fileBytes));
    return fileBytes;
}

std::string AsText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// An uncompressed image built by hand, as the handheld's own tools may make them.
std::vector<uint8_t> PlainImage(uint16_t width, uint16_t height, uint16_t rowBytes, uint16_t flags,
                                std::vector<uint8_t> pixels) {
    // Sixteen header bytes: width, height, row bytes and flags as big-endian 16-bit words, then
    // eight zeros. The pixels follow with no size word.
    std::vector<uint8_t> image = {uint8_t(width >> 8),
                                  uint8_t(width),
                                  uint8_t(height >> 8),
                                  uint8_t(height),
                                  uint8_t(rowBytes >> 8),
                                  uint8_t(rowBytes),
                                  uint8_t(flags >> 8),
                                  uint8_t(flags),
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0};
    image.insert(image.end(), pixels.begin(), pixels.end());
    return image;
}

}  // namespace

TEST_F(VellixTest, ExportGivesBackTheImportedFile) {
    const Picture pictures[] = {NoisePicture(1, 1, 1.0, 1), NoisePicture(37, 11, 0.5, 2),
                                NoisePicture(160, 80, 0.3, 3), BlankPicture(203, 9)};
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(std::to_string(picture.width) + " x " + std::to_string(picture.height));
        // MakeWindowsBitmap with default options writes the layout the exporter writes, which is
        // why exported files can be compared byte for byte.
        const std::vector<uint8_t> file = MakeWindowsBitmap(picture);
        const std::vector<uint8_t> compressed = Import(file);
        std::vector<uint8_t> plain;
        DecompressPalmBitmap(compressed, plain);
        // Decompression yields flags 0 and the same pixels, so the compressed import lost nothing.
        EXPECT_EQ(ReadPalmHeader(plain).flags, 0);
        EXPECT_EQ(DecodePalmImage(plain), picture);
        EXPECT_EQ(Export(compressed), file);
        EXPECT_EQ(Export(plain), file);
        EXPECT_EQ(Import(Export(compressed)), compressed);
    }
    EXPECT_TRUE(hooks->messages.empty());
}

TEST_F(VellixTest, ExportWritesTheClassicOneBitHeader) {
    std::vector<uint8_t> file = Export(Import(MakeWindowsBitmap(NoisePicture(50, 3, 0.5, 4))));
    // 50 pixels need 7 bytes a row, padded to 8. Three rows take 24 bytes after the 62 bytes of
    // headers and palette, 86 in all.
    ASSERT_EQ(file.size(), 62u + 8 * 3);
    ByteReader in(file.data(), file.size(), "export");
    EXPECT_EQ(in.Bytes(2), "BM");
    EXPECT_EQ(in.U32LE(), 86u);  // file size
    in.Skip(4);
    EXPECT_EQ(in.U32LE(), 62u);  // pixel offset
    EXPECT_EQ(in.U32LE(), 40u);
    EXPECT_EQ(in.I32LE(), 50);
    EXPECT_EQ(in.I32LE(), 3);
    EXPECT_EQ(in.U16LE(), 1);
    EXPECT_EQ(in.U16LE(), 1);
    EXPECT_EQ(in.U32LE(), 0u);
    EXPECT_EQ(in.U32LE(), 24u);  // image size
    EXPECT_EQ(in.U32LE(), 3780u);
    EXPECT_EQ(in.U32LE(), 3780u);
    in.Seek(54);
    // The two palette entries at 54 are black then white, each blue, green, red and a zero byte.
    EXPECT_EQ(in.Bytes(8), std::string("\0\0\0\0\xff\xff\xff\0", 8));
}

TEST_F(VellixTest, OnlyTheFlagBytesDriveDecompression) {
    const std::vector<uint8_t> image = Import(MakeWindowsBitmap(NoisePicture(70, 9, 0.5, 5)));
    std::vector<uint8_t> expected, actual;
    DecompressPalmBitmap(image, expected);
    // The size word at bytes 16 and 17 is set to 0, 1 and 65535, and the rows still come out the
    // same, so decompression follows the flag bytes and ignores the word.
    for (uint16_t sizeWord : {0, 1, 0xFFFF}) {
        std::vector<uint8_t> wrong = image;
        wrong[16] = uint8_t(sizeWord >> 8);
        wrong[17] = uint8_t(sizeWord);
        DecompressPalmBitmap(wrong, actual);
        EXPECT_EQ(actual, expected) << sizeWord;
    }
}

TEST_F(VellixTest, DamagedCompressedImagesFailWithoutReadingPastTheEnd) {
    const std::vector<uint8_t> image = Import(MakeWindowsBitmap(NoisePicture(30, 6, 0.5, 6)));
    // The closing zero byte is not needed by the rows; every shorter cut is.
    for (size_t length = 17; length + 1 < image.size(); ++length) {
        std::vector<uint8_t> cut(image.begin(), image.begin() + length);
        std::vector<uint8_t> plain = {9};
        EXPECT_THROW(DecompressPalmBitmap(cut, plain), VellixError) << length;
        // A failed decompression leaves its output as it found it.
        EXPECT_EQ(plain, std::vector<uint8_t>{9});
        hooks->messages.clear();
        std::vector<uint8_t> file;
        EXPECT_TRUE(ExportPalmBitmapData(cut, file));
        EXPECT_TRUE(file.empty());
        EXPECT_EQ(hooks->MessageTexts(), std::vector<std::string>{kExportFailed});
    }
    // A header that asks for 65535 rows of 65535 bytes from a few bytes of data.
    std::vector<uint8_t> huge = PlainImage(65535, 65535, 65535, 1, {0, 4, 0xFF, 1, 2, 3, 4, 5});
    std::vector<uint8_t> plain;
    // The first two pixel bytes land at 16 and 17 as a size word of 4. The flag 0xFF then asks for
    // eight bytes where five follow, so the data runs out in the first group of the first row.
    EXPECT_THROW(DecompressPalmBitmap(huge, plain), VellixError);

    std::vector<uint8_t> row(3, 0);
    const std::vector<uint8_t> bytes = {0xE0, 1, 2};
    // 0xE0 asks for three bytes but only two follow the flag. Starting at 4, past the three bytes,
    // fails as well.
    EXPECT_THROW(DecompressScanLine(row, bytes, 0), VellixError);
    EXPECT_THROW(DecompressScanLine(row, bytes, 4), VellixError);
}

TEST_F(VellixTest, ExportFollowsTheImagesOwnRowBytes) {
    // 12 pixels wide in rows of 2 bytes; the Windows rows are 4 bytes.
    const std::vector<uint8_t> image = PlainImage(12, 2, 2, 0, {0xF0, 0x10, 0x0F, 0xF0});
    // F0 10 gives the first 12 bits 1111 0000 0001, and 0F F0 gives 0000 1111 1111. The four spare
    // bits of each row are not pixels.
    const Picture expected = ArtPicture({"####.......#", "....########"});
    const std::vector<uint8_t> file = Export(image);
    // 12 pixels are padded to a 4-byte Windows row: 62 + 4 x 2 = 70 bytes, whatever the image's
    // own row bytes.
    ASSERT_EQ(file.size(), 62u + 4 * 2);
    std::vector<uint8_t> reimported = Import(file);
    EXPECT_EQ(ReadPalmHeader(reimported).rowBytes, 4);
    EXPECT_EQ(DecodePalmImage(reimported), expected);

    // Flags 0x8000 count as uncompressed, as the item reader takes them.
    EXPECT_EQ(Export(PlainImage(12, 2, 2, 0x8000, {0xF0, 0x10, 0x0F, 0xF0})), file);
}

TEST_F(VellixTest, InconsistentPlainImagesAreNotExported) {
    // A width of 17 needs 3 bytes a row, more than the 2 given. The last case has rows of 0 bytes
    // for a 1-pixel width.
    const std::vector<uint8_t> cases[] = {
        PlainImage(12, 2, 2, 0, {0xF0, 0x10, 0x0F}),  // a pixel byte missing
        PlainImage(17, 1, 2, 0, {0, 0}),              // rows too short for the width
        PlainImage(1, 1, 0, 0, {0}),
    };
    for (const auto& image : cases) {
        hooks->messages.clear();
        // Starts nonempty to show that a failed export clears it.
        std::vector<uint8_t> file = {1};
        EXPECT_TRUE(ExportPalmBitmapData(image, file));
        EXPECT_TRUE(file.empty());
        EXPECT_EQ(hooks->MessageTexts(), std::vector<std::string>{kExportFailed});
    }
}

TEST_F(VellixTest, ExportToAFileReplacesItOnlyWhenComplete) {
    const std::vector<uint8_t> image = Import(MakeWindowsBitmap(NoisePicture(64, 20, 0.5, 8)));
    const std::string path = PathOf("shown.bmp");
    // Success returns false and writes exactly the bytes ExportPalmBitmapData gives.
    EXPECT_FALSE(ExportPalmBitmap(path, image));
    EXPECT_EQ(ReadFile(path), AsText(Export(image)));

    WriteFile(path, "previous picture");
    // Makes the writer fail after 100 bytes: the export reports failure and the earlier file stays
    // whole.
    AtomicFileWriter::FailAfterBytesForTests(100);
    EXPECT_TRUE(ExportPalmBitmap(path, image));
    EXPECT_EQ(ReadFile(path), "previous picture");
    // -1 turns the injected failure off, so the next failure is the missing folder's own.
    AtomicFileWriter::FailAfterBytesForTests(-1);
    EXPECT_TRUE(ExportPalmBitmap(PathOf("no such folder/shown.bmp"), image));
    EXPECT_EQ(hooks->MessageTexts(), (std::vector<std::string>{kExportFailed, kExportFailed}));

    // Fewer than 17 bytes: nothing to show, nothing written, nothing said.
    hooks->messages.clear();
    EXPECT_TRUE(ExportPalmBitmap(PathOf("tiny.bmp"),
                                 std::vector<uint8_t>(image.begin(), image.begin() + 16)));
    EXPECT_FALSE(std::filesystem::exists(PathOf("tiny.bmp")));
    EXPECT_TRUE(hooks->messages.empty());
}

TEST_F(VellixTest, PalmBitmapSizeComesFromTheHeader) {
    int32_t width = -1, height = -1;
    // 0xA0B0 has its top bit set and still comes back as 41136, not negative: the words are read
    // unsigned, high byte first.
    GetPalmBitmapSize(PlainImage(0xA0B0, 0x0102, 0, 0, {}), width, height);
    EXPECT_EQ(width, 0xA0B0);
    EXPECT_EQ(height, 0x0102);
    GetPalmBitmapSize(std::vector<uint8_t>{0}, width, height);  // an item without contents
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST_F(VellixTest, DefaultBitmapIsTheCompressedAssetPicture) {
    const std::vector<uint8_t> image = GetDefaultPalmBitmap();
    PalmHeader header = ReadPalmHeader(image);
    EXPECT_EQ(header.width, 160);
    EXPECT_EQ(header.height, 80);
    EXPECT_EQ(header.rowBytes, 20);
    EXPECT_EQ(header.flags, 1);

    // The asset lies two folders above the test data folder, and importing it must give the
    // built-in bitmap byte for byte.
    std::vector<uint8_t> fromAsset;
    const auto asset = std::filesystem::path(VELLIX_TEST_DATA).parent_path().parent_path() /
                       "assets" / "default_bitmap.bmp";
    EXPECT_FALSE(ImportWindowsBitmap(asset.string(), fromAsset));
    EXPECT_EQ(image, fromAsset);
    // 160 pixels make a 20-byte row, already a multiple of four, so the export is 62 + 20 x 80 =
    // 1662 bytes.
    EXPECT_EQ(Export(image).size(), 62u + 20 * 80);

    // Two lines of writing inside a white margin.
    Picture picture = DecodePalmImage(image);
    auto blackIn = [&](int top, int bottom, int left, int right) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) count += picture.At(x, y);
        return count;
    };
    // Each half holds more than 200 black pixels, and the outer four pixels on every side hold
    // none.
    EXPECT_GT(blackIn(0, 40, 0, 160), 200);
    EXPECT_GT(blackIn(40, 80, 0, 160), 200);
    EXPECT_EQ(blackIn(0, 80, 0, 4) + blackIn(0, 80, 156, 160) + blackIn(0, 4, 0, 160) +
                  blackIn(76, 80, 0, 160),
              0);
    EXPECT_TRUE(hooks->messages.empty());
}
