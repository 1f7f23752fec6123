/*
 * Checks the import of Windows bitmap files into Palm images, using pictures written by
 * MakeWindowsBitmap and read back with DecodePalmImage. A one-bit picture becomes a compressed
 * image, flags 1, whose rows have the Windows stride. Each group of eight row bytes is led by a
 * flag byte marking the bytes that differ from the row above. A big-endian size word sits at bytes
 * 16 and 17, and a zero byte closes the image. When those rows would pass 65000 bytes the image
 * stays uncompressed with a message, refused files leave the image untouched with exactly one
 * message, and ConvertWindowsBitmapData returns a reason instead of reporting.
 */
#include <gtest/gtest.h>

#include "Bitmap.h"
#include "BitmapTestSupport.h"
#include "Globals.h"
#include "TestEnvironment.h"
#include "VellixError.h"
#include "clsSettings.h"

namespace {

const std::string kImportFailed = "Failed to import bitmap!\r\nDefault Bitmap imported.";
const std::string kBitDepth = "Bitdepth needs to be 1 (black and white)";
const std::string kTooLarge =
    "Compressed bitmap size to large!\rCompressed Size limited to 65000 bytes";

// Converts the file bytes, expecting success and no message.
std::vector<uint8_t> Import(const std::vector<uint8_t>& fileBytes) {
    std::vector<uint8_t> image;
    EXPECT_FALSE(ImportWindowsBitmapData(fileBytes, image));
    return image;
}

size_t SizeWord(const std::vector<uint8_t>& image) {
    // The count covers the flag and row bytes only, not the 16-byte header, the word itself or the
    // closing zero.
    return size_t(image[16]) << 8 | image[17];
}

}  // namespace

TEST_F(VellixTest, ImportedPicturesDecodeToTheSamePixels) {
    const std::vector<Picture> pictures = {
        NoisePicture(1, 1, 1.0, 1),
        NoisePicture(7, 3, 0.5, 2),
        NoisePicture(33, 17, 0.3, 3),
        NoisePicture(160, 80, 0.5, 4),
        NoisePicture(203, 9, 0.02, 5),  // mostly repeated bytes
        BlankPicture(64, 10),
        ArtPicture({"#.#.#.#.#.#.#.#.#", "#################", ".#.#.#.#.#.#.#.#.",
                    "#################", "#.......#.......#"}),
    };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(std::to_string(picture.width) + " x " + std::to_string(picture.height));
        std::vector<uint8_t> image = Import(MakeWindowsBitmap(picture));
        // Every picture here fits compressed, so flags are 1.
        EXPECT_EQ(ReadPalmHeader(image).flags, 1);
        EXPECT_EQ(DecodePalmImage(image), picture);
    }
    EXPECT_TRUE(hooks->messages.empty());
}

TEST_F(VellixTest, PaletteOrderNewerHeadersAndTopDownRowsGiveTheSameImage) {
    Picture picture = NoisePicture(21, 6, 0.4, 7);
    std::vector<uint8_t> expected = Import(MakeWindowsBitmap(picture));
    for (WindowsBitmapOptions options :
         {WindowsBitmapOptions{.whiteFirst = true}, WindowsBitmapOptions{.infoSize = 124},
          WindowsBitmapOptions{.infoSize = 108, .whiteFirst = true, .topDown = true},
          WindowsBitmapOptions{.topDown = true}}) {
        SCOPED_TRACE(std::to_string(options.infoSize) + (options.whiteFirst ? " white first" : "") +
                     (options.topDown ? " top down" : ""));
        // Palette order, header size and row order change only how the file is laid out, so each
        // must decode to the same pixels.
        EXPECT_EQ(DecodePalmImage(Import(MakeWindowsBitmap(picture, options))), picture);
    }
}

