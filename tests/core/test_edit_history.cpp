/*
 * Checks EditStep and EditHistory against the item array the fixture builds. Each structural edit
 * (insert, remove or swap) renumbers the links held by lists and stock items and keeps what it
 * needs for undo. Every edit must undo and redo to snapshots identical to those taken with Take.
 * Refused edits must throw VellixError before touching anything, and observers must see each
 * changed row in order. EditHistory must track a saved point across undo, redo, recording,
 * clearing and trimming, while bounding both its step count and its memory; RandomEdits replays a
 * few hundred mixed steps from a fixed seed in both directions.
 */
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "EditHistory.h"
#include "ItemArrayFixture.h"
#include "ItemLinks.h"
#include "TestEnvironment.h"
#include "VellixError.h"

namespace {

using namespace itemarray;

class EditHistoryTest : public VellixTest {};

// Records what the undo and redo of a step report, as "+3" (inserted), "-3"
// (removed), "3" (changed) and "h" (header).
struct EventLog : ItemArrayObserver {
    // Events are kept in the order the step reports them, so a test checks both which rows changed
    // and in what order.
    std::vector<std::string> events;
    void ItemInserted(int32_t index) override { events.push_back("+" + std::to_string(index)); }
    void ItemRemoved(int32_t index) override { events.push_back("-" + std::to_string(index)); }
    void ItemChanged(int32_t index) override { events.push_back(std::to_string(index)); }
    void HeaderChanged() override { events.push_back("h"); }
};

TEST_F(EditHistoryTest, StructureEditsRenumberLinksAndUndoExactly) {
    struct Case {
        const char* what;
        std::vector<ItemSpec> before;
        std::function<void(EditStep&)> edit;
        std::vector<std::string> names;  // after the edit
        std::vector<std::string> lists;
    };
    // In the first case, links of 1 or more move up one place, so Contents 1,2,3 becomes 2,3,4.
    // New's own 2,0 becomes 3,0 because those links were numbered before New took place 1. A
    // fourth argument gives the place the new item was read from, and links equal to it are
    // pointed at its new place: with place 2 and former place 3, New's 3,2,1 becomes 2,3,1. Links
    // of 32767 cannot move up, and negative links never change.
    const Case cases[] = {
        {"insert after Contents; the new list's own link was numbered before it",
         {{kKindList, "1,2,3"}, {kKindText, ""}, {kKindList, "3,1"}, {kKindStock, "2,3"}},
         [](EditStep& s) { s.InsertItem(1, MakeItem(kKindList, "New", "2,0"), true); },
         {"I0", "New", "I1", "I2", "I3"},
         {"2,3,4", "3,0", "", "4,2", "3,4"}},
        {"add at 2 while item 1 is current",
         {{kKindList, "1,2,3"}, {kKindText, ""}, {kKindText, ""}, {kKindText, ""}},
         [](EditStep& s) { s.InsertItem(2, MakeItem(kKindText, "New"), true); },
         {"I0", "I1", "New", "I2", "I3"},
         {"1,3,4", "", "", "", ""}},
        {"insert at the end",
         {{kKindList, "1,2"}, {kKindList, "2,1"}, {kKindStock, "1"}},
         [](EditStep& s) { s.InsertItem(3, MakeItem(kKindText, "New"), true); },
         {"I0", "I1", "I2", "New"},
         {"1,2", "2,1", "1", ""}},
        {"insert without renumbering",
         {{kKindList, "1,2"}, {kKindText, ""}, {kKindText, ""}},
         [](EditStep& s) { s.InsertItem(1, MakeItem(kKindList, "New", "2"), false); },
         {"I0", "New", "I1", "I2"},
         {"1,2", "2", "", ""}},
        {"without renumbering, links to where the item was read still name it",
         {{kKindList, "1,2"}, {kKindText, ""}, {kKindText, ""}},
         [](EditStep& s) { s.InsertItem(1, MakeItem(kKindList, "New", "3,2"), false, 3); },
         {"I0", "New", "I1", "I2"},
         {"1,2", "1,2", "", ""}},
        {"32767 cannot move up; 32766 can; negative links stay",
         {{kKindList, "1,32766,-1"}, {kKindStock, "32767,-32768,1"}},
         [](EditStep& s) { s.InsertItem(1, MakeItem(kKindStock, "New", "32767,1"), true); },
         {"I0", "New", "I1"},
         {"2,32767,-1", "32767,2", "32767,-32768,2"}},
        {"the new item's links to where it was read name it at its place",
         {{kKindList, "1,2"}, {kKindText, ""}, {kKindText, ""}},
         [](EditStep& s) { s.InsertItem(2, MakeItem(kKindList, "New", "3,2,1"), true, 3); },
         {"I0", "I1", "New", "I2"},
         {"1,3", "", "2,3,1", ""}},
        {"remove: stock links to it go, higher links move down",
         {{kKindList, "1,3"},
          {kKindText, ""},
          {kKindStock, "2"},
          {kKindList, "3,1,4"},
          {kKindStock, "2,3,2"},
          {kKindText, ""}},
         [](EditStep& s) { EXPECT_EQ(s.RemoveItem(2), 2); },
         {"I0", "I1", "I3", "I4", "I5"},
         {"1,2", "", "2,1,3", "2", ""}},
        {"remove a list that names itself",
         {{kKindList, "1"}, {kKindText, ""}, {kKindList, "2,1"}, {kKindStock, "2,1,2"}},
         [](EditStep& s) { EXPECT_EQ(s.RemoveItem(2), 2); },
         {"I0", "I1", "I3"},
         {"1", "", "1"}},
        {"swap an item a list names twice",
         {{kKindList, "1,2,1"}, {kKindText, ""}, {kKindList, "1"}, {kKindStock, "2,1"}},
         [](EditStep& s) { s.SwapItems(1, 2); },
         {"I0", "I2", "I1", "I3"},
         {"2,1,2", "2", "", "1,2"}},
        {"lists not in the written form come back as they were",
         {{kKindList, "1, 2,,3"}, {kKindText, ""}, {kKindText, ""}, {kKindList, "03"}},
         [](EditStep& s) {
             // The swap exchanges links to 1 and 3, turning Contents into 3,2,0,1 with the empty
             // field read as 0, and the insert then gives 4,3,0,2. The list 03 becomes 1 in the
             // swap and 2 after the insert, while undo must bring back the original spellings.
             s.SwapItems(1, 3);
             s.InsertItem(1, MakeItem(kKindText, "New"), true);
         },
         {"I0", "New", "I3", "I2", "I1"},
         {"4,3,0,2", "", "2", "", ""}},
    };
    // Each case starts from its own database. In the removal case, a stock link to the removed
    // item is dropped and higher links move down, so 2,3,2 becomes 2. A list that is named only by
    // itself can still be removed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeDatabase(c.before);
        const Snapshot original = Take();
        EditStep step;
        c.edit(step);
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(Lists(), c.lists);
        const Snapshot edited = Take();
        // Undo and redo are compared with full snapshots, not only names and lists, so an edit
        // that leaves any stray change fails here.
        step.Undo();
        EXPECT_EQ(Take(), original);
        step.Redo();
        EXPECT_EQ(Take(), edited);
    }
}

