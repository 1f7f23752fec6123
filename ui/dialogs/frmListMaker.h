#pragma once

#include <QDialog>
#include <optional>
#include <string>

// The list maker: edits a list of item numbers ("1,4,7", the children of a List
// item or the links of a Stock item) by attaching, removing, sorting and moving
// items. It gathers the user's choice and hands it back; it never changes the
// database itself.
class frmListMaker : public QDialog {
    Q_OBJECT
  public:
    // Shows the list maker modal over parent for the list of the item named
    // itemName. The new list text when the user closed it with Done; nullopt
    // when cancelled.
    static std::optional<std::string> EditList(QWidget* parent, const std::string& list,
                                               const std::string& itemName);
};
