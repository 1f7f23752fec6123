/*
 * Carries out the commands that add, delete, move and import items, each recorded as one step of
 * the edit session, with the grid rows changed inside that same step. Most commands first call
 * storeTyping, so the pane's edits are in the items before they are read or renumbered. New items
 * go through AppendInfoItem, which places them right after the current item. Moves go through
 * MoveCurrentItemTo and SwapItemsIn. The parent and orphan searches only read the links and hand a
 * chosen item to the navigator.
 */
#include "ItemCommands.h"

#include <algorithm>

#include "EditSession.h"
#include "FileDialogs.h"
#include "Globals.h"
#include "ImportRoutines.h"
#include "ItemLinks.h"
#include "ItemNameResolver.h"
#include "ItemNavigator.h"
#include "ItemStore.h"
#include "Messages.h"
#include "PlatformHooks.h"
#include "RawTextImport.h"
#include "StringRoutines.h"
#include "TextCodec.h"
#include "VellixError.h"
#include "clsDatabase.h"
#include "clsSettings.h"
#include "frmAddItem.h"
#include "frmLinkedItems.h"
#include "frmUnLinkedItems.h"

namespace {
// A name typed in a dialog, as the item will hold it; what Windows-1252 cannot
// hold is said and stored as "?".
std::string ItemNameFromBox(const QString& typed) {
    QStringList unstorable;
    // ToAnsi collects in unstorable what it could not convert, and the report quotes the converted
    // name as the item will hold it.
    std::string name = ToAnsi(typed, &unstorable);
    ReportUnstorable(unstorable, "the name \"" + name + "\"");
    return name;
}
}  // namespace

ItemCommands::ItemCommands(QWidget* dialogParent, EditSession& session, ItemNavigator& navigator,
                           std::function<void()> storeTyping)
    : dialogParent(dialogParent),
      session(session),
      navigator(navigator),
      storeTyping(std::move(storeTyping)) {}

void ItemCommands::AddNewItem() {
    storeTyping();
    std::optional<NewItemChoice> choice = frmAddItem::Ask(dialogParent);
    // A cancelled dialog leaves the database as it was and records no step.
    if (!choice) return;
    auto item = std::make_unique<clsVellixItem>();
    item->FillDefaultItemStruct(choice->kind, ItemNameFromBox(choice->name));
    std::string name = item->Name;
    // The pane is stored already; the new item is shown without storing again.
    AppendInfoItem(name, std::move(item), true);
}

int32_t ItemCommands::AppendInfoItem(const std::string& name, std::unique_ptr<clsVellixItem> item,
                                     bool slideItems, int32_t selfIndex) {
    // The current item's typing is stored before another item becomes current.
    storeTyping();
    const int32_t previous = gDatabase->nCurrentItem;
    // The new item goes right after the current one, or right after Contents when there is no
    // current item (-1). Example: current 3 gives position 4, and the row entered is 5, since grid
    // row 1 is item 0.
    const int32_t position = std::max(previous, 0) + 1;
    item->Name = name;
    const int16_t kind = item->GetType();
    // The insertion, the back-list entry for the item left and the new grid row are all recorded
    // as this one step.
    session.Record([&](EditStep& step) {
        step.InsertItem(position, std::move(item), slideItems, selfIndex);
        navigator.AddCurrentItemToBackList(static_cast<int16_t>(previous));
        gDatabase->nCurrentItem = -1;
        navigator.AddItemRow(ItemNavigator::ItemRowCaption(position), kind, position);
        int32_t row = position + 1;
        navigator.GoToItemRow(row);
    });
    return position;
}

void ItemCommands::DeleteCurrentItem() {
    int32_t current = gDatabase->nCurrentItem;
    if (current == -1) return;
    if (current == 0) {
        ReportMessage("'Contents' List Item cannot be deleted.");
        return;
    }
    // What the pane holds goes with the item, and comes back with an undo.
    storeTyping();
    const std::string name = TrimSpaces(InfoItems[current]->Name);
    // An item that others still link to is not deleted; the user may go to one of its parents
    // instead.
    std::vector<int32_t> parents = FindParents(current);
    if (!parents.empty()) {
        ReportMessage("Item " + name + " not deleted. \r\n" + std::to_string(parents.size()) +
                      " parent item(s).");
        if (std::optional<int32_t> parent =
                frmLinkedItems::ChooseItem(dialogParent, LinkEntries(parents))) {
            navigator.GoToItem(*parent);
        }
        return;
    }
    int32_t removedLinks = 0;
    session.Record([&](EditStep& step) {
        // The count of removed links is read after the step, for the message below.
        removedLinks = step.RemoveItem(current);
        gDatabase->nCurrentItem = -1;
        navigator.RemoveItemRow(current + 1);
        // The items after the deleted one shift down by one. If the deleted item was last, its
        // index now equals the count, so the item before it is shown. Example: items 0 to 4,
        // deleting 4 leaves a count of 4, so item 3 (row 4) is entered.
        int32_t next = current == GetItemCount() ? current - 1 : current;
        int32_t row = next + 1;
        navigator.GoToItemRow(row);
    });
    // Renumbering alone would leave those links naming the item before it.
    if (removedLinks > 0) {
        ReportMessage("Item " + name + " was deleted, and with it " + std::to_string(removedLinks) +
                      " link(s) of stock items to it.");
    }
}

void ItemCommands::SwapItems(int32_t a, int32_t b) {
    // A swap made directly is a step of its own; inside a move, the swap is part of the move's
    // step.
    session.Record([&](EditStep& step) { SwapItemsIn(step, a, b); });
}