// Item 2 is named by both Contents and list 1, so removing it is refused as a child of another
// list. Here remove and swap accept places 1 to 4, insert accepts 1 to 5 and keep accepts 0 to 4;
// anything outside these throws.
TEST_F(EditHistoryTest, RefusedEditsChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(EditStep&)> edit;
        std::string message;  // a part of the error's text
    };
    const Case cases[] = {
        {"remove Contents", [](EditStep& s) { s.RemoveItem(0); }, "Contents"},
        {"remove past the end", [](EditStep& s) { s.RemoveItem(5); }, "outside"},
        {"remove a child of another list", [](EditStep& s) { s.RemoveItem(2); }, "parent list"},
        {"swap with Contents", [](EditStep& s) { s.SwapItems(0, 1); }, "outside"},
        {"swap past the end", [](EditStep& s) { s.SwapItems(1, 5); }, "outside"},
        {"insert before Contents",
         [](EditStep& s) { s.InsertItem(0, MakeItem(kKindText, "X"), true); }, "outside"},
        {"insert past the end",
         [](EditStep& s) { s.InsertItem(6, MakeItem(kKindText, "X"), true); }, "outside"},
        {"insert nothing", [](EditStep& s) { s.InsertItem(1, nullptr, true); }, "No item"},
        {"keep an item that is not there", [](EditStep& s) { s.KeepItem(5); }, "outside"},
    };
    MakeDatabase({{kKindList, "1,2"},
                  {kKindList, "2"},
                  {kKindText, ""},
                  {kKindStock, "2"},
                  {kKindText, ""}});
    const Snapshot original = Take();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditStep step;
        try {
            c.edit(step);
            ADD_FAILURE() << "not refused";
        } catch (const VellixError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        // A refused edit leaves nothing recorded in the step, as well as nothing changed in the
        // items.
        EXPECT_TRUE(step.Empty());
        EXPECT_EQ(Take(), original);
    }
}

