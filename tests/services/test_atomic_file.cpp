#include <filesystem>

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
}  // namespace