void ItemCommands::SwapItemsIn(EditStep& step, int32_t a, int32_t b) {
    step.SwapItems(a, b);
    // The rows are rewritten after the exchange, so each caption and icon come from the item now
    // at that index.
    navigator.SetItemRow(a, ItemNavigator::ItemRowCaption(a), InfoItems[a]->GetType());
    navigator.SetItemRow(b, ItemNavigator::ItemRowCaption(b), InfoItems[b]->GetType());
}

void ItemCommands::MoveCurrentItemTo(int32_t place) {
    const int32_t current = gDatabase->nCurrentItem;
    // One step: the exchange and the moved item current again in its new place.
    session.Record([&](EditStep& step) {
        gDatabase->nCurrentItem = -1;
        SwapItemsIn(step, current, place);
        int32_t row = place + 1;
        navigator.GoToItemRow(row);
    });
}

void ItemCommands::MoveUp() {
    storeTyping();
    const int32_t current = gDatabase->nCurrentItem;
    // Item 1 cannot change places with Contents, and Contents cannot move.
    if (current <= 1) {
        ReportMessage("This item can't be moved up.");
        return;
    }
    // Example: current 5 is exchanged with item 4, and then row 5 is entered.
    MoveCurrentItemTo(current - 1);
}

void ItemCommands::MoveDown() {
    storeTyping();
    const int32_t current = gDatabase->nCurrentItem;
    // This check comes first, so a database holding only Contents gets this message and not the
    // Contents one.
    if (current >= GetItemCount() - 1) {
        ReportMessage("This item can't be moved down.");
        return;
    }
    if (current <= 0) {
        ReportMessage("The contents item can't be moved down.");
        return;
    }
    MoveCurrentItemTo(current + 1);
}

// ---- Imports ------------------------------------------------------------------

void ItemCommands::ImportItem(int16_t kind, const QString& typedName) {
    const std::string name = ItemNameFromBox(typedName);
    // A list file may name the item being imported: the name stands for the
    // index the item would have at the end of the items, and the item, once
    // placed after the current one, is made to name itself there.
    const int32_t selfIndex = GetItemCount();
    ItemNameResolver titles({name});
    auto item = std::make_unique<clsVellixItem>();
    const bool importColWidths = gSettings->GetSetting("Import Column Widths") == "1";
    // An import that returns false adds nothing and records no step.
    if (!item->ImportInfoItem("", titles, kind, "", importColWidths)) return;
    AppendInfoItem(name, std::move(item), true, selfIndex);
}

void ItemCommands::AppendRawText(std::string& filePath) {
    // An empty path asks for a file, and the chosen path goes back to the caller through filePath.
    // An empty answer ends the command.
    if (filePath.empty()) filePath = PromptForTextFile(1);
    if (filePath.empty()) return;
    std::vector<RawTextRecord> records = ParseRawTextItems(ReadImportTextFile(filePath), filePath);
    if (records.empty()) {
        ReportMessage(EscapeControlCharacters(filePath) + " holds no items.");
        return;
    }
    // The whole list is refused before any step is recorded; the subtraction is the room left.
    // Example: with a limit of 500 and 490 items, 10 records fit, and 11 throw with nothing added.
    if (records.size() > static_cast<size_t>(kMaxItemCount - GetItemCount())) {
        throw VellixError("A database holds at most " + std::to_string(kMaxItemCount) +
                          " items: the " + std::to_string(records.size()) + " items of " +
                          EscapeControlCharacters(filePath) + " were not added.");
    }
    storeTyping();
    session.Record([&](EditStep& step) {
        // first is the index of the first appended item; the grid gets rows for all of them at
        // once after the loop.
        const int32_t first = GetItemCount();
        for (RawTextRecord& record : records) {
            auto item = std::make_unique<clsVellixItem>();
            item->FillDefaultItemStruct(kKindText, record.title);
            item->SetText(record.text);
            // Each record goes at the current end, so the items keep the file's order. Links are
            // not renumbered, because no item is shifted.
            step.InsertItem(GetItemCount(), std::move(item), false);
        }
        navigator.AppendItemRows(first);
    });
}

// ---- Parents and orphans --------------------------------------------------------

void ItemCommands::ShowParents() {
    const int32_t current = gDatabase->nCurrentItem;
    if (current < 0) return;
    std::vector<int32_t> parents = FindParents(current);
    if (parents.empty()) {
        Platform().ShowMessage("This item has no parents.", kAppTitle, MessageButtons::OK);
        return;
    }
    if (std::optional<int32_t> parent =
            frmLinkedItems::ChooseItem(dialogParent, LinkEntries(parents))) {
        navigator.GoToItem(*parent);
    }
}

void ItemCommands::ShowOrphans() {
    std::vector<int32_t> orphans = FindOrphans();
    if (orphans.empty()) {
        Platform().ShowMessage("No Orhpans!", kAppTitle, MessageButtons::OK);
        return;
    }
    OrphanAnswer answer = frmUnLinkedItems::Ask(dialogParent, LinkEntries(orphans), false);
    // Only View moves to the chosen orphan; any other answer leaves the current item as it is.
    if (answer.action == OrphanAnswer::Action::View) navigator.GoToItem(answer.item);
}

bool ItemCommands::OrphanCheckAllowsSave() {
    std::vector<int32_t> orphans = FindOrphans();
    // With no orphans, the save goes on without a dialog.
    if (orphans.empty()) return true;
    OrphanAnswer answer = frmUnLinkedItems::Ask(dialogParent, LinkEntries(orphans), true);
    if (answer.action == OrphanAnswer::Action::View) navigator.GoToItem(answer.item);
    // Viewing an orphan also stops the save, because only Save returns true.
    return answer.action == OrphanAnswer::Action::Save;
}
