#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "RecoveryStore.h"
#include "SystemCalls.h"
#include "TestEnvironment.h"

namespace {
namespace fs = std::filesystem;

class RecoveryStoreTest : public VellixTest {
  protected:
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The copy this program wrote, renamed as a program that is gone would have
    // left it (process numbers above the system's limit never run).
    static std::string LeaveBehind(const std::string& source, int64_t deadProcess = 4194400) {
        const std::string own = RecoveryCopyPath(source);
        std::string left = own;
        left.replace(left.rfind(std::to_string(CurrentProcessId())),
                     std::to_string(CurrentProcessId()).size(), std::to_string(deadProcess));
        fs::rename(own, left);
        fs::rename(fs::path(own).replace_extension(".source"),
                   fs::path(left).replace_extension(".source"));
        return left;
    }
};

TEST_F(RecoveryStoreTest, CopiesLiveInTheStateFolderAndAreTheOwnersAlone) {
    EXPECT_EQ(RecoveryFolder(),
              (fs::path(GetEnvironmentValue("XDG_STATE_HOME")) / "vellix" / "recovery").string());
    Write("a.pdb", "file a");
    WriteRecoveryCopy("a.pdb", "changed a");
    const std::string copy = RecoveryCopyPath("a.pdb");
    std::ifstream in(copy, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, "changed a");
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(RecoveryFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
    // Each file its own copy, whichever way it is named.
    EXPECT_NE(RecoveryCopyPath("a.pdb"), RecoveryCopyPath("b.pdb"));
    EXPECT_EQ(RecoveryCopyPath("a.pdb"), RecoveryCopyPath("./sub/../a.pdb"));
    RemoveRecoveryCopy(copy);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(fs::is_empty(RecoveryFolder()));
}

// Only copies that a program which no longer runs left, of this very file and
// newer than it, are found.
TEST_F(RecoveryStoreTest, OnlyLeftCopiesNewerThanTheFileAreFound) {
    Write("a.pdb", "file a");
    Write("b.pdb", "file b");
    WriteRecoveryCopy("a.pdb", "changed a");
    EXPECT_TRUE(FindLeftRecoveryCopies("a.pdb").empty());  // this program's own
    const std::string left = LeaveBehind("a.pdb");
    const std::vector<RecoveryCopy> found = FindLeftRecoveryCopies("a.pdb");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].copyPath, left);
    EXPECT_TRUE(FindLeftRecoveryCopies("b.pdb").empty());
    // A program that still runs (process 1 always does) keeps its copy to itself.
    WriteRecoveryCopy("b.pdb", "changed b");
    LeaveBehind("b.pdb", 1);
    EXPECT_TRUE(FindLeftRecoveryCopies("b.pdb").empty());
    // A file saved after the copy was written holds the newer state.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Write("a.pdb", "saved later");
    fs::last_write_time("a.pdb", fs::last_write_time(left) + std::chrono::seconds(1));
    EXPECT_TRUE(FindLeftRecoveryCopies("a.pdb").empty());
    // A file that is gone: its copy is all that is left.
    fs::remove("a.pdb");
    EXPECT_EQ(FindLeftRecoveryCopies("a.pdb").size(), 1u);
}

TEST_F(RecoveryStoreTest, ADatabaseNeverSavedHasACopyOfItsOwn) {
    WriteRecoveryCopy("", "new database");
    EXPECT_TRUE(FindLeftRecoveryCopies("").empty());
    const std::string left = LeaveBehind("");
    const std::vector<RecoveryCopy> found = FindLeftRecoveryCopies("");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].copyPath, left);
    EXPECT_EQ(found[0].sourcePath, "");
}

// A lock names the program holding the file: another program that runs is
// reported, this one and one that is gone are not.
TEST_F(RecoveryStoreTest, ALockNamesAnotherProgramThatRuns) {
    EXPECT_EQ(LockHolder("a.pdb"), 0);
    TakeLock("a.pdb");
    EXPECT_EQ(LockHolder("a.pdb"), 0);  // this program's own
    fs::path lock;
    for (const auto& entry : fs::directory_iterator(RecoveryFolder()))
        if (entry.path().extension() == ".lock") lock = entry.path();
    ASSERT_FALSE(lock.empty());
    for (const auto& [holder, reported] :
         {std::pair<const char*, int64_t>{"1", 1}, {"4194400", 0}, {"not a number", 0}}) {
        Write(lock.string(), holder);
        EXPECT_EQ(LockHolder("a.pdb"), reported) << holder;
    }
    // Another program's lock is not this one's to give up; its own is.
    Write(lock.string(), "1");
    ReleaseLock("a.pdb");
    EXPECT_TRUE(fs::exists(lock));
    TakeLock("a.pdb");
    ReleaseLock("a.pdb");
    EXPECT_FALSE(fs::exists(lock));
}

}  // namespace
