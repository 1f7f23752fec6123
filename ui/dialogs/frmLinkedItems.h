#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>
#include <vector>

#include "clsVellixItem.h"

class QLabel;
class QListWidget;
class QPushButton;

// Lists the List items that name the current item as a child and lets the user
// pick one to go to. The caller fills the list and goes to the item.
class frmLinkedItems : public QDialog {
    Q_OBJECT
  public:
    frmLinkedItems(QWidget* parent, const std::vector<ListBoxEntry>& entries);

    // Modal over parent, listing entries (Windows-1252 text; the item data is
    // the item index), the first one selected. The item to go to ("&View",
    // Enter or a double-click on an entry); nullopt for Cancel, Escape or the
    // close box.
    static std::optional<int32_t> ChooseItem(QWidget* parent,
                                             const std::vector<ListBoxEntry>& entries);

  public slots:
    void cmdDone_Click();

  private:
    QLabel* Label17;
    QListWidget* lstLinkedItems;
    QPushButton* cmdDone;
    QPushButton* cmdCancel;

    std::optional<int32_t> answer;
};
