/*
 * Tests the file dialog helpers: the filter strings handed to the system dialog, the requests
 * passed to the platform hooks, the refusal to prompt in command-line mode, the missing-file
 * report of PromptForTextFile and the two path normalizers. Each test works through the fixture's
 * `hooks`, queueing answers in openAnswers or saveAnswers and then reading back the recorded
 * requests and messages. Every prompt a test meets therefore needs a queued answer.
 */
#include <filesystem>

#include "FileDialogs.h"
#include "Globals.h"
#include "TestEnvironment.h"

namespace fs = std::filesystem;

namespace {
class FileDialogsTest : public VellixTest {};

TEST_F(FileDialogsTest, FilterSetsInTheSystemFormat) {
    using namespace std::string_literals;
    // The std::string literal suffix keeps the embedded NUL separators and the closing double NUL,
    // which a plain char literal would cut off at the first NUL. Each set is made of description
    // and pattern pairs and ends with an All Files pair.
    EXPECT_EQ(GetFileFilter(0), "Palm Database Files (*.pdb)\0*.pdb\0All Files (*.*)\0*.*\0\0"s);
    EXPECT_EQ(GetFileFilter(2), "Bitmap Files (*.bmp)\0*.bmp\0All Files (*.*)\0*.*\0\0"s);
    // Set 7 yields only the All Files pair.
    EXPECT_EQ(GetFileFilter(7), "All Files (*.*)\0*.*\0\0"s);
    // GetFileFilterPairs gives the same set as (description, pattern) pairs. Set 1 has eight of
    // them, and pair index 2 is the one a dialog's 1-based filter index 3 selects.
    auto importFiles = GetFileFilterPairs(1);
    ASSERT_EQ(importFiles.size(), 8u);
    EXPECT_EQ(importFiles[2].second, "*.tbl");  // filter index 3: tables
    EXPECT_EQ(importFiles[5].first, "Vellix Import Files (*.vlx)");
    EXPECT_EQ(importFiles[6].first, "Comma Seperated Values (*.csv)");
}

TEST_F(FileDialogsTest, CommandLineModeNeverAsks) {
    CommandLineMode = true;  // a dialog now would meet an empty script and fail the test
    // With CommandLineMode set, each helper returns "" at once; the empty request and message
    // lists below show that no hook was reached.
    EXPECT_EQ(OpenFileDialog("Select a Palm Database:", "", "", 0, 1), "");
    EXPECT_EQ(SaveFileDialog("Select Windows Filename for Palm Database:", "", "", 0), "");
    EXPECT_EQ(PromptForTextFile(3), "");
    EXPECT_TRUE(hooks->openRequests.empty());
    EXPECT_TRUE(hooks->saveRequests.empty());
    EXPECT_TRUE(hooks->messages.empty());
}

TEST_F(FileDialogsTest, DialogsPassTheirRequestAndMoveToTheChosenFolder) {
    fs::create_directory("sub");
    std::string chosen = PathOf("sub/parts.pdb");
    // The trailing blanks of the answer are trimmed before the name is returned, so the result
    // equals chosen exactly.
    hooks->openAnswers = {chosen + "   "};
    EXPECT_EQ(OpenFileDialog("Select a Palm Database:", "a.pdb", "/start", 0, 1), chosen);
    ASSERT_EQ(hooks->openRequests.size(), 1u);
    const FileDialogRequest& request = hooks->openRequests[0];
    EXPECT_EQ(request.title, "Select a Palm Database:");
    EXPECT_EQ(request.initialFile, "a.pdb");
    EXPECT_EQ(request.initialDir, "/start");
    EXPECT_EQ(request.filterSet, 0);
    EXPECT_EQ(request.filterIndex, 1);
    // A chosen file also makes its folder the current directory.
    EXPECT_EQ(fs::current_path(), fs::path(PathOf("sub")));

    hooks->saveAnswers = {""};  // cancelled
    // A cancelled dialog returns "" and leaves the current directory where the open above put it.
    EXPECT_EQ(SaveFileDialog("Select Windows Filename for Palm Database:", "", "", 0), "");
    EXPECT_EQ(fs::current_path(), fs::path(PathOf("sub")));
}

TEST_F(FileDialogsTest, PromptForTextFileRejectsAMissingFile) {
    WriteFile("items.tbl", "a|b\n");
    // Three answers for three calls: an existing file, a name that does not exist, and a cancel.
    hooks->openAnswers = {PathOf("items.tbl"), PathOf("missing.tbl"), ""};
    EXPECT_EQ(PromptForTextFile(3), PathOf("items.tbl"));
    ASSERT_EQ(hooks->openRequests.size(), 1u);
    EXPECT_EQ(hooks->openRequests[0].title, "Open Text File:");
    // PromptForTextFile asks with filter set 1 and passes its argument on as the filter index.
    EXPECT_EQ(hooks->openRequests[0].filterSet, 1);
    EXPECT_EQ(hooks->openRequests[0].filterIndex, 3);

    // A name that does not exist is reported in a message, and the call returns "" without asking
    // again. The third answer is left for the next call.
    EXPECT_EQ(PromptForTextFile(1), "");
    ASSERT_EQ(hooks->messages.size(), 1u);
    EXPECT_EQ(hooks->messages[0].text,
              PathOf("missing.tbl") + " not found.  Please try a different file.");

    EXPECT_EQ(PromptForTextFile(1), "");  // cancelled: nothing reported
    EXPECT_EQ(hooks->messages.size(), 1u);
}

TEST_F(FileDialogsTest, FullAndLongNames) {
    std::string here = fs::current_path().string();
    // A bare name is joined to the current directory.
    EXPECT_EQ(MakeFullPath("parts.pdb"), (fs::path(here) / "parts.pdb").string());
    // A name holding either separator is returned as given.
    EXPECT_EQ(MakeFullPath("sub\\parts.pdb"), "sub\\parts.pdb");  // unchanged, even relative
    EXPECT_EQ(MakeFullPath("sub/parts.pdb"), "sub/parts.pdb");

    // GetLongFileName trims blanks, resolves the name against the current directory and collapses
    // "..". An absolute name comes back as given.
    EXPECT_EQ(GetLongFileName("  parts.pdb "), (fs::path(here) / "parts.pdb").string());
    EXPECT_EQ(GetLongFileName("sub/../parts.pdb"), (fs::path(here) / "parts.pdb").string());
    EXPECT_EQ(GetLongFileName("/data/x/parts.pdb"), "/data/x/parts.pdb");
#ifndef _WIN32
    // Off Windows, a backslash is read as a separator before the name is resolved.
    EXPECT_EQ(GetLongFileName("sub\\parts.pdb"), (fs::path(here) / "sub/parts.pdb").string());
#endif
}
}  // namespace
