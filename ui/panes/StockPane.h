#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

#include "Filling.h"
#include "ItemPane.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class clsVellixItem;

// The pane of a Stock item: the tab control tabStock with "General" (barcode, SKU
// and description, stored when the pane is stored), "Inventory" (the label/value
// pairs, written into the item at once: typing in one box is one step per visit)
// and "Links" (the linked items, edited in the list maker that the window opens,
// and written at once).
class StockPane : public ItemPane {
    Q_OBJECT
  public:
    explicit StockPane(ItemEditor& editor, QWidget* parent = nullptr);

    QString ShowItem(int32_t index) override;
    bool StoreItem(int32_t index) override;
    bool Differs(int32_t index) const override;
    void ApplyItemFont(const QFont& font, int16_t fontIndex) override;
    void LayoutPane(const PaneLayout& layout) override;

    // The routines of the stock editor, under the names the window knows them by.
    void ShowStockItem(int32_t index);
    void LayoutStockPane();
    bool SaveStockChanges(int32_t index);

    // A refresh of the window opens the pane on its first tab.
    void ShowFirstTab();

    // The item whose contents the pane shows; -1 before the first.
    int32_t ShownItem() const { return shownItem; }

    // The shown item's links ("" without one), and changing them to links as one
    // step, the list of links shown anew.
    std::string ShownLinks() const;
    void ChangeLinks(const std::string& links);

  signals:
    // "List Editor..." asks the window for the list maker over the shown links.
    void editLinksRequested();

  public slots:
    void lstStockItems_Click();
    void txtStockItemLabel_Change();
    void txtStockItemValue_Change();
    void cmdInsertStockItem_Click();
    void cmdRemoveStockItem_Click();
    void cmdStockListEditor_Click();

  private:
    // The texts of barcode, SKU and description that StoreItem would give item
    // index; false when none of them differs from what it holds.
    struct GeneralFields {
        std::string barcode, sku, description;
        QStringList unstorable;
    };
    bool PendingGeneralFields(int32_t index, GeneralFields& fields) const;
    const clsVellixItem* ShownStockItem() const;
    // Changes the shown item's fields as one step (of the group, when given).
    void ChangeFields(const std::function<void(StockItemList&)>& change,
                      const std::string& group = {});
    int16_t SelectedPair() const;
    void FillPairList(int16_t select);
    void ShowSelectedPair();
    void FillLinkList();
    void RewritePairEntry(int16_t pair);
    void GeneralBox_Change();

    QTabWidget* tabStock = nullptr;
    QLineEdit* txtBarcode = nullptr;
    QLineEdit* txtSKU = nullptr;
    QPlainTextEdit* txtStockDesc = nullptr;
    QPushButton* cmdInsertStockItem = nullptr;
    QPushButton* cmdRemoveStockItem = nullptr;
    QLineEdit* txtStockItemLabel = nullptr;
    QLineEdit* txtStockItemValue = nullptr;
    QListWidget* lstStockItems = nullptr;
    QPushButton* cmdStockListEditor = nullptr;
    QListWidget* lstStockLinks = nullptr;

    PaneLayout paneLayout;
    int32_t shownItem = -1;
    Filling filling;
    // The general boxes' texts as last shown or stored. A box still holding its
    // text is not an edit, so an item only viewed keeps every byte even where
    // the box cannot show a byte back exactly.
    QString shownBarcode, shownSKU, shownDescription;
};
