#include "EditSession.h"

#include <utility>

#include "ItemStore.h"
#include "VellixError.h"
#include "clsDatabase.h"

int32_t EditSession::ItemCount() const {
    return GetItemCount();
}

const clsVellixItem& EditSession::Item(int32_t index) const {
    if (index < 0 || index >= GetItemCount()) {
        throw VellixError("There is no item " + std::to_string(index) + ".");
    }
    return *InfoItems[static_cast<size_t>(index)];
}

const std::vector<std::unique_ptr<clsVellixItem>>& EditSession::Items() const {
    return InfoItems;
}

void EditSession::ChangeItem(int32_t index, const std::function<bool(clsVellixItem&)>& change,
                             const std::string& group) {
    const clsVellixItem& current = Item(index);
    bool changed = false;
    auto apply = [&](EditStep& step) {
        clsVellixItem edited = current;
        if (!change(edited)) return;
        // The edited copy takes the item's place; the step keeps what it needs
        // of the former state, which goes back should that fail.
        clsVellixItem& item = *InfoItems[static_cast<size_t>(index)];
        std::swap(item, edited);
        try {
            step.ItemChanged(index, edited);
        } catch (...) {
            std::swap(item, edited);
            throw;
        }
        changed = true;
    };
    // More of the same typing continues the step that the typing began.
    if (!group.empty() && group == group_ && index == groupItem_ && !openStep_ &&
        history_.CanUndo() && !history_.CanRedo()) {
        history_.ExtendLast(apply);
        if (changed) Changed();
        return;
    }
    const bool outermost = !openStep_;
    Record(apply);
    if (changed && outermost && !group.empty()) {
        group_ = group;
        groupItem_ = index;
    }
}

void EditSession::EndGroup() {
    group_.clear();
    groupItem_ = -1;
}

void EditSession::Record(const std::function<void(EditStep&)>& change) {
    if (openStep_) {
        change(*openStep_);
        return;
    }
    EndGroup();
    EditStep step(gDatabase->nCurrentItem);
    openStep_ = &step;
    try {
        change(step);
    } catch (...) {
        openStep_ = nullptr;
        // A change that failed before applying anything (a refused value) has
        // nothing to take back, and nothing to show again.
        if (step.Empty()) throw;
        const int32_t current = step.currentBefore;
        step.Undo();
        if (onRolledBack) onRolledBack(current);
        throw;
    }
    openStep_ = nullptr;
    step.currentAfter = gDatabase->nCurrentItem;
    history_.Record(std::move(step));
    Changed();
}

const EditStep* EditSession::Undo(ItemArrayObserver* observer) {
    EndGroup();
    const EditStep* step = history_.Undo(observer);
    Changed();
    return step;
}

const EditStep* EditSession::Redo(ItemArrayObserver* observer) {
    EndGroup();
    const EditStep* step = history_.Redo(observer);
    Changed();
    return step;
}

void EditSession::Clear(bool savedNow) {
    EndGroup();
    history_.Clear(savedNow);
    Changed();
}

void EditSession::MarkSaved() {
    // Typing after a save is a step of its own, so that undoing it comes back to
    // what the file holds.
    EndGroup();
    history_.MarkSaved();
    Changed();
}

void EditSession::Changed() const {
    if (onChanged) onChanged();
}
