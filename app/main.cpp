// Main: the command-line conversion of a .vlx file, a listing of a database, or
// the editor.
//
// The command line is the arguments joined by single spaces, taken as one text.
// A text ending in ".vlx" is converted without any window: the conversion never
// constructs a QApplication, so it runs on a machine without a display.

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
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

#ifdef VELLIX_WITH_GUI
#include <QApplication>

#include "ItemIcons.h"
#include "QtPlatformHooks.h"
#include "clsSettings.h"
#include "frmMain.h"
#include "frmSplash.h"
#endif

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
        ReportMessage("File " + EscapeControlCharacters(path) + " not found.\r\nImport aborted.");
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

#ifdef VELLIX_WITH_GUI
// The editor: the splash while the main window loads the database named on the
// command line, or a new one.
int RunEditor(int argc, char** argv, const std::string& cmd) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Vellix Editor");
    QApplication::setApplicationVersion(VELLIX_VERSION);
    QApplication::setWindowIcon(AppIcon());
    InstallPlatformHooks(std::make_unique<QtPlatformHooks>());
    bool splash = gSettings->GetSetting("Don't Show Splash Screen") != "1";
    if (splash) frmSplash::ShowSplash();
    gDatabase->SetFileName(EndsWithNoCase(cmd, ".pdb") ? TrimSpaces(cmd) : std::string());
    frmMain window;
    window.Form_Load();
    window.show();
    if (splash) frmSplash::CloseSplash();
    return QApplication::exec();
}

// Renders the editor showing item ITEM of a database into a PNG file, for the
// documentation (scripts/screenshots.sh). Runs on any Qt platform, offscreen too.
int SaveScreenshot(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::cerr << "Usage: vellix --screenshot OUT.png FILE.pdb [ITEM]\n";
        return kUsageError;
    }
    QApplication application(argc, argv);
    InstallPlatformHooks(std::make_unique<QtPlatformHooks>());
    gDatabase->SetFileName(argv[3]);
    frmMain window;
    window.Form_Load();
    window.show();
    if (argc == 5) {
        int32_t row = std::atoi(argv[4]) + 1;
        window.GoToItemRow(row);
    }
    QApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(argv[2])) ? kWritten : kNotWritten;
}
#endif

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
#ifdef VELLIX_WITH_GUI
    if (argc >= 2 && std::string(argv[1]) == "--screenshot") return SaveScreenshot(argc, argv);
#endif
    if (EndsWithNoCase(cmd, ".vlx")) {
        if (ConvertVellixFile(cmd)) return kWritten;
        std::cerr << "vellix: no database was written.\n";
        return kNotWritten;
    }
#ifdef VELLIX_WITH_GUI
    return RunEditor(argc, argv, cmd);
#else
    std::cerr << "This build has no editor window (built without Qt).\n" << kUsage;
    return kUsageError;
#endif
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
