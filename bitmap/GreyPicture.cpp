/*
 * Turns grey pictures into one-bit pictures and then into one-bit Windows bitmap files.
 * DitherPicture works on its own copy of the picture: it remaps every level through the 256-entry
 * table from ToneTable and then hands the copy to one of the four dither routines. Each dither
 * routine starts from BlankLike and sets its black bytes. FitPictureSize picks a scaled size and
 * checks it with FitsPalmBitmap. EncodeOneBitWindowsBitmap writes the header through
 * WriteOneBitWindowsHeader and appends the packed rows.
 */
#include "GreyPicture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Bitmap.h"
#include "ByteStream.h"

namespace {
constexpr int kMidLevel = 128;
constexpr int kWhite = 255;

// An all-white picture of the same size. The pixel count is multiplied in size_t, so large sides
// cannot overflow int32_t.
OneBitPicture BlankLike(const GreyPicture& picture) {
    return {picture.width, picture.height,
            std::vector<uint8_t>(
                static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height), 0)};
}

// One diffusion share: where it goes (columns right, rows down) and its weight.
struct Share {
    int dx;
    int dy;
    int weight;
};

// Error diffusion with the shares given, each weight / divisor of a pixel's
// error rounded toward zero. The errors of the rows still ahead are kept in
// rolling row buffers, so memory is a few rows whatever the height.
template <size_t N>
OneBitPicture DiffuseError(const GreyPicture& picture, const std::array<Share, N>& shares,
                           int divisor) {
    // Each pixel takes the level and carried error at its place, becomes black below kMidLevel,
    // and passes on the difference between what it held and what it shows.
    OneBitPicture result = BlankLike(picture);
    const int width = picture.width;
    int rowsAhead = 0;
    for (const Share& share : shares) rowsAhead = std::max(rowsAhead, share.dy);
    // Two spare columns on each side take the shares that fall off the edges.
    constexpr int kMargin = 2;
    // errors[0] holds the current row and errors[dy] the row dy below it. The margins cover dx
    // from -2 to 2, which includes the -1 of both share sets and the 2 of Atkinson.
    std::vector<std::vector<int>> errors(
        static_cast<size_t>(rowsAhead) + 1,
        std::vector<int>(static_cast<size_t>(width) + 2 * kMargin));
    for (int32_t y = 0; y < picture.height; ++y) {
        std::vector<int>& current = errors[0];
        for (int32_t x = 0; x < width; ++x) {
            // The sum can fall outside 0..255 once errors pile up. Only its comparison with
            // kMidLevel matters.
            const int value = picture.At(x, y) + current[static_cast<size_t>(x + kMargin)];
            const bool black = value < kMidLevel;
            // For example, value 100 turns black and passes on +100, while value 200 turns white
            // and passes on -55.
            const int error = value - (black ? 0 : kWhite);
            result.black[static_cast<size_t>(y) * static_cast<size_t>(width) +
                         static_cast<size_t>(x)] = black ? 1 : 0;
            for (const Share& share : shares) {
                // Integer division rounds toward zero in both directions. Floyd-Steinberg's 7/16
                // share of +100 is 43, and of -55 it is -24.
                errors[static_cast<size_t>(share.dy)]
                      [static_cast<size_t>(x + share.dx + kMargin)] +=
                    error * share.weight / divisor;
            }
        }
        // The next row's buffer moves to the front. The finished row's buffer, now at the back, is
        // cleared so it can serve as the furthest row ahead.
        std::rotate(errors.begin(), errors.begin() + 1, errors.end());
        std::fill(errors.back().begin(), errors.back().end(), 0);
    }
    return result;
}

// The 8 x 8 Bayer matrix: each entry is the order in which that pixel of a
// block turns white as the level rises.
constexpr std::array<std::array<uint8_t, 8>, 8> kBayer8 = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

// std::lround rounds halves away from zero, so 127.5 gives 128 before the clamp to 0..255.
uint8_t ClampLevel(double value) {
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, static_cast<long>(kWhite)));
}
}  // namespace

