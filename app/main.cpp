// Main: the command-line conversion of a .vlx file, or the editor.
//
// The command line is the arguments joined by single spaces, taken as one text.
// A name ending in ".vlx" is converted without any window; the conversion never
// constructs a QApplication, so it runs on a machine without a display.

#include <cstdio>
#include <iostream>
#include <string>

#include "FileDialogs.h"
#include "Globals.h"
#include "Messages.h"
#include "StringRoutines.h"
#include "TargetApps.h"
#include "version.h"

namespace {
constexpr const char* kUsage =
    "Usage: vellix [FILE.pdb]     start the editor, opening FILE.pdb if given\n"
    "       vellix FILE.vlx       convert FILE.vlx to the .pdb named on its first line\n"
    "       vellix --help | --version\n";

bool EndsWithNoCase(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() &&
           EqualsNoCase(std::string_view(text).substr(text.size() - ending.size()), ending);
}

int ConvertVellixFile(const std::string& cmd) {
    CommandLineMode = true;
    std::string path = TrimSpaces(cmd);
    if (!FileExists(path)) {
        ReportMessage("File " + path + " not found.\r\nImport aborted.");
        return 1;
    }
    ReportMessage("The .vlx conversion is not part of this build yet; nothing was written.");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    InitTargetApps();
    std::string cmd;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) cmd += ' ';
        cmd += argv[i];
    }
    if (cmd == "--help" || cmd == "-h") {
        std::cout << kUsage;
        return 0;
    }
    if (cmd == "--version") {
        std::cout << "vellix " << VELLIX_VERSION << '\n';
        return 0;
    }
    if (EndsWithNoCase(cmd, ".vlx")) return ConvertVellixFile(cmd);
    std::cerr << "The editor window is not part of this build yet.\n" << kUsage;
    return 2;
}
