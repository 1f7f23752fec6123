// Feeds every file of a corpus folder to a fuzz target once, in name order, so that
// the seeds run as an ordinary test with any compiler and without libFuzzer:
//   <target>_replay CORPUS_FOLDER
// A target reports a broken property by aborting; the last name printed is the
// input that did it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "SystemCalls.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

namespace {
std::vector<char> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    // The targets change the current folder, so every input is named in full first.
    std::error_code error;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(fs::absolute(argv[1]), error)) {
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    if (error || inputs.empty()) {
        std::fprintf(stderr, "%s: no inputs in %s\n", argv[0], argv[1]);
        return 2;
    }
    std::sort(inputs.begin(), inputs.end());

    // The targets keep their working files in the temporary folder; this run gets
    // a folder of its own there, removed afterwards.
    const fs::path home = fs::current_path();
    std::random_device random;
    const fs::path scratch =
        fs::temp_directory_path() /
        ("vellix-replay-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(scratch);
    SetEnvironmentValue("TMPDIR", scratch.string());
    SetEnvironmentValue("TMP", scratch.string());
    SetEnvironmentValue("TEMP", scratch.string());

    for (const fs::path& input : inputs) {
        std::printf("%s\n", input.filename().string().c_str());
        std::fflush(stdout);
        // As under libFuzzer, an empty input still comes with a valid pointer.
        std::vector<char> bytes = ReadBytes(input);
        bytes.reserve(1);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());

    fs::current_path(home);
    fs::remove_all(scratch, error);
    return 0;
}
