// The stock pane: barcode, SKU and description stored with the pane; value pairs
// and links written into the item as soon as the user changes them.

#include "StockPane.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <charconv>
#include <cmath>
#include <limits>

#include "ComRoutines.h"
#include "CommandGuard.h"
#include "Fonts.h"
#include "Messages.h"
#include "NamedControls.h"
#include "StringRoutines.h"
#include "TextBoxes.h"
#include "TextCodec.h"
#include "Twips.h"
#include "VellixError.h"
#include "clsVellixItem.h"

namespace {
// The stock fields: pair p has its label at 2p + 3 and its value at 2p + 4.
constexpr size_t kBarcodeField = 0;
constexpr size_t kSkuField = 1;
constexpr size_t kDescriptionField = 2;
size_t LabelField(int16_t pair) {
    return 3 + 2 * static_cast<size_t>(pair);
}
size_t ValueField(int16_t pair) {
    return LabelField(pair) + 1;
}

// Item data of a link entry: the linked item's index.
constexpr int kItemIndexRole = Qt::UserRole;

// The controls' tops are given inside the tab control, whose tabs take this
// much of its top; the pages begin below them.
constexpr int kTabHeader = 300;
constexpr int OnPage(int top) {
    return top - kTabHeader;
}

// The value box shows the shortest text that reads back as the same single, so
// a value the user leaves as it is stays the value stored.
QString ValueBoxText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

QString PairEntryText(const clsVellixItem& item, int16_t pair) {
    return FromAnsi(item.GetStockItemLabel(pair) + " : " +
                    FormatStockValue(item.GetStockItemValue(pair)));
}

// The single a value box stands for: its leading number, 0 when it has none.
float StockValueOf(const QString& boxText) {
    double number = LeadingNumber(ToAnsi(boxText));
    // Numbers up to half a step beyond the largest single round to it; the rest
    // have no single to be stored as (and converting them would be undefined).
    constexpr double kBeyondSingle = 0x1.ffffffp127;
    constexpr float kLargestSingle = std::numeric_limits<float>::max();
    if (!(std::fabs(number) < kBeyondSingle)) {
        throw VellixError("The value " + ToAnsi(boxText.trimmed()) +
                          " is too large for a stock value, which lies between -3.402823E+38 "
                          "and 3.402823E+38.");
    }
    if (std::fabs(number) > kLargestSingle) return number < 0 ? -kLargestSingle : kLargestSingle;
    return static_cast<float>(number);
}

}  // namespace

