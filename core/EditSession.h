#pragma once

// The one way the editor changes the open database. Every change passes through
// the session at the moment it is made and is kept in the history as one step,
// so that what the user did can be undone exactly as the user would count it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EditHistory.h"
#include "clsVellixItem.h"

// What a pane is given instead of the item store: it reads items, and changes
// one as a recorded step.
class ItemEditor {
  public:
    virtual ~ItemEditor() = default;

    virtual int32_t ItemCount() const = 0;
    // Throws VellixError for an index outside the items.
    virtual const clsVellixItem& Item(int32_t index) const = 0;
    // Every item, for the routines that list items by their links.
    virtual const std::vector<std::unique_ptr<clsVellixItem>>& Items() const = 0;

    // Changes item index as one step. change works on a copy of the item and
    // returns whether it changed it; the copy then takes the item's place. When
    // change throws or returns false, the item is as it was and nothing is
    // recorded.
    //
    // Changes of the same non-empty group that follow each other, with nothing
    // else recorded, undone or saved between them, are one step: typing in one
    // box is one step per visit of the box. EndGroup closes the group.
    virtual void ChangeItem(int32_t index, const std::function<bool(clsVellixItem&)>& change,
                            const std::string& group = {}) = 0;
    virtual void EndGroup() = 0;
};

class EditSession final : public ItemEditor {
  public:
    // Told after every step recorded, every grouped change, undo and redo: the
    // window's changed marker, Undo and Redo and its status bar follow it.
    std::function<void()> onChanged;
    // Told when a change threw after applying parts of itself, which were taken
    // back; the argument is the item current before it. The window shows the
    // items again.
    std::function<void(int32_t currentBefore)> onRolledBack;

    int32_t ItemCount() const override;
    const clsVellixItem& Item(int32_t index) const override;
    const std::vector<std::unique_ptr<clsVellixItem>>& Items() const override;
    void ChangeItem(int32_t index, const std::function<bool(clsVellixItem&)>& change,
                    const std::string& group = {}) override;
    void EndGroup() override;

    // Runs change as one step: the parts it applies through the step are kept
    // for undo; should it throw, they are taken back and the database is as
    // before. A change made while another is being recorded (a command that
    // stores the current item first, or calls another command) becomes part of
    // that one.
    void Record(const std::function<void(EditStep&)>& change);
    bool Recording() const { return openStep_ != nullptr; }

    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    // Undoes or redoes one step and returns it (for the item current before or
    // after it); nullptr when there is none.
    const EditStep* Undo(ItemArrayObserver* observer = nullptr);
    const EditStep* Redo(ItemArrayObserver* observer = nullptr);

    // Another database: see EditHistory::Clear.
    void Clear(bool savedNow = true);
    // The database was written: what it holds now is what its file holds.
    void MarkSaved();
    bool AtSavedPoint() const { return history_.AtSavedPoint(); }

    const EditHistory& History() const { return history_; }

  private:
    void Changed() const;

    EditHistory history_;
    EditStep* openStep_ = nullptr;
    // The group of the last step recorded, while further changes may join it.
    std::string group_;
    int32_t groupItem_ = -1;
};
