/*
 * Resolves names through one hash entry per trimmed name, holding both the first existing item
 * with that name and a chain of pending positions with that title. The constructor builds the
 * chains. Resolve indexes items appended since its last call through IndexNewItems.
 * DropFirstPending only advances a counter, and ItemsChanged makes the next lookup index every
 * item again. Callers drop a pending title as its item is appended, so the count of items and the
 * pending positions stay in step.
 */
#include "ItemNameResolver.h"

#include "ItemStore.h"
#include "StringRoutines.h"

ItemNameResolver::ItemNameResolver(const std::vector<std::string>& pendingTitles)
    : samePending_(pendingTitles.size(), std::string::npos) {
    names_.reserve(pendingTitles.size() + InfoItems.size());
    // From the back, so that each title's chain is built by pushing in front.
    for (size_t i = pendingTitles.size(); i-- > 0;) {
        std::string_view key = TrimSpacesView(pendingTitles[i]);
        auto found = names_.find(key);
        if (found == names_.end()) {
            names_.emplace(std::string(key), NameEntry{-1, i});
        } else {
            samePending_[i] = found->second.firstPending;
            found->second.firstPending = i;
        }
    }
}

void ItemNameResolver::IndexNewItems() {
    size_t count = InfoItems.size();
    // Fewer items than were indexed means items were removed, so every firstItem is cleared and
    // indexing restarts at 0.
    if (count < indexedCount_) ItemsChanged();
    for (; indexedCount_ < count; ++indexedCount_) {
        std::string_view key = TrimSpacesView(InfoItems[indexedCount_]->Name);
        auto found = names_.find(key);
        if (found == names_.end()) found = names_.emplace(std::string(key), NameEntry{}).first;
        // Only the first item with a name is kept; later items with the same name leave it
        // unchanged.
        if (found->second.firstItem < 0) {
            found->second.firstItem = static_cast<int32_t>(indexedCount_);
        }
    }
}

void ItemNameResolver::ItemsChanged() {
    for (auto& [name, entry] : names_) entry.firstItem = -1;
    indexedCount_ = 0;
}

void ItemNameResolver::DropFirstPending() {
    ++consumed_;
}

int32_t ItemNameResolver::Resolve(std::string_view name) {
    std::string_view key = TrimSpacesView(name);
    IndexNewItems();
    if (auto found = names_.find(key); found != names_.end()) {
        NameEntry& entry = found->second;
        if (entry.firstItem >= 0) return entry.firstItem;
        size_t& position = entry.firstPending;
        // Positions below consumed_ have already been appended; the reference moves the entry past
        // them for good.
        while (position != std::string::npos && position < consumed_) {
            position = samePending_[position];
        }
        if (position != std::string::npos) {
            // With 5 items, 2 titles consumed and position 3, the result is 5 + 1 = 6: that title
            // is the second one still waiting.
            return static_cast<int32_t>(InfoItems.size() + (position - consumed_));
        }
    }
    // "Contents" gives 0 only when no item and no pending title has that trimmed name.
    if (key == "Contents") return 0;
    return -1;
}
