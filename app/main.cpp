// Main: the command-line conversion of a .vlx file, a listing of a database, or
// the editor.
//
// The command line is the arguments joined by single spaces, taken as one text.
// A text ending in ".vlx" is converted without any window: the conversion never
// constructs a QApplication, so it runs on a machine without a display.

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "DatabaseDump.h"
#include "FileDialogs.h"
#include "Globals.h"
#include "Messages.h"
#include "StringRoutines.h"
#include "TargetApps.h"
#include "VellixError.h"
#include "clsDatabase.h"
#include "version.h"

namespace {
constexpr const char* kUsage =
    "Usage: vellix [FILE.pdb]        start the editor, opening FILE.pdb if given\n"
    "       vellix FILE.vlx          convert FILE.vlx to the .pdb named on its first line\n"
    "       vellix --dump FILE.pdb   list the header and every item of a database\n"
    "       vellix --help | --version\n";

constexpr int kWritten = 0;
constexpr int kNotWritten = 1;
constexpr int kUsageError = 2;

bool EndsWithNoCase(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() &&
           EqualsNoCase(std::string_view(text).substr(text.size() - ending.size()), ending);
}

// Converts a .vlx file and saves the database it describes. Relative paths inside
// the file are taken from the file's own folder, which becomes the current one.
bool ConvertVellixFile(const std::string& cmd) {
    CommandLineMode = true;
    std::string path = TrimSpaces(cmd);
    // The full name is taken before the folder changes, so a relative name on the
    // command line still finds its file.
    std::string fullPath = GetLongFileName(path);
    if (GetFileNamePart(path).size() < path.size()) {
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::path(fullPath).parent_path(), ignored);
    }
    if (!FileExists(fullPath)) {
        ReportMessage("File " + path + " not found.\r\nImport aborted.");
        return false;
    }
    return gDatabase->ImportVellixFormat(fullPath, true) && gDatabase->SaveDatabase(false);
}

int DumpDatabaseFile(const std::string& path) {
    CommandLineMode = true;
    gDatabase->SetFileName(path);
    if (!gDatabase->OpenDatabase(false)) return kNotWritten;
    std::cout << DumpDatabase();
    return std::cout.flush() ? kWritten : kNotWritten;
}

int Run(int argc, char** argv) {
    InitTargetApps();
    std::string cmd;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) cmd += ' ';
        cmd += argv[i];
    }
    if (cmd == "--help" || cmd == "-h") {
        std::cout << kUsage;
        return kWritten;
    }
    if (cmd == "--version") {
        std::cout << "vellix " << VELLIX_VERSION << '\n';
        return kWritten;
    }
    if (argc >= 2 && std::string(argv[1]) == "--dump") {
        if (argc != 3) {
            std::cerr << kUsage;
            return kUsageError;
        }
        return DumpDatabaseFile(argv[2]);
    }
    if (EndsWithNoCase(cmd, ".vlx")) {
        if (ConvertVellixFile(cmd)) return kWritten;
        std::cerr << "vellix: no database was written.\n";
        return kNotWritten;
    }
    std::cerr << "The editor window is not part of this build yet.\n" << kUsage;
    return kUsageError;
}
}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        // A failure nobody caught below: report it, and never claim success.
        try {
            ReportMessage(error.what());
        } catch (...) {
            std::cerr << error.what() << '\n';
        }
        std::cerr << "vellix: no database was written.\n";
        return kNotWritten;
    }
}
