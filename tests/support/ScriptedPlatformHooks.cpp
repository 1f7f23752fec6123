#include "ScriptedPlatformHooks.h"

#include "Globals.h"

MessageAnswer ScriptedPlatformHooks::ShowMessage(const std::string& text, const std::string& title,
                                                 MessageButtons buttons) {
    messages.push_back({text, title, buttons});
    if (buttons == MessageButtons::OK) return MessageAnswer::OK;
    if (messageAnswers.empty()) {
        ++unexpectedPrompts;
        return MessageAnswer::Cancel;
    }
    MessageAnswer answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

std::string ScriptedPlatformHooks::AskOpenFileName(const FileDialogRequest& request) {
    openRequests.push_back(request);
    if (openAnswers.empty()) {
        ++unexpectedPrompts;
        return "";
    }
    std::string answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
}

std::string ScriptedPlatformHooks::AskSaveFileName(const FileDialogRequest& request) {
    saveRequests.push_back(request);
    if (saveAnswers.empty()) {
        ++unexpectedPrompts;
        return "";
    }
    std::string answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

void ScriptedPlatformHooks::ShowTargetAppDialog() {
    targetAppRequests.emplace_back(gDialogResult.number, gDialogResult.text);
    // The dialog marks "no choice" first, as the real one does on opening.
    gDialogResult.number = -1;
    if (targetAppAnswers.empty()) {
        ++unexpectedPrompts;
        return;
    }
    auto [row, title] = targetAppAnswers.front();
    targetAppAnswers.pop_front();
    gDialogResult.number = row;
    gDialogResult.text = title;
}

std::vector<std::string> ScriptedPlatformHooks::MessageTexts() const {
    std::vector<std::string> texts;
    for (const Message& message : messages) texts.push_back(message.text);
    return texts;
}
