#pragma once

#include "Filling.h"
#include "ItemPane.h"

class QListWidget;
class QPushButton;

// The pane of a List item: its children in the list box `lstListItems`, and
// "Edit &List..." (`cmdEditHelpList`), which asks the window for the list maker.
class ListPane : public ItemPane {
    Q_OBJECT
  public:
    ListPane(ItemEditor& editor, QWidget* parent);

    QString ShowItem(int32_t index) override;
    void ApplyItemFont(const QFont& font, int16_t fontIndex) override;
    void LayoutPane(const PaneLayout& layout) override;

  signals:
    void editListRequested();

  public slots:
    void lstListItems_Click();

  private:
    QListWidget* lstListItems;
    QPushButton* cmdEditHelpList;
    Filling filling;
};
