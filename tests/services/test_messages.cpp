#include <filesystem>

#include "Globals.h"
#include "Messages.h"
#include "TestEnvironment.h"
#include "clsSettings.h"

namespace {
class MessagesTest : public VellixTest {
  protected:
    void Settings(const std::string& suppress, const std::string& log) {
        gSettings->GetSetting("Suppress Error Messages");
        gSettings->SetSetting("Suppress Error Messages", suppress);
        gSettings->GetSetting("Log Errors");
        gSettings->SetSetting("Log Errors", log);
    }
};

TEST_F(MessagesTest, ShownOrLoggedByTheSettingsAndTheMode) {
    struct Case {
        const char* suppress;
        const char* log;
        bool commandLine;
        bool shown;
        bool logged;
    };
    const Case cases[] = {
        {"1", "1", true, false, true},   // unattended conversion: the log keeps it
        {"1", "0", false, true, false},  // interactive: always shown
        {"0", "1", true, true, true},   {"", "", true, true, false},
        {"1", "", true, false, false},  {"true", "yes", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.suppress) + "/" + c.log + "/" + std::to_string(c.commandLine));
        std::filesystem::remove("Error.log");
        hooks->messages.clear();
        Settings(c.suppress, c.log);
        CommandLineMode = c.commandLine;
        ReportMessage("Something went wrong.");
        ASSERT_EQ(hooks->messages.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(hooks->messages[0].text, "Something went wrong.");
            EXPECT_EQ(hooks->messages[0].title, "Vellix Editor");
            EXPECT_EQ(hooks->messages[0].buttons, MessageButtons::OK);
        }
        EXPECT_EQ(std::filesystem::exists("Error.log"), c.logged);
    }
}

TEST_F(MessagesTest, EntriesAreAppendedWithABlankLineBetween) {
    Settings("1", "1");
    ReportMessage("First");
    ReportMessage("Second line 1\r\nSecond line 2");
    EXPECT_EQ(ReadFile("Error.log"), "First\r\n\r\nSecond line 1\r\nSecond line 2\r\n\r\n");
}

TEST_F(MessagesTest, LogNameFollowsTheDatabaseName) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "Error.log"},
        {"/data/Parts.pdb", "/data/Parts.log"},
        {"/data/PARTS.PDB", "/data/PARTS.log"},  // only the last three characters change
        {"C:\\Data\\Parts.pdb", "C:\\Data\\Parts.log"},
    };
    for (const auto& [database, log] : cases) {
        SetDatabaseNameSource([name = database] { return name; });
        EXPECT_EQ(GetLogFileName(), log);
    }
}

TEST_F(MessagesTest, LogBesideTheDatabase) {
    Settings("0", "1");
    std::string database = PathOf("Stock.pdb");
    SetDatabaseNameSource([&] { return database; });
    ReportMessage("Bad line");
    EXPECT_EQ(ReadFile(PathOf("Stock.log")), "Bad line\r\n\r\n");
    EXPECT_FALSE(std::filesystem::exists("Error.log"));
}

TEST_F(MessagesTest, AnUnwritableLogDoesNotSwallowTheMessage) {
    Settings("1", "1");
    CommandLineMode = true;
    std::filesystem::create_directory("Error.log");  // a folder cannot be appended to
    ReportMessage("Import failed.");
    ASSERT_EQ(hooks->messages.size(), 1u);
    EXPECT_EQ(hooks->messages[0].text.rfind("Import failed.\r\n(The error log Error.log", 0), 0u);
}
}  // namespace
