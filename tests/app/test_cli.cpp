// The vellix program run as a process, as scripts run it.

#include <cstdlib>
#include <filesystem>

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

    // Runs vellix with the arguments from folder; returns its exit status.
    int Run(const std::string& arguments, const std::string& folder = ".") {
        std::string command = "cd '" + folder + "' && '" VELLIX_BINARY "' " + arguments + " >'" +
                              PathOf("out.txt") + "' 2>'" + PathOf("err.txt") + "'";
        int status = std::system(command.c_str());
        stdout_ = ReadFile(PathOf("out.txt"));
        stderr_ = ReadFile(PathOf("err.txt"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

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
    EXPECT_NE(stdout_.find("vellix FILE.vlx"), std::string::npos);
    EXPECT_EQ(Run("--version"), 0);
    EXPECT_EQ(stdout_.rfind("vellix ", 0), 0u);
    EXPECT_EQ(Run("--dump"), 2);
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
