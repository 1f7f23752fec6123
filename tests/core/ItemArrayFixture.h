#pragma once

// Small databases built item by item for the tests of the link searches and the
// edit steps, and a snapshot of everything an edit may change.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ItemStore.h"
#include "clsDatabase.h"
#include "clsVellixItem.h"

namespace itemarray {

struct ItemSpec {
    int16_t kind = kKindText;
    std::string links;  // children of a List, links of a Stock item
};

// A fresh database of items named I0, I1, ... of the given kinds and links.
inline void MakeDatabase(const std::vector<ItemSpec>& specs) {
    gDatabase->TargetApp = 0;
    gDatabase->AddNewDatabase();
    InfoItems.clear();
    for (size_t i = 0; i < specs.size(); ++i) {
        auto item = std::make_unique<clsVellixItem>();
        item->FillDefaultItemStruct(specs[i].kind, "I" + std::to_string(i));
        if (item->IsTypeListType()) item->SetList(specs[i].links);
        InfoItems.push_back(std::move(item));
    }
}

inline std::unique_ptr<clsVellixItem> MakeItem(int16_t kind, const std::string& name,
                                               const std::string& links = "") {
    auto item = std::make_unique<clsVellixItem>();
    item->FillDefaultItemStruct(kind, name);
    if (item->IsTypeListType()) item->SetList(links);
    return item;
}

inline std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& item : InfoItems) names.push_back(item->Name);
    return names;
}

inline std::vector<std::string> Lists() {
    std::vector<std::string> lists;
    for (const auto& item : InfoItems) lists.push_back(item->GetList());
    return lists;
}

// The file the database would be saved as, plus what the file does not keep
// exactly: the names as held and the text of each list.
struct Snapshot {
    std::string image;
    std::vector<std::string> names;
    std::vector<std::string> lists;
    bool operator==(const Snapshot&) const = default;
};

inline Snapshot Take() {
    return {gDatabase->BuildDatabaseImage(), Names(), Lists()};
}

}  // namespace itemarray
