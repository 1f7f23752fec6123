#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "PlatformHooks.h"

// Platform hooks for tests: records every message, dialog request and progress
// value, and answers from queues that the test fills in advance.
//
// The script must match what the code under test asks: a prompt that meets an
// empty queue, or an answer still queued when the hooks are destroyed (the
// fixtures do that when a test ends), fails the test. A test that expects the user
// to cancel queues the cancel: MessageAnswer::Cancel, "" for a file dialog,
// kCancelTargetApp for the target application dialog. Message boxes with an OK
// button only are never answered from the queue: they have nothing to choose.
class ScriptedPlatformHooks : public PlatformHooks {
  public:
    struct Message {
        std::string text;
        std::string title;
        MessageButtons buttons;
    };

    // The answer of a target application dialog closed without Done: the row
    // slot becomes -1 and the title slot keeps what it held.
    static inline const std::pair<int32_t, std::string> kCancelTargetApp{-1, ""};

    // Where faults of the script go. GoogleTest by default; a Qt Test program
    // installs its own (QtTestFaultReporter.cpp does so for every window test).
    struct FaultReporter {
        bool (*currentTestFailed)();
        void (*fail)(const std::string& what);
    };
    static void SetFaultReporter(FaultReporter reporter);

    ScriptedPlatformHooks() = default;
    ScriptedPlatformHooks(const ScriptedPlatformHooks&) = delete;
    ScriptedPlatformHooks& operator=(const ScriptedPlatformHooks&) = delete;
    ~ScriptedPlatformHooks() override;

    std::vector<Message> messages;
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;
    std::vector<std::pair<int32_t, std::string>> targetAppRequests;  // slots on entry
    std::vector<double> progress;

    std::deque<MessageAnswer> messageAnswers;
    std::deque<std::string> openAnswers;
    std::deque<std::string> saveAnswers;
    std::deque<std::pair<int32_t, std::string>> targetAppAnswers;

    MessageAnswer ShowMessage(const std::string& text, const std::string& title,
                              MessageButtons buttons) override;
    std::string AskOpenFileName(const FileDialogRequest& request) override;
    std::string AskSaveFileName(const FileDialogRequest& request) override;
    void ShowTargetAppDialog() override;
    void ShowProgress(double value) override { progress.push_back(value); }
    void EndProgress() override {}

    std::vector<std::string> MessageTexts() const;

    // Reports every prompt that found no answer and every answer left unused, then
    // forgets them, so that each is reported once. The destructor calls it.
    void CheckScriptUsed();

  private:
    std::vector<std::string> unansweredPrompts_;
};
