/*
 * Serves a vector of entries to Qt views, with the text under the display role and the item index
 * under kItemIndexRole. Each bulk change brackets the whole vector change with one reset, insert
 * or dataChanged notification.
 */
#include "ListEntryModel.h"

#include <cassert>
#include <iterator>
#include <utility>

int ListEntryModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(entries.size());
}

QVariant ListEntryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(entries.size())) return {};
    const ListEntry& entry = entries[static_cast<size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return entry.text;
        case kItemIndexRole:
            return static_cast<int>(entry.itemIndex);
        default:
            return {};
    }
}

void ListEntryModel::SetEntries(std::vector<ListEntry> newEntries) {
    beginResetModel();
    entries = std::move(newEntries);
    endResetModel();
}

void ListEntryModel::InsertEntries(int row, std::vector<ListEntry> block) {
    if (block.empty()) return;
    assert(row >= 0 && row <= static_cast<int>(entries.size()));
    // The block fills rows row to row + size - 1, so three entries at row 2 occupy rows 2 to 4.
    beginInsertRows(QModelIndex(), row, row + static_cast<int>(block.size()) - 1);
    entries.insert(entries.begin() + row, std::make_move_iterator(block.begin()),
                   std::make_move_iterator(block.end()));
    endInsertRows();
}

void ListEntryModel::ReorderEntries(std::vector<ListEntry> reordered) {
    assert(reordered.size() == entries.size());
    entries = std::move(reordered);
    // Without a layout change, persistent indexes and selections stay on row numbers rather than
    // following the entries.
    if (!entries.empty()) emit dataChanged(index(0), index(static_cast<int>(entries.size()) - 1));
}
