/*
 * Records edits to the item array and the database header so they can be undone and redone. An
 * EditStep holds a list of Parts. Each EditStep method makes its change at once and keeps a part
 * with what is needed to reverse it; Undo runs the parts backward and Redo forward, and only these
 * report to the observer. Insert, remove and swap renumber the links in every item through
 * RenumberLinks, keeping the list texts it changes so RestoreListTexts can put them back.
 * EditHistory keeps the steps with position_ between done and undone ones, tracks their memory in
 * memory_ and drops the oldest in Trim.
 */
#include "EditHistory.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "ItemLinks.h"
#include "ItemStore.h"
#include "LinkRenumbering.h"
#include "VellixError.h"
#include "clsDatabase.h"

namespace {

// A link by where it stands: the item holding it and its place in that item's list.
struct LinkPlace {
    int32_t item = 0;
    int32_t position = 0;
    // Compared in InsertPart::Undo against the places RenumberLinks visits, so item and position
    // must both match.
    bool operator==(const LinkPlace&) const = default;
};

template <typename T>
size_t VectorMemory(const std::vector<T>& values) {
    return values.capacity() * sizeof(T);
}

// The vector itself plus each kept text's own buffer.
size_t KeptTextsMemory(const std::vector<KeptListText>& kept) {
    size_t bytes = VectorMemory(kept);
    for (const KeptListText& list : kept) bytes += list.text.capacity();
    return bytes;
}

// What a copy of an item holds: its strings and its data, and for a Stock item
// its fields, whose strings take about what the record image does.
size_t ItemMemory(const clsVellixItem& item) {
    size_t bytes = sizeof(clsVellixItem) + item.Name.capacity() + item.GetText().capacity() +
                   item.RawData().capacity();
    if (item.GetType() == kKindStock) {
        // Negative counts are clamped to 0 before widening. For example, 2 pairs and 1 link give 3
        // + 4 + 1 = 8 fields of TypedValue.
        const size_t fields =
            3 + 2 * static_cast<size_t>(std::max<int16_t>(item.GetStockPairCount(), 0)) +
            static_cast<size_t>(std::max<int16_t>(item.GetStockLinkCount(), 0));
        bytes += fields * sizeof(TypedValue) + item.RawData().size();
    }
    return bytes;
}

void CheckIndex(int32_t index, int32_t first, int32_t last, const char* what) {
    // Both ends are inclusive: first 1 and last count - 1 accept every index but 0 and the end.
    if (index < first || index > last) {
        throw VellixError(std::string(what) + " " + std::to_string(index) +
                          " lies outside the items " + std::to_string(first) + " to " +
                          std::to_string(last) + ".");
    }
}

clsVellixItem& ItemAt(int32_t index) {
    // No bounds check here; callers pass an index already checked by CheckIndex or taken from the
    // array.
    return *InfoItems[static_cast<size_t>(index)];
}

}  // namespace

// The EditStep method that creates a part makes the first change itself. Undo and Redo are then
// called alternately, Undo first.
struct EditStep::Part {
    virtual ~Part() = default;
    virtual void Undo(ItemArrayObserver* observer) = 0;
    virtual void Redo(ItemArrayObserver* observer) = 0;
    // Bytes held, the part's own size included.
    virtual size_t MemoryUse() const = 0;
};

namespace {

// An item placed in the array. While the step is undone the part holds the
// item, in the state it had once placed (its links already slid), so redoing
// places it as it was.
struct InsertPart final : EditStep::Part {
    int32_t at = 0;
    bool slideLinks = false;
    // Null while the item sits in the array, and the owner of the item while the step is undone.
    std::unique_ptr<clsVellixItem> item;
    // Links at 32767 that the slide could not move up: undoing leaves them be.
    std::vector<LinkPlace> stuck;
    std::vector<KeptListText> kept;

