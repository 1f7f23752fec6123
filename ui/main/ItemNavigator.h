#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "EditHistory.h"

class QLineEdit;
class QPushButton;
class SpreadGrid;

// The left side's way through the items: the item grid (one row per item), the
// back list behind Back, Contents, and the find box above the grid. It shows
// and chooses items; the window decides what entering an item means. The grid
// follows what undo and redo do to the items, row by row.
class ItemNavigator : public QObject, public ItemArrayObserver {
    Q_OBJECT
  public:
    ItemNavigator(SpreadGrid* grid, QPushButton* back, QLineEdit* find, QObject* parent = nullptr);

    // Told when a row (1-based: row 1 is item 0) is entered by going to it.
    std::function<void(int32_t row)> onRowEntered;
    // Told what the status bar says about a search that found nothing.
    std::function<void(const QString& message)> onFindMissed;

    // ---- The item grid
    void AddItemRow(const QString& name, int16_t kind, int32_t position);
    void SetItemRow(int32_t index, const QString& name, int16_t kind);
    void FillItemGrid();
    // What the grid shows for an item: its trimmed name, "Contents" for item 0.
    static QString ItemRowCaption(int32_t index);
    void RemoveItemRow(int32_t row);
    // Rows for the items from first to the last, appended at the end.
    void AppendItemRows(int32_t first);
    // Makes row current (clamped to the last row) and enters it.
    void GoToItemRow(int32_t& row);
    void GoToItem(int32_t index);

    // ---- The back list: the items visited, the last one first
    static constexpr int kBackListSize = 100;
    // Another database: nothing of the previous one to go back to.
    void ClearBackList() { backList[0] = -1; }
    // Notes item n as visited; Back shows while there is an item to go back to.
    void NoteVisited(int16_t n);
    void AddCurrentItemToBackList(int16_t n);
    int16_t PopBackList();
    // Goes to the item visited before the current one.
    void GoBack();
    void GoToContents();

    // ---- The find box
    void FocusFind();
    // Goes to the first item from `from` on whose name holds the find box's text.
    void FindNextItem(int32_t from, int32_t current);
    // The find box coloured for a search that found nothing, or as every box.
    void ShowFindMissed(bool missed);

    // ---- ItemArrayObserver
    void ItemInserted(int32_t index) override;
    void ItemRemoved(int32_t index) override;
    void ItemChanged(int32_t index) override;
    // The header boxes are the window's: they are shown again once the whole
    // step is undone or redone.
    void HeaderChanged() override {}

  protected:
    // Escape in the find box returns to the grid; leaving the box ends the search.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    SpreadGrid* grid;
    QPushButton* back;
    QLineEdit* find;
    std::array<int16_t, kBackListSize> backList{};
};
