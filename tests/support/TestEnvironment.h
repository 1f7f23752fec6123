#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScriptedPlatformHooks.h"

// Base fixture for every GUI-free test: a fresh temporary folder that is also the
// current folder and the settings folder, fresh globals, and scripted platform
// hooks that record what the user would have seen.
class VellixTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Path of a file in the temporary folder.
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
    static std::string ReadFile(const std::string& path);
    static void WriteFile(const std::string& path, const std::string& bytes);
    std::string SettingsPath() const { return PathOf("config/brackwell.ini"); }

    ScriptedPlatformHooks* hooks = nullptr;  // owned by the hook registry
    std::filesystem::path dir_;

  private:
    std::filesystem::path previousFolder_;
};

// Every layer resets its globals here; layers above services add theirs.
void ResetAllGlobalsForTests();