    // The item's own links were numbered as if it were not yet in the array, and
    // those naming selfIndex named the item itself where it was read.
    void PlaceOwnLinks(int32_t selfIndex) {
        // Only list-type items have links to place, and nothing changes when there is neither a
        // slide nor a self index.
        if (!item->IsTypeListType() || (!slideLinks && selfIndex < 0)) return;
        std::vector<int16_t> links;
        const int16_t n = item->GetIntList(links);
        if (n <= 0) return;
        links.resize(static_cast<size_t>(n));
        bool changed = false;
        for (int16_t& link : links) {
            // A link to the item's old place follows it. With selfIndex 12 and at 4, a link 12
            // becomes 4.
            const int16_t to = link == selfIndex ? static_cast<int16_t>(at)
                               : slideLinks      ? SlideLink(link, at, 1)
                                                 : link;
            changed = changed || to != link;
            link = to;
        }
        // Written back only when a link moved, so an item whose links all stay is left as it was.
        if (changed) item->PutIntListToType(links);
    }

    void Apply() {
        stuck.clear();
        kept.clear();
        // Renumbering runs before the insert, so the new item's own links, already placed by
        // PlaceOwnLinks, are not shifted again. With at 3, link 2 stays, 3 becomes 4, and 32767
        // cannot grow without overflowing int16, so it stays and its place is recorded. The owner
        // indices are those of the array without the item, which is also the array Undo renumbers.
        if (slideLinks) {
            RenumberLinks(
                [&](int32_t owner, int32_t position, int16_t link) {
                    if (link < at) return link;
                    if (link == INT16_MAX) {
                        stuck.push_back({owner, position});
                        return link;
                    }
                    return static_cast<int16_t>(link + 1);
                },
                &kept);
        }
        InfoItems.insert(InfoItems.begin() + at, std::move(item));
    }

    void Undo(ItemArrayObserver* observer) override {
        // The item comes out before renumbering, so its own links stay as they were placed for the
        // next Redo.
        item = std::move(InfoItems[static_cast<size_t>(at)]);
        InfoItems.erase(InfoItems.begin() + at);
        if (slideLinks) {
            size_t next = 0;
            RenumberLinks([&](int32_t owner, int32_t position, int16_t link) {
                // Stuck places are matched with one forward cursor, so RenumberLinks must visit
                // links in the same order here as in Apply.
                if (next < stuck.size() && stuck[next] == LinkPlace{owner, position}) {
                    ++next;
                    return link;
                }
                return link > at ? static_cast<int16_t>(link - 1) : link;
            });
            RestoreListTexts(kept);
        }
        // Emptied, because Apply records the stuck places and kept texts afresh on each Redo.
        stuck = {};
        kept = {};
        if (observer) observer->ItemRemoved(at);
    }

    void Redo(ItemArrayObserver* observer) override {
        Apply();
        if (observer) observer->ItemInserted(at);
    }

    size_t MemoryUse() const override {
        // The item is counted only while the part holds it, which is why EditHistory measures a
        // step again after each undo or redo.
        return sizeof(*this) + (item ? ItemMemory(*item) : 0) + VectorMemory(stuck) +
               KeptTextsMemory(kept);
    }
};

// An item taken out of the array, with the Stock links to it that went with it.
struct RemovePart final : EditStep::Part {
    struct RemovedLink {
        // Positions are recorded in ascending order for each owner, and owners in ascending order,
        // which Undo's grouping relies on.
        LinkPlace place;  // the owner's index before the removal
        int16_t value = 0;
    };

    int32_t at = 0;
    std::unique_ptr<clsVellixItem> item;
    std::vector<RemovedLink> removedLinks;
    std::vector<KeptListText> kept;

