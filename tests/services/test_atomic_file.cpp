#include <csignal>
#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "AtomicFile.h"
#include "TestEnvironment.h"
#include "VellixError.h"

namespace fs = std::filesystem;

namespace {
class AtomicFileTest : public VellixTest {
  protected:
    static size_t FilesIn(const fs::path& folder) {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
    }
#ifndef _WIN32
    // The body of a forked child: it never returns into the test runner.
    template <typename Body>
    [[noreturn]] static void RunChild(Body body) {
        int code = 2;
        try {
            code = body();
        } catch (...) {
        }
        _exit(code);
    }
#endif
};

TEST_F(AtomicFileTest, ReplacesTheTargetOnlyOnCommit) {
    WriteFile("db.pdb", "old contents");
    {
        AtomicFileWriter writer(PathOf("db.pdb"));
        writer.Write("new ");
        writer.Write("contents");
        EXPECT_EQ(ReadFile("db.pdb"), "old contents");
        writer.Commit();
    }
    EXPECT_EQ(ReadFile("db.pdb"), "new contents");
    EXPECT_EQ(FilesIn(dir_), 1u);  // no temporary file left
}

TEST_F(AtomicFileTest, AFailureMidwayKeepsTheOldFile) {
    WriteFile("db.pdb", "old contents");
    AtomicFileWriter::FailAfterBytesForTests(5);
    try {
        AtomicFileWriter writer(PathOf("db.pdb"));
        writer.Write("new contents");
        FAIL() << "the write should have failed";
    } catch (const VellixError& error) {
        EXPECT_NE(std::string(error.what()).find(PathOf("db.pdb")), std::string::npos);
    }
    EXPECT_EQ(ReadFile("db.pdb"), "old contents");
    EXPECT_EQ(FilesIn(dir_), 1u);
}

TEST_F(AtomicFileTest, AbandonedWriterLeavesNothing) {
    {
        AtomicFileWriter writer(PathOf("new.pdb"));
        writer.Write("partial");
    }
    EXPECT_FALSE(fs::exists("new.pdb"));
    EXPECT_EQ(FilesIn(dir_), 0u);
}

TEST_F(AtomicFileTest, UncreatableTargetIsReported) {
    EXPECT_THROW(WriteFileAtomically(PathOf("no/such/folder/x.pdb"), "x"), VellixError);
}
TEST_F(AtomicFileTest, WritesThroughSymbolicLinksAndKeepsThem) {
    fs::create_directories("real/deeper");
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // link, what it points to
        std::string target;                                      // the file that gets written
    };
    const Case cases[] = {
        {"absolute link", {{"db.pdb", PathOf("real/db.pdb")}}, "real/db.pdb"},
        // A relative link is taken from its own folder, not the current one.
        {"relative link", {{"db.pdb", "real/deeper/../db.pdb"}}, "real/db.pdb"},
        {"chain",
         {{"db.pdb", "real/one.pdb"}, {"real/one.pdb", "deeper/two.pdb"}},
         "real/deeper/two.pdb"},
        // A dangling link whose folder exists: the file it names is created.
        {"dangling link", {{"db.pdb", "real/new.pdb"}}, "real/new.pdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [link, to] : c.links) fs::create_symlink(to, link);
        if (std::string(c.what) != "dangling link") WriteFile(c.target, "old contents");
        WriteFileAtomically(PathOf("db.pdb"), "new contents");
        EXPECT_EQ(ReadFile(c.target), "new contents");
        for (const auto& [link, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(link)) << link;
            EXPECT_EQ(fs::read_symlink(link).string(), to);
        }
        // The temporary file was made beside the target, and is gone.
        EXPECT_EQ(FilesIn(dir_), 2u);  // the link and "real"
        EXPECT_EQ(FilesIn("real"), 2u);
        EXPECT_EQ(FilesIn("real/deeper"), c.target == "real/deeper/two.pdb" ? 1u : 0u);
        for (const auto& [link, to] : c.links) fs::remove(link);
        fs::remove(c.target);
    }
}

TEST_F(AtomicFileTest, OnlyRegularFilesOrNewNamesAreWritten) {
    fs::create_directory("folder");
    fs::create_symlink("loop-b", "loop-a");
    fs::create_symlink("loop-a", "loop-b");
    fs::create_symlink("folder", "folder-link");
    std::vector<std::pair<std::string, std::string>> cases = {
        {"folder", "not a regular file"},
        {"folder-link", "not a regular file"},
        {"loop-a", "loop"},
        // The system would take the name up to its NUL and write "victim".
        {std::string("victim\0.pdb", 11), "NUL"},
    };
#ifndef _WIN32
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    cases.emplace_back("pipe", "not a regular file");
#endif
    const size_t files = FilesIn(dir_);
    for (const auto& [name, why] : cases) {
        SCOPED_TRACE(name);
        try {
            WriteFileAtomically(PathOf(name), "data");
            ADD_FAILURE() << "written";
        } catch (const VellixError& error) {
            EXPECT_NE(std::string(error.what()).find(why), std::string::npos) << error.what();
        }
        EXPECT_EQ(FilesIn(dir_), files);  // no temporary file, no "victim"
    }
    EXPECT_TRUE(fs::is_directory("folder"));
    EXPECT_TRUE(fs::is_symlink("loop-a"));
#ifndef _WIN32
    EXPECT_TRUE(fs::is_fifo("pipe"));
#endif
}

#ifndef _WIN32
// Ctrl-C or SIGTERM in the middle of a save ends the program as the signal
// would, but the hidden temporary file goes with it and the old file stays.
TEST_F(AtomicFileTest, ATerminationSignalMidwayRemovesTheTemporaryFile) {
    WriteFile("db.pdb", "old contents");
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RunChild([&] {
                // As in a program started from a terminal, whatever this test
                // runner inherited.
                std::signal(signalNumber, SIG_DFL);
                AtomicFileWriter::RaiseSignalAfterBytesForTests(signalNumber, 4);
                AtomicFileWriter writer(PathOf("db.pdb"));
                writer.Write("new ");
                writer.Write("contents");  // the signal arrives here
                writer.Commit();
                return 0;
            });
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with " << status;
        EXPECT_EQ(WTERMSIG(status), signalNumber);
        EXPECT_EQ(ReadFile("db.pdb"), "old contents");
        EXPECT_EQ(FilesIn(dir_), 1u);
    }
}

// A signal the program was told to ignore (nohup, a background job) stays
// ignored while a file is written.
TEST_F(AtomicFileTest, AnIgnoredSignalStaysIgnored) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RunChild([&] {
            std::signal(SIGHUP, SIG_IGN);
            AtomicFileWriter::RaiseSignalAfterBytesForTests(SIGHUP, 0);
            WriteFileAtomically(PathOf("db.pdb"), "new contents");
            return ReadFile(PathOf("db.pdb")) == "new contents" ? 0 : 1;
        });
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif
}  // namespace
