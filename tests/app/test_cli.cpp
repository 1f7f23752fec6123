// The vellix program run as a process, as scripts run it.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>

#include "IniFile.h"
#include "SystemCalls.h"
#include "TestEnvironment.h"

namespace fs = std::filesystem;

namespace {
class CommandLineTest : public VellixTest {
  protected:
    void SetUp() override {
        VellixTest::SetUp();
        fs::copy(VELLIX_EXAMPLES, PathOf("examples"), fs::copy_options::recursive);
        // The conversion must not need a display.
        SetEnvironmentValue("DISPLAY", "");
        SetEnvironmentValue("WAYLAND_DISPLAY", "");
        SetEnvironmentValue("QT_QPA_PLATFORM", "");
    }

    // Runs vellix with the arguments from folder; returns its exit status. A run
    // that waits for someone is stopped after a minute and gives kHung.
    int Run(const std::string& arguments, const std::string& folder = ".") {
        return RunWithOutput(arguments, ">'" + PathOf("out.txt") + "'", folder);
    }
    // The same with standard output sent where redirection says (">/dev/full",
    // ">&-" to close it).
    int RunWithOutput(const std::string& arguments, const std::string& redirection,
                      const std::string& folder = ".") {
        std::filesystem::remove(PathOf("out.txt"));
        std::string command = "cd '" + folder + "' && timeout -s KILL 60 '" VELLIX_BINARY "' " +
                              arguments + " " + redirection + " 2>'" + PathOf("err.txt") + "'";
        int status = std::system(command.c_str());
        stdout_ = ReadFile(PathOf("out.txt"));
        stderr_ = ReadFile(PathOf("err.txt"));
        if (!WIFEXITED(status)) return -1;
        return WEXITSTATUS(status) == 128 + 9 ? kHung : WEXITSTATUS(status);
    }
    static constexpr int kHung = 1000;

    bool Mentions(const std::string& text) const { return stderr_.find(text) != std::string::npos; }

    void SetSetting(const std::string& key, const std::string& value) {
        IniFile file;
        file.Load(SettingsPath());
        file.Set("Vellix Editor Settings", key, value);
        ASSERT_TRUE(file.Save(SettingsPath()));
    }