    void Apply() {
        removedLinks.clear();
        kept.clear();
        // The shared gIntList serves as the buffer for every owner's list.
        std::vector<int16_t>& links = gIntList;
        const int32_t count = GetItemCount();
        for (int32_t i = 0; i < count; ++i) {
            clsVellixItem& owner = ItemAt(i);
            // Only Stock items are searched, and the removed item itself is skipped. RemoveItem
            // has already refused when any other list still holds the item.
            if (i == at || owner.GetType() != kKindStock) continue;
            const int16_t n = owner.GetIntList(links);
            if (n <= 0) continue;
            links.resize(static_cast<size_t>(n));
            const size_t before = removedLinks.size();
            for (int32_t position = 0; position < n; ++position) {
                const int16_t link = links[static_cast<size_t>(position)];
                if (link == at) removedLinks.push_back({{i, position}, link});
            }
            // An owner with no link to `at` is not written back.
            if (removedLinks.size() == before) continue;
            // Every entry equal to `at` goes, duplicates included; each one was recorded above
            // with its own position.
            links.erase(std::remove(links.begin(), links.end(), static_cast<int16_t>(at)),
                        links.end());
            owner.PutIntListToType(links);
        }
        // The item is taken out before the renumbering, so its own links are not shifted. Undo
        // keeps the same order by renumbering before it puts the item back.
        item = std::move(InfoItems[static_cast<size_t>(at)]);
        InfoItems.erase(InfoItems.begin() + at);
        // No other item names `at` any more, so moving the links above it down
        // by one can be undone by moving every link from `at` on up by one.
        RenumberLinks(
            [&](int32_t, int32_t, int16_t link) {
                return link > at ? static_cast<int16_t>(link - 1) : link;
            },
            &kept);
    }

    void Undo(ItemArrayObserver* observer) override {
        RenumberLinks([&](int32_t, int32_t, int16_t link) { return SlideLink(link, at, 1); });
        RestoreListTexts(kept);
        InfoItems.insert(InfoItems.begin() + at, std::move(item));
        if (observer) observer->ItemInserted(at);
        // The removed links go back in the order they were taken out, so each
        // lands at its old place.
        std::vector<int16_t>& links = gIntList;
        // Owners are grouped as recorded. Their indices are those from before the removal, which
        // are valid again now that the item is back.
        for (size_t first = 0; first < removedLinks.size();) {
            const int32_t owner = removedLinks[first].place.item;
            links.clear();
            const int16_t n = ItemAt(owner).GetIntList(links);
            // A negative count is treated as an empty list.
            links.resize(static_cast<size_t>(std::max<int16_t>(n, 0)));
            size_t next = first;
            for (; next < removedLinks.size() && removedLinks[next].place.item == owner; ++next) {
                const RemovedLink& link = removedLinks[next];
                // Ascending insertion restores the old order. From [7, 4, 7] with `at` 7,
                // positions 0 and 2 were removed, leaving [4]; inserting at 0 gives [7, 4] and at
                // 2 gives [7, 4, 7].
                links.insert(links.begin() + link.place.position, link.value);
            }
            ItemAt(owner).PutIntListToType(links);
            if (observer) observer->ItemChanged(owner);
            first = next;
        }
        removedLinks = {};
        kept = {};
    }

    void Redo(ItemArrayObserver* observer) override {
        Apply();
        if (!observer) return;
        observer->ItemRemoved(at);
        int32_t reported = -1;
        for (const RemovedLink& link : removedLinks) {
            if (link.place.item == reported) continue;
            reported = link.place.item;
            // Owners are recorded with their indices from before the removal, so an owner above
            // `at` is reported one lower: with `at` 4, owner 9 is reported as 8. Each owner is
            // reported once.
            observer->ItemChanged(reported > at ? reported - 1 : reported);
        }
    }

    size_t MemoryUse() const override {
        return sizeof(*this) + (item ? ItemMemory(*item) : 0) + VectorMemory(removedLinks) +
               KeptTextsMemory(kept);
    }
};

// Two items exchanged, and every link to either; applying it again takes it back.
struct SwapPart final : EditStep::Part {
    int32_t a = 0;
    int32_t b = 0;
    std::vector<KeptListText> kept;

