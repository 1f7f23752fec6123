#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "clsVellixItem.h"

// The items of the open database. An item's index is its position here, and
// lists and stock items refer to other items only by that index, so every
// insertion or removal renumbers those references (clsDatabase::SlideItems).
// Item 0 is the root list ("Contents") and stays first.
extern std::vector<std::unique_ptr<clsVellixItem>> InfoItems;

// Item indexes are signed 16-bit numbers, so a database holds at most this many.
inline constexpr int32_t kMaxItemCount = 32767;

int32_t GetItemCount();

// Shared work array of ParseIntList and GetIntList. Its contents are valid only
// until the next call that fills it.
extern std::vector<int16_t> gIntList;

// Empties the item store (tests).
void ResetItemStore();