TEST_F(VellixTest, RowBytesAreTheWindowsRowStride) {
    // Row bytes round the width up to whole 32-bit words: 33 pixels need 5 bytes, stored as 8, and
    // 161 need 21, stored as 24.
    const std::pair<int32_t, uint16_t> cases[] = {{1, 4},    {8, 4},    {32, 4},  {33, 8},
                                                  {160, 20}, {161, 24}, {200, 28}};
    for (auto [width, rowBytes] : cases) {
        std::vector<uint8_t> image = Import(MakeWindowsBitmap(BlankPicture(width, 2)));
        PalmHeader header = ReadPalmHeader(image);
        EXPECT_EQ(header.width, width);
        EXPECT_EQ(header.height, 2);
        EXPECT_EQ(header.rowBytes, rowBytes) << "width " << width;
        EXPECT_EQ(std::vector<uint8_t>(image.begin() + 8, image.begin() + 16),
                  std::vector<uint8_t>(8, 0));
    }
}

TEST_F(VellixTest, FirstRowIsWrittenOutWholeAndRepeatedRowsCostOneFlagPerGroup) {
    // All white: the first row's 20 bytes go out under flags FF FF F0, every
    // further row is three empty flag bytes.
    std::vector<uint8_t> image = Import(MakeWindowsBitmap(BlankPicture(160, 80)));
    // Three flag bytes cover 20 row bytes: FF sends bytes 0 to 7, FF bytes 8 to 15 and F0 the last
    // four, with its low bits standing for bytes beyond the row.
    std::vector<uint8_t> firstRow = {0xFF};
    firstRow.insert(firstRow.end(), 8, 0x00);
    firstRow.push_back(0xFF);
    firstRow.insert(firstRow.end(), 8, 0x00);
    firstRow.push_back(0xF0);
    firstRow.insert(firstRow.end(), 4, 0x00);
    // 16 header bytes, 2 for the size word, 23 for the first row, 3 for each of the other 79 and a
    // closing zero make 279 bytes.
    ASSERT_EQ(image.size(), 19u + 23 + 79 * 3);
    EXPECT_EQ(SizeWord(image), 23u + 79 * 3);
    EXPECT_EQ(std::vector<uint8_t>(image.begin() + 18, image.begin() + 41), firstRow);
    // The 237 empty flag bytes and the closing zero.
    EXPECT_EQ(std::vector<uint8_t>(image.begin() + 41, image.end()),
              std::vector<uint8_t>(79 * 3 + 1, 0x00));

    // Any 160-wide picture: the first row's flags are FF, FF, F0.
    image = Import(MakeWindowsBitmap(NoisePicture(160, 80, 0.5, 9)));
    // Each FF is followed by eight bytes, so the flags sit 9 bytes apart.
    EXPECT_EQ(image[18], 0xFF);
    EXPECT_EQ(image[18 + 9], 0xFF);
    EXPECT_EQ(image[18 + 18], 0xF0);
}

TEST_F(VellixTest, CompressScanLineSendsOnlyChangedBytes) {
    const std::vector<uint8_t> previous = {1, 0, 3, 0, 5, 0, 7, 0, 9, 0};
    const std::vector<uint8_t> current = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::vector<uint8_t> out = {0xAA, 0xAA};  // replaced, not appended to
    // In bytes 0 to 7, bytes 1, 3, 5 and 7 changed, giving bits 6, 4, 2 and 0, flag 0x55 and their
    // four values. In bytes 8 and 9 only 9 changed, giving flag 0x40 and the 10. That is seven
    // bytes.
    EXPECT_EQ(CompressScanLine(current, previous, out, false), 7u);
    EXPECT_EQ(out, (std::vector<uint8_t>{0x55, 2, 4, 6, 8, 0x40, 10}));
    // With the last argument true every byte is sent, as for a first row: 0xFF with eight bytes,
    // then 0xC0 for the last two.
    EXPECT_EQ(CompressScanLine(current, previous, out, true), 12u);
    EXPECT_EQ(out, (std::vector<uint8_t>{0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 0xC0, 9, 10}));
    EXPECT_EQ(CompressScanLine(current, current, out, false), 2u);
    EXPECT_EQ(out, (std::vector<uint8_t>{0x00, 0x00}));
    // A previous row shorter than the current one throws.
    EXPECT_THROW(CompressScanLine(current, std::span(previous).first(9), out, false), VellixError);
}

