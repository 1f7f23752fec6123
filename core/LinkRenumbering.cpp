#include "LinkRenumbering.h"

bool IsPlainIntList(std::string_view text) {
    // Each entry: an optional minus, then digits without a leading zero ("0"
    // alone excepted, "-0" never); entries joined by single commas.
    size_t i = 0;
    while (true) {
        if (i < text.size() && text[i] == '-') ++i;
        const size_t first = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i == first) return false;
        if (text[first] == '0' && (i - first > 1 || (first > 0 && text[first - 1] == '-'))) {
            return false;
        }
        if (i == text.size()) return true;
        if (text[i] != ',') return false;
        ++i;
    }
}

void RestoreListTexts(const std::vector<KeptListText>& kept) {
    for (const KeptListText& list : kept)
        InfoItems[static_cast<size_t>(list.item)]->SetList(list.text);
}
