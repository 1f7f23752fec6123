// CommandTable: every form of the vellix command line and every exit status, in
// one place. --help prints them, and the manual page is written from them when
// the program is built, so the two always name the same commands and options.

#pragma once

#include <span>
#include <string>
#include <string_view>

struct CommandForm {
    // What follows "vellix": options as written, metavariables in capitals,
    // [optional] parts, "..." for a repeated last argument.
    std::string_view arguments;
    // One phrase, printed by --help and opening the manual page's entry.
    std::string_view summary;
    // More for the manual page alone: plain sentences.
    std::string_view details;
};

struct ExitStatus {
    int code;
    std::string_view meaning;
};

std::span<const CommandForm> CommandForms();
std::span<const ExitStatus> ExitStatuses();

// Whether text is the option that names a command ("--export", "-h"); the
// options in brackets ("--force") only modify one.
bool IsCommandOption(std::string_view text);

// The text --help prints: every command form with its summary, then the exit
// statuses, within 80 columns.
std::string UsageText();
