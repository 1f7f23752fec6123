/*
 * Checks EditSession, which applies item changes and groups of edits as steps of its history.
 * ChangeItem runs a callback on one item and records a step only if the callback returns true; the
 * item is restored when the callback throws or declines. Record gathers everything done inside it
 * into one step and takes it all back on a throw. Consecutive changes of one group join a single
 * step until something else is recorded, undone or saved, or EndGroup is called. onChanged fires
 * for each change, undo and redo.
 */
#include <functional>
#include <string>
#include <vector>

#include "EditSession.h"
#include "ItemArrayFixture.h"
#include "TableLayout.h"
#include "TestEnvironment.h"
#include "VellixError.h"

namespace {

using namespace itemarray;

class EditSessionTest : public VellixTest {
  protected:
    void SetUp() override {
        VellixTest::SetUp();
        // Contents names items 1 and 2, and item 1 is the text the Type helper edits.
        MakeDatabase({{kKindList, "1,2"}, {kKindText, ""}, {kKindStock, "1"}});
        session.onChanged = [this] { ++changes; };
    }
    // Sets item 1's text as a change of the given group.
    void Type(const std::string& text, const std::string& group = "text") {
        session.ChangeItem(
            1,
            [&](clsVellixItem& item) {
                item.SetText(text);
                return true;
            },
            group);
    }

    EditSession session;
    int changes = 0;
};

TEST_F(EditSessionTest, AChangeIsOneStepThatUndoesExactly) {
    const Snapshot before = Take();
    Type("one");
    EXPECT_EQ(session.History().StepCount(), 1u);
    EXPECT_EQ(InfoItems[1]->GetText(), "one");
    EXPECT_FALSE(session.AtSavedPoint());
    session.Undo();
    EXPECT_EQ(Take(), before);
    EXPECT_TRUE(session.AtSavedPoint());
    session.Redo();
    EXPECT_EQ(InfoItems[1]->GetText(), "one");
    // One change, one undo and one redo: onChanged runs once for each.
    EXPECT_EQ(changes, 3);
}

TEST_F(EditSessionTest, AChangeThatThrowsOrDeclinesLeavesTheItemAndRecordsNothing) {
    const Snapshot before = Take();
    EXPECT_THROW(session.ChangeItem(1,
                                    [](clsVellixItem& item) -> bool {
                                        item.SetText("half");
                                        throw VellixError("refused");
                                    }),
                 VellixError);
    session.ChangeItem(1, [](clsVellixItem& item) {
        item.SetText("not wanted");
        return false;
    });
    EXPECT_EQ(Take(), before);
    EXPECT_FALSE(session.CanUndo());
    // A change to an item that does not exist throws as well.
    EXPECT_THROW(session.ChangeItem(7, [](clsVellixItem&) { return true; }), VellixError);
}

TEST_F(EditSessionTest, ARecordThatThrowsIsTakenBackAndReported) {
    const Snapshot before = Take();
    int32_t rolledBackTo = -2;
    session.onRolledBack = [&](int32_t current) { rolledBackTo = current; };
    // The current item is reported back after the rollback as it stood before Record began.
    gDatabase->nCurrentItem = 2;
    EXPECT_THROW(session.Record([&](EditStep& step) {
        step.InsertItem(1, MakeItem(kKindText, "New"), true);
        Type("inside");
        throw VellixError("refused");
    }),
                 VellixError);
    EXPECT_EQ(Take(), before);
    EXPECT_EQ(rolledBackTo, 2);
    EXPECT_FALSE(session.CanUndo());
}

TEST_F(EditSessionTest, ChangesInsideARecordAreOneStep) {
    const Snapshot before = Take();
    // A ChangeItem inside Record joins the step Record is building instead of making its own.
    session.Record([&](EditStep&) {
        Type("a");
        session.ChangeItem(2, [](clsVellixItem& item) {
            item.Name = "Renamed";
            return true;
        });
    });
    EXPECT_EQ(session.History().StepCount(), 1u);
    session.Undo();
    EXPECT_EQ(Take(), before);
}

// Typing in one box is one step per visit: a group goes on until something
// else is recorded, undone or saved, or the group is ended.
TEST_F(EditSessionTest, ChangesOfOneGroupJoinOneStep) {
    struct Case {
        const char* what;
        std::function<void(EditSession&)> between;
        size_t steps;
    };
    const Case cases[] = {
        {"nothing between", [](EditSession&) {}, 1},
        {"the group ended", [](EditSession& s) { s.EndGroup(); }, 2},
        {"saved", [](EditSession& s) { s.MarkSaved(); }, 2},
        {"another item changed",
         [](EditSession& s) {
             s.ChangeItem(2, [](clsVellixItem& item) {
                 item.Name = "x";
                 return true;
             });
         },
         3},
    };
    // SetUp rebuilds the database for each case, and Clear empties the history after it. In the
    // last case the other item's change is a step of its own and ends the group, giving three
    // steps.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const Snapshot before = Take();
        Type("a");
        c.between(session);
        Type("ab");
        Type("abc");
        EXPECT_EQ(session.History().StepCount(), c.steps);
        EXPECT_EQ(InfoItems[1]->GetText(), "abc");
        while (session.CanUndo()) session.Undo();
        EXPECT_EQ(Take(), before);
        while (session.CanRedo()) session.Redo();
        EXPECT_EQ(InfoItems[1]->GetText(), "abc");
        session.Clear();
    }
}