// Once the database holds kMaxItemCount items, one more insert must throw and leave Contents' link
// of 32766 as it was.
TEST_F(EditHistoryTest, InsertingIntoAFullDatabaseIsRefused) {
    MakeDatabase({{kKindList, "32766"}});
    while (GetItemCount() < kMaxItemCount) InfoItems.push_back(MakeItem(kKindText, ""));
    EditStep step;
    EXPECT_THROW(step.InsertItem(1, MakeItem(kKindText, "One more"), true), VellixError);
    EXPECT_EQ(GetItemCount(), kMaxItemCount);
    EXPECT_EQ(InfoItems[0]->GetList(), "32766");
}

// The cases share one database, and each ends with an undo so the next starts from the same items.
// Removing item 2 drops links from the two stock items, so they are reported too: at their places
// before the removal on undo (3, 4) and after it on redo (2, 3). An insert reports only its own
// row.
TEST_F(EditHistoryTest, UndoAndRedoReportEachChangedRow) {
    MakeDatabase({{kKindList, "1"},
                  {kKindText, ""},
                  {kKindText, ""},
                  {kKindStock, "2,2"},
                  {kKindStock, "2"}});
    struct Case {
        const char* what;
        std::function<void(EditStep&)> edit;
        std::vector<std::string> undo;
        std::vector<std::string> redo;
    };
    const Case cases[] = {
        {"insert",
         [](EditStep& s) { s.InsertItem(2, MakeItem(kKindText, "N"), true); },
         {"-2"},
         {"+2"}},
        {"remove with stock links",
         [](EditStep& s) { s.RemoveItem(2); },
         {"+2", "3", "4"},
         {"-2", "2", "3"}},
        {"swap", [](EditStep& s) { s.SwapItems(1, 3); }, {"1", "3"}, {"1", "3"}},
        {"kept item and header",
         [](EditStep& s) {
             // KeepItem comes before the rename, so the step holds the item as it was. Undo
             // reports the parts in reverse order of recording, and redo reports them in order.
             s.KeepItem(1);
             InfoItems[1]->Name = "Renamed";
             s.SetPalmName(*gDatabase, "Parts");
             s.SetTargetApp(*gDatabase, 2);
         },
         {"h", "h", "1"},
         {"1", "h", "h"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Snapshot original = Take();
        EditStep step;
        c.edit(step);
        const Snapshot edited = Take();
        EventLog log;
        step.Undo(&log);
        EXPECT_EQ(log.events, c.undo);
        EXPECT_EQ(Take(), original);
        log.events.clear();
        step.Redo(&log);
        EXPECT_EQ(log.events, c.redo);
        EXPECT_EQ(Take(), edited);
        step.Undo();
    }
}

TEST_F(EditHistoryTest, HeaderAndReplacedItemsSwapBack) {
    MakeDatabase({{kKindList, "1"}, {kKindText, ""}});
    gDatabase->InfoPalmName = "Before";
    gDatabase->TargetApp = 1;
    const Snapshot original = Take();

    EditStep step;
    step.SetPalmName(*gDatabase, "After");
    step.SetTargetApp(*gDatabase, 3);
    // The old copy is taken before the change and handed to ItemReplaced after it.
    clsVellixItem before = *InfoItems[1];
    InfoItems[1]->FillDefaultItemStruct(kKindTable, "Now a table");
    step.ItemReplaced(1, std::move(before));
    EXPECT_EQ(gDatabase->InfoPalmName, "After");
    EXPECT_EQ(gDatabase->TargetApp, 3);
    const Snapshot edited = Take();

    step.Undo();
    EXPECT_EQ(Take(), original);
    EXPECT_EQ(gDatabase->InfoPalmName, "Before");
    EXPECT_EQ(gDatabase->TargetApp, 1);
    EXPECT_EQ(InfoItems[1]->GetType(), kKindText);
    step.Redo();
    EXPECT_EQ(Take(), edited);
    EXPECT_EQ(InfoItems[1]->GetType(), kKindTable);
}

// A database of lists, stock items and others whose links dangle, repeat, name
// themselves and sit at the ends of the item numbers, then a few hundred random
// structure edits: undoing them one by one passes through every state before,
// and redoing them through every state after.
class RandomEdits {
  public:
    // The seed fixes every choice, so a failing run repeats exactly.
    explicit RandomEdits(uint32_t seed) : random_(seed) {}

    int Uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }

    std::string RandomLinks(int count) {
        std::string links;
        for (int n = Uniform(0, 5); n > 0; --n) {
            if (!links.empty()) links += ',';
            const int r = Uniform(0, 19);
            // One draw in twenty each gives 32767, 32766, a small negative, a link past the end
            // (count to count + 3) or -32768; the other fifteen pick a valid place.
            const int link = r == 0   ? 32767
                             : r == 1 ? 32766
                             : r == 2 ? -Uniform(1, 3)
                             : r == 3 ? count + Uniform(0, 3)
                             : r == 4 ? -32768
                                      : Uniform(0, count - 1);
            links += std::to_string(link);
        }
        return links;
    }

    std::unique_ptr<clsVellixItem> RandomItem(int count) {
        static const int16_t kinds[] = {kKindList, kKindStock, kKindText, kKindTable, kKindBitmap};
        const int16_t kind = kinds[Uniform(0, 4)];
        auto item = MakeItem(kind, "N" + std::to_string(Uniform(0, 999)));
        // Only items whose type counts as a list type get links, and text items get 0 to 40
        // characters.
        if (item->IsTypeListType()) item->SetList(RandomLinks(count));
        if (kind == kKindText) item->SetText(std::string(static_cast<size_t>(Uniform(0, 40)), 't'));
        return item;
    }

    void MakeDatabase(int count) {
        gDatabase->TargetApp = 0;
        gDatabase->AddNewDatabase();
        InfoItems.clear();
        for (int i = 0; i < count; ++i) InfoItems.push_back(RandomItem(count));
        // Item 0 is forced to be Contents, and item 1 a list whose links repeat, name itself, hold
        // a space and an empty field, and reach 32767.
        InfoItems[0]->FillDefaultItemStruct(kKindList, "Contents");
        InfoItems[0]->SetList("1,2,3");
        InfoItems[1]->FillDefaultItemStruct(kKindList, "Loose");
        InfoItems[1]->SetList("1,1, 4,,2,32767");
    }

    // Items that no other List names, and that may therefore be removed.
    std::vector<int32_t> Removable() {
        std::vector<int32_t> items;
        for (int32_t i = 1; i < GetItemCount(); ++i) {
            const std::vector<int32_t> parents = FindParents(i);
            // An empty parents list also passes all_of, so items named by no list are removable,
            // as are items named only by themselves.
            if (std::all_of(parents.begin(), parents.end(), [&](int32_t p) { return p == i; })) {
                items.push_back(i);
            }
        }
        return items;
    }

    void AddPart(EditStep& step) {
        const int count = GetItemCount();
        const int r = Uniform(0, 9);
        // Draws 0 to 2 insert at any place from 1 to the end. They renumber five times in six and
        // give count as the item's former place one time in three, and when count is 60 or more
        // they fall through to removal. Draws 3 to 5 remove and 6 to 7 swap, possibly an item with
        // itself. Draw 8 keeps and changes one item, and 9 changes the header. A part may do
        // nothing, for example when no item is removable.
        if (r < 3 && count < 60) {
            const bool self = Uniform(0, 2) == 0;
            step.InsertItem(Uniform(1, count), RandomItem(count), Uniform(0, 5) > 0,
                            self ? count : -1);
        } else if (r < 6) {
            const std::vector<int32_t> removable = Removable();
            if (!removable.empty() && count > 3) {
                step.RemoveItem(removable[static_cast<size_t>(
                    Uniform(0, static_cast<int>(removable.size()) - 1))]);
            }
        } else if (r < 8 && count > 2) {
            step.SwapItems(Uniform(1, count - 1), Uniform(1, count - 1));
        } else if (r < 9) {
            const int32_t index = Uniform(0, count - 1);
            // KeepItem is called before the change so undo can bring back the item as it was,
            // Contents at index 0 included.
            step.KeepItem(index);
            clsVellixItem& item = *InfoItems[static_cast<size_t>(index)];
            item.Name += "*";
            if (item.IsTypeListType()) item.SetList(RandomLinks(count));
        } else if (Uniform(0, 1)) {
            step.SetPalmName(*gDatabase, "Name" + std::to_string(Uniform(0, 99)));
        } else {
            step.SetTargetApp(*gDatabase, static_cast<int16_t>(Uniform(0, 3)));
        }
    }

  private:
    std::mt19937 random_;
};

TEST_F(EditHistoryTest, RandomEditsUndoAndRedoByteForByte) {
    RandomEdits edits(20240611);
    edits.MakeDatabase(30);
    EditHistory history;
    std::vector<Snapshot> states{Take()};
    for (int s = 0; s < 300; ++s) {
        EditStep step;
        for (int parts = edits.Uniform(1, 3); parts > 0; --parts) edits.AddPart(step);
        // A step whose parts all did nothing is dropped, so recorded steps and saved states stay
        // one to one.
        if (step.Empty()) continue;
        history.Record(std::move(step));
        states.push_back(Take());
    }
    ASSERT_EQ(history.StepCount() + 1, states.size());
    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_NE(history.Undo(), nullptr);
        ASSERT_EQ(Take(), states[i - 1]) << "undoing step " << i;
    }
    EXPECT_FALSE(history.CanUndo());
    // A new history starts at its saved point, so undoing everything returns there.
    EXPECT_TRUE(history.AtSavedPoint());
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_NE(history.Redo(), nullptr);
        ASSERT_EQ(Take(), states[i]) << "redoing step " << i;
    }
    EXPECT_FALSE(history.CanRedo());
}

