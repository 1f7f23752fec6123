#include "PlatformHooks.h"

#include <iostream>

#include "Globals.h"

namespace {
HeadlessPlatformHooks gHeadlessHooks;
std::unique_ptr<PlatformHooks> gInstalledHooks;
}  // namespace

PlatformHooks& Platform() {
    return gInstalledHooks ? *gInstalledHooks : static_cast<PlatformHooks&>(gHeadlessHooks);
}

std::unique_ptr<PlatformHooks> InstallPlatformHooks(std::unique_ptr<PlatformHooks> hooks) {
    std::unique_ptr<PlatformHooks> previous = std::move(gInstalledHooks);
    gInstalledHooks = std::move(hooks);
    return previous;
}

MessageAnswer HeadlessPlatformHooks::ShowMessage(const std::string& text, const std::string&,
                                                 MessageButtons buttons) {
    // Messages end their lines with CR LF or a lone CR; on a terminal a bare CR
    // would return to the start of the line and overwrite it.
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            plain += text[i];
        } else if (i + 1 == text.size() || text[i + 1] != '\n') {
            plain += '\n';
        }
    }
    std::cerr << plain << '\n' << std::flush;
    // Nobody can answer: a question is taken as cancelled.
    return buttons == MessageButtons::OK ? MessageAnswer::OK : MessageAnswer::Cancel;
}

std::string HeadlessPlatformHooks::AskOpenFileName(const FileDialogRequest&) {
    return "";
}
std::string HeadlessPlatformHooks::AskSaveFileName(const FileDialogRequest&) {
    return "";
}
void HeadlessPlatformHooks::ShowTargetAppDialog() {
    gDialogResult.number = -1;
}
void HeadlessPlatformHooks::ShowProgress(double) {}
void HeadlessPlatformHooks::EndProgress() {}