StockPane::StockPane(ItemEditor& editor, QWidget* parent) : ItemPane(editor, parent) {
    setObjectName("StockPane");
    tabStock = new QTabWidget(this);
    tabStock->setObjectName("tabStock");
    tabStock->setAccessibleName("Stock fields");
    auto page = [this](const char* name, const QString& caption) {
        auto* widget = new QWidget;
        widget->setObjectName(name);
        // The pages follow the window's colour for the item's kind.
        widget->setAutoFillBackground(true);
        tabStock->addTab(widget, caption);
        return widget;
    };
    QWidget* general = page("tabStockGeneral", "General");
    QWidget* inventory = page("tabStockInventory", "Inventory");
    QWidget* links = page("tabStockLinks", "Links");

    const QFont tahoma = NamedFont("Tahoma", 8.25, false);
    const QFont tahomaBold = NamedFont("Tahoma", 8.25, true);
    auto label = [](QWidget* on, const QString& text, const QFont& font, int left, int top) {
        auto* widget = new QLabel(text, on);
        widget->setFont(font);
        widget->adjustSize();
        widget->move(Px(left), Px(OnPage(top)));
        return widget;
    };
    auto lineEdit = [](QWidget* on, const char* name, const QFont& font) {
        QLineEdit* widget = OneLineBox(on, name);
        widget->setFont(font);
        return widget;
    };
    auto button = [](QWidget* on, const char* name, const QString& text, const QFont& font) {
        QPushButton* widget = NamedButton(on, name, text);
        widget->setFont(font);
        return widget;
    };
    auto list = [](QWidget* on, const char* name) {
        auto* widget = new QListWidget(on);
        widget->setObjectName(name);
        return widget;
    };

    QLabel* barcodeLabel = label(general, "Barcode:", tahoma, 120, 480);
    txtBarcode = lineEdit(general, "txtBarcode", NamedFont("PilotLarge", 11.25, false));
    barcodeLabel->setBuddy(txtBarcode);
    // The record keeps the barcode's length in a signed 16-bit word.
    txtBarcode->setMaxLength(32767);
    Place(txtBarcode, 960, OnPage(480), 2445, 330);
    QLabel* skuLabel = label(general, "SKU:", tahoma, 120, 840);
    txtSKU = lineEdit(general, "txtSKU", NamedFont("PilotBold", 8.25, true));
    skuLabel->setBuddy(txtSKU);
    // SKU and labels have no limit of their own, and a box must never cut what
    // a file holds.
    txtSKU->setMaxLength(std::numeric_limits<int>::max());
    Place(txtSKU, 960, OnPage(840), 2445, 285);
    QLabel* descriptionLabel = label(general, "Description:", tahoma, 120, 1200);
    txtStockDesc = new PlainTextBox(general);
    txtStockDesc->setObjectName("txtStockDesc");
    descriptionLabel->setBuddy(txtStockDesc);
    txtStockDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Place(txtStockDesc, 120, OnPage(1440), 3285, 1245);

    cmdInsertStockItem = button(inventory, "cmdInsertStockItem", "Add Value", tahomaBold);
    Place(cmdInsertStockItem, 240, OnPage(360), 1455, 375);
    cmdRemoveStockItem = button(inventory, "cmdRemoveStockItem", "Remove Value", tahomaBold);
    Place(cmdRemoveStockItem, 1800, OnPage(360), 1455, 375);
    QLabel* pairLabel = label(inventory, "Label:", tahomaBold, 120, 840);
    txtStockItemLabel = lineEdit(inventory, "txtStockItemLabel", tahomaBold);
    pairLabel->setBuddy(txtStockItemLabel);
    txtStockItemLabel->setMaxLength(std::numeric_limits<int>::max());
    Place(txtStockItemLabel, 120, OnPage(1080), 1815, 285);
    QLabel* valueLabel = label(inventory, "Value:", tahomaBold, 1920, 840);
    txtStockItemValue = lineEdit(inventory, "txtStockItemValue", tahomaBold);
    valueLabel->setBuddy(txtStockItemValue);
    Place(txtStockItemValue, 1920, OnPage(1080), 1335, 285);
    lstStockItems = list(inventory, "lstStockItems");
    lstStockItems->setAccessibleName("Values");
    Place(lstStockItems, 120, OnPage(1440), 3135, 1230);

    cmdStockListEditor = button(links, "cmdStockListEditor", "List Editor...", tahomaBold);
    Place(cmdStockListEditor, 960, OnPage(360), 1575, 375);
    lstStockLinks = list(links, "lstStockLinks");
    lstStockLinks->setAccessibleName("Links");
    Place(lstStockLinks, 120, OnPage(840), 3135, 1740);

    // Barcode, SKU, description, label, value, pair list, the buttons, links list.
    QWidget* order[] = {txtBarcode,         txtSKU,        txtStockDesc,       txtStockItemLabel,
                        txtStockItemValue,  lstStockItems, cmdInsertStockItem, cmdRemoveStockItem,
                        cmdStockListEditor, lstStockLinks};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    GuardedInputConnect(lstStockItems, &QListWidget::itemSelectionChanged, this,
                        &StockPane::lstStockItems_Click);
    GuardedInputConnect(txtStockItemLabel, &QLineEdit::textChanged, this,
                        &StockPane::txtStockItemLabel_Change);
    GuardedInputConnect(txtStockItemValue, &QLineEdit::textChanged, this,
                        &StockPane::txtStockItemValue_Change);
    // Leaving a pair's box ends its typing step.
    for (QLineEdit* box : {txtStockItemLabel, txtStockItemValue}) {
        connect(box, &QLineEdit::editingFinished, this, [this] { Editor().EndGroup(); });
    }
    GuardedConnect(cmdInsertStockItem, &QPushButton::clicked, this,
                   &StockPane::cmdInsertStockItem_Click);
    GuardedConnect(cmdRemoveStockItem, &QPushButton::clicked, this,
                   &StockPane::cmdRemoveStockItem_Click);
    GuardedConnect(cmdStockListEditor, &QPushButton::clicked, this,
                   &StockPane::cmdStockListEditor_Click);
    GuardedInputConnect(txtBarcode, &QLineEdit::textChanged, this, &StockPane::GeneralBox_Change);
    GuardedInputConnect(txtSKU, &QLineEdit::textChanged, this, &StockPane::GeneralBox_Change);
    GuardedInputConnect(txtStockDesc, &QPlainTextEdit::textChanged, this,
                        &StockPane::GeneralBox_Change);
    LayoutStockPane();
}

