#pragma once

#include <functional>
#include <string>

// The one routine for warnings and failures the user is to read. Appends the
// message to the database's error log when "Log Errors" is "1", and shows it in a
// message box unless a command-line conversion runs with "Suppress Error
// Messages" at "1".
void ReportMessage(const std::string& text);

// The log beside the open database: its file name with the last three characters
// replaced by "log", or "Error.log" in the current folder when it has no name.
std::string GetLogFileName();

// The database layer tells where the open database lives; until it does, the
// log is "Error.log".
void SetDatabaseNameSource(std::function<std::string()> source);
