/*
 * Answers link questions by walking InfoItems directly. ForEachChildLink visits each List item's
 * child entries, and FindParents and FindOrphans each build their answer from one such walk.
 * FindItemByName compares names through a case-fold table built at compile time. All of them read
 * the current item store, so their results hold only until items are added, removed or renamed.
 */
#include "ItemLinks.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "ComRoutines.h"
#include "ItemStore.h"

namespace {

// Calls visit(int32_t list, int16_t child) for every child of every List item,
// items first to last and children in list order.
template <typename Visit>
void ForEachChildLink(Visit&& visit) {
    const int32_t count = GetItemCount();
    for (int32_t i = 0; i < count; ++i) {
        const clsVellixItem& item = *InfoItems[static_cast<size_t>(i)];
        if (item.GetType() != kKindList) continue;
        // The children are read from the List item's text, one entry at a time.
        ForEachIntListEntry(item.GetText(), [&](int16_t child) { visit(i, child); });
    }
}

// Windows-1252 letters folded to their lower-case forms; every other byte is
// its own fold.
constexpr std::array<uint8_t, 256> MakeFoldTable() {
    std::array<uint8_t, 256> fold{};
    // The table starts as the identity; only the ranges and single bytes set below fold to another
    // byte.
    for (int c = 0; c < 256; ++c) fold[static_cast<size_t>(c)] = static_cast<uint8_t>(c);
    for (int c = 'A'; c <= 'Z'; ++c) fold[static_cast<size_t>(c)] = static_cast<uint8_t>(c + 0x20);
    // In this block every byte except one moves up by 0x20 to its lower-case form, as A to Z do
    // above.
    for (int c = 0xC0; c <= 0xDE; ++c) {
        if (c != 0xD7) fold[static_cast<size_t>(c)] = static_cast<uint8_t>(c + 0x20);
    }
    fold[0x8A] = 0x9A;  // S caron
    fold[0x8C] = 0x9C;  // OE ligature
    fold[0x8E] = 0x9E;  // Z caron
    fold[0x9F] = 0xFF;  // Y diaeresis
    return fold;
}
constexpr std::array<uint8_t, 256> kFold = MakeFoldTable();

uint8_t Fold(char c) {
    return kFold[static_cast<uint8_t>(c)];
}

// Whether name, up to its first NUL, holds the folded fragment.
bool NameHolds(const std::string& name, const std::string& folded) {
    // Only the part of the name before its first NUL is searched, so bytes after a NUL never
    // match.
    const void* nul = std::memchr(name.data(), '\0', name.size());
    const size_t length =
        nul ? static_cast<size_t>(static_cast<const char*>(nul) - name.data()) : name.size();
    if (folded.size() > length) return false;
    // folded is never empty here, because FindItemByName returns before calling this for an empty
    // fragment.
    const uint8_t first = static_cast<uint8_t>(folded[0]);
    // Each start whose byte folds to the fragment's first byte is extended byte by byte; the loop
    // bound keeps name[at + k] below length.
    for (size_t at = 0; at + folded.size() <= length; ++at) {
        if (Fold(name[at]) != first) continue;
        size_t k = 1;
        while (k < folded.size() && Fold(name[at + k]) == static_cast<uint8_t>(folded[k])) ++k;
        if (k == folded.size()) return true;
    }
    return false;
}

}  // namespace

std::vector<int32_t> FindParents(int32_t child) {
    std::vector<int32_t> parents;
    ForEachChildLink([&](int32_t list, int16_t entry) {
        if (entry == child) parents.push_back(list);
    });
    return parents;
}

std::vector<int32_t> FindOrphans() {
    const int32_t count = GetItemCount();
    // The flags cover only 0..count - 1, so a child entry outside that range is ignored instead of
    // indexing past the end.
    std::vector<bool> named(static_cast<size_t>(std::max(count, 0)), false);
    ForEachChildLink([&](int32_t, int16_t child) {
        if (child >= 0 && child < count) named[static_cast<size_t>(child)] = true;
    });
    std::vector<int32_t> orphans;
    // The loop starts at 1, so the root item 0 is never reported as an orphan.
    for (int32_t i = 1; i < count; ++i) {
        if (!named[static_cast<size_t>(i)]) orphans.push_back(i);
    }
    return orphans;
}

std::vector<ListBoxEntry> LinkEntries(const std::vector<int32_t>& items) {
    std::vector<ListBoxEntry> entries;
    entries.reserve(items.size());
    for (int32_t index : items) {
        // The indexes are used unchecked, so they must be valid for the current items, as those
        // from FindParents and FindOrphans are.
        entries.push_back({InfoItems[static_cast<size_t>(index)]->Name + " ", index});
    }
    return entries;
}

int32_t FindItemByName(std::string_view fragment, int32_t from) {
    const int32_t count = GetItemCount();
    if (fragment.empty() || count == 0) return -1;
    std::string folded(fragment);
    // The fragment is folded once here; names are folded byte by byte during the comparison.
    for (char& c : folded) c = static_cast<char>(Fold(c));
    // from is clamped into the items: with 10 items, from 12 becomes 9, so the search tries 9 and
    // then 0 to 8; from -3 becomes 0.
    from = std::clamp(from, 0, count - 1);
    for (int32_t step = 0; step < count; ++step) {
        // Wraps round to item 0 without a modulo, since from + step stays below 2 * count.
        const int32_t i = from + step < count ? from + step : from + step - count;
        if (NameHolds(InfoItems[static_cast<size_t>(i)]->Name, folded)) return i;
    }
    return -1;
}