// ---- Showing and storing -----------------------------------------------------

QString StockPane::ShowItem(int32_t index) {
    ShowStockItem(index);
    return "Stock Item";
}

void StockPane::ShowStockItem(int32_t index) {
    if (index < 0 || index >= Editor().ItemCount() ||
        Editor().Item(index).GetType() != kKindStock) {
        throw VellixError("Item " + std::to_string(index) + " is not a stock item.");
    }
    LayoutStockPane();
    Filling::Scope fill(filling);
    shownItem = index;
    StockItemList fields;
    Editor().Item(index).GetStockItemList(fields);
    // An item that never received stock contents has no fields to edit: it is
    // shown empty and cannot be changed here.
    const bool hasFields = !fields.empty();
    for (int page = 0; page < tabStock->count(); ++page) {
        tabStock->widget(page)->setEnabled(hasFields);
    }
    // Every form of line break the description holds is a line break in the box.
    QStringList descriptionLines;
    if (hasFields) {
        const LineBrokenText description =
            SplitAtLineBreaks(std::get<std::string>(fields[kDescriptionField]));
        for (const std::string& line : description.lines) descriptionLines << FromAnsi(line);
    }
    txtBarcode->setText(hasFields ? FromAnsi(std::get<std::string>(fields[kBarcodeField])) : "");
    txtSKU->setText(hasFields ? FromAnsi(std::get<std::string>(fields[kSkuField])) : "");
    txtStockDesc->setPlainText(descriptionLines.join(u'\n'));
    shownBarcode = txtBarcode->text();
    shownSKU = txtSKU->text();
    shownDescription = RawBoxText(txtStockDesc);
    FillPairList(0);
    FillLinkList();
}

void StockPane::ShowFirstTab() {
    tabStock->setCurrentIndex(0);
}

bool StockPane::PendingGeneralFields(int32_t index, GeneralFields& fields) const {
    if (index != shownItem || index < 0 || index >= Editor().ItemCount()) return false;
    const clsVellixItem& item = Editor().Item(index);
    if (item.GetType() != kKindStock) return false;
    StockItemList stored;
    item.GetStockItemList(stored);
    if (stored.empty()) return false;
    fields.barcode = std::get<std::string>(stored[kBarcodeField]);
    fields.sku = std::get<std::string>(stored[kSkuField]);
    fields.description = std::get<std::string>(stored[kDescriptionField]);
    bool differs = false;
    auto take = [&](const QString& box, const QString& shown, std::string& field, auto convert) {
        if (box == shown) return;
        std::string text = convert(box);
        if (text == field) return;
        field = std::move(text);
        differs = true;
    };
    auto oneLine = [&](const QString& box) { return ToAnsi(box, &fields.unstorable); };
    take(txtBarcode->text(), shownBarcode, fields.barcode, oneLine);
    take(txtSKU->text(), shownSKU, fields.sku, oneLine);
    // The line breaks the user left keep their bytes, whatever their form.
    take(RawBoxText(txtStockDesc), shownDescription, fields.description, [&](const QString& box) {
        std::vector<std::string> lines;
        for (const QString& line : BoxLines(box)) lines.push_back(ToAnsi(line, &fields.unstorable));
        return JoinKeepingLineBreaks(SplitAtLineBreaks(fields.description), lines);
    });
    return differs;
}