// Names are matched through DitherMethodName so that both directions use one spelling. method is
// left as it was when no name matches.
bool ParseDitherMethod(std::string_view name, DitherMethod& method) {
    for (DitherMethod each : {DitherMethod::Threshold, DitherMethod::FloydSteinberg,
                              DitherMethod::Atkinson, DitherMethod::Ordered}) {
        if (name == DitherMethodName(each)) {
            method = each;
            return true;
        }
    }
    return false;
}

std::string_view DitherMethodName(DitherMethod method) {
    switch (method) {
        case DitherMethod::Threshold:
            return "threshold";
        case DitherMethod::FloydSteinberg:
            return "floyd";
        case DitherMethod::Atkinson:
            return "atkinson";
        case DitherMethod::Ordered:
            return "ordered";
    }
    // A value outside the enumerators gets the same fallback as DitherPicture.
    return "floyd";
}

std::array<uint8_t, 256> ToneTable(const ToneAdjustment& tones) {
    // A NaN or infinite gamma is taken as 1 before clamping, because std::clamp gives no useful
    // answer for NaN.
    const double gamma =
        std::clamp(std::isfinite(tones.gamma) ? tones.gamma : 1.0, kMinGamma, kMaxGamma);
    const int brightness = std::clamp(tones.brightness, kMinToneStep, kMaxToneStep);
    const int contrast = std::clamp(tones.contrast, kMinToneStep, kMaxToneStep);
    // Contrast stretches or squeezes the levels about the middle; at 100 the
    // slope is steep enough that every level is black or white.
    const double slope = contrast == kMaxToneStep ? double(kWhite + 1) * kWhite
                         : contrast >= 0          ? 100.0 / (100 - contrast)
                                                  : (100.0 + contrast) / 100.0;
    std::array<uint8_t, 256> table{};
    for (int level = 0; level < 256; ++level) {
        // With gamma 2, level 64 becomes 255 * (64/255)^0.5, about 127.7.
        double value = kWhite * std::pow(level / double(kWhite), 1.0 / gamma);
        value += brightness * kWhite / 100.0;
        // Clamping before the contrast step keeps levels pushed past black or white by brightness
        // at the end, so contrast cannot stretch them further.
        value = (std::clamp(value, 0.0, double(kWhite)) - kWhite / 2.0) * slope + kWhite / 2.0;
        uint8_t result = ClampLevel(value);
        table[static_cast<size_t>(level)] = tones.invert ? uint8_t(kWhite - result) : result;
    }
    return table;
}

void AdjustTones(GreyPicture& picture, const ToneAdjustment& tones) {
    const std::array<uint8_t, 256> table = ToneTable(tones);
    for (uint8_t& level : picture.grey) level = table[level];
}

OneBitPicture ThresholdDither(const GreyPicture& picture, int level) {
    OneBitPicture result = BlankLike(picture);
    // level is compared as an int. Any level above 255 makes every pixel black, and 0 or below
    // makes every pixel white.
    for (size_t i = 0; i < picture.grey.size(); ++i) result.black[i] = picture.grey[i] < level;
    return result;
}

OneBitPicture FloydSteinbergDither(const GreyPicture& picture) {
    constexpr std::array<Share, 4> kShares{{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}};
    return DiffuseError(picture, kShares, 16);
}

OneBitPicture AtkinsonDither(const GreyPicture& picture) {
    constexpr std::array<Share, 6> kShares{
        {{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}}};
    return DiffuseError(picture, kShares, 8);
}

OneBitPicture OrderedDither(const GreyPicture& picture) {
    OneBitPicture result = BlankLike(picture);
    for (int32_t y = 0; y < picture.height; ++y) {
        const auto& row = kBayer8[static_cast<size_t>(y % 8)];
        for (int32_t x = 0; x < picture.width; ++x) {
            // The thresholds run from 2 for M = 0 to 254 for M = 63. A flat level 128 is at or
            // above the threshold for M 0 to 31, so 32 of the 64 cells in each block turn white.
            const int threshold = 4 * row[static_cast<size_t>(x % 8)] + 2;
            result.black[static_cast<size_t>(y) * static_cast<size_t>(picture.width) +
                         static_cast<size_t>(x)] = picture.At(x, y) < threshold;
        }
    }
    return result;
}