TEST_F(VellixTest, SizeWordIsBigEndianUpToTheLimit) {
    // A white picture 32 wide costs 5 bytes for the first row and 1 per further
    // row; 256 wide costs 36 and then 4 per row.
    const struct {
        int32_t width, height;
        uint8_t high, low;
    } cases[] = {{32, 196, 0x00, 0xC8}, {32, 296, 0x01, 0x2C}, {256, 16242, 0xFD, 0xE8}};
    for (const auto& c : cases) {
        std::vector<uint8_t> image = Import(MakeWindowsBitmap(BlankPicture(c.width, c.height)));
        ASSERT_EQ(ReadPalmHeader(image).flags, 1);
        EXPECT_EQ(image[16], c.high);
        EXPECT_EQ(image[17], c.low);
        // The file is the counted bytes plus the 16-byte header, the word and the closing zero.
        EXPECT_EQ(image.size(), 19 + SizeWord(image));
    }
    EXPECT_TRUE(hooks->messages.empty());
}

TEST_F(VellixTest, PicturesThatDoNotCompressTo65000BytesStayUncompressed) {
    // 256 x 16243 would compress to 36 + 16242 x 4 = 65004 bytes, four over the limit.
    const Picture pictures[] = {BlankPicture(256, 16243),  // 65004 bytes, just over
                                NoisePicture(512, 1100, 0.5, 11)};
    for (const Picture& picture : pictures) {
        hooks->messages.clear();
        std::vector<uint8_t> image = Import(MakeWindowsBitmap(picture));
        PalmHeader header = ReadPalmHeader(image);
        EXPECT_EQ(header.flags, 0);
        // Uncompressed means 16 header bytes and the rows, nothing more.
        EXPECT_EQ(image.size(), 16u + size_t(header.rowBytes) * header.height);
        EXPECT_EQ(DecodePalmImage(image), picture);
        // The picture is still converted, with one warning carrying the program's title and an OK
        // button.
        ASSERT_EQ(hooks->messages.size(), 1u);
        EXPECT_EQ(hooks->messages[0].text, kTooLarge);
        EXPECT_EQ(hooks->messages[0].title, kAppTitle);
        EXPECT_EQ(hooks->messages[0].buttons, MessageButtons::OK);
    }
}

// The message is one like every other: an unattended conversion with messages
// suppressed and logged keeps it in the log and shows nothing.
TEST_F(VellixTest, TheTooLargeMessageFollowsTheMessageSettings) {
    for (const char* key : {"Suppress Error Messages", "Log Errors"}) {
        gSettings->GetSetting(key);
        gSettings->SetSetting(key, "1");
    }
    CommandLineMode = true;
    std::vector<uint8_t> image = Import(MakeWindowsBitmap(BlankPicture(256, 16243)));
    EXPECT_EQ(ReadPalmHeader(image).flags, 0);
    EXPECT_TRUE(hooks->messages.empty());
    // The log entry is the message text followed by two CR LF pairs.
    EXPECT_EQ(ReadFile("Error.log"), kTooLarge + "\r\n\r\n");
}

TEST_F(VellixTest, TheWidestTallestAndLargestPicturesAreAccepted) {
    // At 4096 bytes a row the 170 rows come to 696336 bytes with the header, within the 700000
    // limit. Compressed, each row would still cost 512 flag bytes, so it stays uncompressed. One
    // more row is refused further down.
    const Picture pictures[] = {BlankPicture(32767, 170),  // 16 + 4096 x 170 bytes
                                BlankPicture(1, 32767)};
    for (const Picture& picture : pictures) {
        // The 1-pixel column is one group a row: 5 + 32766 = 32771 bytes compressed.
        std::vector<uint8_t> image = Import(MakeWindowsBitmap(picture));
        EXPECT_LE(image.size(), kMaxPalmImageSize);
        EXPECT_EQ(DecodePalmImage(image), picture);
    }
}

TEST_F(VellixTest, OtherBitDepthsAreRefusedAndTheImageIsKept) {
    for (uint16_t bitCount : {2, 4, 8, 16, 24, 32}) {
        hooks->messages.clear();
        // Starts with three bytes to show that a refused import leaves the image as it was.
        std::vector<uint8_t> image = {1, 2, 3};
        EXPECT_TRUE(ImportWindowsBitmapData(
            MakeWindowsBitmap(NoisePicture(10, 4, 0.5, 1), {.bitCount = bitCount}), image));
        EXPECT_EQ(image, (std::vector<uint8_t>{1, 2, 3}));
        // The bit-depth message replaces the general import failure.
        EXPECT_EQ(hooks->MessageTexts(), std::vector<std::string>{kBitDepth}) << bitCount;
    }
}