    // Exchanging the two values in every link is its own inverse, so the same call serves both
    // directions. The texts to keep are gathered only on Apply.
    void ExchangeLinks(std::vector<KeptListText>* keep) {
        const auto ia = static_cast<int16_t>(a);
        const auto ib = static_cast<int16_t>(b);
        RenumberLinks(
            [&](int32_t, int32_t, int16_t link) {
                return link == ia ? ib : link == ib ? ia : link;
            },
            keep);
    }
    void ExchangeItems() {
        std::swap(InfoItems[static_cast<size_t>(a)], InfoItems[static_cast<size_t>(b)]);
    }
    void Report(ItemArrayObserver* observer) const {
        if (!observer) return;
        observer->ItemChanged(a);
        // With a equal to b, the swap changes nothing and is reported once.
        if (b != a) observer->ItemChanged(b);
    }

    void Apply() {
        kept.clear();
        ExchangeLinks(&kept);
        ExchangeItems();
    }

    void Undo(ItemArrayObserver* observer) override {
        // Runs in the reverse order of Apply: items first, then links.
        ExchangeItems();
        ExchangeLinks(nullptr);
        RestoreListTexts(kept);
        kept = {};
        Report(observer);
    }

    void Redo(ItemArrayObserver* observer) override {
        Apply();
        Report(observer);
    }

    size_t MemoryUse() const override { return sizeof(*this) + KeptTextsMemory(kept); }
};

// An item changed in place: the part holds the other of its two states.
struct ReplacePart final : EditStep::Part {
    int32_t index = 0;
    clsVellixItem other;

    void Exchange(ItemArrayObserver* observer) {
        // Swapping the whole item with the copy makes Undo and Redo the same operation.
        std::swap(ItemAt(index), other);
        if (observer) observer->ItemChanged(index);
    }
    void Undo(ItemArrayObserver* observer) override { Exchange(observer); }
    void Redo(ItemArrayObserver* observer) override { Exchange(observer); }
    // ItemMemory already counts sizeof(clsVellixItem), so the embedded copy's size is taken out to
    // avoid counting it twice.
    size_t MemoryUse() const override { return sizeof(*this) - sizeof(other) + ItemMemory(other); }
};

// A table's or a bitmap's data changed in one run of bytes: the part holds the
// run of the other state, so a cell edit costs the cell, not the table.
struct DataPatchPart final : EditStep::Part {
    int32_t index = 0;
    size_t offset = 0;
    // The length of the run the item holds now, and the run of the other state.
    size_t length = 0;
    std::vector<uint8_t> other;

    // Cuts the current run out of a copy of the data, puts `other` in its place and keeps the cut
    // run. With data ABCDE, offset 1, length 2 and other xyz, the result is AxyzDE, with length 3
    // and other BC, so the next Exchange gives ABCDE back.
    void Exchange(ItemArrayObserver* observer) {
        clsVellixItem& item = ItemAt(index);
        std::vector<uint8_t> data = item.RawData();
        const auto first = data.begin() + static_cast<std::ptrdiff_t>(offset);
        std::vector<uint8_t> run(first, first + static_cast<std::ptrdiff_t>(length));
        data.erase(first, first + static_cast<std::ptrdiff_t>(length));
        data.insert(data.begin() + static_cast<std::ptrdiff_t>(offset), other.begin(), other.end());
        // Only tables and bitmaps reach this part; ItemChanged uses it for no other kind.
        if (item.GetType() == kKindTable) {
            item.SetTableData(data);
        } else {
            item.SetBitmapData(data);
        }
        length = other.size();
        other = std::move(run);
        if (observer) observer->ItemChanged(index);
    }
    void Undo(ItemArrayObserver* observer) override { Exchange(observer); }
    void Redo(ItemArrayObserver* observer) override { Exchange(observer); }
    size_t MemoryUse() const override { return sizeof(*this) + VectorMemory(other); }
};

// A header field of the database: the part holds the other of its two values.
template <typename T, T clsDatabase::*Field>
struct HeaderPart final : EditStep::Part {
    // Points at the database passed to SetPalmName or SetTargetApp, which must outlive the step.
    clsDatabase* database = nullptr;
    T other{};

