#pragma once

// Pictures, a one-bit Windows bitmap writer and a Palm bitmap decoder written
// straight from the file formats, independent of the code under test.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> black;  // one entry per pixel, rows from the top

    bool At(int32_t x, int32_t y) const { return black[size_t(y) * size_t(width) + size_t(x)]; }
    bool operator==(const Picture&) const = default;
};

inline Picture BlankPicture(int32_t width, int32_t height) {
    return Picture{width, height, std::vector<uint8_t>(size_t(width) * size_t(height), 0)};
}

// Black pixels with the given probability; the same seed gives the same picture.
inline Picture NoisePicture(int32_t width, int32_t height, double density, unsigned seed) {
    Picture picture = BlankPicture(width, height);
    std::mt19937 random(seed);
    std::bernoulli_distribution isBlack(density);
    for (auto& pixel : picture.black) pixel = isBlack(random);
    return picture;
}

// Rows of text art, '#' black, anything else white.
inline Picture ArtPicture(const std::vector<std::string>& rows) {
    Picture picture = BlankPicture(int32_t(rows[0].size()), int32_t(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            picture.black[y * rows[0].size() + x] = rows[y][x] == '#';
    return picture;
}

struct WindowsBitmapOptions {
    uint16_t bitCount = 1;
    uint32_t infoSize = 40;   // 40, or 108/124 for the newer headers
    bool whiteFirst = false;  // colour table white, black instead of black, white
    bool topDown = false;     // rows from the top, negative height
};

inline void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// A Windows bitmap file of the picture, laid out as the editor's own export
// writes it when the options are left alone.
inline std::vector<uint8_t> MakeWindowsBitmap(const Picture& picture,
                                              WindowsBitmapOptions options = {}) {
    const uint32_t stride = (uint32_t(picture.width) * options.bitCount + 31) / 32 * 4;
    const uint32_t imageSize = stride * uint32_t(picture.height);
    const uint32_t pixelOffset = 14 + options.infoSize + 8;
    std::vector<uint8_t> out{'B', 'M'};
    PutLE(out, pixelOffset + imageSize, 4);
    PutLE(out, 0, 4);
    PutLE(out, pixelOffset, 4);
    PutLE(out, options.infoSize, 4);
    PutLE(out, uint32_t(picture.width), 4);
    PutLE(out, uint32_t(options.topDown ? -picture.height : picture.height), 4);
    PutLE(out, 1, 2);
    PutLE(out, options.bitCount, 2);
    PutLE(out, 0, 4);
    PutLE(out, imageSize, 4);
    PutLE(out, 3780, 4);
    PutLE(out, 3780, 4);
    PutLE(out, 0, 4);
    PutLE(out, 0, 4);
    out.resize(14 + options.infoSize, 0);
    std::vector<uint8_t> black{0, 0, 0, 0}, white{255, 255, 255, 0};
    const auto& first = options.whiteFirst ? white : black;
    const auto& second = options.whiteFirst ? black : white;
    out.insert(out.end(), first.begin(), first.end());
    out.insert(out.end(), second.begin(), second.end());
    for (int32_t i = 0; i < picture.height; ++i) {
        int32_t y = options.topDown ? i : picture.height - 1 - i;
        std::vector<uint8_t> row(stride, 0);
        if (options.bitCount == 1) {
            for (int32_t x = 0; x < picture.width; ++x) {
                bool index = picture.At(x, y) == options.whiteFirst;  // index of the colour
                if (index) row[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

struct PalmHeader {
    uint16_t width, height, rowBytes, flags;
};

inline PalmHeader ReadPalmHeader(const std::vector<uint8_t>& image) {
    auto word = [&](size_t at) { return uint16_t(image.at(at) << 8 | image.at(at + 1)); };
    return {word(0), word(2), word(4), word(6)};
}

// Decodes a Palm image of flags 0 or 1 bit by bit, checking the framing of a
// compressed one (size word, closing zero byte) on the way.
inline Picture DecodePalmImage(const std::vector<uint8_t>& image) {
    PalmHeader header = ReadPalmHeader(image);
    std::vector<uint8_t> pixels;
    if (header.flags == 0) {
        EXPECT_EQ(image.size(), 16u + size_t(header.rowBytes) * header.height);
        pixels.assign(image.begin() + 16, image.end());
    } else {
        EXPECT_EQ(header.flags, 1);
        size_t pos = 18;
        std::vector<uint8_t> row(header.rowBytes, 0);
        for (int y = 0; y < header.height; ++y) {
            for (size_t group = 0; group * 8 < header.rowBytes; ++group) {
                uint8_t flag = image.at(pos++);
                for (size_t bit = 0; bit < 8; ++bit) {
                    size_t index = group * 8 + bit;
                    bool sent = (flag >> (7 - bit)) & 1;
                    if (index >= header.rowBytes) {
                        EXPECT_FALSE(sent) << "flag bit beyond the row";
                    } else if (sent) {
                        row[index] = image.at(pos++);
                    }
                }
            }
            pixels.insert(pixels.end(), row.begin(), row.end());
        }
        EXPECT_EQ(image.at(16) << 8 | image.at(17), int(pos - 18)) << "size word";
        EXPECT_EQ(image.size(), pos + 1);
        EXPECT_EQ(image.back(), 0);
    }
    Picture picture = BlankPicture(header.width, header.height);
    for (int y = 0; y < header.height; ++y)
        for (int x = 0; x < header.width; ++x)
            picture.black[size_t(y) * header.width + x] =
                (pixels.at(size_t(y) * header.rowBytes + x / 8) >> (7 - x % 8)) & 1;
    return picture;
}

inline std::vector<uint8_t> BytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}
