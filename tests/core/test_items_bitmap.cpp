/*
 * Checks that a bitmap item keeps exactly the image its own 16-byte header describes, in either
 * layout. The builders make a compressed image (a size word, that many packed bytes and one
 * closing byte) or an uncompressed one (row bytes times height pixel bytes). Each image is read
 * from a record with extra bytes after it. GetBitmapData, the written data and GetItemSize must
 * then all agree with the image alone.
 */
#include <gtest/gtest.h>

#include "VellixError.h"
#include "clsVellixItem.h"
#include "test_items_helpers.h"

namespace {
using namespace itemtest;

// A header: width, height, row bytes, flags, eight zero bytes.
std::string Header(uint16_t width, uint16_t height, uint16_t rowBytes, uint16_t flags) {
    std::string header;
    ByteWriter out(header);
    for (uint16_t word : {width, height, rowBytes, flags}) out.U16BE(word);
    // Four big-endian words plus the eight zero bytes make the 16-byte header.
    out.Fill(8, '\0');
    return header;
}

std::string Compressed(size_t packedSize) {
    // Flags of 1 select the compressed layout, so the total is 16 + 2 + packedSize + 1 bytes, for
    // example 319 for 300 packed bytes.
    std::string image = Header(160, 80, 20, 1);
    ByteWriter out(image);
    out.U16BE(static_cast<uint16_t>(packedSize));
    // The byte values only need to differ; i * 7 wraps within a byte.
    for (size_t i = 0; i < packedSize; ++i) out.U8(static_cast<uint8_t>(i * 7));
    out.U8(0);
    return image;
}

std::string Uncompressed(uint16_t rowBytes, uint16_t height, uint16_t flags) {
    std::string image = Header(static_cast<uint16_t>(rowBytes * 8), height, rowBytes, flags);
    // Pixel bytes follow the header at once, and there are rowBytes * height of them.
    for (size_t i = 0; i < size_t{rowBytes} * height; ++i) image.push_back(static_cast<char>(i));
    return image;
}

TEST(BitmapItems, ImagesReadAndWriteByteForByte) {
    const std::string compressed = Compressed(300);
    ASSERT_EQ(compressed.size(), 319u);
    EXPECT_EQ(ToHex(compressed.substr(16, 2)), "01 2C");

    const std::string cases[] = {
        compressed,
        Uncompressed(4, 2, 0),  // 32 x 2: the pixel bytes directly after the header
        // Flags of 0 or below, 0x8000 among them, mean uncompressed.
        Uncompressed(4, 2, 0x8000),
        Uncompressed(4, 2, 0xFFFF),
        // Beyond the old limits: 100000 pixel bytes, a compressed size of 65535.
        Uncompressed(100, 1000, 0),
        Compressed(65535),
        Header(0, 0, 0, 0),
    };
    for (const std::string& image : cases) {
        // The appended text must not become part of the image: only the length the header
        // announces is kept.
        clsVellixItem item = ReadItem(kKindBitmap, image + "trailing bytes of the record");
        std::vector<uint8_t> data;
        item.GetBitmapData(data);
        EXPECT_EQ(AsString(data), image);
        EXPECT_EQ(Write(item), image);
        // The item size is the image length plus 62.
        EXPECT_EQ(item.GetItemSize(), static_cast<int32_t>(62 + image.size()));
    }
    EXPECT_EQ(Uncompressed(4, 2, 0).size(), 24u);
}

TEST(BitmapItems, TheDefaultBitmap) {
    clsVellixItem item;
    item.FillDefaultItemStruct(kKindBitmap, "B");
    std::vector<uint8_t> data;
    item.GetBitmapData(data);
    ASSERT_GE(data.size(), 19u);
    EXPECT_EQ(ToHex(AsString(data).substr(0, 8)), "00 A0 00 50 00 14 00 01");
    // The size word at offsets 16 and 17 fixes the length: 19 framing bytes plus the packed bytes.
    EXPECT_EQ(data.size(), 19u + (data[16] << 8 | data[17]));
    EXPECT_EQ(ReadItem(kKindBitmap, Write(item)).RawData(), data);
}

TEST(BitmapItems, SetBitmapDataTakesOnlyWholeImages) {
    clsVellixItem item;
    item.FillDefaultItemStruct(kKindBitmap, "B");
    const std::string before = Write(item);
    for (const std::string& image : {Compressed(10) + "x", Compressed(10).substr(0, 28),
                                     Uncompressed(4, 2, 0) + "x", std::string("short")}) {
        EXPECT_THROW(item.SetBitmapData(AsBytes(image)), VellixError);
        EXPECT_EQ(Write(item), before);
    }
    item.SetBitmapData(AsBytes(Uncompressed(4, 2, 0)));
    EXPECT_EQ(Write(item), Uncompressed(4, 2, 0));
}
}  // namespace
