/*
 * Tests IniFile, which loads a file into memory, answers section and key lookups without regard to
 * case through std::optional, edits single lines in place and writes the whole file back on Save.
 */
#include "IniFile.h"
#include "TestEnvironment.h"

namespace {
class IniFileTest : public VellixTest {};

TEST_F(IniFileTest, ReadsTheWayThePrivateProfileFunctionsDo) {
    WriteFile("a.ini",
              "[One]\n"
              "  Key = spaced value  \n"
              ";Commented=1\n"
              "Empty=\n"
              "[ two ]\n"
              "key=second\n");
    IniFile file;
    ASSERT_TRUE(file.Load("a.ini"));
    // Section and key names match in any case, and blanks around keys, values and section names
    // are trimmed. A line starting with ";" is a comment, not a key.
    EXPECT_EQ(file.Get("ONE", "key"), "spaced value");
    // "Empty=" gives an empty value, while an absent key or section gives std::nullopt.
    EXPECT_EQ(file.Get("One", "Empty"), "");
    EXPECT_EQ(file.Get("One", "Commented"), std::nullopt);
    EXPECT_EQ(file.Get("two", "KEY"), "second");
    EXPECT_EQ(file.Get("Three", "key"), std::nullopt);
    EXPECT_EQ(file.Get("One", "Missing"), std::nullopt);
}

TEST_F(IniFileTest, WritesTouchOnlyTheirLine) {
    WriteFile("a.ini", "[One]\nk=1\n\n[Two]\nk=2\n");
    IniFile file;
    ASSERT_TRUE(file.Load("a.ini"));
    // The replaced line takes the new key spelling "K" as well as the new value.
    file.Set("one", "K", "10");   // replaced in place
    file.Set("One", "new", "n");  // added after the section's last entry
    file.Set("Three", "z", "3");  // new section at the end
    ASSERT_TRUE(file.Save("a.ini"));
    // The blank line between sections stays, and the new section gets a blank line before it.
    EXPECT_EQ(ReadFile("a.ini"), "[One]\nK=10\nnew=n\n\n[Two]\nk=2\n\n[Three]\nz=3\n");
}

TEST_F(IniFileTest, SaveCreatesTheFolder) {
    IniFile file;
    // Loading an absent file succeeds with no contents; Save later creates the missing folders.
    EXPECT_TRUE(file.Load("missing/folder/a.ini"));  // absent: an empty file
    file.Set("S", "k", "v");
    ASSERT_TRUE(file.Save("missing/folder/a.ini"));
    EXPECT_EQ(ReadFile("missing/folder/a.ini"), "[S]\nk=v\n");
}
}  // namespace
