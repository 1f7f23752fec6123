/*
 * Tests how the store inserts and appends items and renumbers references to them. MakeItems builds
 * a fresh database whose root takes the first list and inserts every other entry as "Item n". The
 * tests then call InsertVellixItem, AppendInfoItem or SlideItems and read back names and list
 * text. SlideItems(from, by) moves every reference at or above from by the given amount, in list
 * items and stock items alike, while inserting alone leaves references unchanged. AppendInfoItem
 * renumbers only when its flag is true.
 */
#include "ItemStore.h"
#include "TestEnvironment.h"
#include "VellixError.h"
#include "clsDatabase.h"

namespace {

// Fixture whose helpers build small databases and list item names in store order.
class ItemStoreTest : public VellixTest {
  protected:
    // Items 0 to 5 of the given kinds and lists, in a fresh database.
    void MakeItems(const std::vector<std::pair<int16_t, std::string>>& items) {
        // Target app 0 and a new database give a store holding only the root before the other
        // entries are added.
        gDatabase->TargetApp = 0;
        gDatabase->AddNewDatabase();
        InfoItems[0]->SetList(items[0].second);
        for (size_t i = 1; i < items.size(); ++i) {
            // Item i is inserted at position i, which is always the current end. On failure the
            // ASSERT returns from this helper only.
            ASSERT_TRUE(gDatabase->InsertVellixItem("Item " + std::to_string(i), items[i].first,
                                                    static_cast<int32_t>(i)));
            // SetList throws on kinds that hold no list, so an empty list is set only on list-type
            // items.
            if (!items[i].second.empty() || InfoItems[i]->IsTypeListType()) {
                InfoItems[i]->SetList(items[i].second);
            }
        }
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& item : InfoItems) names.push_back(item->Name);
        return names;
    }
};

TEST_F(ItemStoreTest, InsertingMovesLaterItemsAndSlideItemsRenumbersReferences) {
    // Item 0 is the root, a list; item 1 is a list; item 2 is text; item 3 is a stock item with
    // links; and item 4 is an empty list.
    MakeItems({{kKindList, "1,3,4"},
               {kKindList, "2"},
               {kKindText, ""},
               {kKindStock, "3,4,1"},
               {kKindList, ""}});
    ASSERT_TRUE(gDatabase->InsertVellixItem("Inserted", kKindTable, 3));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Untitled", "Item 1", "Item 2", "Inserted",
                                                 "Item 3", "Item 4"}));
    EXPECT_EQ(InfoItems[3]->GetType(), kKindTable);
    EXPECT_EQ(InfoItems[3]->GetItemSize(), 62 + 24);  // the default table
    // Inserting alone changes no reference and leaves the database clean.
    EXPECT_EQ(InfoItems[0]->GetList(), "1,3,4");
    EXPECT_FALSE(gDatabase->IsDirty());

    // References at or above 3 go up by one: 3 becomes 4 and 4 becomes 5, while 1 and 2 stay as
    // they are.
    gDatabase->SlideItems(3, 1);
    EXPECT_EQ(InfoItems[0]->GetList(), "1,4,5");
    EXPECT_EQ(InfoItems[1]->GetList(), "2");
    EXPECT_EQ(InfoItems[4]->GetList(), "4,5,1");  // stock links move with the items
    EXPECT_EQ(InfoItems[5]->GetList(), "");
    EXPECT_EQ(InfoItems[2]->GetType(), kKindText);
}

// After item 2 is removed, SlideItems(2, -1) lowers every reference at or above 2: 3 becomes 2 and
// 5 becomes 4.
TEST_F(ItemStoreTest, RemovingAnItemMovesHigherReferencesDown) {
    MakeItems({{kKindList, "1,3,5"},
               {kKindText, ""},
               {kKindText, ""},
               {kKindText, ""},
               {kKindStock, "5,1,3"},
               {kKindText, ""}});
    // Item 2, which nothing names, is removed as the delete command does.
    InfoItems.erase(InfoItems.begin() + 2);
    gDatabase->SlideItems(2, -1);
    EXPECT_EQ(InfoItems[0]->GetList(), "1,2,4");
    EXPECT_EQ(InfoItems[3]->GetList(), "4,1,2");
}