// The step only changes the target app; it is applied to gDatabase as it is built, before it is
// recorded.
EditStep HeaderStep(int16_t targetApp) {
    EditStep step;
    step.SetTargetApp(*gDatabase, targetApp);
    return step;
}

TEST_F(EditHistoryTest, TheSavedPointFollowsUndoRedoAndRecording) {
    MakeDatabase({{kKindList, ""}});
    EditHistory history;
    EXPECT_TRUE(history.AtSavedPoint());
    history.Record(EditStep());  // an empty step is no step
    EXPECT_EQ(history.StepCount(), 0u);
    EXPECT_TRUE(history.AtSavedPoint());

    // Two steps put the history at position 2. The save marks that position, so an undo leaves it
    // and a redo returns to it.
    history.Record(HeaderStep(1));
    history.Record(HeaderStep(2));
    EXPECT_FALSE(history.AtSavedPoint());
    history.MarkSaved();
    history.Undo();
    EXPECT_FALSE(history.AtSavedPoint());
    history.Redo();
    EXPECT_TRUE(history.AtSavedPoint());

    // A new step after an undo drops the saved state with the redo steps.
    history.Undo();
    // Recording after the undo drops the redo step that led back to the saved state, so no
    // position is saved any more.
    history.Record(HeaderStep(3));
    EXPECT_FALSE(history.CanRedo());
    while (history.Undo()) EXPECT_FALSE(history.AtSavedPoint());
    while (history.Redo()) EXPECT_FALSE(history.AtSavedPoint());

    // Saved before the undone step: the new step drops only the redo tail.
    history.Undo();
    // After the loops the history is at its end. This undo and save mark the position just below
    // the end, and the new step replaces only the step above it.
    history.MarkSaved();
    history.Record(HeaderStep(1));
    history.Undo();
    EXPECT_TRUE(history.AtSavedPoint());

    // Clear with no argument treats the emptied history as saved; Clear(false) does not, until
    // MarkSaved is called.
    history.Clear();
    EXPECT_TRUE(history.AtSavedPoint());
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.Undo(), nullptr);

    // A database built and not yet saved has no saved state to return to.
    history.Clear(false);
    EXPECT_FALSE(history.AtSavedPoint());
    history.Record(HeaderStep(1));
    history.Undo();
    EXPECT_FALSE(history.AtSavedPoint());
    history.MarkSaved();
    EXPECT_TRUE(history.AtSavedPoint());
}

