#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "PlatformHooks.h"

// Platform hooks for tests: records every message, dialog request and progress
// value, and answers from queues that the test fills in advance. An empty queue
// answers as a cancelled dialog would, and counts as an unexpected prompt.
class ScriptedPlatformHooks : public PlatformHooks {
  public:
    struct Message {
        std::string text;
        std::string title;
        MessageButtons buttons;
    };

    std::vector<Message> messages;
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;
    std::vector<std::pair<int32_t, std::string>> targetAppRequests;  // slots on entry
    std::vector<double> progress;
    int unexpectedPrompts = 0;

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
};
