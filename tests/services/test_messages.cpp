/*
 * Tests ReportMessage and the error log. Whether a message is shown through the hooks, appended to
 * the log, or both depends on the "Suppress Error Messages" and "Log Errors" settings and on
 * CommandLineMode. The log's name comes from the database name given by SetDatabaseNameSource, and
 * it is Error.log in the current directory when that name is empty. Later tests plant links,
 * folders and FIFOs where the log would go. They check that only a regular file is written and
 * that a failed write is reported inside the shown message.
 */
#include <filesystem>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "Globals.h"
#include "Messages.h"
#include "TestEnvironment.h"
#include "clsSettings.h"

namespace {
class MessagesTest : public VellixTest {
  protected:
    // Each key is read before it is set. A SetSetting of a key not yet cached can be overridden by
    // the file's value on the next read (see the settings tests), so the read puts the key into
    // the cache first.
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
    // Only the literal value "1" counts for either setting. A message is hidden only when
    // suppression is "1" in command-line mode, and outside that mode it is always shown. The log
    // is written only when "Log Errors" is "1".
    const Case cases[] = {
        {"1", "1", true, false, true},   // unattended conversion: the log keeps it
        {"1", "0", false, true, false},  // interactive: always shown
        {"0", "1", true, true, true},   {"", "", true, true, false},
        {"1", "", true, false, false},  {"true", "yes", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.suppress) + "/" + c.log + "/" + std::to_string(c.commandLine));
        // Both the log and the recorded messages are cleared, so each case starts with neither.
        std::filesystem::remove("Error.log");
        hooks->messages.clear();
        Settings(c.suppress, c.log);
        CommandLineMode = c.commandLine;
        ReportMessage("Something went wrong.");
        ASSERT_EQ(hooks->messages.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(hooks->messages[0].text, "Something went wrong.");
            EXPECT_EQ(hooks->messages[0].title, "Vellix Editor");
            // A shown message carries the application title and a single OK button.
            EXPECT_EQ(hooks->messages[0].buttons, MessageButtons::OK);
        }
        EXPECT_EQ(std::filesystem::exists("Error.log"), c.logged);
    }
}

TEST_F(MessagesTest, EntriesAreAppendedWithABlankLineBetween) {
    Settings("1", "1");
    ReportMessage("First");
    ReportMessage("Second line 1\r\nSecond line 2");
    // Each entry ends with CR LF followed by one blank CR LF line, and the CR LF inside the text
    // is kept as written.
    EXPECT_EQ(ReadFile("Error.log"), "First\r\n\r\nSecond line 1\r\nSecond line 2\r\n\r\n");
}

TEST_F(MessagesTest, LogNameFollowsTheDatabaseName) {
    // An empty name falls back to Error.log. Otherwise the extension is replaced whatever its
    // letter case, and backslash paths are handled the same way.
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
    // With a database name set, the log goes beside the database, and Error.log is not created.
    EXPECT_EQ(ReadFile(PathOf("Stock.log")), "Bad line\r\n\r\n");
    EXPECT_FALSE(std::filesystem::exists("Error.log"));
}

TEST_F(MessagesTest, AnUnwritableLogDoesNotSwallowTheMessage) {
    Settings("1", "1");
    CommandLineMode = true;
    std::filesystem::create_directory("Error.log");  // a folder cannot be appended to
    ReportMessage("Import failed.");
    ASSERT_EQ(hooks->messages.size(), 1u);
    // rfind(..., 0) == 0 tests a prefix: the shown text starts with the message, then CR LF, then
    // a note naming the log that could not be written.
    EXPECT_EQ(hooks->messages[0].text.rfind("Import failed.\r\n(The error log Error.log", 0), 0u);
}
// Taken with the cases above: when the last path component has three or more characters and does
// not end in "log" in any letter case, those three characters become "log". Otherwise ".log" is
// appended. Either way the log stays in the database's folder and never takes the database's own
// name.
TEST_F(MessagesTest, LogNameNeverLeavesTheDatabaseFolder) {
    const std::pair<std::string, std::string> cases[] = {
        // The old rule cut the last three characters of the whole path: "sub/ab"
        // logged to "sublog" beside the folder.
        {"sub/ab", "sub/ab.log"},
        {"/data/sub/ab", "/data/sub/ab.log"},
        {"C:\\Data\\ab", "C:\\Data\\ab.log"},
        {"/data/x", "/data/x.log"},
        {"/data/abc", "/data/log"},
        // A name ending in "log" would log into the database itself.
        {"/data/Parts.log", "/data/Parts.log.log"},
        {"/data/Catalog", "/data/Catalog.log"},
        {"/data/BACKLOG", "/data/BACKLOG.log"},
    };
    for (const auto& [database, log] : cases) {
        SetDatabaseNameSource([name = database] { return name; });
        // Streaming the database name labels whichever case fails.
        EXPECT_EQ(GetLogFileName(), log) << database;
    }
}

