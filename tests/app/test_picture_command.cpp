// vellix --picture run as a process, without a display: the one-bit bitmap it
// writes, and its exit status for usage errors and for pictures it refuses.

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>

#include "../bitmap/BitmapTestSupport.h"
#include "Bitmap.h"
#include "SystemCalls.h"
#include "TestEnvironment.h"

namespace fs = std::filesystem;

namespace {
// A 24-bit Windows bitmap of the picture: black pixels black, others white.
std::vector<uint8_t> ColourBitmap(const Picture& picture, int32_t claimedWidth = 0,
                                  int32_t claimedHeight = 0) {
    // Rows of 24-bit pixels are padded to a multiple of four bytes. The 16-pixel arrow takes 48
    // bytes a row and 192 for its four rows, so the file is 54 + 192 = 246 bytes.
    const uint32_t stride = (uint32_t(picture.width) * 3 + 3) / 4 * 4;
    const uint32_t imageSize = stride * uint32_t(picture.height);
    std::vector<uint8_t> out{'B', 'M'};
    PutLE(out, 54 + imageSize, 4);
    PutLE(out, 0, 4);
    PutLE(out, 54, 4);
    PutLE(out, 40, 4);
    // A nonzero claimed size goes only into the header and the pixel rows stay those of the real
    // picture, so a file can claim far more pixels than it holds.
    PutLE(out, uint32_t(claimedWidth ? claimedWidth : picture.width), 4);
    PutLE(out, uint32_t(claimedHeight ? claimedHeight : picture.height), 4);
    PutLE(out, 1, 2);
    PutLE(out, 24, 2);
    // Of the six fields after the bit count, only the second, the image size, is nonzero.
    for (int i = 0; i < 6; ++i) PutLE(out, i == 1 ? imageSize : 0, 4);
    // Rows go bottom row first, as a positive height means. Each pixel is three equal bytes, 0 for
    // black and 255 for white.
    for (int32_t y = picture.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        for (int32_t x = 0; x < picture.width; ++x)
            for (int c = 0; c < 3; ++c) row[size_t(x) * 3 + size_t(c)] = picture.At(x, y) ? 0 : 255;
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

class PictureCommandTest : public VellixTest {
  protected:
    void SetUp() override {
        VellixTest::SetUp();
        if (!VELLIX_BINARY_HAS_GUI) GTEST_SKIP() << "built without Qt: no picture decoders";
        // No display, and no platform named: the command needs neither.
        SetEnvironmentValue("DISPLAY", "");
        SetEnvironmentValue("WAYLAND_DISPLAY", "");
        SetEnvironmentValue("QT_QPA_PLATFORM", "");
    }

    // The shell runs the binary in the test folder, so bare file names resolve there. The
    // arguments are pasted unquoted and split into words, standard output is dropped, and standard
    // error goes to err.txt for stderr_.
    int Run(const std::string& arguments) {
        const std::string command = "cd '" + PathOf("") +
                                    "' && timeout -s KILL 60 '" VELLIX_BINARY "' --picture " +
                                    arguments + " >/dev/null 2>'" + PathOf("err.txt") + "'";
        const int status = std::system(command.c_str());
        stderr_ = ReadFile(PathOf("err.txt"));
        // A process stopped by a signal, such as the KILL that timeout sends after 60 seconds,
        // gives -1, which no expected status matches.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(PathOf(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // The output is read back through the import of the code under test, which returns false on
    // success, then decoded by DecodePalmImage. An empty result gives an empty Picture, so a
    // failed read compares unequal instead of throwing in ReadPalmHeader.
    Picture Written(const std::string& name) {
        std::vector<uint8_t> image;
        EXPECT_FALSE(ImportWindowsBitmap(PathOf(name), image));
        return image.empty() ? Picture{} : DecodePalmImage(image);
    }

    // Standard error of the last Run.
    std::string stderr_;
};

const Picture kArrow = ArtPicture({
    "#.......##......",
    "##......##......",
    "###.....##......",
    "####....##......",
});

TEST_F(PictureCommandTest, WritesTheOneBitBitmapOfAPicture) {
    Write("arrow.bmp", ColourBitmap(kArrow));
    struct Case {
        std::string options;
        Picture expected;
    };
    Picture inverted = kArrow;
    for (auto& pixel : inverted.black) pixel = !pixel;
    // Each arrow pixel becomes a 2 x 2 block, giving the arrow at twice its size, 32 x 8, which is
    // what the --size 40x8 case expects.
    Picture doubled = BlankPicture(32, 8);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 32; ++x)
            doubled.black[size_t(y) * 32 + size_t(x)] = kArrow.At(x / 2, y / 2);
    const std::vector<Case> cases = {
        // A small picture keeps its size; pure black and white stay with any method.
        {"", kArrow},
        {"--method threshold --level 128", kArrow},
        {"--method atkinson --gamma 1.5 --contrast 10", kArrow},
        {"--method ordered --invert", inverted},
        {"--brightness 100", BlankPicture(16, 4)},
        {"--size 40x8 --method threshold", doubled},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.options);
        // Removed before each run so a file left by an earlier case cannot pass for this one's
        // output.
        fs::remove(PathOf("out.bmp"));
        ASSERT_EQ(Run("arrow.bmp out.bmp " + each.options), 0) << stderr_;
        EXPECT_EQ(stderr_, "");
        EXPECT_EQ(Written("out.bmp"), each.expected);
    }
}

TEST_F(PictureCommandTest, RefusedPicturesWriteNothing) {
    Write("text.png", BytesOf("plain text, not a picture"));
    // Claims 30000 x 30000 pixels while holding only the arrow's 192 bytes of rows.
    Write("bomb.bmp", ColourBitmap(kArrow, 30000, 30000));
    std::vector<uint8_t> cut = ColourBitmap(BlankPicture(64, 64));
    // Keeps 4114 of the 12342 bytes of a 64 x 64 picture, cutting off most of its rows.
    cut.resize(cut.size() / 3);
    Write("cut.bmp", cut);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"missing.png", "cannot be opened"},
        {"text.png", "not a picture"},
        {"bomb.bmp", "claims to be 30000 x 30000 pixels"},
        {"cut.bmp", "cannot be read"},
    };
    for (const auto& [input, reason] : cases) {
        SCOPED_TRACE(input);
        // Refused pictures exit with 1, apart from the 2 of usage errors.
        EXPECT_EQ(Run(input + " out.bmp"), 1);
        EXPECT_NE(stderr_.find(reason), std::string::npos) << stderr_;
        EXPECT_FALSE(fs::exists(PathOf("out.bmp")));
    }
}

TEST_F(PictureCommandTest, UsageErrors) {
    // The input exists, so each failure comes from the arguments alone.
    Write("arrow.bmp", ColourBitmap(kArrow));
    for (const char* arguments :
         {"", "arrow.bmp", "arrow.bmp out.bmp --method floyd-steinberg",
          "arrow.bmp out.bmp --level 300", "arrow.bmp out.bmp --size 0x5",
          "arrow.bmp out.bmp --size 40", "arrow.bmp out.bmp --gamma 0",
          "arrow.bmp out.bmp --brightness -101", "arrow.bmp out.bmp --invert --invert",
          "arrow.bmp out.bmp --method", "arrow.bmp out.bmp --sharpen 3"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(Run(arguments), 2);
        EXPECT_NE(stderr_.find("vellix: "), std::string::npos);
        EXPECT_FALSE(fs::exists(PathOf("out.bmp")));
    }
}
}  // namespace
