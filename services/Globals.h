#pragma once

#include <cstdint>
#include <string>

// Title of the application's message boxes and windows.
inline constexpr const char* kAppTitle = "Vellix Editor";

// True only while a .vlx file is converted from the command line: dialogs then
// answer "" at once and ReportMessage may leave its box unshown.
extern bool CommandLineMode;

// The two slots through which modal dialogs hand back their answer: slot 0 a
// number (a kind, a row, a flag; -1 when cancelled), slot 1 a text.
struct DialogResultSlots {
    int32_t number = 0;
    std::string text;
};
extern DialogResultSlots gDialogResult;

// Puts the globals of this layer back to their start-up state (tests).
void ResetServiceGlobals();
