/*
 * Answers the platform hooks from queues the test fills in advance. Each prompt first records its
 * request, then takes the front answer of its own queue; an empty queue notes the prompt as
 * unanswered and the caller falls back to its cancel value. CheckScriptUsed, which the destructor
 * also runs, turns those notes and any leftover answers into faults. Faults go through one
 * reporter shared by every hooks object: GoogleTest unless SetFaultReporter has replaced it.
 */
#include "ScriptedPlatformHooks.h"

#include <gtest/gtest.h>

#include <optional>

#include "Globals.h"

namespace {

// A Qt Test program swaps this for its own, so every fault goes through these two calls and never
// straight to GoogleTest.
ScriptedPlatformHooks::FaultReporter gReporter{
    [] { return ::testing::Test::HasFailure(); },
    [](const std::string& what) { ADD_FAILURE() << what; },
};

// The next queued answer, or nothing after noting the prompt as unanswered.
template <typename Answer>
std::optional<Answer> NextAnswer(std::deque<Answer>& queue, std::vector<std::string>& unanswered,
                                 std::string prompt) {
    // The fault is not raised here but collected, so the code under test carries on as after a
    // cancel and the test fails when CheckScriptUsed runs.
    if (queue.empty()) {
        unanswered.push_back(std::move(prompt));
        return std::nullopt;
    }
    Answer answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

template <typename Answer>
void ReportUnused(std::deque<Answer>& queue, const char* kind) {
    if (!queue.empty()) {
        gReporter.fail("The test queued " + std::to_string(queue.size()) + " " + kind +
                       " answer(s) that no prompt used.");
    }
    // Emptied even after a report, so an explicit check followed by the destructor's does not
    // report the same answers twice.
    queue.clear();
}

}  // namespace

void ScriptedPlatformHooks::SetFaultReporter(FaultReporter reporter) {
    gReporter = reporter;
}

ScriptedPlatformHooks::~ScriptedPlatformHooks() {
    CheckScriptUsed();
}

void ScriptedPlatformHooks::CheckScriptUsed() {
    for (const std::string& prompt : unansweredPrompts_) {
        gReporter.fail("Unexpected prompt, no answer queued: " + prompt);
    }
    unansweredPrompts_.clear();
    // After a failed check the code under test may simply not have got as far as
    // the prompts the test prepared for; those leftovers would only be noise.
    if (gReporter.currentTestFailed()) {
        messageAnswers.clear();
        openAnswers.clear();
        saveAnswers.clear();
        targetAppAnswers.clear();
        return;
    }
    ReportUnused(messageAnswers, "message box");
    ReportUnused(openAnswers, "open dialog");
    ReportUnused(saveAnswers, "save dialog");
    ReportUnused(targetAppAnswers, "target application dialog");
}

MessageAnswer ScriptedPlatformHooks::ShowMessage(const std::string& text, const std::string& title,
                                                 MessageButtons buttons) {
    messages.push_back({text, title, buttons});
    // OK-only boxes never consume an answer, so a test queues nothing for them; any other box with
    // an empty queue is taken as Cancel.
    if (buttons == MessageButtons::OK) return MessageAnswer::OK;
    return NextAnswer(messageAnswers, unansweredPrompts_, "message box \"" + title + "\": " + text)
        .value_or(MessageAnswer::Cancel);
}

std::string ScriptedPlatformHooks::AskOpenFileName(const FileDialogRequest& request) {
    openRequests.push_back(request);
    return NextAnswer(openAnswers, unansweredPrompts_, "open dialog \"" + request.title + "\"")
        .value_or("");
}

std::string ScriptedPlatformHooks::AskSaveFileName(const FileDialogRequest& request) {
    saveRequests.push_back(request);
    return NextAnswer(saveAnswers, unansweredPrompts_, "save dialog \"" + request.title + "\"")
        .value_or("");
}

void ScriptedPlatformHooks::ShowTargetAppDialog() {
    // Stores the slots as they stood on entry, before the -1 mark below, so a test can check what
    // the dialog was opened with.
    targetAppRequests.emplace_back(gDialogResult.number, gDialogResult.text);
    // The dialog marks "no choice" first, as the real one does on opening.
    gDialogResult.number = -1;
    const auto answer = NextAnswer(targetAppAnswers, unansweredPrompts_,
                                   "target application dialog for \"" + gDialogResult.text + "\"")
                            .value_or(kCancelTargetApp);
    if (answer.first < 0) return;  // closed without Done: the title stays
    // Done replaces both slots; for example an answer of {2, "Memo"} leaves number 2 and text
    // "Memo".
    gDialogResult.number = answer.first;
    gDialogResult.text = answer.second;
}

std::vector<std::string> ScriptedPlatformHooks::MessageTexts() const {
    std::vector<std::string> texts;
    // In the order the messages were shown, titles and buttons dropped.
    for (const Message& message : messages) texts.push_back(message.text);
    return texts;
}