TEST_F(EditHistoryTest, TrimmingForgetsTheOldestStepsAndShiftsTheSavedPoint) {
    MakeDatabase({{kKindList, ""}});
    EditHistory history;
    // Five steps, a save at position 5, then kMaxSteps more: the oldest five are trimmed, and the
    // saved point moves to the bottom of what is kept.
    for (size_t i = 0; i < 5; ++i) history.Record(HeaderStep(static_cast<int16_t>(i % 4)));
    history.MarkSaved();
    for (size_t i = 0; i < EditHistory::kMaxSteps; ++i) {
        history.Record(HeaderStep(static_cast<int16_t>(i % 4)));
    }
    EXPECT_EQ(history.StepCount(), EditHistory::kMaxSteps);
    size_t undone = 0;
    while (!history.AtSavedPoint() && history.Undo()) ++undone;
    EXPECT_EQ(undone, EditHistory::kMaxSteps);  // the saved state is still reachable

    // One more step pushes the saved state out of reach.
    while (history.Redo()) {
    }
    // With the saved state at the bottom, one more step trims it away, so no remaining position is
    // saved.
    history.Record(HeaderStep(0));
    while (history.Undo()) EXPECT_FALSE(history.AtSavedPoint());
    EXPECT_FALSE(history.AtSavedPoint());
}

