/*
 * Routes characters a pane could not store: gathered for StoreItemTakingUnstorable's caller while
 * it stores, otherwise reported at once with the item's trimmed name.
 */
#include "ItemPane.h"

#include <utility>

#include "StringRoutines.h"
#include "TextCodec.h"
#include "clsVellixItem.h"

QStringList ItemPane::StoreItemTakingUnstorable(int32_t index) {
    unstorable_.clear();
    takingUnstorable_ = true;
    // Clears the flag even when StoreItem throws, so later reports go out at once.
    struct Done {
        bool& taking;
        ~Done() { taking = false; }
    } done{takingUnstorable_};
    StoreItem(index);
    return std::exchange(unstorable_, {});
}

void ItemPane::ReportUnstorable(const QStringList& characters, int32_t index) {
    if (takingUnstorable_) {
        for (const QString& character : characters) {
            if (!unstorable_.contains(character)) unstorable_.append(character);
        }
        return;
    }
    ::ReportUnstorable(characters, index, TrimSpaces(Editor().Item(index).Name));
}