    void Exchange(ItemArrayObserver* observer) {
        std::swap(database->*Field, other);
        if (observer) observer->HeaderChanged();
    }
    void Undo(ItemArrayObserver* observer) override { Exchange(observer); }
    void Redo(ItemArrayObserver* observer) override { Exchange(observer); }
    size_t MemoryUse() const override {
        // A string field adds its buffer; any other field counts only the part.
        if constexpr (std::is_same_v<T, std::string>) return sizeof(*this) + other.capacity();
        return sizeof(*this);
    }
};

}  // namespace

EditStep::EditStep(int32_t before) : currentBefore(before) {}
EditStep::~EditStep() = default;
EditStep::EditStep(EditStep&&) noexcept = default;
EditStep& EditStep::operator=(EditStep&&) noexcept = default;

bool EditStep::Empty() const {
    return parts_.empty();
}

void EditStep::Append(EditStep&& later) {
    // Parts of the later step go after these in the same order, so an undo runs the later changes
    // first. The later step is left empty.
    parts_.reserve(parts_.size() + later.parts_.size());
    for (auto& part : later.parts_) parts_.push_back(std::move(part));
    later.parts_.clear();
}

void EditStep::InsertItem(int32_t at, std::unique_ptr<clsVellixItem> item, bool slideLinks,
                          int32_t selfIndex) {
    const int32_t count = GetItemCount();
    if (!item) throw VellixError("No item was given to place in the database.");
    // Position 0 is refused and `count` appends at the end.
    CheckIndex(at, 1, count, "An item cannot be placed at position");
    if (count >= kMaxItemCount) {
        throw VellixError("A database holds at most " + std::to_string(kMaxItemCount) +
                          " items; \"" + item->Name + "\" was not added.");
    }
    auto part = std::make_unique<InsertPart>();
    part->at = at;
    part->slideLinks = slideLinks;
    part->item = std::move(item);
    // The item's own links are set before Apply renumbers the others, and the two never touch the
    // same item.
    part->PlaceOwnLinks(selfIndex);
    // Nothing after the renumbering may fail: room is made first.
    InfoItems.reserve(InfoItems.size() + 1);
    parts_.reserve(parts_.size() + 1);
    part->Apply();
    parts_.push_back(std::move(part));
}

int32_t EditStep::RemoveItem(int32_t at) {
    const int32_t count = GetItemCount();
    if (at == 0) throw VellixError("The 'Contents' item cannot be removed.");
    // Item 0 is refused above with its own message, so only 1 to count - 1 can be removed.
    CheckIndex(at, 1, count - 1, "Item");
    const std::vector<int32_t> parents = FindParents(at);
    const auto otherParents =
        std::count_if(parents.begin(), parents.end(), [&](int32_t list) { return list != at; });
    if (otherParents > 0) {
        throw VellixError("Item \"" + ItemAt(at).Name + "\" cannot be removed: it still has " +
                          std::to_string(otherParents) + " parent list(s).");
    }
    auto part = std::make_unique<RemovePart>();
    part->at = at;
    parts_.reserve(parts_.size() + 1);
    part->Apply();
    const auto removed = static_cast<int32_t>(part->removedLinks.size());
    parts_.push_back(std::move(part));
    // Returns how many Stock links were taken out with the item.
    return removed;
}

void EditStep::SwapItems(int32_t a, int32_t b) {
    const int32_t count = GetItemCount();
    // a equal to b is accepted and changes nothing.
    CheckIndex(a, 1, count - 1, "Item");
    CheckIndex(b, 1, count - 1, "Item");
    auto part = std::make_unique<SwapPart>();
    part->a = a;
    part->b = b;
    parts_.reserve(parts_.size() + 1);
    part->Apply();
    parts_.push_back(std::move(part));
}