TEST_F(EditHistoryTest, MemoryUseCountsHeldItemsAndStaysBounded) {
    MakeDatabase({{kKindList, ""}, {kKindText, ""}});
    InfoItems[1]->SetText(std::string(30000, 'x'));

    // A removed item is held while the removal is done, not while it is undone.
    EditHistory history;
    EditStep removal;
    // The removal holds the item's 30,000 characters while it is done. Once undone, the item is
    // back in the array and the step keeps less than a quarter of that.
    removal.RemoveItem(1);
    history.Record(std::move(removal));
    EXPECT_GT(history.MemoryUse(), 30000u);
    history.Undo();
    EXPECT_LT(history.MemoryUse(), 30000u / 4);
    history.Redo();
    EXPECT_GT(history.MemoryUse(), 30000u);

    const size_t big = 5u << 20;
    // Each step holds a 5 MiB name, and four more steps than kMaxMemory can hold in such steps
    // force trimming. The check allows an eighth of a step for whatever else a step keeps.
    const size_t steps = EditHistory::kMaxMemory / big + 4;
    for (size_t i = 0; i < steps; ++i) {
        EditStep step;
        clsVellixItem before = *InfoItems[0];
        before.Name.assign(big, 'n');
        step.ItemReplaced(0, std::move(before));
        history.Record(std::move(step));
        EXPECT_LE(history.MemoryUse(), EditHistory::kMaxMemory + big / 8);
    }
    // Trimming drops only as many old steps as it must, so at most one fewer than fit are gone.
    EXPECT_LT(history.StepCount(), steps);
    EXPECT_GE(history.StepCount(), EditHistory::kMaxMemory / big - 1);
}

}  // namespace
