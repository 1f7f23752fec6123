#pragma once

#include <cstdint>
#include <memory>
#include <string>

// How GUI-free code asks the user. The core never calls a windowing toolkit; it
// calls the hooks that Main installs: the editor's dialogs, the headless answers of
// the command-line conversion, or a scripted fake in tests.

enum class MessageButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class MessageAnswer { OK, Cancel, Yes, No };

struct FileDialogRequest {
    std::string title;
    std::string initialFile;
    std::string initialDir;
    int16_t filterSet = 0;
    int16_t filterIndex = 1;  // counts from 1 within the set
};

class PlatformHooks {
  public:
    virtual ~PlatformHooks() = default;

    // A message box with the given buttons and title; returns the button pressed.
    virtual MessageAnswer ShowMessage(const std::string& text, const std::string& title,
                                      MessageButtons buttons) = 0;
    // The open and save file dialogs; "" when cancelled.
    virtual std::string AskOpenFileName(const FileDialogRequest& request) = 0;
    virtual std::string AskSaveFileName(const FileDialogRequest& request) = 0;
    // The target application dialog, modal. It reads and answers through
    // gDialogResult: slot 0 the row (-1 when none was chosen), slot 1 the title.
    virtual void ShowTargetAppDialog() = 0;
    // Progress of a long file operation, 0 to 1000; EndProgress hides it.
    virtual void ShowProgress(double value) = 0;
    virtual void EndProgress() = 0;
};

// The hooks in force; the headless ones until others are installed.
PlatformHooks& Platform();

// Installs new hooks and returns the previous ones (empty for the built-in
// headless hooks). Passing nullptr returns to the headless hooks.
std::unique_ptr<PlatformHooks> InstallPlatformHooks(std::unique_ptr<PlatformHooks> hooks);

// The hooks of a run without a window: messages go to standard error, dialogs
// answer at once as if cancelled, progress is not shown. Nobody is ever waited for.
class HeadlessPlatformHooks : public PlatformHooks {
  public:
    MessageAnswer ShowMessage(const std::string& text, const std::string& title,
                              MessageButtons buttons) override;
    std::string AskOpenFileName(const FileDialogRequest& request) override;
    std::string AskSaveFileName(const FileDialogRequest& request) override;
    void ShowTargetAppDialog() override;
    void ShowProgress(double value) override;
    void EndProgress() override;
};

// Headless hooks that show no messages: for runs where reports are expected by
// the thousand and writing each would be measured or slow (benchmarks, fuzzing).
class QuietPlatformHooks : public HeadlessPlatformHooks {
  public:
    MessageAnswer ShowMessage(const std::string&, const std::string&, MessageButtons) override {
        return MessageAnswer::OK;
    }
};
