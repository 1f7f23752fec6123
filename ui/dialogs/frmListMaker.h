#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListView;
class QPushButton;
class QStatusBar;
class ListEntryModel;

// The list maker: edits a list of item numbers ("1,4,7", the children of a List
// item or the links of a Stock item) by attaching, removing, sorting and moving
// items. It gathers the user's choice and hands it back; it never changes the
// database itself.
class frmListMaker : public QDialog {
    Q_OBJECT
  public:
    // Builds the dialog for the comma list `list`, headed by `title`. Throws
    // VellixError, before any window exists, when the list holds an entry that is
    // no item number.
    frmListMaker(QWidget* parent, const std::string& list, const std::string& title);
    ~frmListMaker() override;

    // Shows the list maker modal over parent for the list of the item named
    // itemName. The new list text when the user closed it with Done; nullopt
    // when cancelled.
    static std::optional<std::string> EditList(QWidget* parent, const std::string& list,
                                               const std::string& itemName);

    // The list text handed back by Done; nullopt until then.
    const std::optional<std::string>& Result() const { return result; }

  public slots:
    void cmdAttach_Click();
    void cmdRemove_Click();
    void cmdUp_Click();
    void cmdDn_Click();
    void cmdSort_Click();
    void cmdRSort_Click();
    void cmdCurrentSelectAll_Click();
    void cmdAllSelectAll_Click();
    void cmdDone_Click();
    void cmdCancel_Click();
    void lstAllItems_DblClick();
    void lstCurList_DblClick();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateControls();
    void Form_Load(const std::vector<int16_t>& list);
    void ResizeMe();
    void UpdateProgressBar();
    void SortList(bool descending);
    // Puts the current list's entries in the order given as their old positions;
    // the selection (one flag per old position) and the focused entry go with
    // their entries.
    void ReorderCurrentList(const std::vector<size_t>& order, const std::vector<char>& selected);

    QLabel* lblCurList;
    QListView* lstCurList;
    QLabel* lblAllItems;
    QListView* lstAllItems;
    QPushButton* cmdAttach;
    QPushButton* cmdRemove;
    QPushButton* cmdUp;
    QPushButton* cmdDn;
    QPushButton* cmdSort;
    QPushButton* cmdRSort;
    QPushButton* cmdCurrentSelectAll;
    QPushButton* cmdAllSelectAll;
    QPushButton* cmdDone;
    QPushButton* cmdCancel;
    QStatusBar* statusBar;
    QLabel* statusPanel[2];

    ListEntryModel* curListModel;
    ListEntryModel* allItemsModel;
    std::string listTitle;
    std::optional<std::string> result;
};