TEST_F(VellixTest, DamagedOrUnsupportedFilesFailCleanly) {
    const std::vector<uint8_t> good = MakeWindowsBitmap(NoisePicture(20, 5, 0.5, 3));
    // Overwrites bytes of the 82-byte good file at header offsets: 10 pixel offset, 14 header
    // size, 18 width, 22 height, 28 bit count, 30 compression.
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> file = good;
        std::copy(bytes.begin(), bytes.end(), file.begin() + at);
        return file;
    };
    auto le32 = [](uint32_t v) {
        return std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16),
                                    uint8_t(v >> 24)};
    };
    // 0x10014 and 0x10005 keep the true width 20 and height 5 in their low 16 bits, so only a
    // check of all 32 bits refuses them. 0x80000000 is the one height whose negation does not fit
    // in 32 bits, and 32767 x 171 needs 700432 bytes.
    const struct {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"empty", {}},
        {"only the file header", std::vector<uint8_t>(good.begin(), good.begin() + 14)},
        {"headers without rows", std::vector<uint8_t>(good.begin(), good.begin() + 62)},
        {"last row one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"no BM mark", patched(0, {'P', 'K'})},
        {"text file", BytesOf(std::string(200, 'x'))},
        {"bit count 0", patched(28, {0, 0})},
        {"compressed", patched(30, le32(1))},
        {"small information header", patched(14, le32(12))},
        {"width 0", patched(18, le32(0))},
        {"negative width", patched(18, le32(uint32_t(-20)))},
        {"width beyond 32767", MakeWindowsBitmap(BlankPicture(32768, 1))},
        {"width whose low 16 bits look fine", patched(18, le32(0x10014))},
        {"height 0", patched(22, le32(0))},
        {"height beyond 32767", MakeWindowsBitmap(BlankPicture(1, 32768))},
        {"height whose low 16 bits look fine", patched(22, le32(0x10005))},
        {"most negative height", patched(22, le32(0x80000000))},
        {"picture beyond 700000 bytes", MakeWindowsBitmap(BlankPicture(32767, 171))},
        {"pixel offset past the end", patched(10, le32(0xFFFFFFF0))},
        {"pixel offset inside the headers", patched(10, le32(20))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hooks->messages.clear();
        std::vector<uint8_t> image = {7};
        // Every case returns true, leaves the image as {7} and raises the general failure message,
        // even for bit count 0.
        EXPECT_TRUE(ImportWindowsBitmapData(c.file, image));
        EXPECT_EQ(image, std::vector<uint8_t>{7});
        EXPECT_EQ(hooks->MessageTexts(), std::vector<std::string>{kImportFailed});
    }
}

TEST_F(VellixTest, ImportFromAFile) {
    Picture picture = NoisePicture(40, 12, 0.5, 5);
    WriteFile(PathOf("picture.bmp"),
              std::string(reinterpret_cast<const char*>(MakeWindowsBitmap(picture).data()),
                          MakeWindowsBitmap(picture).size()));
    std::vector<uint8_t> image;
    EXPECT_FALSE(ImportWindowsBitmap(PathOf("picture.bmp"), image));
    EXPECT_EQ(DecodePalmImage(image), picture);

    std::vector<uint8_t> kept = image;
    EXPECT_TRUE(ImportWindowsBitmap(PathOf("missing.bmp"), image));
    EXPECT_TRUE(ImportWindowsBitmap(dir_.string(), image));  // a folder
    // Both failures keep the image from the earlier import, and each raises one message.
    EXPECT_EQ(image, kept);
    EXPECT_EQ(hooks->MessageTexts(), (std::vector<std::string>{kImportFailed, kImportFailed}));
}

