#pragma once

// The changes the editor makes to the open database, kept so that they can be
// undone and redone exactly: item by item and byte for byte.
//
// A step is one command of the editor (an add, a delete, a stored pane, an
// import, ...). Its parts are applied at once, as the step is built, and only
// what a part cannot recompute is kept: a removed item, the contents an item had
// before it was replaced, the odd link that the renumbering could not move.
// Renumbering itself is arithmetic and is undone by the inverse arithmetic, so a
// step never holds a copy of the database, however many links it renumbered.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clsVellixItem.h"

class clsDatabase;

// Told about every change of the item array that undoing or redoing a step
// makes, so that a view of the items (the editor's item grid) can follow it
// row by row instead of being rebuilt.
class ItemArrayObserver {
  public:
    virtual ~ItemArrayObserver() = default;
    virtual void ItemInserted(int32_t index) = 0;
    virtual void ItemRemoved(int32_t index) = 0;
    // The item at index has other contents or another name (a swap reports both
    // places). Links that a renumbering changed are not reported: they still name
    // the same items.
    virtual void ItemChanged(int32_t index) = 0;
    // The database's ID or target application changed.
    virtual void HeaderChanged() = 0;
};

class EditStep {
  public:
    explicit EditStep(int32_t currentBefore = -1);
    ~EditStep();
    EditStep(EditStep&&) noexcept;
    EditStep& operator=(EditStep&&) noexcept;
    EditStep(const EditStep&) = delete;
    EditStep& operator=(const EditStep&) = delete;

    // The item current before the step and after it: undo returns to the first,
    // redo to the second. -1 for none.
    int32_t currentBefore = -1;
    int32_t currentAfter = -1;

    bool Empty() const;
    // Takes over the parts of a later step, which are then undone before its own.
    void Append(EditStep&& later);

    // ---- Parts of a step, each applied at once ----------------------------
    // Each throws VellixError with nothing of that part changed; the caller then
    // calls Undo() to take back the parts already applied.

    // Places item at `at` (1..count); the items from `at` on move up one place.
    // With slideLinks, every link at or above `at` held by the other items moves
    // up by one, and so do the item's own links, which were numbered before it
    // was placed. A link that cannot move further (32767) stays as it is. Links
    // of the item equal to selfIndex (>= 0: the index it was given while it was
    // read, at the end of the array) are made to name the item at its place, with
    // or without slideLinks.
    // Refused when `at` is out of range or the database already holds the most
    // items it can (kMaxItemCount).
    void InsertItem(int32_t at, std::unique_ptr<clsVellixItem> item, bool slideLinks,
                    int32_t selfIndex = -1);

    // Removes item `at` (1..count - 1); the items after it move down one place
    // and every link above `at` moves down by one. Links of Stock items to the
    // removed item are removed (the item's own links stay with it); the result is
    // how many were. Refused for item 0 and for an item that a List item other
    // than itself names as a child (those links would be left pointing at another
    // item).
    int32_t RemoveItem(int32_t at);

    // Exchanges items a and b (1..count - 1) and every link to them, so each link
    // still names the same item. Lists keep their order.
    void SwapItems(int32_t a, int32_t b);

    // Remembers item `index` as it is now; call it before changing the item
    // (contents, kind or name) in place.
    void KeepItem(int32_t index);
    // The same for a change already made, whose former state the caller kept.
    void ItemReplaced(int32_t index, clsVellixItem before);
    // The same, keeping only what differs: for a table or a bitmap whose data
    // alone changed (a cell typed into a table of 64,000 cells), the bytes that
    // stood where the data now differs; otherwise the whole former item.
    void ItemChanged(int32_t index, const clsVellixItem& before);

    // Sets the database's ID or target application.
    void SetPalmName(clsDatabase& database, std::string palmName);
    void SetTargetApp(clsDatabase& database, int16_t targetApp);

    // ---- Undo and redo ------------------------------------------------------
    // Undo takes back every part, last first; Redo applies them again. Each
    // leaves the database exactly as it was at that point. The observer, when
    // given, hears of every change of the item array.
    void Undo(ItemArrayObserver* observer = nullptr);
    void Redo(ItemArrayObserver* observer = nullptr);

    // Bytes the step holds besides its own fixed size.
    size_t MemoryUse() const;

    // The parts, defined with the step's code.
    struct Part;

  private:
    std::vector<std::unique_ptr<Part>> parts_;
};

// The steps that can be undone, and those undone that can be redone again. The
// history knows the point at which the database was last read or written, so
// that undoing back to it makes the database unchanged again.
class EditHistory {
  public:
    // The history stays within these: the oldest steps are forgotten first.
    static constexpr size_t kMaxSteps = 1000;
    static constexpr size_t kMaxMemory = size_t{64} << 20;

    // Keeps a finished step (an empty one is dropped). Steps undone before can no
    // longer be redone.
    void Record(EditStep step);
    // Runs change as a continuation of the last step kept, which must be the
    // last done (CanUndo() and not CanRedo()): undoing that step then takes back
    // both. Should change throw, what it applied is taken back.
    void ExtendLast(const std::function<void(EditStep&)>& change);

    bool CanUndo() const;
    bool CanRedo() const;
    // Undoes the last step kept and returns it (for its currentBefore); nullptr
    // when there is none.
    const EditStep* Undo(ItemArrayObserver* observer = nullptr);
    // Redoes the step undone last and returns it (for its currentAfter).
    const EditStep* Redo(ItemArrayObserver* observer = nullptr);

    // Forgets every step. With savedNow, the database as it is now is what its
    // file holds; without, no state of the history is (a database built from a
    // .vlx file and not yet saved).
    void Clear(bool savedNow = true);
    // The database as it is now is what its file holds.
    void MarkSaved();
    // True while the database is as it was last read or written.
    bool AtSavedPoint() const;

    size_t StepCount() const { return steps_.size(); }
    size_t MemoryUse() const;

  private:
    void Trim();

    std::vector<EditStep> steps_;
    // Steps [0, position_) are done; [position_, size) are undone.
    size_t position_ = 0;
    // The position of the saved state; npos once it can no longer be reached.
    size_t savedPosition_ = 0;
    size_t memory_ = 0;
};
