#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

#include "clsVellixItem.h"

class QLabel;
class QListWidget;
class QPushButton;

// What the user did with the list of orphans: closed it, asked to go to one
// (`item`), or, in the save flow, asked the save to go on.
struct OrphanAnswer {
    enum class Action { Close, View, Save };
    Action action = Action::Close;
    int32_t item = -1;
};

// Lists the items that no list names. Searching for orphans shows it to look;
// the save flow shows it with "&Save", which alone lets the save go on.
class frmUnLinkedItems : public QDialog {
    Q_OBJECT
  public:
    frmUnLinkedItems(QWidget* parent, const std::vector<ListBoxEntry>& entries, bool offerSave);

    // Modal over parent, listing entries (Windows-1252 text; the item data is
    // the item index), the first one selected; "&Save" is shown only when
    // offerSave, as the default button that Enter presses. View, a double-click on
    // an entry, or Enter when there is no save, gives View with that entry's item;
    // "&Save" gives Save; Cancel, Escape or the close box Close.
    static OrphanAnswer Ask(QWidget* parent, const std::vector<ListBoxEntry>& entries,
                            bool offerSave);

  public slots:
    void cmdView_Click();
    void cmdDone_Click();

  private:
    QLabel* Label1;
    QLabel* lblSaveWaiting;
    QListWidget* lstUnLinkedItems;
    QPushButton* cmdView;
    QPushButton* cmdCancel;
    QPushButton* cmdDone;

    OrphanAnswer answer;
};
