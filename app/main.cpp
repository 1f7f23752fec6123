// Main: the command-line conversion of a .vlx file, a listing of a database, or
// the editor.
//
// The command line is the arguments joined by single spaces, taken as one text.
// A text ending in ".vlx" is converted without any window: the conversion never
// constructs a QApplication, so it runs on a machine without a display.

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "CommandTable.h"
#include "DatabaseCheck.h"
#include "DatabaseDump.h"
#include "FileDialogs.h"
#include "Globals.h"
#include "ImportRoutines.h"
#include "ItemStore.h"
#include "Messages.h"
#include "StringRoutines.h"
#include "SystemCalls.h"
#include "TargetApps.h"
#include "VellixError.h"
#include "VlxExport.h"
#include "clsDatabase.h"
#include "version.h"

#ifdef VELLIX_WITH_GUI
#include <QApplication>

#include "CommandGuard.h"
#include "ItemIcons.h"
#include "PictureCommand.h"
#include "PictureLoader.h"
#include "QtPlatformHooks.h"
#include "clsSettings.h"
#include "frmMain.h"
#include "frmPicture.h"
#include "frmSplash.h"
#endif

namespace {
constexpr const char* kNoDisplay =
    "vellix: the editor needs a display, and none was found (DISPLAY and WAYLAND_DISPLAY\n"
    "are not set). Run it under xvfb-run (xvfb-run vellix FILE.pdb), or convert without\n"
    "a window: vellix FILE.vlx\n";

constexpr int kWritten = 0;
constexpr int kNotWritten = 1;
constexpr int kUsageError = 2;
constexpr int kWrittenNotExact = 3;

int UsageError(const std::string& why) {
    std::cerr << "vellix: " << why << '\n' << UsageText();
    return kUsageError;
}

// Writes text to standard output. A full disk or a closed output is a failure:
// a script would otherwise take a missing listing for an empty one.
int WriteOutput(std::string_view text) {
    std::cout << text;
    std::cout.flush();
    if (std::cout) return kWritten;
    std::cerr << "vellix: cannot write to standard output\n";
    return kNotWritten;
}

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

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

// The listing is no conversion: CommandLineMode stays off, so why a file cannot
// be listed reaches standard error even with conversion messages suppressed. The
// headless hooks still answer every question at once.
int DumpDatabaseFile(const std::string& path) {
    gDatabase->SetFileName(path);
    if (!gDatabase->OpenDatabase(false)) return kNotWritten;
    return WriteOutput(DumpDatabase());
}

// Writes the database back as a .vlx folder. What will not come back exactly is
// listed on standard error, one line per item.
int ExportDatabaseFile(const std::string& path, const std::string& dir, bool force,
                       ExportTextForm form) {
    gDatabase->SetFileName(path);
    if (!gDatabase->OpenDatabase(false)) return kNotWritten;
    ExportReport report;
    try {
        report = ExportVellixFolder(dir, force, form);
    } catch (const VellixError& error) {
        std::cerr << "vellix: " << error.what() << '\n';
        return kNotWritten;
    }
    if (report.needsImportColumnWidths) {
        std::cerr << "vellix: the table files start with their column widths: convert with the "
                     "setting \"Import Column Widths\" at 1.\n";
    }
    for (const std::string& line : report.inexact) {
        std::cerr << "vellix: not exact: " << EscapeControlCharacters(line) << '\n';
    }
    return report.inexact.empty() ? kWritten : kWrittenNotExact;
}

// Reads each database fully and lists every problem on standard output.
int CheckDatabaseFiles(const std::vector<std::string>& paths) {
    std::string listing;
    bool sound = true;
    for (const std::string& path : paths) {
        std::vector<CheckProblem> problems;
        try {
            problems = CheckDatabaseFile(path);
        } catch (const VellixError& error) {
            problems.push_back({-1, "", error.what()});
        }
        for (const CheckProblem& problem : problems) listing += FormatProblem(path, problem) + "\n";
        sound = sound && problems.empty();
    }
    const int written = WriteOutput(listing);
    return written != kWritten ? written : sound ? kWritten : kNotWritten;
}

#ifdef VELLIX_WITH_GUI
// Whether a window can be shown. Where X11 or Wayland draw the windows, that
// needs DISPLAY or WAYLAND_DISPLAY, unless QT_QPA_PLATFORM names a platform that
// draws elsewhere (offscreen, a framebuffer, VNC). Windows and macOS always have
// one. Asked before a QApplication exists: the toolkit aborts the process when it
// cannot connect.
bool HasDisplay() {
#if defined(_WIN32) || defined(__APPLE__)
    return true;
#else
    if (!GetEnvironmentValue("DISPLAY").empty()) return true;
    if (!GetEnvironmentValue("WAYLAND_DISPLAY").empty()) return true;
    // A list of platforms separated by ';' is tried in order; options follow ':'.
    const std::string platforms = GetEnvironmentValue("QT_QPA_PLATFORM");
    std::string_view rest = platforms;
    while (!rest.empty()) {
        std::string_view entry = rest.substr(0, rest.find(';'));
        rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
        std::string_view name = TrimSpacesView(entry.substr(0, entry.find(':')));
        if (!name.empty() && name != "xcb" && !StartsWith(name, "wayland")) return true;
    }
    return false;
#endif
}

// The editor: the splash while the main window loads the database named on the
// command line, or a new one.
int RunEditor(int argc, char** argv, const std::string& cmd) {
    VellixApplication application(argc, argv);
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

// ITEM of --screenshot, a text of digits: the item it names among count items.
// A number too large for any item is none, and is never converted.
std::optional<int32_t> ParseItemNumber(std::string_view digits, int32_t count) {
    int32_t item = -1;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), item);
    if (error != std::errc() || end != digits.data() + digits.size() || item >= count) {
        return std::nullopt;
    }
    return item;
}

