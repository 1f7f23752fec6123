/*
 * Defines the global item store and its shared work list; a reset also frees the array's storage.
 */
#include "ItemStore.h"

std::vector<std::unique_ptr<clsVellixItem>> InfoItems;
std::vector<int16_t> gIntList;

int32_t GetItemCount() {
    return static_cast<int32_t>(InfoItems.size());
}

void ResetItemStore() {
    InfoItems.clear();
    InfoItems.shrink_to_fit();
    gIntList.clear();
}
