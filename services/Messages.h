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
// A file name shorter than three characters, or ending in "log" already, has
// ".log" added instead. The log is appended to only when it is a regular file
// or missing: a symbolic link or anything else in its place is not written.
std::string GetLogFileName();

// Removes the log of the open database when it is a regular file, so that the
// log then holds only what comes next (a .vlx import starts its log afresh).
void ClearErrorLog();

// The database layer tells where the open database lives; until it does, the
// log is "Error.log".
void SetDatabaseNameSource(std::function<std::string()> source);
