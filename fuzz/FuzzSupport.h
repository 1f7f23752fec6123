#pragma once

// What the fuzz targets share: the failure report, quiet platform hooks and a
// private working folder.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "PlatformHooks.h"
#include "SystemCalls.h"

namespace fuzzsupport {

// Ends the run: libFuzzer keeps the input that led here.
[[noreturn]] inline void Broken(const char* fuzzer, const char* what) {
    std::fprintf(stderr, "%s: %s\n", fuzzer, what);
    std::abort();
}

inline void InstallQuietHooks() {
    InstallPlatformHooks(std::make_unique<QuietPlatformHooks>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A fresh folder of this process, made current, holding the settings too, so
// nothing is written anywhere else. Corpus paths must therefore be absolute.
inline std::filesystem::path MakePrivateFolder(const char* fuzzer) {
    namespace fs = std::filesystem;
    std::random_device random;
    fs::path dir =
        fs::temp_directory_path() /
        (std::string(fuzzer) + "-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(dir / "config");
    SetEnvironmentValue("XDG_CONFIG_HOME", (dir / "config").string());
    fs::current_path(dir);
    return dir;
}

}  // namespace fuzzsupport