TEST_F(ItemStoreTest, SlideItemsKeepsLinksItCannotMoveAndListsItDoesNotChange) {
    MakeItems({{kKindList, "1, 2,,3"},
               {kKindList, "32767,32766,1"},
               {kKindStock, "32767,-32768,2"},
               {kKindList, "01,2"}});
    // Item 0 "1, 2,,3" becomes 1,3,0,4: the blank entry reads as 0, the blank is dropped, 2
    // becomes 3 and 3 becomes 4. 32767 cannot move up, so it stays while 32766 rises to meet it.
    // -32768 is below 2, so it stays. "01,2" is rewritten as "1,3".
    gDatabase->SlideItems(2, 1);
    EXPECT_EQ(InfoItems[0]->GetList(), "1,3,0,4");  // rewritten: its links changed
    EXPECT_EQ(InfoItems[1]->GetList(), "32767,32767,1");
    EXPECT_EQ(InfoItems[2]->GetList(), "32767,-32768,3");
    EXPECT_EQ(InfoItems[3]->GetList(), "1,3");

    // Only the two 32767s in item 1 are at or above 5, and both drop to 32766; item 2's 32767 had
    // already fallen to 32766 here.
    gDatabase->SlideItems(5, -1);  // no link at or above 5 but the 32767s
    EXPECT_EQ(InfoItems[0]->GetList(), "1,3,0,4");
    EXPECT_EQ(InfoItems[1]->GetList(), "32766,32766,1");
    // Every reference moves down by one, except -32768, which stays: 32766 becomes 32765 and 3
    // becomes 2.
    gDatabase->SlideItems(-32768, -1);  // nothing may fall below -32768
    EXPECT_EQ(InfoItems[2]->GetList(), "32765,-32768,2");
    InfoItems[3]->SetList("0, 1");
    gDatabase->SlideItems(3, 1);
    EXPECT_EQ(InfoItems[3]->GetList(), "0, 1");  // untouched, so kept as written
}

TEST_F(ItemStoreTest, AppendInfoItemPlacesAFinishedItem) {
    MakeItems({{kKindList, "1,2"}, {kKindText, ""}, {kKindList, "1"}});
    const std::string contentsBefore = InfoItems[0]->GetList();

    // At the end nothing can refer past it, so nothing is renumbered.
    auto text = std::make_unique<clsVellixItem>();
    // The name given here is replaced by the one passed to AppendInfoItem.
    text->FillDefaultItemStruct(kKindText, "ignored");
    int32_t at = GetItemCount();
    // Placed at index 3, which is the item count, the new item's index is returned.
    EXPECT_EQ(gDatabase->AppendInfoItem("Notes", std::move(text), false, at), 3);
    EXPECT_EQ(GetItemCount(), 4);
    EXPECT_EQ(InfoItems[3]->Name, "Notes");
    EXPECT_EQ(InfoItems[3]->GetType(), kKindText);
    EXPECT_EQ(InfoItems[0]->GetList(), contentsBefore);
    EXPECT_EQ(InfoItems[2]->GetList(), "1");
    // Appending marks the database dirty, while InsertVellixItem did not.
    EXPECT_TRUE(gDatabase->IsDirty());

    // In the middle, with renumbering.
    auto list = std::make_unique<clsVellixItem>();
    list->FillDefaultItemStruct(kKindList, "");
    list->SetList("3");
    at = 1;
    // With renumbering, references at or above 1 go up by one: the root's "1,2" becomes "2,3", and
    // the old item 2, now at 3, goes from "1" to "2".
    EXPECT_EQ(gDatabase->AppendInfoItem("Chapter", std::move(list), true, at), 1);
    EXPECT_EQ(InfoItems[1]->Name, "Chapter");
    EXPECT_EQ(InfoItems[0]->GetList(), "2,3");
    EXPECT_EQ(InfoItems[3]->GetList(), "2");
    EXPECT_EQ(InfoItems[1]->GetList(), "4");  // the new item's own reference moves too
}

TEST_F(ItemStoreTest, InsertionsOutsideTheStoreAreRefused) {
    MakeItems({{kKindList, ""}, {kKindText, ""}});
    // Position 0 is the root's place, and with two items, position 2 is the end, so 3 is past it;
    // kind 5 is outside the kind codes.
    EXPECT_FALSE(gDatabase->InsertVellixItem("Before the root", kKindText, 0));
    EXPECT_FALSE(gDatabase->InsertVellixItem("Past the end", kKindText, 3));
    EXPECT_FALSE(gDatabase->InsertVellixItem("Strange kind", 5, 1));
    EXPECT_EQ(GetItemCount(), 2);

    int32_t at = 0;
    // AppendInfoItem reports bad positions by throwing, not by a false result.
    EXPECT_THROW(gDatabase->AppendInfoItem("Root", std::make_unique<clsVellixItem>(), false, at),
                 VellixError);
    at = 5;
    EXPECT_THROW(gDatabase->AppendInfoItem("Far", std::make_unique<clsVellixItem>(), false, at),
                 VellixError);

    // The store is filled to kMaxItemCount so that one more append has no room.
    while (GetItemCount() < kMaxItemCount) {
        ASSERT_TRUE(gDatabase->InsertVellixItem("", kKindText, GetItemCount()));
    }
    at = GetItemCount();
    EXPECT_THROW(gDatabase->AppendInfoItem("Full", std::make_unique<clsVellixItem>(), false, at),
                 VellixError);
    EXPECT_EQ(GetItemCount(), kMaxItemCount);
}

}  // namespace
