#include <set>

#include "Globals.h"
#include "Messages.h"
#include "PlatformHooks.h"
#include "TargetApps.h"
#include "TestEnvironment.h"
#include "clsSettings.h"

namespace {
class PlatformTest : public VellixTest {};

TEST_F(PlatformTest, HeadlessHooksNeverWaitForAPerson) {
    HeadlessPlatformHooks headless;
    testing::internal::CaptureStderr();
    EXPECT_EQ(headless.ShowMessage("Line one\r\nLine two", kAppTitle, MessageButtons::OK),
              MessageAnswer::OK);
    EXPECT_EQ(headless.ShowMessage("Save?", kAppTitle, MessageButtons::YesNoCancel),
              MessageAnswer::Cancel);
    // A terminal wants LF alone: CR LF and a lone CR both end a line.
    headless.ShowMessage("Too large!\rLimited\r\n", kAppTitle, MessageButtons::OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Line one\nLine two\nSave?\nToo large!\nLimited\n\n");
    EXPECT_EQ(headless.AskOpenFileName({}), "");
    EXPECT_EQ(headless.AskSaveFileName({}), "");
    gDialogResult = {2, "Title"};
    headless.ShowTargetAppDialog();
    EXPECT_EQ(gDialogResult.number, -1);
}

TEST_F(PlatformTest, CommandLineMessagesGoToStandardErrorUnlessSuppressed) {
    InstallPlatformHooks(nullptr);  // the headless hooks of the converter
    hooks = nullptr;
    CommandLineMode = true;
    testing::internal::CaptureStderr();
    ReportMessage("File x.vlx not found.\r\nImport aborted.");
    gSettings->SetSetting("Suppress Error Messages", "1");
    ReportMessage("not printed");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "File x.vlx not found.\nImport aborted.\n");
}

TEST_F(PlatformTest, TargetApplicationRowsAreFixed) {
    // Stored files carry these types and creators: they must never change.
    EXPECT_EQ(TargetAppNames[0], "Vellix Reader");
    const std::array<std::string, 4> types = {"VxDB", "VxDB", "VxSt", "VxCt"};
    const std::array<std::string, 4> creators = {"VxRd", "VxRP", "VxSk", "VxCg"};
    EXPECT_EQ(TargetAppTypes, types);
    EXPECT_EQ(TargetAppCreators, creators);
    std::set<std::string> rows;
    for (int row = 0; row < kTargetAppCount; ++row) {
        EXPECT_FALSE(TargetAppNames[row].empty());
        rows.insert(TargetAppTypes[row] + TargetAppCreators[row]);
    }
    EXPECT_EQ(rows.size(), 4u);  // every row is told apart by type and creator
}
}  // namespace