// Renders the picture dialog with a picture file into a PNG file, as a user
// who loads that picture into a bitmap item first sees it.
int SavePictureDialogShot(int argc, char** argv) {
    VellixApplication application(argc, argv);
    SetPictureAllocationLimit();
    const LoadedPicture loaded = LoadPictureFile(QString::fromLocal8Bit(argv[3]));
    if (loaded.image.isNull()) {
        std::cerr << "vellix: " << loaded.refusal.toStdString() << '\n';
        return kNotWritten;
    }
    frmPicture dialog(loaded.image, loaded.note);
    dialog.show();
    QApplication::processEvents();
    if (dialog.grab().save(QString::fromLocal8Bit(argv[2]), "PNG")) return kWritten;
    std::cerr << "vellix: cannot write the picture " << argv[2] << '\n';
    return kNotWritten;
}

// Renders the editor showing item ITEM of a database into a PNG file, for the
// documentation (scripts/screenshots.sh). Runs on any Qt platform, offscreen too.
// Nobody is there to answer: messages go to standard error, as in a conversion,
// and the exit status tells whether the picture was written.
int SaveScreenshot(int argc, char** argv) {
    const std::string picture = argv[2];
    const std::string database = argv[3];
    const std::string itemText = argc == 5 ? argv[4] : "0";
    if (itemText.empty() || itemText.find_first_not_of("0123456789") != std::string::npos) {
        return UsageError("ITEM must be an item number (0, 1, 2 ...), not \"" + itemText + "\"");
    }
    if (!HasDisplay()) {
        std::cerr << "vellix: --screenshot needs a display; without one, run it with "
                     "QT_QPA_PLATFORM=offscreen\n";
        return kNotWritten;
    }
    if (argc == 4 && !EndsWithNoCase(database, ".pdb")) return SavePictureDialogShot(argc, argv);
    // Opened once before any window exists, so that a damaged file or an item it
    // does not hold is said and ends the run.
    gDatabase->SetFileName(database);
    if (!gDatabase->OpenDatabase(false)) return kNotWritten;
    const int32_t count = GetItemCount();
    std::optional<int32_t> item = ParseItemNumber(itemText, count);
    if (!item) {
        return UsageError(database + " has no item " + itemText + " (its items are 0 to " +
                          std::to_string(count - 1) + ")");
    }
    VellixApplication application(argc, argv);
    frmMain window;
    window.Form_Load();
    window.show();
    int32_t row = *item + 1;
    window.GoToItemRow(row);
    QApplication::processEvents();
    if (window.grab().save(QString::fromLocal8Bit(picture.c_str()), "PNG")) return kWritten;
    std::cerr << "vellix: cannot write the picture " << picture << '\n';
    return kNotWritten;
}
#endif

