#pragma once

#include <cstdint>
#include <functional>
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
    // Looks names up by string_view without building a string per lookup.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const noexcept {
            return std::hash<std::string_view>{}(name);
        }
    };
    template <typename Value>
    using NameMap = std::unordered_map<std::string, Value, NameHash, std::equal_to<>>;

    void IndexNewItems();

    // One entry per name, for the items of InfoItems and the pending titles
    // alike (mostly the same names), so a lookup is one probe.
    struct NameEntry {
        int32_t firstItem = -1;  // the first item of InfoItems with the name
        // The first position among the pending titles that may still be
        // pending; samePending_[p] is the next position with the same title
        // (or npos). As titles are only ever dropped from the front, a lookup
        // moves it past the dropped ones for good, so every lookup stays cheap.
        size_t firstPending = std::string::npos;
    };
    NameMap<NameEntry> names_;
    size_t indexedCount_ = 0;
    std::vector<size_t> samePending_;
    size_t consumed_ = 0;
};
