#include <string>
#include <vector>

#include "ItemArrayFixture.h"
#include "ItemLinks.h"
#include "TestEnvironment.h"

namespace {

using namespace itemarray;

class ItemLinksTest : public VellixTest {};

TEST_F(ItemLinksTest, ParentsAndOrphansFollowOnlyListChildren) {
    MakeDatabase({
        {kKindList, "1,2"},      // 0 Contents
        {kKindList, "3,3,1"},    // 1 names 3 twice and itself
        {kKindStock, "4"},       // 2 the only link to 4 is a stock link
        {kKindText, ""},         // 3
        {kKindText, ""},         // 4
        {kKindList, "6,99,-1"},  // 5 an orphan list with a child and dangling entries
        {kKindText, ""},         // 6
        {kKindList, "7,2"},      // 7 the last item, naming itself
    });
    struct Case {
        int32_t child;
        std::vector<int32_t> parents;
    };
    const Case cases[] = {{3, {1, 1}}, {1, {0, 1}}, {2, {0, 7}}, {4, {}},
                          {7, {7}},    {0, {}},     {6, {5}},    {99, {5}}};
    for (const Case& c : cases) EXPECT_EQ(FindParents(c.child), c.parents) << "item " << c.child;

    const std::vector<int32_t> orphans = FindOrphans();
    EXPECT_EQ(orphans, (std::vector<int32_t>{4, 5}));
    EXPECT_EQ(LinkEntries(orphans), (std::vector<ListBoxEntry>{{"I4 ", 4}, {"I5 ", 5}}));
    EXPECT_EQ(FindOrphans(), orphans);  // asking again finds each once
}

TEST_F(ItemLinksTest, ItemZeroIsNeverAnOrphan) {
    MakeDatabase({{kKindList, ""}, {kKindText, ""}});
    EXPECT_EQ(FindOrphans(), (std::vector<int32_t>{1}));
    InfoItems[0]->SetList("1");
    EXPECT_TRUE(FindOrphans().empty());
}

TEST_F(ItemLinksTest, FindItemByNameFoldsCaseAndWrapsRound) {
    MakeDatabase({{kKindList, ""},
                  {kKindText, ""},
                  {kKindText, ""},
                  {kKindText, ""},
                  {kKindText, ""},
                  {kKindText, ""},
                  {kKindText, ""}});
    InfoItems[1]->Name = "Grease Pump";
    InfoItems[2]->Name =
        "\xC9"
        "CLAIR";                                        // capital E acute
    InfoItems[3]->Name = std::string("Bolt\0junk", 9);  // a NUL tail, as read
    InfoItems[4]->Name = "pump house  ";                // trailing blanks as stored
    InfoItems[5]->Name =
        "\x8C"
        "uvre \xD7 2";                    // OE ligature, multiplication sign
    InfoItems[6]->Name = "\x8A\x8E\x9F";  // S caron, Z caron, Y diaeresis
    struct Case {
        std::string fragment;
        int32_t from;
        int32_t found;
    };
    const Case cases[] = {
        {"pump", 0, 1},
        {"pump", 2, 4},
        {"pump", 5, 1},  // wraps round to the start
        {"PUMP HOUSE", 0, 4},
        {"house  ", 0, 4},
        {"\xE9"
         "clair",
         0, 2},  // lower-case e acute finds the capital
        {"\x9C"
         "UVRE",
         0, 5},
        {"\xF7", 0, -1},  // the division sign is no case of the multiplication sign
        {"\x9A\x9E\xFF", 0, 6},
        {"bolt", 0, 3},
        {"junk", 0, -1},  // past the NUL
        {"", 0, -1},
        {"nothing like it", 0, -1},
        {"pump", -7, 1},  // clamped to the first item
        {"pump", 99, 1},  // clamped to the last, then round
        {"contents", 3, -1},
    };
    InfoItems[0]->Name = "Index";
    for (const Case& c : cases) {
        EXPECT_EQ(FindItemByName(c.fragment, c.from), c.found)
            << "\"" << c.fragment << "\" from " << c.from;
    }
}

}  // namespace