bool StockPane::Differs(int32_t index) const {
    GeneralFields fields;
    return PendingGeneralFields(index, fields);
}

bool StockPane::StoreItem(int32_t index) {
    return SaveStockChanges(index);
}

bool StockPane::SaveStockChanges(int32_t index) {
    GeneralFields pending;
    if (!PendingGeneralFields(index, pending)) return false;
    Editor().ChangeItem(index, [&](clsVellixItem& item) {
        StockItemList fields;
        item.GetStockItemList(fields);
        fields[kBarcodeField] = pending.barcode;
        fields[kSkuField] = pending.sku;
        fields[kDescriptionField] = pending.description;
        item.SetStockItemList(fields);
        return true;
    });
    // What the boxes hold now is stored: until they change again there is
    // nothing more to store, nor to report.
    shownBarcode = txtBarcode->text();
    shownSKU = txtSKU->text();
    shownDescription = RawBoxText(txtStockDesc);
    ReportUnstorable(pending.unstorable, index);
    return true;
}

void StockPane::GeneralBox_Change() {
    if (!filling) emit edited();
}

// ---- Value pairs ---------------------------------------------------------------

const clsVellixItem* StockPane::ShownStockItem() const {
    if (shownItem < 0 || shownItem >= Editor().ItemCount()) return nullptr;
    const clsVellixItem& item = Editor().Item(shownItem);
    return item.GetType() == kKindStock ? &item : nullptr;
}

void StockPane::ChangeFields(const std::function<void(StockItemList&)>& change,
                             const std::string& group) {
    Editor().ChangeItem(
        shownItem,
        [&](clsVellixItem& item) {
            StockItemList fields;
            item.GetStockItemList(fields);
            change(fields);
            item.SetStockItemList(fields);
            return true;
        },
        group);
}

int16_t StockPane::SelectedPair() const {
    const QList<QListWidgetItem*> selected = lstStockItems->selectedItems();
    return selected.isEmpty() ? int16_t{-1} : static_cast<int16_t>(lstStockItems->row(selected[0]));
}

void StockPane::FillPairList(int16_t select) {
    const clsVellixItem* item = ShownStockItem();
    {
        Filling::Scope fill(filling);
        lstStockItems->clear();
        if (item) {
            for (const std::string& entry : item->FillStockItemList(select)) {
                lstStockItems->addItem(FromAnsi(entry));
            }
        }
        if (lstStockItems->count() > 0) lstStockItems->setCurrentRow(select);
    }
    ShowSelectedPair();
}

void StockPane::RewritePairEntry(int16_t pair) {
    lstStockItems->item(pair)->setText(PairEntryText(*ShownStockItem(), pair));
}

void StockPane::lstStockItems_Click() {
    if (filling) return;
    ShowSelectedPair();
}

void StockPane::ShowSelectedPair() {
    // Another pair: typing in its boxes is a step of its own.
    Editor().EndGroup();
    Filling::Scope fill(filling);
    const clsVellixItem* item = ShownStockItem();
    int16_t pair = item ? SelectedPair() : int16_t{-1};
    // Without a selected pair the boxes have nowhere to store what is typed: they
    // are emptied and closed until a pair is selected.
    txtStockItemLabel->setEnabled(pair >= 0);
    txtStockItemValue->setEnabled(pair >= 0);
    txtStockItemLabel->setText(pair >= 0 ? FromAnsi(item->GetStockItemLabel(pair)) : "");
    txtStockItemValue->setText(pair >= 0 ? ValueBoxText(item->GetStockItemValue(pair)) : "");
}

void StockPane::txtStockItemLabel_Change() {
    if (filling) return;
    const clsVellixItem* item = ShownStockItem();
    int16_t pair = SelectedPair();
    if (!item || pair < 0) return;
    QStringList unstorable;
    std::string label = ToAnsi(txtStockItemLabel->text(), &unstorable);
    if (label == item->GetStockItemLabel(pair)) return;
    ChangeFields([&](StockItemList& fields) { fields[LabelField(pair)] = label; },
                 "label " + std::to_string(pair));
    RewritePairEntry(pair);
    if (!unstorable.isEmpty()) {
        // The box shows what the label now holds, so the same characters are not
        // reported again at the next key.
        Filling::Scope fill(filling);
        int cursor = txtStockItemLabel->cursorPosition();
        txtStockItemLabel->setText(FromAnsi(label));
        txtStockItemLabel->setCursorPosition(
            std::min<int>(cursor, txtStockItemLabel->text().size()));
        ReportUnstorable(unstorable, shownItem);
    }
}

