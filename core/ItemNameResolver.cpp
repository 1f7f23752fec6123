#include "ItemNameResolver.h"

#include <algorithm>

#include "ItemStore.h"
#include "StringRoutines.h"

ItemNameResolver::ItemNameResolver(const std::vector<std::string>& pendingTitles) {
    for (size_t i = 0; i < pendingTitles.size(); ++i) {
        pendingPositions_[TrimSpaces(pendingTitles[i])].push_back(i);
    }
}

void ItemNameResolver::IndexNewItems() {
    size_t count = InfoItems.size();
    if (count < indexedCount_) ItemsChanged();
    for (; indexedCount_ < count; ++indexedCount_) {
        existing_.try_emplace(TrimSpaces(InfoItems[indexedCount_]->Name),
                              static_cast<int32_t>(indexedCount_));
    }
}

void ItemNameResolver::ItemsChanged() {
    existing_.clear();
    indexedCount_ = 0;
}

void ItemNameResolver::DropFirstPending() {
    ++consumed_;
}

int32_t ItemNameResolver::Resolve(std::string_view name) {
    std::string key = TrimSpaces(name);
    IndexNewItems();
    if (auto found = existing_.find(key); found != existing_.end()) return found->second;
    if (auto found = pendingPositions_.find(key); found != pendingPositions_.end()) {
        const std::vector<size_t>& positions = found->second;
        auto next = std::lower_bound(positions.begin(), positions.end(), consumed_);
        if (next != positions.end()) {
            return static_cast<int32_t>(InfoItems.size() + (*next - consumed_));
        }
    }
    if (key == "Contents") return 0;
    return -1;
}
