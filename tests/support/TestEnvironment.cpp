/*
 * Gives each VellixTest a private world: SetUp makes a randomly named temporary folder, makes it
 * the current folder and the config and state home, resets globals, loads target apps and installs
 * scripted hooks. TearDown removes the hooks, resets globals again, returns to the earlier folder
 * and deletes the temporary one.
 */
#include "TestEnvironment.h"

#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "AtomicFile.h"
#include "Globals.h"
#include "Messages.h"
#include "SystemCalls.h"
#include "TargetApps.h"

namespace fs = std::filesystem;

void VellixTest::SetUp() {
    std::random_device random;
    // Two random numbers make a name clash with another running test unlikely.
    dir_ = fs::temp_directory_path() /
           ("vellix-test-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(dir_);
    previousFolder_ = fs::current_path();
    fs::current_path(dir_);
    SetEnvironmentValue("XDG_CONFIG_HOME", (dir_ / "config").string());
    SetEnvironmentValue("XDG_STATE_HOME", (dir_ / "state").string());
    ResetAllGlobalsForTests();
    InitTargetApps();
    auto scripted = std::make_unique<ScriptedPlatformHooks>();
    // Kept before the move, since the registry takes ownership and the test still needs to script
    // and inspect the hooks.
    hooks = scripted.get();
    InstallPlatformHooks(std::move(scripted));
}

void VellixTest::TearDown() {
    InstallPlatformHooks(nullptr);
    // The registry owned the hooks, so this pointer must not outlive their removal.
    hooks = nullptr;
    ResetAllGlobalsForTests();
    AtomicFileWriter::FailAfterBytesForTests(-1);
    AtomicFileWriter::RaiseSignalAfterBytesForTests(0, -1);
    // The folder is left before it is deleted, so removal is not blocked by being the current
    // folder.
    fs::current_path(previousFolder_);
    // Failures are ignored so that a leftover file never fails the test at its end.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

std::string VellixTest::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void VellixTest::WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}