// --export FILE.pdb DIR, then --force and --utf8 in either order, each at most
// once; anything else is no export.
int RunExport(const std::vector<std::string>& args) {
    bool force = false, utf8 = false;
    for (size_t i = 3; i < args.size(); ++i) {
        bool& flag = args[i] == "--force" ? force : utf8;
        if ((args[i] != "--force" && args[i] != "--utf8") || flag) {
            return UsageError("wrong arguments for --export");
        }
        flag = true;
    }
    return ExportDatabaseFile(args[1], args[2], force,
                              utf8 ? ExportTextForm::Utf8Lf : ExportTextForm::Windows1252CrLf);
}

// A command line that begins with an option: --help, --version, --dump,
// --export, --check or --screenshot with exactly their arguments; anything else
// is a usage error.
int RunOption(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::string& option = args[0];
    if ((option == "--help" || option == "-h") && args.size() == 1) return WriteOutput(UsageText());
    if (option == "--version" && args.size() == 1) {
        return WriteOutput("vellix " VELLIX_VERSION "\n");
    }
    if (option == "--dump" && args.size() == 2 && !args[1].empty()) {
        return DumpDatabaseFile(args[1]);
    }
    if (option == "--export" && args.size() >= 3 && args.size() <= 5 && !args[1].empty() &&
        !args[2].empty()) {
        return RunExport(args);
    }
    if (option == "--check" && args.size() >= 2 &&
        std::none_of(args.begin() + 1, args.end(),
                     [](const std::string& a) { return a.empty(); })) {
        return CheckDatabaseFiles({args.begin() + 1, args.end()});
    }
    if (option == "--picture") {
#ifdef VELLIX_WITH_GUI
        std::string usage;
        const int status = RunPictureCommand(argc, argv, usage);
        return usage.empty() ? status : UsageError(usage);
#else
        return UsageError("this build has no picture decoders (built without Qt)");
#endif
    }
    if (option == "--screenshot" && (args.size() == 3 || args.size() == 4)) {
#ifdef VELLIX_WITH_GUI
        return SaveScreenshot(argc, argv);
#else
        return UsageError("this build has no editor window (built without Qt)");
#endif
    }
    if (IsCommandOption(option)) return UsageError("wrong arguments for " + option);
    return UsageError("unknown option " + option);
}

int Run(int argc, char** argv) {
    InitTargetApps();
    if (argc >= 2 && (StartsWith(argv[1], "--") || std::string_view(argv[1]) == "-h")) {
        return RunOption(argc, argv);
    }
    std::string cmd;
    for (int i = 1; i < argc; ++i) {
        // A mistyped option further on is no part of a file name either.
        if (StartsWith(argv[i], "--")) return UsageError(std::string("unknown option ") + argv[i]);
        if (i > 1) cmd += ' ';
        cmd += argv[i];
    }
    if (EndsWithNoCase(cmd, ".vlx")) {
        if (ConvertVellixFile(cmd)) return kWritten;
        std::cerr << "vellix: no database was written.\n";
        return kNotWritten;
    }
#ifdef VELLIX_WITH_GUI
    if (!HasDisplay()) {
        std::cerr << kNoDisplay;
        return kNotWritten;
    }
    return RunEditor(argc, argv, cmd);
#else
    return UsageError("this build has no editor window (built without Qt)");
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