void EditStep::KeepItem(int32_t index) {
    // Call this before changing the item: the copy holds the state to go back to, and undo swaps
    // it with whatever the item then holds.
    CheckIndex(index, 0, GetItemCount() - 1, "Item");
    ItemReplaced(index, ItemAt(index));
}

// Call this after the change, passing the old state. Nothing is changed here; the item in the
// array must already be the new state.
void EditStep::ItemReplaced(int32_t index, clsVellixItem before) {
    CheckIndex(index, 0, GetItemCount() - 1, "Item");
    auto part = std::make_unique<ReplacePart>();
    part->index = index;
    part->other = std::move(before);
    parts_.push_back(std::move(part));
}

void EditStep::ItemChanged(int32_t index, const clsVellixItem& before) {
    CheckIndex(index, 0, GetItemCount() - 1, "Item");
    const clsVellixItem& after = ItemAt(index);
    const int16_t kind = after.GetType();
    // Only a table or bitmap whose name, record number and text are unchanged is stored as a byte
    // run. Anything else keeps a whole copy of the old item.
    const bool dataOnly = (kind == kKindTable || kind == kKindBitmap) && before.GetType() == kind &&
                          before.Name == after.Name && before.RecordNum == after.RecordNum &&
                          before.GetText() == after.GetText();
    if (!dataOnly) {
        ItemReplaced(index, before);
        return;
    }
    const std::vector<uint8_t>& was = before.RawData();
    const std::vector<uint8_t>& is = after.RawData();
    const size_t shorter = std::min(was.size(), is.size());
    size_t prefix = 0;
    while (prefix < shorter && was[prefix] == is[prefix]) ++prefix;
    size_t suffix = 0;
    // The suffix is bounded by shorter - prefix so it never overlaps the prefix. From ABCDE to
    // ABXYDE, the prefix is 2 and the suffix is 2, so the run is XY (length 2) and other is C.
    while (suffix < shorter - prefix &&
           was[was.size() - 1 - suffix] == is[is.size() - 1 - suffix]) {
        ++suffix;
    }
    auto part = std::make_unique<DataPatchPart>();
    part->index = index;
    part->offset = prefix;
    part->length = is.size() - prefix - suffix;
    part->other.assign(was.begin() + static_cast<std::ptrdiff_t>(prefix),
                       was.end() - static_cast<std::ptrdiff_t>(suffix));
    parts_.push_back(std::move(part));
}

void EditStep::SetPalmName(clsDatabase& database, std::string palmName) {
    auto part = std::make_unique<HeaderPart<std::string, &clsDatabase::InfoPalmName>>();
    part->database = &database;
    // The part holds the new value and the exchange swaps it in, leaving the old name in `other`.
    // Room is reserved first so push_back cannot fail after the change.
    part->other = std::move(palmName);
    parts_.reserve(parts_.size() + 1);
    part->Exchange(nullptr);
    parts_.push_back(std::move(part));
}

void EditStep::SetTargetApp(clsDatabase& database, int16_t targetApp) {
    auto part = std::make_unique<HeaderPart<int16_t, &clsDatabase::TargetApp>>();
    part->database = &database;
    part->other = targetApp;
    parts_.reserve(parts_.size() + 1);
    part->Exchange(nullptr);
    parts_.push_back(std::move(part));
}

void EditStep::Undo(ItemArrayObserver* observer) {
    // Backward, since a later part may rely on the indices and links an earlier one left.
    for (auto part = parts_.rbegin(); part != parts_.rend(); ++part) (*part)->Undo(observer);
}

void EditStep::Redo(ItemArrayObserver* observer) {
    for (auto& part : parts_) part->Redo(observer);
}

size_t EditStep::MemoryUse() const {
    size_t bytes = VectorMemory(parts_);
    for (const auto& part : parts_) bytes += part->MemoryUse();
    return bytes;
}

