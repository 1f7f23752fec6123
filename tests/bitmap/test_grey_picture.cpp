// Grey pictures made one-bit: the tone table, the four dithering methods on
// worked examples, the size a picture is fitted to, and the one-bit Windows
// bitmap handed to the import.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bitmap.h"
#include "BitmapTestSupport.h"
#include "GreyPicture.h"

namespace {

// Eight columns rising from 16 to 240 in steps of 32, three rows alike.
GreyPicture Ramp() {
    GreyPicture picture{8, 3, {}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x) picture.grey.push_back(uint8_t(16 + 32 * x));
    return picture;
}

// Squares of two greys, dark (64) at the top left.
GreyPicture Checkerboard(uint8_t dark = 64, uint8_t light = 192) {
    GreyPicture picture{8, 3, {}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x) picture.grey.push_back((x + y) % 2 == 0 ? dark : light);
    return picture;
}

std::vector<std::string> Rows(const OneBitPicture& picture) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < picture.height; ++y) {
        std::string row;
        for (int32_t x = 0; x < picture.width; ++x) row += picture.At(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

struct DitherCase {
    const char* name;
    DitherMethod method;
    int level;
    GreyPicture (*picture)();
    std::vector<std::string> rows;
};

// Worked by hand. Floyd-Steinberg, first ramp row: 16 is black and sends 7/16 of
// 16 (7) right; 48 + 7 = 55 is black and sends 24; 80 + 24 = 104 is black and
// sends 45; 112 + 45 = 157 is white and sends 7/16 of -98 (-42); 144 - 42 = 102
// is black and sends 44; 176 + 44 = 220 is white ... giving ###.#... . Atkinson
// sends a rounded eighth of each error to six neighbours; ordered compares each
// level with 4 M + 2 for the Bayer entry M: row 0 starts 0 32 8 40, thresholds
// 2 130 34 162, so 16 white, 48 black, 80 white, 112 black.
const std::vector<DitherCase> kDitherCases = {
    {"threshold ramp", DitherMethod::Threshold, 128, Ramp, {"####....", "####....", "####...."}},
    {"threshold ramp at 100",
     DitherMethod::Threshold,
     100,
     Ramp,
     {"###.....", "###.....", "###....."}},
    {"floyd ramp", DitherMethod::FloydSteinberg, 128, Ramp, {"###.#...", "##.#..#.", "###.#..."}},
    {"atkinson ramp", DitherMethod::Atkinson, 128, Ramp, {"###.....", "#####...", "##..#..."}},
    {"ordered ramp", DitherMethod::Ordered, 128, Ramp, {".#.#....", "###.#.#.", "##.#.#.."}},
    // 64 sends +64, so its light neighbour is lighter still: the board stays.
    {"floyd checkerboard",
     DitherMethod::FloydSteinberg,
     128,
     [] { return Checkerboard(); },
     {"#.#.#.#.", ".#.#.#.#", "#.#.#.#."}},
    {"atkinson checkerboard",
     DitherMethod::Atkinson,
     128,
     [] { return Checkerboard(); },
     {"#.#.#.#.", ".#.#.#.#", "#.#.#.#."}},
    // Row 0's thresholds under the dark squares (2 34 10 42) are all below 64
    // and under the light ones (130 162 138 170) below 192; row 1's are all
    // above the greys they lie under: the board falls on the pattern as stripes.
    {"ordered checkerboard",
     DitherMethod::Ordered,
     128,
     [] { return Checkerboard(); },
     {"........", "########", "........"}},
};

TEST(GreyPictureTest, EachMethodGivesTheWorkedRows) {
    for (const DitherCase& each : kDitherCases) {
        SCOPED_TRACE(each.name);
        DitherChoice choice;
        choice.method = each.method;
        choice.level = each.level;
        EXPECT_EQ(Rows(DitherPicture(each.picture(), choice)), each.rows);
    }
}

TEST(GreyPictureTest, PureBlackAndWhiteComeThroughEveryMethodUnchanged) {
    const GreyPicture board = Checkerboard(0, 255);
    for (DitherMethod method : {DitherMethod::Threshold, DitherMethod::FloydSteinberg,
                                DitherMethod::Atkinson, DitherMethod::Ordered}) {
        SCOPED_TRACE(std::string(DitherMethodName(method)));
        DitherChoice choice;
        choice.method = method;
        EXPECT_EQ(Rows(DitherPicture(board, choice)),
                  (std::vector<std::string>{"#.#.#.#.", ".#.#.#.#", "#.#.#.#."}));
        // Inverted, black and white change places.
        choice.tones.invert = true;
        EXPECT_EQ(Rows(DitherPicture(board, choice)),
                  (std::vector<std::string>{".#.#.#.#", "#.#.#.#.", ".#.#.#.#"}));
    }
}

TEST(GreyPictureTest, ErrorDiffusionKeepsTheAverageOfAnEvenGrey) {
    // Half the pixels of a large mid-grey field are black, give or take the
    // error left at the edges; Atkinson drops a quarter of each error and so
    // strays further.
    GreyPicture field{64, 64, std::vector<uint8_t>(64 * 64, 128)};
    for (auto [method, slack] :
         {std::pair{DitherMethod::FloydSteinberg, 64}, std::pair{DitherMethod::Atkinson, 256}}) {
        DitherChoice choice;
        choice.method = method;
        OneBitPicture result = DitherPicture(field, choice);
        int black = 0;
        for (uint8_t bit : result.black) black += bit;
        EXPECT_NEAR(black, 64 * 64 / 2, slack) << DitherMethodName(method);
    }
    // The ordered matrix makes exactly half of every 8 x 8 block black.
    DitherChoice ordered;
    ordered.method = DitherMethod::Ordered;
    OneBitPicture result = DitherPicture(field, ordered);
    int black = 0;
    for (uint8_t bit : result.black) black += bit;
    EXPECT_EQ(black, 64 * 64 / 2);
}

TEST(GreyPictureTest, ToneTableWorkedExamples) {
    struct Case {
        const char* name;
        ToneAdjustment tones;
        int level;
        int expected;
    };
    const std::vector<Case> cases = {
        // 255 * (64 / 255) ^ (1 / 2) = 127.75
        {"gamma 2 lightens", {0, 0, 2.0, false}, 64, 128},
        // 255 * (192 / 255) ^ 2 = 144.56
        {"gamma 0.5 darkens", {0, 0, 0.5, false}, 192, 145},
        {"gamma keeps black", {0, 0, 3.0, false}, 0, 0},
        {"gamma keeps white", {0, 0, 0.3, false}, 255, 255},
        // 100 + 20% of 255 = 151
        {"brightness", {20, 0, 1.0, false}, 100, 151},
        {"brightness -100", {-100, 0, 1.0, false}, 255, 0},
        {"brightness 100", {100, 0, 1.0, false}, 0, 255},
        // slope 100 / (100 - 50) = 2 about 127.5: (64 - 127.5) * 2 + 127.5 = 0.5
        {"contrast 50 darkens dark", {0, 50, 1.0, false}, 64, 1},
        {"contrast 50 lightens light", {0, 50, 1.0, false}, 160, 193},
        // slope 0.5: (0 - 127.5) / 2 + 127.5 = 63.75
        {"contrast -50", {0, -50, 1.0, false}, 0, 64},
        {"contrast -100 is mid-grey", {0, -100, 1.0, false}, 3, 128},
        {"contrast 100 below the middle", {0, 100, 1.0, false}, 127, 0},
        {"contrast 100 above the middle", {0, 100, 1.0, false}, 128, 255},
        {"invert", {0, 0, 1.0, true}, 40, 215},
        // brightness first: 100 + 51 = 151, then inverted
        {"brightness then invert", {20, 0, 1.0, true}, 100, 104},
        {"out of range taken at the end", {500, 0, 1.0, false}, 0, 255},
        // taken as gamma 10: 255 * (1 / 255) ^ (1 / 10) = 146.5
        {"gamma out of range", {0, 0, 1e9, false}, 1, 147},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(ToneTable(each.tones)[size_t(each.level)], each.expected) << each.name;
    }
}

TEST(GreyPictureTest, NoAdjustmentLeavesEveryLevel) {
    const auto table = ToneTable({});
    for (int level = 0; level < 256; ++level) EXPECT_EQ(table[size_t(level)], level);
}

TEST(GreyPictureTest, MethodNamesGoBothWays) {
    for (DitherMethod method : {DitherMethod::Threshold, DitherMethod::FloydSteinberg,
                                DitherMethod::Atkinson, DitherMethod::Ordered}) {
        DitherMethod parsed = DitherMethod::Threshold;
        EXPECT_TRUE(ParseDitherMethod(DitherMethodName(method), parsed));
        EXPECT_EQ(parsed, method);
    }
    DitherMethod untouched = DitherMethod::Atkinson;
    EXPECT_FALSE(ParseDitherMethod("Floyd", untouched));
    EXPECT_FALSE(ParseDitherMethod("", untouched));
    EXPECT_EQ(untouched, DitherMethod::Atkinson);
}

TEST(GreyPictureTest, FitPictureSize) {
    struct Case {
        const char* name;
        PictureSize source, box;
        bool enlarge;
        PictureSize expected;
    };
    const std::vector<Case> cases = {
        {"wide photo", {4000, 3000}, kHandheldScreen, false, {160, 120}},
        {"tall strip", {300, 1200}, kHandheldScreen, false, {40, 160}},
        {"very wide keeps a row", {5000, 10}, kHandheldScreen, false, {160, 1}},
        {"tiny stays", {16, 12}, kHandheldScreen, false, {16, 12}},
        {"tiny enlarged", {16, 12}, kHandheldScreen, true, {160, 120}},
        {"asked size", {640, 480}, {320, 320}, true, {320, 240}},
        // 32767 columns take 4096 bytes a row; three rows fit easily.
        {"huge side cut to the item's limit", {100000, 10}, {100000, 100000}, false, {32767, 3}},
        // 2364 columns take 296 bytes a row: 16 + 296 * 2364 = 699760 bytes;
        // 2365 would take 700056, beyond the 700000 an item holds.
        {"huge square cut to the item's bytes", {5000, 5000}, {9000, 9000}, true, {2364, 2364}},
        {"no area", {0, 10}, kHandheldScreen, false, {0, 0}},
        {"no box", {10, 10}, {0, 160}, false, {0, 0}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        PictureSize size = FitPictureSize(each.source, each.box, each.enlarge);
        EXPECT_EQ(size.width, each.expected.width);
        EXPECT_EQ(size.height, each.expected.height);
    }
}

TEST(GreyPictureTest, OneBitBitmapIsWhatTheImportTakesAndTheExportWrites) {
    for (int32_t width : {1, 8, 13, 33}) {
        SCOPED_TRACE(width);
        Picture expected = NoisePicture(width, 5, 0.4, unsigned(width));
        OneBitPicture picture{width, 5, expected.black};
        std::vector<uint8_t> file = EncodeOneBitWindowsBitmap(picture);
        std::vector<uint8_t> image;
        ASSERT_EQ(ConvertWindowsBitmapData(file, image), "");
        EXPECT_EQ(DecodePalmImage(image), expected);
        // Byte for byte what "Save..." writes of the stored item.
        std::vector<uint8_t> exported;
        ASSERT_FALSE(ExportPalmBitmapData(image, exported));
        EXPECT_EQ(exported, file);
    }
}

}  // namespace
