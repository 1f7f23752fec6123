#pragma once

// Questions about the links between items, answered in one pass over the links:
// which List items name an item as a child (its parents), which items no List
// item names (orphans), and which item a typed name fragment points at. Only the
// child lists of List items count as links here; a Stock item's links make no
// parent and save no item from being an orphan.

#include <cstdint>
#include <string_view>
#include <vector>

#include "clsVellixItem.h"

// The List items whose child list holds `child`, first to last, one entry per
// time the list names it (a list naming it twice is there twice).
std::vector<int32_t> FindParents(int32_t child);

// The items from 1 to the last that no List item names as a child, ascending.
// A list that names itself is no orphan; a list that is itself an orphan still
// makes its children no orphans.
std::vector<int32_t> FindOrphans();

// The entries of a parents or orphans list: the item's name followed by one
// blank, with the item's index as the entry's number.
std::vector<ListBoxEntry> LinkEntries(const std::vector<int32_t>& items);

// The first item from `from` on (wrapping round to item 0 after the last) whose
// name holds `fragment`, compared without regard to case (Windows-1252 letters);
// -1 when no item's name holds it or the fragment is empty.
int32_t FindItemByName(std::string_view fragment, int32_t from);