// ---- EditHistory --------------------------------------------------------------

namespace {
// The value of savedPosition_ when the saved state can no longer be reached.
constexpr size_t kNoPosition = static_cast<size_t>(-1);
}

void EditHistory::Record(EditStep step) {
    if (step.Empty()) return;
    // A new step drops all undone steps and their memory. A saved point among them can no longer
    // be reached.
    for (size_t i = position_; i < steps_.size(); ++i) memory_ -= steps_[i].MemoryUse();
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(position_), steps_.end());
    if (savedPosition_ != kNoPosition && savedPosition_ > position_) savedPosition_ = kNoPosition;
    memory_ += step.MemoryUse();
    steps_.push_back(std::move(step));
    position_ = steps_.size();
    Trim();
}

void EditHistory::ExtendLast(const std::function<void(EditStep&)>& change) {
    // Extending is allowed only when the last step is the current one: something to undo and
    // nothing to redo.
    if (!CanUndo() || CanRedo()) throw VellixError("There is no last step to continue.");
    EditStep extension;
    try {
        change(extension);
    } catch (...) {
        // Changes made before the failure are undone without an observer, so the database is left
        // as it was before change ran.
        extension.Undo();
        throw;
    }
    if (extension.Empty()) return;
    EditStep& last = steps_[position_ - 1];
    memory_ -= last.MemoryUse();
    last.Append(std::move(extension));
    memory_ += last.MemoryUse();
    // The state saved was the one after the step, which is no longer where it ends.
    if (savedPosition_ == position_) savedPosition_ = kNoPosition;
    Trim();
}

bool EditHistory::CanUndo() const {
    return position_ > 0;
}

bool EditHistory::CanRedo() const {
    return position_ < steps_.size();
}

const EditStep* EditHistory::Undo(ItemArrayObserver* observer) {
    if (!CanUndo()) return nullptr;
    // Memory is measured on both sides of the undo because parts hold different data in each
    // state, such as InsertPart holding the item while undone.
    EditStep& step = steps_[--position_];
    memory_ -= step.MemoryUse();
    step.Undo(observer);
    memory_ += step.MemoryUse();
    return &step;
}

const EditStep* EditHistory::Redo(ItemArrayObserver* observer) {
    if (!CanRedo()) return nullptr;
    EditStep& step = steps_[position_++];
    memory_ -= step.MemoryUse();
    step.Redo(observer);
    memory_ += step.MemoryUse();
    return &step;
}

void EditHistory::Clear(bool savedNow) {
    steps_.clear();
    steps_.shrink_to_fit();
    position_ = 0;
    // With savedNow, the empty history's position 0 is the saved state.
    savedPosition_ = savedNow ? 0 : kNoPosition;
    memory_ = 0;
}

void EditHistory::MarkSaved() {
    savedPosition_ = position_;
}

bool EditHistory::AtSavedPoint() const {
    return savedPosition_ == position_;
}

size_t EditHistory::MemoryUse() const {
    return memory_ + VectorMemory(steps_);
}

void EditHistory::Trim() {
    size_t drop = 0;
    // Drops the oldest steps while there are more than kMaxSteps or memory is above kMaxMemory.
    // One step alone above kMaxMemory is dropped as well.
    while (drop < steps_.size() && (steps_.size() - drop > kMaxSteps || memory_ > kMaxMemory)) {
        memory_ -= steps_[drop].MemoryUse();
        ++drop;
    }
    if (drop == 0) return;
    steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(drop));
    // std::min keeps position_ from wrapping below zero.
    position_ -= std::min(position_, drop);
    // The state before the oldest step kept is the oldest that can be reached.
    if (savedPosition_ != kNoPosition) {
        // Moves with the steps. With 3 steps dropped, a saved point at 5 becomes 2 and one at 2 is
        // lost.
        savedPosition_ = savedPosition_ < drop ? kNoPosition : savedPosition_ - drop;
    }
}