    std::string stdout_;
    std::string stderr_;
};

TEST_F(CommandLineTest, ConvertsTheExampleFromAnotherFolder) {
    fs::create_directory("elsewhere");
    // The extension is recognised in any letter case; item paths are taken from
    // the .vlx file's folder, not the caller's.
    fs::rename(PathOf("examples/parts.vlx"), PathOf("examples/parts.VLX"));
    ASSERT_EQ(Run("../examples/parts.VLX", "elsewhere"), 0) << stderr_;
    EXPECT_EQ(stderr_, "");
    ASSERT_TRUE(fs::exists(PathOf("examples/parts.pdb")));
    EXPECT_FALSE(fs::exists(PathOf("elsewhere/parts.pdb")));

    ASSERT_EQ(Run("--dump examples/parts.pdb"), 0) << stderr_;
    for (const char* expected : {
             "name: \"Parts Catalog\"\n",
             "type: \"VxDB\"\ncreator: \"VxRd\"\n",
             "items: 7\n",
             "item 0: list \"Contents\"\n  children (4): 1 \"Fasteners\", 5 \"Sizes\", 6 "
             "\"Logo\", 2 \"About\"\n",
             "item 3: stock \"Bolt M4\"\n",
             "  pair 2: \"Price\" = 0.15\n  links (2): 4 \"Nut M4\", 5 \"Sizes\"\n",
             "item 5: table \"Sizes\"\n  4 rows x 3 columns, short layout",
             "item 6: bitmap \"Logo\"\n  64 x 32 pixels, row bytes 8, compressed",
         }) {
        EXPECT_NE(stdout_.find(expected), std::string::npos) << expected << "\n" << stdout_;
    }
    // A second conversion writes the same bytes.
    std::string first = ReadFile(PathOf("examples/parts.pdb"));
    ASSERT_EQ(Run("examples/parts.VLX"), 0);
    EXPECT_EQ(ReadFile(PathOf("examples/parts.pdb")), first);
}

TEST_F(CommandLineTest, ReportsWhyNothingWasWritten) {
    EXPECT_EQ(Run("missing.vlx"), 1);
    EXPECT_EQ(stderr_,
              "File missing.vlx not found.\nImport aborted.\nvellix: no database was written.\n");

    // A refused file leaves the previous output as it was.
    WriteFile("examples/parts.pdb", "previous");
    WriteFile("examples/short.vlx", "parts.pdb\r\nName\r\n0\r\n");
    EXPECT_EQ(Run("examples/short.vlx"), 1);
    EXPECT_NE(stderr_.find("has fewer than four lines"), std::string::npos) << stderr_;
    EXPECT_EQ(ReadFile(PathOf("examples/parts.pdb")), "previous");

    EXPECT_EQ(Run("--dump nothing.pdb"), 1);
    EXPECT_NE(stderr_.find("not found."), std::string::npos) << stderr_;
}

TEST_F(CommandLineTest, MessagesFollowTheSuppressAndLogSettings) {
    WriteFile("examples/parts.vlx",
              "parts.pdb\r\nN\r\n0\r\nContents,0,contents.lst\r\nGone,1,gone.txt\r\n");
    SetSetting("Suppress Error Messages", "1");
    SetSetting("Log Errors", "1");
    WriteFile("examples/parts.log", "from an earlier import\r\n\r\n");
    ASSERT_EQ(Run("examples/parts.vlx"), 0);
    EXPECT_EQ(stderr_, "");
    EXPECT_EQ(ReadFile(PathOf("examples/parts.log")),
              "List Items Fasteners,Sizes,Logo,About not found.\r\n\r\n"
              "gone.txt not found for Gone\r\nDefault Item Created.\r\n\r\n");

    SetSetting("Suppress Error Messages", "0");
    SetSetting("Log Errors", "0");
    ASSERT_EQ(Run("examples/parts.vlx"), 0);
    EXPECT_EQ(stderr_,
              "List Items Fasteners,Sizes,Logo,About not found.\n"
              "gone.txt not found for Gone\nDefault Item Created.\n");
}

TEST_F(CommandLineTest, HelpAndVersion) {
    EXPECT_EQ(Run("--help"), 0);
    for (const char* option : {"vellix FILE.vlx", "--dump", "--export", "--utf8", "--screenshot",
                               "--help", "--version"}) {
        EXPECT_NE(stdout_.find(option), std::string::npos) << option << "\n" << stdout_;
    }
    // It fits a terminal of 80 columns.
    std::istringstream lines(stdout_);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(Run("--version"), 0);
    EXPECT_EQ(stdout_.rfind("vellix ", 0), 0u);
    EXPECT_EQ(Run("--dump"), 2);
}

// An option nobody knows is a mistake in the command, never a file for the editor.
TEST_F(CommandLineTest, UnknownOptionsAreUsageErrors) {
    for (const char* arguments :
         {"--dumpp examples/parts.pdb", "--Help", "--", "--help extra", "--version --help",
          "--screenshot", "--export examples/parts.pdb out --utf8 --utf8",
          "--export examples/parts.pdb out --force --force",
          "--export examples/parts.pdb out --utf-8",
          "--export examples/parts.pdb out --utf8 --force x"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(Run(arguments), 2);
        EXPECT_TRUE(Mentions("Usage: vellix")) << stderr_;
        EXPECT_EQ(stdout_, "");
    }
}

// Output that cannot be written is a failure, said on standard error.
TEST_F(CommandLineTest, AFailedWriteToStandardOutputIsAnError) {
    ASSERT_EQ(Run("examples/parts.vlx"), 0) << stderr_;
    for (const char* redirection : {">/dev/full", ">&-"}) {
        for (const char* arguments : {"--help", "--version", "--dump examples/parts.pdb"}) {
            SCOPED_TRACE(std::string(arguments) + " " + redirection);
            EXPECT_EQ(RunWithOutput(arguments, redirection), 1);
            EXPECT_TRUE(Mentions("vellix: cannot write to standard output")) << stderr_;
        }
    }
}

// The listing is no conversion: why a database cannot be listed is always said.
TEST_F(CommandLineTest, DumpSaysWhyEvenWithMessagesSuppressed) {
    SetSetting("Suppress Error Messages", "1");
    WriteFile("damaged.pdb", "too short");
    EXPECT_EQ(Run("--dump damaged.pdb"), 1);
    EXPECT_TRUE(Mentions("fewer than the 78 of a Palm database header")) << stderr_;
    EXPECT_EQ(stdout_, "");
    EXPECT_EQ(Run("--dump nothing.pdb"), 1);
    EXPECT_TRUE(Mentions("nothing.pdb not found.")) << stderr_;
}

// Without a display the editor says what to do instead of being killed by the toolkit.
TEST_F(CommandLineTest, TheEditorWithoutADisplayExplainsAndExits) {
    if (!VELLIX_BINARY_HAS_GUI) GTEST_SKIP() << "built without the editor";
    for (const char* arguments : {"", "examples/parts.pdb", "notes.txt"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(Run(arguments), 1);
        for (const char* hint : {"needs a display", "xvfb-run", "vellix FILE.vlx"}) {
            EXPECT_TRUE(Mentions(hint)) << hint << "\n" << stderr_;
        }
    }
    ASSERT_EQ(Run("examples/parts.vlx"), 0) << stderr_;
    EXPECT_EQ(Run("--screenshot out.png examples/parts.pdb"), 1);
    EXPECT_TRUE(Mentions("QT_QPA_PLATFORM=offscreen")) << stderr_;
}

// Rendering runs unattended: every message goes to standard error, nothing waits
// for an answer, and the exit status tells what happened.
TEST_F(CommandLineTest, ScreenshotsReportAndReturn) {
    if (!VELLIX_BINARY_HAS_GUI) GTEST_SKIP() << "built without the editor";
    SetEnvironmentValue("QT_QPA_PLATFORM", "offscreen");
    ASSERT_EQ(Run("examples/parts.vlx"), 0) << stderr_;

    EXPECT_EQ(Run("--screenshot shot.png examples/parts.pdb 6"), 0) << stderr_;
    EXPECT_TRUE(fs::is_regular_file(PathOf("shot.png")));
    // Any file but a .pdb is a picture, shown in the picture dialog.
    EXPECT_EQ(Run("--screenshot dialog.png shot.png"), 0) << stderr_;
    EXPECT_TRUE(fs::is_regular_file(PathOf("dialog.png")));
    WriteFile("broken.png", "\x89PNG and no more");
    EXPECT_EQ(Run("--screenshot bad.png broken.png"), 1);
    EXPECT_NE(stderr_, "");
    EXPECT_FALSE(fs::exists(PathOf("bad.png")));

    WriteFile("damaged.pdb", "too short");
    EXPECT_EQ(Run("--screenshot bad.png damaged.pdb"), 1);
    EXPECT_TRUE(Mentions("fewer than the 78 of a Palm database header")) << stderr_;
    EXPECT_FALSE(fs::exists(PathOf("bad.png")));

    // ITEM is a whole number naming one of the database's seven items.
    for (const char* item : {"7", "2147483647", "4294967296", "-1", "+1", "1x", "1.0", " "}) {
        SCOPED_TRACE(item);
        EXPECT_EQ(Run("--screenshot bad.png examples/parts.pdb '" + std::string(item) + "'"), 2);
        EXPECT_NE(stderr_, "");
        EXPECT_FALSE(fs::exists(PathOf("bad.png")));
    }

    EXPECT_EQ(Run("--screenshot no-such-folder/shot.png examples/parts.pdb"), 1);
    EXPECT_TRUE(Mentions("no-such-folder/shot.png")) << stderr_;
}

TEST_F(CommandLineTest, LineOneNeverReplacesAnythingButARegularFile) {
    ASSERT_EQ(mkfifo(PathOf("examples/pipe").c_str(), 0600), 0);
    WriteFile("examples/pipe.vlx", "pipe\r\nN\r\n0\r\nContents,0,contents.lst\r\n");
    EXPECT_EQ(Run("examples/pipe.vlx"), 1);
    EXPECT_NE(stderr_.find("not a regular file"), std::string::npos) << stderr_;
    EXPECT_TRUE(fs::is_fifo(PathOf("examples/pipe")));

    // "victim\0.pdb" would reach the system as "victim".
    WriteFile("examples/nul.vlx",
              std::string("victim\0.pdb\r\nN\r\n0\r\nContents,0,contents.lst\r\n", 44));
    EXPECT_EQ(Run("examples/nul.vlx"), 1);
    EXPECT_NE(stderr_.find("NUL"), std::string::npos) << stderr_;
    EXPECT_FALSE(fs::exists(PathOf("examples/victim")));

    // The .vlx file itself is not replaced by its own conversion.
    const std::string self = "self.vlx\r\nN\r\n0\r\nContents,0,contents.lst\r\n";
    WriteFile("examples/self.vlx", self);
    EXPECT_EQ(Run("examples/self.vlx"), 1);
    EXPECT_EQ(ReadFile(PathOf("examples/self.vlx")), self);
}
}  // namespace

// A database exported as a .vlx folder converts back to the same file; what a
// folder cannot carry is listed and the export ends with 3.
TEST_F(CommandLineTest, ExportRoundTripsAndSaysWhatItCannotCarry) {
    ASSERT_EQ(Run("examples/parts.vlx"), 0) << stderr_;
    const std::string original = ReadFile(PathOf("examples/parts.pdb"));
    ASSERT_EQ(Run("--export examples/parts.pdb out"), 0) << stderr_;
    ASSERT_EQ(Run("Parts_Catalog.vlx", PathOf("out")), 0) << stderr_;
    EXPECT_EQ(ReadFile(PathOf("out/Parts_Catalog.pdb")), original);

    // A folder that holds anything is refused, unless the user says so.
    EXPECT_EQ(Run("--export examples/parts.pdb out"), 1);
    EXPECT_TRUE(Mentions("not empty")) << stderr_;
    EXPECT_EQ(Run("--export examples/parts.pdb out --force"), 0) << stderr_;

    // A backup date is a header field no .vlx file carries.
    std::string dated = original;
    dated[47] = 1;
    WriteFile(PathOf("dated.pdb"), dated);
    EXPECT_EQ(Run("--export dated.pdb dated"), 3);
    EXPECT_TRUE(Mentions("not exact")) << stderr_;
    EXPECT_TRUE(fs::exists(PathOf("dated/Parts_Catalog.vlx")));
}

// --utf8 writes the folder as editors on Linux write text: UTF-8 with LF line
// ends. Such a folder, written by hand or by the export, converts to the same
// database as the Windows-1252 form.
TEST_F(CommandLineTest, Utf8ExportsRoundTripAndUtf8FoldersConvert) {
    ASSERT_EQ(Run("examples/parts.vlx"), 0) << stderr_;
    const std::string parts = ReadFile(PathOf("examples/parts.pdb"));
    ASSERT_EQ(Run("--export examples/parts.pdb parts8 --utf8"), 0) << stderr_;
    EXPECT_EQ(ReadFile(PathOf("parts8/Parts_Catalog.vlx")).find('\r'), std::string::npos);
    ASSERT_EQ(Run("Parts_Catalog.vlx", PathOf("parts8")), 0) << stderr_;
    EXPECT_EQ(ReadFile(PathOf("parts8/Parts_Catalog.pdb")), parts);
    EXPECT_EQ(Run("--export examples/parts.pdb parts8 --utf8 --force"), 0) << stderr_;
    EXPECT_EQ(Run("--export examples/parts.pdb parts8 --force --utf8"), 0) << stderr_;

    // A folder as a user writes it on Linux, names and texts in UTF-8.
    fs::create_directory("europe");
    auto write = [&](const std::string& name, const std::string& text) {
        WriteFile(PathOf("europe/" + name), text);
    };
    write("europe.vlx",
          "europe.pdb\nCaf\u00e9 Men\u00fc\n0\nContents,0,contents.lst\n"
          "Cr\u00e8me br\u00fbl\u00e9e,1,cr\u00e8me.txt\n"
          "Zw\u00f6lf \u00c4pfel \u2013 \u20ac5,4,\u00e4pfel.stk\n"
          "Gr\u00f6\u00dfen,3,gr\u00f6\u00dfen.tbl\n");
    write("contents.lst",
          "Cr\u00e8me br\u00fbl\u00e9e\nZw\u00f6lf \u00c4pfel \u2013 \u20ac5\nGr\u00f6\u00dfen\n");
    // A text file's bytes are its text, LF included; one line reads the same in
    // every form.
    write("cr\u00e8me.txt", "Caramel \u2013 \u20ac5\n");
    write("\u00e4pfel.stk",
          "4006381333931\nSKU-\u00c4\n\u00e4pfel-info.txt\n\u00e4pfel-links.lst\nPreis\n5\n");
    write("\u00e4pfel-info.txt", "Zw\u00f6lf \u00c4pfel\nfrisch \u2013 \u20ac5\n");
    write("\u00e4pfel-links.lst", "Gr\u00f6\u00dfen\nContents\n");
    write("gr\u00f6\u00dfen.tbl", "Gr\u00f6\u00dfe|Preis\nklein|\u20ac1\n");
    ASSERT_EQ(Run("europe/europe.vlx"), 0) << stderr_;
    EXPECT_EQ(stderr_, "");
    const std::string europe = ReadFile(PathOf("europe/europe.pdb"));
    EXPECT_NE(europe.find("Caf\xE9 Men\xFC"), std::string::npos);  // stored as Windows-1252

    for (const char* utf8 : {" --utf8", ""}) {
        SCOPED_TRACE(utf8);
        const std::string out = std::string("back") + (*utf8 ? "8" : "");
        ASSERT_EQ(Run("--export europe/europe.pdb " + out + utf8), 0) << stderr_;
        ASSERT_EQ(Run("Caf_Men.vlx", PathOf(out)), 0) << stderr_;
        EXPECT_EQ(ReadFile(PathOf(out + "/Caf_Men.pdb")), europe);
    }
}

// --check reads every database it is given and lists each problem; it writes
// nothing.
TEST_F(CommandLineTest, CheckListsProblemsOfEveryDatabase) {
    ASSERT_EQ(Run("examples/parts.vlx"), 0) << stderr_;
    const std::string sound = ReadFile(PathOf("examples/parts.pdb"));
    EXPECT_EQ(Run("--check examples/parts.pdb"), 0) << stderr_;
    EXPECT_EQ(stdout_, "");
    WriteFile(PathOf("cut.pdb"), sound.substr(0, 100));
    EXPECT_EQ(Run("--check cut.pdb examples/parts.pdb cut.pdb"), 1);
    EXPECT_EQ(stdout_.substr(0, 9), "cut.pdb: ");
    EXPECT_EQ(std::count(stdout_.begin(), stdout_.end(), '\n'), 2) << stdout_;
    EXPECT_EQ(ReadFile(PathOf("examples/parts.pdb")), sound);
}