TEST_F(EditSessionTest, AnotherGroupOrAnUndoStartsANewStep) {
    Type("a", "label 0");
    Type("ab", "label 1");
    EXPECT_EQ(session.History().StepCount(), 2u);
    session.Undo();
    // The undo ended the group, so this typing starts a new step that replaces the undone one, and
    // the next typing joins it.
    Type("ax", "label 0");
    Type("axy", "label 0");
    // The undone step is gone; the two typings after the undo are one step.
    EXPECT_EQ(session.History().StepCount(), 2u);
    session.Undo();
    EXPECT_EQ(InfoItems[1]->GetText(), "a");
}

TEST_F(EditSessionTest, ASaveInsideTypingKeepsTheSavedPointTrue) {
    Type("a");
    session.MarkSaved();
    // The save ended the group, so this is a new step, and undoing it returns exactly to the saved
    // text.
    Type("ab");
    EXPECT_FALSE(session.AtSavedPoint());
    session.Undo();
    EXPECT_TRUE(session.AtSavedPoint());
    EXPECT_EQ(InfoItems[1]->GetText(), "a");
}

// A cell typed into a large table keeps the cell for undo, not the table:
// a hundred edits of a 64,000-cell table stay small and undo byte for byte,
// whether a cell grows, shrinks or keeps its length.
TEST_F(EditSessionTest, TableEditsKeepOnlyWhatDiffers) {
    const size_t rows = 4000, cols = 16;
    std::vector<std::string> cells(rows * cols, "cell");
    auto table = MakeItem(kKindTable, "Big");
    table->SetTableData(BuildTableData(rows, cols, std::vector<uint8_t>(cols, 40), cells, true));
    InfoItems.push_back(std::move(table));
    const int32_t index = GetItemCount() - 1;
    const Snapshot before = Take();
    const char* texts[] = {"x", "longer text", "", "cell"};
    for (int edit = 0; edit < 100; ++edit) {
        // Edit n changes cell 631 n modulo 64,000, which spreads the edits across the table. The
        // texts in turn make the cell shorter, longer, empty and then the same length as before.
        cells[static_cast<size_t>(edit * 631) % cells.size()] = texts[edit % 4];
        const std::vector<uint8_t> data =
            BuildTableData(rows, cols, std::vector<uint8_t>(cols, 40), cells, true);
        session.ChangeItem(index, [&](clsVellixItem& item) {
            item.SetTableData(data);
            return true;
        });
    }
    const Snapshot edited = Take();
    EXPECT_EQ(session.History().StepCount(), 100u);
    // Each step keeps about a kilobyte at most, far less than the table data SetTableData is given
    // each time.
    EXPECT_LT(session.History().MemoryUse(), size_t{100} << 10);
    while (session.CanUndo()) session.Undo();
    EXPECT_EQ(Take(), before);
    while (session.CanRedo()) session.Redo();
    EXPECT_EQ(Take(), edited);
}

}  // namespace
