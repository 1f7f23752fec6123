#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Turns the item names of a list import file into item indexes. A name stands for,
// in this order of preference:
//   1. the first item of InfoItems whose trimmed name equals it (case-sensitive);
//   2. the first pending title equal to it: the index that item will receive when
//      the pending items are appended in order (item count + its position);
//   3. "Contents": the root, 0.
// Lookups are hashed, so resolving every name of a 32767-item import stays linear.
class ItemNameResolver {
  public:
    // pendingTitles: the names of the items about to be appended, in order.
    explicit ItemNameResolver(const std::vector<std::string>& pendingTitles = {});

    // The index the name stands for, or -1 when it names nothing.
    int32_t Resolve(std::string_view name);

    // The first pending title has been appended to InfoItems.
    void DropFirstPending();
    // Items of InfoItems were replaced or renamed (not merely appended).
    void ItemsChanged();

  private:
    void IndexNewItems();

    std::unordered_map<std::string, int32_t> existing_;
    size_t indexedCount_ = 0;
    std::unordered_map<std::string, std::vector<size_t>> pendingPositions_;
    size_t consumed_ = 0;
};
