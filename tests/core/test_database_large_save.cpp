#include <filesystem>

#include "AtomicFile.h"
#include "ItemStore.h"
#include "TestEnvironment.h"
#include "clsDatabase.h"
#include "test_database_images.h"

using namespace testdb;

namespace {

// A database of several megabytes, so that a save hands the file over in more
// than one piece.
PdbImage LargeDatabase() {
    PdbImage db = EveryKindDatabase();
    std::string text;
    while (text.size() < 300000) text += "gasket and valve \nreplace weekly.  ";
    for (int i = 0; i < 12; ++i) {
        db.items.push_back({1, "Manual " + std::to_string(i), TextData(text)});
        db.items.push_back({4, "Part " + std::to_string(i),
                            StockData({{"Qty", static_cast<float>(i)}}, {1, 5}, {1, 2, 3})});
        db.items.push_back({0, "Group " + std::to_string(i), ListData({1, 2, 3})});
    }
    return db;
}

class LargeSaveTest : public VellixTest {};

TEST_F(LargeSaveTest, SavesInPiecesAsOneWhole) {
    const std::string image = LargeDatabase().Build();
    ASSERT_GT(image.size(), size_t{3} << 20);
    WriteFile(PathOf("large.pdb"), image);
    gDatabase->SetFileName(PathOf("large.pdb"));
    ASSERT_TRUE(gDatabase->OpenDatabase(false));

    gDatabase->SetFileName(PathOf("copy.pdb"));
    ASSERT_TRUE(gDatabase->SaveDatabase(false));
    const std::string saved = ReadFile(PathOf("copy.pdb"));
    EXPECT_EQ(saved, gDatabase->BuildDatabaseImage());
    // Only the barcode length word of the stock items read differently is rewritten.
    gDatabase->SetFileName(PathOf("copy.pdb"));
    ASSERT_TRUE(gDatabase->OpenDatabase(false));
    gDatabase->SetFileName(PathOf("again.pdb"));
    ASSERT_TRUE(gDatabase->SaveDatabase(false));
    EXPECT_EQ(ReadFile(PathOf("again.pdb")), saved);
    EXPECT_TRUE(hooks->MessageTexts().empty());

    // A change made after the file was read is written, not the bytes read.
    InfoItems[5]->SetList("2,4,6");
    ASSERT_TRUE(gDatabase->SaveDatabase(false));
    ASSERT_TRUE(gDatabase->OpenDatabase(false));
    EXPECT_EQ(InfoItems[5]->GetList(), "2,4,6");
}

TEST_F(LargeSaveTest, AFailureAfterTheFirstPiecesKeepsTheOldFile) {
    const std::string image = LargeDatabase().Build();
    WriteFile(PathOf("large.pdb"), image);
    gDatabase->SetFileName(PathOf("large.pdb"));
    ASSERT_TRUE(gDatabase->OpenDatabase(false));
    ASSERT_TRUE(gDatabase->InsertVellixItem("Extra", kKindText, 1));

    AtomicFileWriter::FailAfterBytesForTests(static_cast<int64_t>(image.size() / 2));
    EXPECT_FALSE(gDatabase->SaveDatabase(false));
    AtomicFileWriter::FailAfterBytesForTests(-1);
    EXPECT_EQ(ReadFile(PathOf("large.pdb")), image);
    ASSERT_EQ(hooks->MessageTexts().size(), 1u);
    EXPECT_NE(hooks->MessageTexts()[0].find("not saved"), std::string::npos);
    // No piece of the new file is left beside the old one.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PathOf(""))) {
        files += entry.path().extension() != ".ini" && entry.is_regular_file();
    }
    EXPECT_EQ(files, 1u);

    // A list that cannot be stored stops the save before the file is touched.
    AtomicFileWriter::FailAfterBytesForTests(0);
    InfoItems[0]->SetType(kKindText);
    InfoItems[0]->SetText("1,2,99999");
    InfoItems[0]->SetType(kKindList);
    EXPECT_FALSE(gDatabase->SaveDatabase(false));
    AtomicFileWriter::FailAfterBytesForTests(-1);
    ASSERT_EQ(hooks->MessageTexts().size(), 2u);
    EXPECT_NE(hooks->MessageTexts()[1].find("99999"), std::string::npos);
    EXPECT_EQ(ReadFile(PathOf("large.pdb")), image);
}

}  // namespace