// The quiet conversion tells nobody and returns why it refused; the reporting
// import still says what it always said about the same files.
TEST_F(VellixTest, QuietConversionGivesTheReasonAndReportsNothing) {
    const std::string unreadable =
        "The file is not a Windows bitmap that can be read: it is damaged, cut short or of "
        "another kind.";
    const std::vector<uint8_t> good = MakeWindowsBitmap(NoisePicture(20, 5, 0.5, 3));
    std::vector<uint8_t> compressedRows = good;
    // Byte 30 is the low byte of the compression field.
    compressedRows[30] = 1;
    const struct {
        const char* what;
        std::vector<uint8_t> file;
        std::string reason;                 // "" when converted
        std::vector<std::string> reported;  // by ImportWindowsBitmapData
    } cases[] = {
        {"one-bit", good, "", {}},
        {"compresses beyond 65000 bytes",
         MakeWindowsBitmap(BlankPicture(256, 16243)),
         "",
         {kTooLarge}},
        {"eight bits a pixel",
         MakeWindowsBitmap(BlankPicture(10, 4), {.bitCount = 8}),
         "The picture uses 8 bits a pixel; only one-bit (black and white) bitmaps can be loaded.",
         {kBitDepth}},
        {"last row one byte short",
         std::vector<uint8_t>(good.begin(), good.end() - 1),
         unreadable,
         {kImportFailed}},
        {"text file", BytesOf(std::string(200, 'x')), unreadable, {kImportFailed}},
        {"compressed rows",
         compressedRows,
         "The bitmap's rows are stored compressed; only uncompressed one-bit bitmaps can be "
         "loaded.",
         {kImportFailed}},
        {"width beyond 32767",
         MakeWindowsBitmap(BlankPicture(32768, 1)),
         "The file gives the picture as 32768 x 1 pixels; width and height must each be from 1 "
         "to 32767.",
         {kImportFailed}},
        {"picture beyond 700000 bytes",
         MakeWindowsBitmap(BlankPicture(32767, 171)),
         "At 32767 x 171 pixels the picture would take 700432 bytes, more than the 700000 a "
         "Bitmap item may hold.",
         {kImportFailed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        hooks->messages.clear();
        std::vector<uint8_t> quiet = {7};
        // The quiet call returns "" on success and raises no message in any case here.
        EXPECT_EQ(ConvertWindowsBitmapData(c.file, quiet), c.reason);
        EXPECT_TRUE(hooks->messages.empty());

        std::vector<uint8_t> reported = {7};
        // The reporting import returns true exactly when the quiet one gives a reason, and both
        // leave the same bytes.
        EXPECT_EQ(ImportWindowsBitmapData(c.file, reported), !c.reason.empty());
        EXPECT_EQ(hooks->MessageTexts(), c.reported);
        EXPECT_EQ(quiet, reported);
        if (c.reason.empty()) {
            // Only the picture whose compressed rows do not fit is kept uncompressed.
            EXPECT_EQ(IsCompressedPalmBitmap(quiet), c.reported.empty());
        } else {
            // A refused file leaves the caller's bytes as they were.
            EXPECT_EQ(quiet, std::vector<uint8_t>{7});
        }
    }
}

TEST_F(VellixTest, CompressPalmBitmapReportsRowsThatDoNotFit) {
    std::vector<uint8_t> small, large;
    // The 256 x 16243 picture comes back uncompressed, the 20 x 5 one compressed.
    ASSERT_EQ(ConvertWindowsBitmapData(MakeWindowsBitmap(BlankPicture(256, 16243)), large), "");
    ASSERT_EQ(ConvertWindowsBitmapData(MakeWindowsBitmap(NoisePicture(20, 5, 0.5, 3)), small), "");
    std::vector<uint8_t> plain;
    DecompressPalmBitmap(small, plain);

    std::vector<uint8_t> packed = {7};
    // Compressing the decompressed small picture returns false and gives back the imported bytes
    // exactly, with no message.
    EXPECT_FALSE(CompressPalmBitmap(plain, packed));
    EXPECT_EQ(packed, small);
    EXPECT_TRUE(hooks->messages.empty());

    packed = {7};
    // The uncompressed large image would pass 65000 bytes, so the call returns true, leaves its
    // output untouched and raises the too-large message.
    EXPECT_TRUE(CompressPalmBitmap(large, packed));
    EXPECT_EQ(packed, std::vector<uint8_t>{7});
    EXPECT_EQ(hooks->MessageTexts(), std::vector<std::string>{kTooLarge});
}
