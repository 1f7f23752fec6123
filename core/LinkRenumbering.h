#pragma once

// Renumbering the links that List items (children) and Stock items (links) hold,
// as items are inserted, removed or exchanged. Every renumbering walks each
// item's links once and rewrites an item only when one of its links changes, so
// a list the renumbering does not touch keeps its text byte for byte and a
// Stock item is not packed again for nothing.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ComRoutines.h"
#include "ItemStore.h"
#include "clsVellixItem.h"

// A List item's text as it was before a renumbering rewrote it, kept when the
// text was not in the form the program writes ("3, 7", "3,,5", "2.6"): the
// rewritten list names the same items but its text differs, so undoing puts
// this text back.
struct KeptListText {
    int32_t item = 0;
    std::string text;
};

// True when text is exactly what JoinIntList writes for the entries it holds.
bool IsPlainIntList(std::string_view text);

// link moved by `by` when it is at or above `from`; a link that would leave the
// 16-bit item numbers stays as it is.
inline int16_t SlideLink(int16_t link, int32_t from, int32_t by) {
    if (link < from) return link;
    const int32_t moved = link + by;
    return moved < INT16_MIN || moved > INT16_MAX ? link : static_cast<int16_t>(moved);
}

// Gives every link of every List and Stock item in InfoItems the value
// map(int32_t item, int32_t position, int16_t link) returns; items are visited in
// index order and the links of each in list order. When kept is given, a List
// whose text is rewritten and was not plain is recorded there first.
template <typename Map>
void RenumberLinks(Map&& map, std::vector<KeptListText>* kept = nullptr) {
    std::vector<int16_t>& links = gIntList;
    const int32_t count = GetItemCount();
    for (int32_t i = 0; i < count; ++i) {
        clsVellixItem& item = *InfoItems[static_cast<size_t>(i)];
        if (!item.IsTypeListType()) continue;
        bool changed = false;
        int32_t position = 0;
        auto visit = [&](int16_t& link) {
            const int16_t to = map(i, position++, link);
            changed = changed || to != link;
            link = to;
        };
        if (item.GetType() == kKindList) {
            const std::string& text = item.GetText();
            if (text.empty()) continue;
            links.clear();
            ForEachIntListEntry(text, [&](int16_t link) {
                visit(link);
                links.push_back(link);
            });
            if (changed && kept && !IsPlainIntList(text)) kept->push_back({i, text});
        } else {
            const int16_t n = item.GetIntList(links);
            if (n <= 0) continue;
            links.resize(static_cast<size_t>(n));
            for (int16_t& link : links) visit(link);
        }
        if (changed) item.PutIntListToType(links);
    }
}

// Puts back the texts a renumbering recorded (after the inverse renumbering).
void RestoreListTexts(const std::vector<KeptListText>& kept);
