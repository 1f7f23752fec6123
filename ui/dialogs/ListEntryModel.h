#pragma once

#include <QAbstractListModel>
#include <QString>
#include <cstdint>
#include <vector>

// One entry of the list maker's lists: the text shown (the item's name and one
// blank) and the item it stands for.
struct ListEntry {
    QString text;
    int16_t itemIndex = 0;
};

// The entries of one of the list maker's lists. A plain vector behind a list
// view: a database may hold 32767 items, and every change below reaches the
// view as one notification, never one per entry.
class ListEntryModel : public QAbstractListModel {
    Q_OBJECT
  public:
    // The role under which an entry hands out its item index.
    static constexpr int kItemIndexRole = Qt::UserRole;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const std::vector<ListEntry>& Entries() const { return entries; }

    // Replaces every entry; the views forget their selection.
    void SetEntries(std::vector<ListEntry> newEntries);
    // Inserts a block of entries before row (at the end when row is the count);
    // the views keep their selection on the entries that were there.
    void InsertEntries(int row, std::vector<ListEntry> block);
    // The same entries in another order: the views are told that every text
    // changed, and their selection stays on the rows, so the caller sets it anew.
    void ReorderEntries(std::vector<ListEntry> reordered);

  private:
    std::vector<ListEntry> entries;
};