TEST_F(MessagesTest, TheLogIsNeverWrittenThroughALinkOrIntoAnythingButAFile) {
    namespace fs = std::filesystem;
    Settings("1", "1");
    CommandLineMode = true;
    WriteFile("victim.txt", "precious\n");
    fs::create_directory("sub");
    const std::string database = PathOf("sub/evil.pdb");
    struct Case {
        const char* what;
        std::function<void()> plant;
        std::string log;  // where the planted thing lies
    };
    // Each case plants something at the log's path: a link to an existing file, a link to a file
    // that does not exist, a folder, or, off Windows, a FIFO.
    const Case cases[] = {
        {"link beside the database",
         [&] { fs::create_symlink(PathOf("victim.txt"), PathOf("sub/evil.log")); },
         PathOf("sub/evil.log")},
        {"Error.log link", [&] { fs::create_symlink(PathOf("victim.txt"), "Error.log"); },
         "Error.log"},
        {"dangling link", [&] { fs::create_symlink(PathOf("created.txt"), "Error.log"); },
         "Error.log"},
        {"folder", [&] { fs::create_directory("Error.log"); }, "Error.log"},
#ifndef _WIN32
        // Nobody reads the FIFO: an open that waited for a reader would hang here.
        {"FIFO", [&] { ASSERT_EQ(mkfifo("Error.log", 0600), 0); }, "Error.log"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hooks->messages.clear();
        c.plant();
        // symlink_status reads the planted entry itself rather than what a link points to, so the
        // later check proves the entry was neither replaced nor followed.
        fs::file_type planted = fs::symlink_status(c.log).type();
        // Only the first case plants beside a named database; the others use an empty name, so the
        // log falls back to Error.log.
        bool named = c.log != "Error.log";
        SetDatabaseNameSource([&] { return named ? database : std::string(); });
        ReportMessage("Bad item \"x\"");
        // The link target keeps its bytes, and the dangling link's target is never created.
        EXPECT_EQ(ReadFile(PathOf("victim.txt")), "precious\n");
        EXPECT_FALSE(fs::exists(PathOf("created.txt")));
        EXPECT_EQ(fs::symlink_status(c.log).type(), planted);
        // The message is not lost: it is shown, with why the log was not written.
        ASSERT_EQ(hooks->messages.size(), 1u);
        EXPECT_EQ(hooks->messages[0].text.rfind("Bad item \"x\"\r\n(The error log ", 0), 0u);
        // Removing the planted entry lets the next case plant at the same path.
        fs::remove(c.log);
    }
}

// ClearErrorLog deletes a regular log file but leaves a link at the log's path, and the file it
// points to, untouched.
TEST_F(MessagesTest, ClearingTheLogRemovesOnlyALogFile) {
    namespace fs = std::filesystem;
    SetDatabaseNameSource([] { return std::string("Parts.pdb"); });
    WriteFile("Parts.log", "old entries");
    ClearErrorLog();
    EXPECT_FALSE(fs::exists("Parts.log"));

    WriteFile("victim.txt", "precious");
    fs::create_symlink("victim.txt", "Parts.log");
    ClearErrorLog();
    EXPECT_TRUE(fs::is_symlink("Parts.log"));
    EXPECT_EQ(ReadFile("victim.txt"), "precious");
}
}  // namespace
