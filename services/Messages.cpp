#include "Messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Globals.h"
#include "PlatformHooks.h"
#include "clsSettings.h"

namespace {
std::function<std::string()> gDatabaseNameSource;

// Appends one entry: the text and a line end, written as one line of the log,
// so entries are separated by an empty line. False when the log cannot be written.
bool AppendLogEntry(const std::string& logName, const std::string& text, std::string& why) {
    std::FILE* log = std::fopen(logName.c_str(), "ab");
    if (!log) {
        why = std::strerror(errno);
        return false;
    }
    std::string entry = text + "\r\n\r\n";
    bool written = std::fwrite(entry.data(), 1, entry.size(), log) == entry.size();
    if (!written) why = std::strerror(errno);
    if (std::fclose(log) != 0 && written) {
        why = std::strerror(errno);
        written = false;
    }
    return written;
}
}  // namespace

void SetDatabaseNameSource(std::function<std::string()> source) {
    gDatabaseNameSource = std::move(source);
}

std::string GetLogFileName() {
    std::string name = gDatabaseNameSource ? gDatabaseNameSource() : std::string();
    if (name.empty()) name = "Error.log";
    if (name.size() < 3) return name + ".log";
    return name.substr(0, name.size() - 3) + "log";
}

void ReportMessage(const std::string& text) {
    bool suppress = gSettings->GetSetting("Suppress Error Messages") == "1";
    std::string shown = text;
    if (gSettings->GetSetting("Log Errors") == "1") {
        std::string logName = GetLogFileName();
        std::string why;
        // A log that cannot be written must not swallow the message itself.
        if (!AppendLogEntry(logName, text, why)) {
            shown += "\r\n(The error log " + logName + " could not be written: " + why + ")";
            suppress = false;
        }
    }
    if (suppress && CommandLineMode) return;
    Platform().ShowMessage(shown, kAppTitle, MessageButtons::OK);
}
