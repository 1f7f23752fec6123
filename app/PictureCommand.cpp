#include "PictureCommand.h"

#include <QGuiApplication>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <string_view>
#include <vector>

#include "Bitmap.h"
#include "GreyPicture.h"
#include "PictureLoader.h"
#include "StringRoutines.h"
#include "SystemCalls.h"

namespace {
constexpr int kWritten = 0;
constexpr int kNotWritten = 1;
constexpr int kUsageError = 2;

struct Request {
    std::string input;
    std::string output;
    PictureChoice choice;
};

bool ParseInteger(std::string_view text, int low, int high, int& value) {
    int parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

bool ParseSize(std::string_view text, PictureSize& size) {
    const size_t cross = text.find_first_of("xX");
    return cross != std::string_view::npos &&
           ParseInteger(text.substr(0, cross), 1, kMaxPalmBitmapSide, size.width) &&
           ParseInteger(text.substr(cross + 1), 1, kMaxPalmBitmapSide, size.height);
}

bool ParseGamma(const std::string& text, double& gamma) {
    // strtod takes the locale's decimal point; the command line always uses '.'.
    double parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed) ||
        parsed < kMinGamma || parsed > kMaxGamma) {
        return false;
    }
    gamma = parsed;
    return true;
}

// IN OUT then the options, each at most once. Returns what is wrong, or "".
std::string ParseArguments(const std::vector<std::string>& args, Request& request) {
    if (args.size() < 3 || args[1].empty() || args[2].empty() || args[1].starts_with("--") ||
        args[2].starts_with("--")) {
        return "--picture needs a picture and the .bmp file to write";
    }
    request.input = args[1];
    request.output = args[2];
    std::vector<std::string> seen;
    DitherChoice& dither = request.choice.dither;
    for (size_t i = 3; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (std::find(seen.begin(), seen.end(), option) != seen.end()) {
            return option + " is given twice";
        }
        seen.push_back(option);
        if (option == "--invert") {
            dither.tones.invert = true;
            continue;
        }
        if (i + 1 >= args.size())
            return option.starts_with("--") ? option + " needs a value" : "unexpected " + option;
        const std::string& value = args[++i];
        bool sound = false;
        if (option == "--size") {
            sound = ParseSize(value, request.choice.size);
        } else if (option == "--method") {
            sound = ParseDitherMethod(value, dither.method);
        } else if (option == "--level") {
            sound = ParseInteger(value, 0, 256, dither.level);
        } else if (option == "--brightness") {
            sound = ParseInteger(value, kMinToneStep, kMaxToneStep, dither.tones.brightness);
        } else if (option == "--contrast") {
            sound = ParseInteger(value, kMinToneStep, kMaxToneStep, dither.tones.contrast);
        } else if (option == "--gamma") {
            sound = ParseGamma(value, dither.tones.gamma);
        } else {
            return "unknown option " + option + " for --picture";
        }
        if (!sound) return "wrong value \"" + value + "\" for " + option;
    }
    return "";
}

int Fail(const std::string& path, const QString& why) {
    std::cerr << "vellix: " << EscapeControlCharacters(path) << ": " << why.toStdString()
              << "\nvellix: no picture was written.\n";
    return kNotWritten;
}
}  // namespace

int RunPictureCommand(int argc, char** argv, std::string& usage) {
    Request request;
    usage = ParseArguments(std::vector<std::string>(argv + 1, argv + argc), request);
    if (!usage.empty()) return kUsageError;
    // Drawings need fonts, which need an application; nothing is shown, so the
    // offscreen platform serves on any machine, with or without a display.
    SetEnvironmentValue("QT_QPA_PLATFORM", "offscreen");
    // What Qt says on the way (a drawing's unknown element, a missing runtime
    // folder) is no concern of a script; the reason for a refusal is ours.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    int appArgc = 1;
    QGuiApplication application(appArgc, argv);

    const LoadedPicture loaded = LoadPictureFile(QString::fromLocal8Bit(request.input.c_str()));
    if (loaded.image.isNull()) return Fail(request.input, loaded.refusal);
    if (!loaded.note.isEmpty()) {
        std::cerr << "vellix: " << EscapeControlCharacters(request.input) << ": "
                  << loaded.note.toStdString() << '\n';
    }
    const OneBitPicture picture = MakeOneBitPicture(loaded.image, request.choice);
    // Through the bitmap import and export, as a loaded .bmp file would go: the
    // file holds exactly what a Bitmap item made of it holds.
    std::vector<uint8_t> image;
    const std::string refusal = ConvertWindowsBitmapData(EncodeOneBitWindowsBitmap(picture), image);
    if (!refusal.empty()) return Fail(request.input, QString::fromStdString(refusal));
    if (ExportPalmBitmap(request.output, image)) {
        std::cerr << "vellix: no picture was written.\n";
        return kNotWritten;
    }
    return kWritten;
}
