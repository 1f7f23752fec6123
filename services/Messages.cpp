#include "Messages.h"

#include <filesystem>
#include <system_error>

#include "Globals.h"
#include "PlatformHooks.h"
#include "StringRoutines.h"
#include "SystemCalls.h"
#include "clsSettings.h"

namespace {
std::function<std::string()> gDatabaseNameSource;

// Appends one entry: the text and a line end, written as one line of the log,
// so entries are separated by an empty line. False when the log cannot be written.
bool AppendLogEntry(const std::string& logName, const std::string& text, std::string& why) {
    return AppendToRegularFile(logName, text + "\r\n\r\n", why);
}
}  // namespace

void SetDatabaseNameSource(std::function<std::string()> source) {
    gDatabaseNameSource = std::move(source);
}

std::string GetLogFileName() {
    std::string name = gDatabaseNameSource ? gDatabaseNameSource() : std::string();
    if (name.empty()) return "Error.log";
    // Only the file name is changed, never the folder part: the log of "ab" in
    // "sub/" is "sub/ab.log", not "sublog" beside the folder.
    size_t folderEnd = name.size() - GetFileNamePart(name).size();
    std::string_view fileName = std::string_view(name).substr(folderEnd);
    // A name too short to lose three characters, or one that already ends in
    // "log" and would log into the database itself, gets ".log" added instead.
    if (fileName.size() < 3 || EqualsNoCase(fileName.substr(fileName.size() - 3), "log")) {
        return name + ".log";
    }
    return name.substr(0, name.size() - 3) + "log";
}

void ClearErrorLog() {
    std::string logName = GetLogFileName();
    std::error_code error;
    // Only a log file is removed; whatever else has taken its name stays.
    if (std::filesystem::symlink_status(logName, error).type() ==
        std::filesystem::file_type::regular) {
        std::filesystem::remove(logName, error);
    }
}

void ReportMessage(const std::string& text) {
    bool suppress = gSettings->GetSetting("Suppress Error Messages") == "1";
    std::string shown = text;
    if (gSettings->GetSetting("Log Errors") == "1") {
        std::string logName = GetLogFileName();
        std::string why;
        // A log that cannot be written must not swallow the message itself.
        if (!AppendLogEntry(logName, text, why)) {
            shown += "\r\n(The error log " + EscapeControlCharacters(logName) +
                     " could not be written: " + why + ")";
            suppress = false;
        }
    }
    if (suppress && CommandLineMode) return;
    Platform().ShowMessage(shown, kAppTitle, MessageButtons::OK);
}