void StockPane::txtStockItemValue_Change() {
    if (filling) return;
    const clsVellixItem* item = ShownStockItem();
    int16_t pair = SelectedPair();
    if (!item || pair < 0) return;
    // Compared as singles, as the value is stored: the box's text for 1.1 stands
    // for the single the item holds, not for a different value.
    float value = StockValueOf(txtStockItemValue->text());
    if (value == item->GetStockItemValue(pair)) return;
    ChangeFields([&](StockItemList& fields) { fields[ValueField(pair)] = value; },
                 "value " + std::to_string(pair));
    RewritePairEntry(pair);
}

void StockPane::cmdInsertStockItem_Click() {
    if (!ShownStockItem()) return;
    int16_t position = static_cast<int16_t>(SelectedPair() + 1);
    Editor().ChangeItem(shownItem, [&](clsVellixItem& item) {
        item.AddStockItemToList("New Item", 1.0f, position);
        return true;
    });
    FillPairList(position);
}

void StockPane::cmdRemoveStockItem_Click() {
    if (!ShownStockItem()) return;
    int16_t pair = SelectedPair();
    // With no pair selected nothing is removed, and nothing is changed.
    if (pair < 0) return;
    Editor().ChangeItem(shownItem, [&](clsVellixItem& item) {
        item.DeleteStockItemFromList(pair);
        return true;
    });
    FillPairList(pair);
}

// ---- Links -------------------------------------------------------------------------

void StockPane::FillLinkList() {
    lstStockLinks->clear();
    const clsVellixItem* item = ShownStockItem();
    if (!item) return;
    for (const ListBoxEntry& entry : item->FillList(Editor().Items())) {
        auto* row = new QListWidgetItem(FromAnsi(entry.text), lstStockLinks);
        row->setData(kItemIndexRole, entry.itemData);
    }
}

void StockPane::cmdStockListEditor_Click() {
    // The command guard has stored what was typed, so the list maker lists the
    // items as the window shows them.
    if (ShownStockItem()) emit editLinksRequested();
}

std::string StockPane::ShownLinks() const {
    const clsVellixItem* item = ShownStockItem();
    return item ? item->GetList() : std::string();
}

void StockPane::ChangeLinks(const std::string& links) {
    const clsVellixItem* item = ShownStockItem();
    if (!item) return;
    const int32_t index = shownItem;
    const std::string before = item->GetList();
    if (links == before) return;
    Editor().ChangeItem(index, [&](clsVellixItem& changed) {
        changed.SetList(links);
        return changed.GetList() != before;
    });
    if (index == shownItem) FillLinkList();
}

// ---- Fonts, layout and keys --------------------------------------------------------

void StockPane::ApplyItemFont(const QFont& font, int16_t /*fontIndex*/) {
    txtStockDesc->setFont(font);
    lstStockItems->setFont(font);
    lstStockLinks->setFont(font);
}

void StockPane::LayoutPane(const PaneLayout& layout) {
    paneLayout = layout;
    LayoutStockPane();
}

void StockPane::LayoutStockPane() {
    // The stock pane has no realistic size: it always fills the window's right side.
    const int width = paneLayout.Width();
    const int height = paneLayout.formHeight;
    Place(this, paneLayout.left, paneLayout.top, width, height - 2260);
    Place(tabStock, 0, 0, width, height - 2260);
    txtStockDesc->resize(Px(width - 250), Px(height - 3910));
    txtBarcode->resize(Px(width - 1055), Px(330));
    txtSKU->resize(Px(width - 1055), Px(285));
    lstStockItems->resize(Px(width - 250), Px(height - 3910));
    lstStockLinks->resize(Px(width - 250), Px(height - 3260));
}