// The picture is taken by value, so the tone adjustment changes only this copy.
OneBitPicture DitherPicture(GreyPicture picture, const DitherChoice& choice) {
    AdjustTones(picture, choice.tones);
    switch (choice.method) {
        case DitherMethod::Threshold:
            return ThresholdDither(picture, choice.level);
        case DitherMethod::FloydSteinberg:
            return FloydSteinbergDither(picture);
        case DitherMethod::Atkinson:
            return AtkinsonDither(picture);
        case DitherMethod::Ordered:
            return OrderedDither(picture);
    }
    return FloydSteinbergDither(picture);
}

bool FitsPalmBitmap(PictureSize size) {
    if (size.width < 1 || size.height < 1 || size.width > kMaxPalmBitmapSide ||
        size.height > kMaxPalmBitmapSide) {
        return false;
    }
    // The size is reckoned with the Windows row stride, whole bytes padded to a multiple of 4. For
    // example, 160 x 160 needs 16 + 20 * 160 = 3216 bytes.
    const auto stride = static_cast<size_t>(GetWindowsRowStride(size.width));
    return kPalmHeaderSize + stride * static_cast<size_t>(size.height) <= kMaxPalmImageSize;
}

PictureSize FitPictureSize(PictureSize source, PictureSize box, bool enlarge) {
    if (source.width < 1 || source.height < 1 || box.width < 1 || box.height < 1) return {};
    // For example, 320 x 200 into a 160 x 160 box gives min(0.5, 0.8) = 0.5, which is 160 x 100.
    double scale = std::min(double(box.width) / source.width, double(box.height) / source.height);
    if (!enlarge) scale = std::min(scale, 1.0);
    auto sized = [&](double factor) {
        return PictureSize{
            static_cast<int32_t>(std::clamp(std::lround(source.width * factor), 1L, 1L << 30)),
            static_cast<int32_t>(std::clamp(std::lround(source.height * factor), 1L, 1L << 30))};
    };
    PictureSize size = sized(scale);
    if (FitsPalmBitmap(size)) return size;
    // Too large for an item: from the largest scale the sides and the byte count
    // allow, the longer side steps down a pixel at a time until the picture fits.
    const double bits = double(kMaxPalmImageSize - kPalmHeaderSize) * 8;
    scale = std::min({double(kMaxPalmBitmapSide) / source.width,
                      double(kMaxPalmBitmapSide) / source.height,
                      std::sqrt(bits / (double(source.width) * source.height)) * 1.01, scale});
    const bool wide = source.width >= source.height;
    const double ratio =
        wide ? double(source.height) / source.width : double(source.width) / source.height;
    for (auto longSide =
             static_cast<int32_t>(std::ceil((wide ? source.width : source.height) * scale));
         longSide > 1; --longSide) {
        const auto shortSide = static_cast<int32_t>(std::max(1L, std::lround(longSide * ratio)));
        size = wide ? PictureSize{longSide, shortSide} : PictureSize{shortSide, longSide};
        if (FitsPalmBitmap(size)) return size;
    }
    // Reached only when no long side above 1 fits.
    return {1, 1};
}

std::vector<uint8_t> EncodeOneBitWindowsBitmap(const OneBitPicture& picture) {
    constexpr uint32_t kHeaderSize = 62;
    const auto stride = static_cast<size_t>(GetWindowsRowStride(picture.width));
    const auto imageSize = static_cast<uint32_t>(stride * static_cast<size_t>(picture.height));
    std::string out;
    out.reserve(kHeaderSize + imageSize);
    WriteOneBitWindowsHeader(out, picture.width, picture.height);
    ByteWriter writer(out);
    std::vector<uint8_t> row(stride);
    // y counts down from height - 1 to 0, writing the bottom row first as the Windows layout
    // requires.
    for (int32_t y = picture.height; y-- > 0;) {
        // White is a set bit; the padding at the row's end stays white.
        std::fill(row.begin(), row.end(), uint8_t{0xff});
        for (int32_t x = 0; x < picture.width; ++x) {
            // Black clears the pixel's bit, with the leftmost pixel in the most significant bit.
            // For example, x = 9 clears 0x40 in byte 1.
            if (picture.At(x, y)) row[static_cast<size_t>(x) / 8] &= uint8_t(~(0x80u >> (x % 8)));
        }
        writer.Bytes(row);
    }
    return {out.begin(), out.end()};
}
