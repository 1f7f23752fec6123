#pragma once

// Grey pictures on their way to a Bitmap item: the tone adjustments a user
// makes (gamma, brightness, contrast, invert), the four ways of turning grey
// levels into black and white, the size a picture is fitted to, and the one-bit
// Windows bitmap that the bitmap import then takes, so that a converted picture
// goes through exactly the writer of a loaded .bmp file.
//
// Grey levels run from 0 (black) to 255 (white). Every routine here is
// deterministic: the same picture and the same choices give the same bits, in
// the window, on the command line and in the tests.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

struct PictureSize {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const PictureSize&) const = default;
};

// One byte a pixel, rows from the top.
struct GreyPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> grey;

    uint8_t At(int32_t x, int32_t y) const {
        return grey[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// One byte a pixel, 1 black and 0 white, rows from the top.
struct OneBitPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> black;

    bool At(int32_t x, int32_t y) const {
        return black[static_cast<size_t>(y) * static_cast<size_t>(width) +
                     static_cast<size_t>(x)] != 0;
    }
    bool operator==(const OneBitPicture&) const = default;
};

enum class DitherMethod { Threshold, FloydSteinberg, Atkinson, Ordered };

// The names the command line and the settings use: threshold, floyd, atkinson,
// ordered. False for any other name.
bool ParseDitherMethod(std::string_view name, DitherMethod& method);
std::string_view DitherMethodName(DitherMethod method);

inline constexpr int kMinToneStep = -100;
inline constexpr int kMaxToneStep = 100;
inline constexpr double kMinGamma = 0.1;
inline constexpr double kMaxGamma = 10.0;

struct ToneAdjustment {
    // -100 (every level black) .. 100 (every level white); 0 leaves levels alone.
    int brightness = 0;
    // -100 (every level mid-grey) .. 100 (only black and white); 0 leaves them alone.
    int contrast = 0;
    // Above 1 lightens the middle tones, below 1 darkens them; black and white stay.
    double gamma = 1.0;
    // Black becomes white and white black, after the other three.
    bool invert = false;
};

// The grey level each level becomes: gamma first, then brightness, then
// contrast, then invert. Values outside their ranges are taken at the nearest end.
std::array<uint8_t, 256> ToneTable(const ToneAdjustment& tones);
void AdjustTones(GreyPicture& picture, const ToneAdjustment& tones);

struct DitherChoice {
    DitherMethod method = DitherMethod::FloydSteinberg;
    // Threshold only: a level below it is black.
    int level = 128;
    ToneAdjustment tones;
};

// Threshold: black where the level is below `level`.
OneBitPicture ThresholdDither(const GreyPicture& picture, int level);
// Floyd-Steinberg error diffusion, each row from the left: the error of a pixel
// goes 7/16 to the right, 3/16 below left, 5/16 below and 1/16 below right, each
// share rounded toward zero.
OneBitPicture FloydSteinbergDither(const GreyPicture& picture);
// Atkinson error diffusion: an eighth of the error (rounded toward zero) to each
// of the next two pixels on the right, the three below and the one two rows
// below; the other quarter is dropped, which keeps light and dark areas clean.
OneBitPicture AtkinsonDither(const GreyPicture& picture);
// Ordered dithering with the 8 x 8 Bayer matrix: black where the level is below
// 4 * M + 2 for the matrix entry M (0..63) at the pixel.
OneBitPicture OrderedDither(const GreyPicture& picture);

// The tones adjusted, then the chosen method.
OneBitPicture DitherPicture(GreyPicture picture, const DitherChoice& choice);

// The handheld's screen, the size pictures are fitted into unless asked otherwise.
inline constexpr PictureSize kHandheldScreen{160, 160};

// Whether a Bitmap item can hold a picture of that size (the limits of the
// bitmap import: sides up to kMaxPalmBitmapSide, image up to kMaxPalmImageSize).
bool FitsPalmBitmap(PictureSize size);

// The size of a source picture scaled to fit within box with its aspect ratio
// kept (each side rounded, at least 1). A source that already fits is enlarged
// only when enlarge is true. The result is lowered, aspect still kept, to what a
// Bitmap item can hold. A source or box without area gives 0 x 0.
PictureSize FitPictureSize(PictureSize source, PictureSize box, bool enlarge);

// The one-bit Windows bitmap file of a picture, laid out as the bitmap export
// writes it (62-byte header, colour 0 black, colour 1 white, rows bottom-up).
std::vector<uint8_t> EncodeOneBitWindowsBitmap(const OneBitPicture& picture);
