// The stock pane: showing an item changes nothing; value pairs are added, edited
// and removed in the item at once; barcode, SKU and description are stored with
// the pane; links are edited through the list maker.

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextBlock>
#include <QtTest>
#include <optional>

#include "CommandGuard.h"
#include "MainWindowHarness.h"
#include "StockPane.h"
#include "VellixError.h"
#include "frmListMaker.h"

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::optional<std::string>)

namespace {
// The bytes the item would write into its record.
std::string ItemBytes(int32_t index) {
    std::string bytes;
    ByteWriter out(bytes);
    InfoItems[index]->WriteOutItem(out);
    return bytes;
}

QStringList PairEntries(const clsVellixItem& item) {
    QStringList entries;
    int16_t select = 0;
    for (const std::string& entry : item.FillStockItemList(select)) {
        entries << QString::fromStdString(entry);
    }
    return entries;
}

QStringList ListTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

StockItemList Fields(std::initializer_list<TypedValue> values) {
    return StockItemList(values);
}

// Item numbers of the fixture.
enum : int32_t {
    kDefaultStock = 4,  // the default stock item, links 1 and 2
    kThreePairs = 5,    // pairs A 1, B 2, C 3 and links 4, 5
    kNoPairs = 6,       // no pairs, no links
    kOddStock = 7,      // read from a record with unusual bytes
    kBare = 8,          // never given stock contents
};

// A stock record as a file may hold it: header words 0..2 not zero, a description
// whose line ends have no space before the LF and a lone CR, a value that needs
// nine digits to be told apart from its neighbours, and the largest single.
std::string OddStockRecord() {
    std::string bytes;
    ByteWriter out(bytes);
    for (uint16_t word : {7, 8, 9, 3, 3, 1}) out.U16BE(word);
    out.Bytes(std::string_view("ABC\0SKU 1\0one\ntwo\rthree \n\0", 26));
    auto pair = [&](std::string_view label, uint32_t bits) {
        out.Bytes(label);
        out.U8(0);
        out.U32BE(bits);
    };
    pair("Exact", 0x3DCCCCCE);  // the single after 0.1f: 0.10000001
    pair("Big", 0x7F7FFFFF);    // the largest single
    pair("Neg", 0xC0490FDB);    // -3.1415927
    out.U16BE(2);
    return bytes;
}
}  // namespace

class StockPaneTest : public QObject {
    Q_OBJECT
    MainWindowHarness harness;
    // The panes change items through it; it outlives them.
    std::unique_ptr<EditSession> session;
    std::unique_ptr<StockPane> pane;
    std::vector<std::string> listMakerCalls;
    std::deque<std::optional<std::string>> listMakerAnswers;

    template <typename T>
    T* Control(const char* name) const {
        T* control = pane->findChild<T*>(name);
        if (!control) qFatal("no control %s", name);
        return control;
    }
    QLineEdit* Box(const char* name) const { return Control<QLineEdit>(name); }
    QListWidget* Pairs() const { return Control<QListWidget>("lstStockItems"); }
    void Click(const char* button) {
        QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton);
    }
    // Selects pair p as the user would: a click on its entry.
    void SelectPair(int p) {
        QListWidget* list = Pairs();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(p)).center());
        QCOMPARE(list->currentRow(), p);
    }
    void Show(int32_t index) {
        QCOMPARE(pane->ShowItem(index), QString("Stock Item"));
        Control<QTabWidget>("tabStock")->setCurrentIndex(1);
    }

  private slots:
    void init() {
        harness.Init();
        gDatabase->TargetApp = 0;
        QVERIFY(gDatabase->AddNewDatabase());
        AddItem("Fasteners", kKindList);
        AddItem("About", kKindText);
        AddItem("Sizes", kKindTable);
        AddItem("Widget", kKindStock);
        InfoItems[kDefaultStock]->SetList("1,2");
        AddItem("Bolts", kKindStock);
        InfoItems[kThreePairs]->SetStockItemList(
            Fields({std::string("B-1"), std::string("S-1"), std::string("Bolts"), std::string("A"),
                    1.0f, std::string("B"), 2.0f, std::string("C"), 3.0f, int16_t{4}, int16_t{5}}));
        AddItem("Empty", kKindStock);
        InfoItems[kNoPairs]->SetStockItemList(
            Fields({std::string(""), std::string(""), std::string("")}));
        AddItem("Odd", kKindStock);
        std::string record = OddStockRecord();
        ByteReader in(record, "odd stock record");
        InfoItems[kOddStock]->ReadInStockItem(in, 0);
        QCOMPARE(ItemBytes(kOddStock), record);
        auto bare = std::make_unique<clsVellixItem>();
        bare->SetType(kKindStock);
        int32_t at = GetItemCount();
        gDatabase->AppendInfoItem("Bare", std::move(bare), false, at);

        listMakerCalls.clear();
        listMakerAnswers.clear();
        pane.reset();
        session = std::make_unique<EditSession>();
        pane = std::make_unique<StockPane>(*session);
        // What the window does: the list maker over the shown links, its answer
        // handed back to the pane.
        QObject::connect(pane.get(), &StockPane::editLinksRequested, [this] {
            listMakerCalls.push_back(pane->ShownLinks());
            if (listMakerAnswers.empty()) {
                QTest::qFail("the list maker opened without a scripted answer", __FILE__, __LINE__);
                return;
            }
            std::optional<std::string> answer = listMakerAnswers.front();
            listMakerAnswers.pop_front();
            if (answer) pane->ChangeLinks(*answer);
        });
        pane->LayoutPane(PaneLayout{});
        pane->show();
    }
    void cleanup() {
        pane.reset();
        QVERIFY2(listMakerAnswers.empty(), "a scripted list maker answer was left unused");
        harness.Cleanup();
    }

    // Showing, selecting every pair and storing the pane keeps every byte and
    // says nothing changed, also where a box cannot give a byte back as it was
    // (a line end without its space, a lone CR) and where a value's text on
    // screen is rounded.
    void viewingChangesNothing_data() {
        QTest::addColumn<int>("index");
        QTest::newRow("default stock item") << int(kDefaultStock);
        QTest::newRow("three pairs and links") << int(kThreePairs);
        QTest::newRow("no pairs") << int(kNoPairs);
        QTest::newRow("unusual record") << int(kOddStock);
        QTest::newRow("no stock contents") << int(kBare);
    }
    void viewingChangesNothing() {
        QFETCH(int, index);
        const std::string before = ItemBytes(index);
        StepSpy changed(*session);
        QSignalSpy edited(pane.get(), &ItemPane::edited);
        Show(index);
        // An item that never had stock contents has nothing to edit.
        QCOMPARE(Control<QTabWidget>("tabStock")->widget(1)->isEnabled(), index != kBare);
        for (int p = 0; p < Pairs()->count(); ++p) SelectPair(p);
        if (Pairs()->count() > 0) SelectPair(0);
        QVERIFY(!pane->Differs(index));
        QVERIFY(!pane->StoreItem(index));
        QCOMPARE(ItemBytes(index), before);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(edited.count(), 0);
        QVERIFY(harness.hooks->messages.empty());
    }

    void showsTheDefaultStockItem() {
        Show(kDefaultStock);
        QCOMPARE(Box("txtBarcode")->text(), QString("EXAMPLE#BARCODE"));
        QCOMPARE(Box("txtSKU")->text(), QString("Example SKU"));
        QCOMPARE(Control<QPlainTextEdit>("txtStockDesc")->toPlainText(),
                 QString("This is the description area for the barcode item!"));
        QCOMPARE(ListTexts(Pairs()), QStringList({"Qty1 : 1.1", "Qty2 : 2.1"}));
        QCOMPARE(Pairs()->currentRow(), 0);
        QCOMPARE(Box("txtStockItemLabel")->text(), QString("Qty1"));
        QCOMPARE(Box("txtStockItemValue")->text(), QString("1.1"));
        QCOMPARE(ListTexts(Control<QListWidget>("lstStockLinks")),
                 QStringList({" Fasteners", " About"}));
        QCOMPARE(Control<QListWidget>("lstStockLinks")->item(1)->data(Qt::UserRole).toInt(), 2);
    }

    // Add and remove on the three pairs A, B, C: the pairs and the selection after,
    // the links kept after the pairs.
    void addAndRemovePairs_data() {
        QTest::addColumn<int>("selected");  // -1: none
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<int>("selectedAfter");
        QTest::addColumn<bool>("changes");
        QTest::newRow("add after the second")
            << 1 << "cmdInsertStockItem" << QStringList{"A : 1", "B : 2", "New Item : 1", "C : 3"}
            << 2 << true;
        QTest::newRow("add with none selected")
            << -1 << "cmdInsertStockItem" << QStringList{"New Item : 1", "A : 1", "B : 2", "C : 3"}
            << 0 << true;
        QTest::newRow("add after the last")
            << 2 << "cmdInsertStockItem" << QStringList{"A : 1", "B : 2", "C : 3", "New Item : 1"}
            << 3 << true;
        QTest::newRow("remove the first")
            << 0 << "cmdRemoveStockItem" << QStringList{"B : 2", "C : 3"} << 0 << true;
        QTest::newRow("remove the last selects the new last")
            << 2 << "cmdRemoveStockItem" << QStringList{"A : 1", "B : 2"} << 1 << true;
        QTest::newRow("remove with none selected changes nothing")
            << -1 << "cmdRemoveStockItem" << QStringList{"A : 1", "B : 2", "C : 3"} << -1 << false;
    }
    void addAndRemovePairs() {
        QFETCH(int, selected);
        QFETCH(QString, button);
        QFETCH(QStringList, pairs);
        QFETCH(int, selectedAfter);
        QFETCH(bool, changes);
        Show(kThreePairs);
        if (selected >= 0) {
            SelectPair(selected);
        } else {
            Pairs()->clearSelection();
            QVERIFY(!Box("txtStockItemLabel")->isEnabled());
        }
        const std::string before = ItemBytes(kThreePairs);
        StepSpy changed(*session);
        Click(button.toLatin1().constData());
        const clsVellixItem& item = *InfoItems[kThreePairs];
        QCOMPARE(PairEntries(item), pairs);
        QCOMPARE(ListTexts(Pairs()), pairs);
        QCOMPARE(item.GetList(), std::string("4,5"));
        QCOMPARE(item.GetItemSize(), int32_t(62 + item.RawData().size()));
        QCOMPARE(changed.count(), changes ? 1 : 0);
        if (!changes) QCOMPARE(ItemBytes(kThreePairs), before);
        const QList<QListWidgetItem*> selection = Pairs()->selectedItems();
        QCOMPARE(selection.isEmpty() ? -1 : Pairs()->row(selection[0]), selectedAfter);
        if (selectedAfter >= 0) {
            QString label = pairs[selectedAfter].section(" : ", 0, 0);
            QCOMPARE(Box("txtStockItemLabel")->text(), label);
        }
    }

    // Editing the pair boxes: what the item holds after, and whether it changed.
    void editPairBoxes_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<bool>("refused");
        QTest::newRow("label") << "txtStockItemLabel"
                               << "Count" << QStringList{"Count : 1.1", "Qty2 : 2.1"} << true
                               << false;
        QTest::newRow("value with a unit")
            << "txtStockItemValue"
            << "12 pcs" << QStringList{"Qty1 : 12", "Qty2 : 2.1"} << true << false;
        QTest::newRow("value that is no number")
            << "txtStockItemValue"
            << "none" << QStringList{"Qty1 : 0", "Qty2 : 2.1"} << true << false;
        // Compared as a single, 1.10 is the value the item holds.
        QTest::newRow("value written otherwise")
            << "txtStockItemValue"
            << "1.10" << QStringList{"Qty1 : 1.1", "Qty2 : 2.1"} << false << false;
        QTest::newRow("value rounding to the largest single")
            << "txtStockItemValue"
            << "3.4028235e+38" << QStringList{"Qty1 : 3.402823E+38", "Qty2 : 2.1"} << true << false;
        QTest::newRow("value beyond a single")
            << "txtStockItemValue"
            << "1e39" << QStringList{"Qty1 : 1.1", "Qty2 : 2.1"} << false << true;
    }
    void editPairBoxes() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QStringList, pairs);
        QFETCH(bool, changes);
        QFETCH(bool, refused);
        Show(kDefaultStock);
        const std::string before = ItemBytes(kDefaultStock);
        StepSpy changed(*session);
        Box(box.toLatin1().constData())->setText(text);
        QCOMPARE(PairEntries(*InfoItems[kDefaultStock]), pairs);
        QCOMPARE(ListTexts(Pairs()), pairs);
        QCOMPARE(changed.count() > 0, changes);
        if (!changes) QCOMPARE(ItemBytes(kDefaultStock), before);
        QCOMPARE(harness.hooks->messages.size(), size_t(refused ? 1 : 0));
        if (refused) {
            QVERIFY(harness.hooks->messages[0].text.find("too large for a stock value") !=
                    std::string::npos);
        }
    }

    void typingALabelRewritesTheEntryOnEveryKeyAsOneStep() {
        Show(kDefaultStock);
        SelectPair(1);
        QLineEdit* label = Box("txtStockItemLabel");
        label->selectAll();
        StepSpy changed(*session);
        QTest::keyClicks(label, "Box");
        // The entry follows every key; the typing is one step of the history.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(ListTexts(Pairs()), QStringList({"Qty1 : 1.1", "Box : 2.1"}));
        QCOMPARE(InfoItems[kDefaultStock]->GetStockItemLabel(1), std::string("Box"));
    }

    // A character Windows-1252 cannot hold is stored as '?' and reported once,
    // naming the item; the box then shows what is stored.
    void unstorableLabelCharacters() {
        Show(kDefaultStock);
        QLineEdit* label = Box("txtStockItemLabel");
        label->setText(QString("Qty") + QChar(0x2713));
        label->setText(label->text() + "x");
        QCOMPARE(InfoItems[kDefaultStock]->GetStockItemLabel(0), std::string("Qty?x"));
        QCOMPARE(label->text(), QString("Qty?x"));
        QCOMPARE(harness.hooks->messages.size(), size_t{1});
        QVERIFY(harness.hooks->messages[0].text.find("\"Widget\"") != std::string::npos);
    }

    // Without pairs the boxes are empty and closed, and what reaches them anyway
    // goes nowhere.
    void pairBoxesWithoutAPair() {
        Show(kNoPairs);
        const std::string before = ItemBytes(kNoPairs);
        StepSpy changed(*session);
        for (const char* name : {"txtStockItemLabel", "txtStockItemValue"}) {
            QVERIFY(!Box(name)->isEnabled());
            QCOMPARE(Box(name)->text(), QString());
            Box(name)->setText("7");
        }
        Click("cmdRemoveStockItem");
        QCOMPARE(ItemBytes(kNoPairs), before);
        QCOMPARE(changed.count(), 0);
        // Removing the only pair closes the boxes again.
        Click("cmdInsertStockItem");
        QVERIFY(Box("txtStockItemLabel")->isEnabled());
        Click("cmdRemoveStockItem");
        QVERIFY(!Box("txtStockItemValue")->isEnabled());
        QCOMPARE(ItemBytes(kNoPairs), before);
    }

    // A stock item holds at most 32767 pairs: one more is refused with a message
    // and the item stays as it was.
    void aPairBeyondTheLimitIsRefused() {
        const TypedValue text = std::string("x");
        StockItemList fields(3, text);
        for (int p = 0; p < 32767; ++p) {
            fields.push_back(text);
            fields.emplace_back(std::in_place_type<float>, static_cast<float>(p));
        }
        InfoItems[kNoPairs]->SetStockItemList(fields);
        Show(kNoPairs);
        const std::string before = ItemBytes(kNoPairs);
        StepSpy changed(*session);
        Click("cmdInsertStockItem");
        QCOMPARE(harness.hooks->MessageTexts(),
                 std::vector<std::string>{"A stock item holds at most 32767 pairs."});
        QCOMPARE(ItemBytes(kNoPairs), before);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(Pairs()->count(), 32767);
    }

    // Barcode, SKU and description wait in their boxes until the pane is stored.
    void generalBoxesAreStoredWithThePane() {
        Show(kThreePairs);
        QSignalSpy edited(pane.get(), &ItemPane::edited);
        StepSpy changed(*session);
        QTest::keyClicks(Box("txtBarcode"), "9");
        auto* description = Control<QPlainTextEdit>("txtStockDesc");
        description->setPlainText("Hex bolts\nM6");
        Box("txtSKU")->setText(QString("S") + QChar(0x2260));
        QCOMPARE(edited.count(), 3);
        QCOMPARE(changed.count(), 0);
        StockItemList fields;
        InfoItems[kThreePairs]->GetStockItemList(fields);
        QCOMPARE(std::get<std::string>(fields[0]), std::string("B-1"));
        QVERIFY(pane->Differs(kThreePairs));
        QVERIFY(pane->StoreItem(kThreePairs));
        InfoItems[kThreePairs]->GetStockItemList(fields);
        QCOMPARE(std::get<std::string>(fields[0]), std::string("B-19"));
        QCOMPARE(std::get<std::string>(fields[1]), std::string("S?"));
        QCOMPARE(std::get<std::string>(fields[2]), std::string("Hex bolts \nM6"));
        QCOMPARE(InfoItems[kThreePairs]->GetList(), std::string("4,5"));
        QCOMPARE(harness.hooks->messages.size(), size_t{1});
        // Stored once: nothing is left to store or to report.
        QVERIFY(!pane->Differs(kThreePairs));
        QVERIFY(!pane->StoreItem(kThreePairs));
        QCOMPARE(harness.hooks->messages.size(), size_t{1});
        // Shown again, the description has its line breaks back.
        Show(kThreePairs);
        QCOMPARE(description->toPlainText(), QString("Hex bolts\nM6"));
        // The pane stores only the item it shows.
        Box("txtBarcode")->setText("other");
        QVERIFY(!pane->StoreItem(kDefaultStock));
        QVERIFY(!pane->Differs(kDefaultStock));
    }

    // A description's line breaks as a file or an earlier version stored them:
    // the lines the box shows, and the form a break the user adds takes (the
    // form most of its breaks have; on a tie, the pane's own space and LF).
    void descriptionLineBreaks_data() {
        QTest::addColumn<std::string>("stored");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<std::string>("addedBreak");
        const QStringList three{"one", "two", "three"};
        QTest::newRow("space LF") << std::string("one \ntwo \nthree") << three
                                  << std::string(" \n");
        QTest::newRow("CR LF") << std::string("one\r\ntwo\r\nthree") << three
                               << std::string("\r\n");
        QTest::newRow("lone LF") << std::string("one\ntwo\nthree") << three << std::string("\n");
        QTest::newRow("lone CR") << std::string("one\rtwo\rthree") << three << std::string("\r");
        QTest::newRow("every form")
            << std::string("one\r\ntwo \nthree\nfour\rfive")
            << QStringList{"one", "two", "three", "four", "five"} << std::string(" \n");
        QTest::newRow("empty lines and a last break")
            << std::string("\r\n\r\none  \r\ntwo\r\n") << QStringList{"", "", "one  ", "two", ""}
            << std::string("\r\n");
        QTest::newRow("CR before a stored line end")
            << std::string("one\r \ntwo \n") << QStringList{"one", "", "two", ""}
            << std::string(" \n");
    }
    void descriptionLineBreaks() {
        QFETCH(std::string, stored);
        QFETCH(QStringList, lines);
        QFETCH(std::string, addedBreak);
        InfoItems[kNoPairs]->SetStockItemList(Fields({std::string("B"), std::string("S"), stored}));
        auto description = [] {
            StockItemList fields;
            InfoItems[kNoPairs]->GetStockItemList(fields);
            return std::get<std::string>(fields[2]);
        };
        const std::string before = ItemBytes(kNoPairs);
        Show(kNoPairs);
        auto* box = Control<QPlainTextEdit>("txtStockDesc");
        // Each break is a line of the box, with no symbol in its place.
        QStringList shown;
        for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
            shown << block.text();
        }
        QCOMPARE(shown, lines);
        QCOMPARE(box->toPlainText(), lines.join('\n'));
        QVERIFY(!pane->Differs(kNoPairs));
        QVERIFY(!pane->StoreItem(kNoPairs));
        QCOMPARE(ItemBytes(kNoPairs), before);

        // One word typed over: every other byte stays.
        box->setTextCursor(box->document()->find("two"));
        QTest::keyClicks(box, "TWO");
        QVERIFY(pane->StoreItem(kNoPairs));
        std::string expected = stored;
        expected.replace(expected.find("two"), 3, "TWO");
        QCOMPARE(description(), expected);

        // A line added at the end: the new break takes the item's usual form.
        box->moveCursor(QTextCursor::End);
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, "six");
        QVERIFY(pane->StoreItem(kNoPairs));
        QCOMPARE(description(), expected + addedBreak + "six");
        // Shown again, the item's bytes do not change.
        const std::string edited = ItemBytes(kNoPairs);
        Show(kNoPairs);
        QVERIFY(!pane->StoreItem(kNoPairs));
        QCOMPARE(ItemBytes(kNoPairs), edited);
    }

    // Edits in several places at once, stored together: only the breaks the user
    // added or removed change.
    void descriptionEditsKeepUntouchedBreaks() {
        const std::string stored = "a\r\nb \nc\nd\re\r\nf \ng";
        InfoItems[kNoPairs]->SetStockItemList(Fields({std::string(), std::string(), stored}));
        Show(kNoPairs);
        auto* box = Control<QPlainTextEdit>("txtStockDesc");
        // b becomes "b1"; the break between d and e is removed; g is split in two.
        QTextCursor cursor = box->document()->find("b");
        cursor.insertText("b1");
        cursor = box->document()->find("d");
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.deleteChar();
        cursor = box->document()->find("g");
        cursor.insertText("g");
        cursor.insertBlock();
        cursor.insertText("h");
        QVERIFY(pane->StoreItem(kNoPairs));
        StockItemList fields;
        InfoItems[kNoPairs]->GetStockItemList(fields);
        QCOMPARE(std::get<std::string>(fields[2]), std::string("a\r\nb1 \nc\nde\r\nf \ng \nh"));
    }

    // A SKU or label longer than a one-line box holds by default is shown whole,
    // and editing it keeps every character.
    void longFieldsAreNotCut() {
        const std::string sku(40000, 'k'), label(40000, 'l');
        InfoItems[kNoPairs]->SetStockItemList(
            Fields({std::string("B"), sku, std::string(""), label, 1.0f}));
        Show(kNoPairs);
        QVERIFY(!pane->Differs(kNoPairs));
        QTest::keyClicks(Box("txtSKU"), "x");
        QTest::keyClicks(Box("txtStockItemLabel"), "y");
        QVERIFY(pane->StoreItem(kNoPairs));
        StockItemList fields;
        InfoItems[kNoPairs]->GetStockItemList(fields);
        QCOMPARE(std::get<std::string>(fields[1]), sku + "x");
        QCOMPARE(std::get<std::string>(fields[3]), label + "y");
    }

    // A typed text equal to the stored one is no change.
    void typingBackTheSameTextChangesNothing() {
        Show(kOddStock);
        const std::string before = ItemBytes(kOddStock);
        QLineEdit* barcode = Box("txtBarcode");
        barcode->setText("ABCD");
        barcode->setText("ABC");
        QVERIFY(!pane->Differs(kOddStock));
        QVERIFY(!pane->StoreItem(kOddStock));
        QCOMPARE(ItemBytes(kOddStock), before);
    }

    // The list maker edits the links: Done with a new list stores it, Cancel or
    // the same list change nothing, a list the item cannot hold is refused.
    void linksThroughTheListMaker_data() {
        QTest::addColumn<std::optional<std::string>>("answer");
        QTest::addColumn<std::string>("links");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<int>("messages");
        const QStringList unchanged{" Fasteners", " About"};
        QTest::newRow("done with a new list")
            << std::optional<std::string>("3,1,4") << std::string("3,1,4")
            << QStringList{" Sizes", " Fasteners", " Widget"} << true << 0;
        QTest::newRow("done with no links")
            << std::optional<std::string>("") << std::string("") << QStringList{} << true << 0;
        QTest::newRow("done with the same list")
            << std::optional<std::string>("1,2") << std::string("1,2") << unchanged << false << 0;
        QTest::newRow("cancel") << std::optional<std::string>() << std::string("1,2") << unchanged
                                << false << 0;
        QTest::newRow("a number no item can have") << std::optional<std::string>("1,70000")
                                                   << std::string("1,2") << unchanged << false << 1;
    }
    void linksThroughTheListMaker() {
        QFETCH(std::optional<std::string>, answer);
        QFETCH(std::string, links);
        QFETCH(QStringList, entries);
        QFETCH(bool, changes);
        QFETCH(int, messages);
        Show(kDefaultStock);
        Control<QTabWidget>("tabStock")->setCurrentIndex(2);
        const std::string before = ItemBytes(kDefaultStock);
        StepSpy changed(*session);
        listMakerAnswers.push_back(answer);
        Click("cmdStockListEditor");
        QCOMPARE(listMakerCalls.size(), size_t{1});
        QCOMPARE(listMakerCalls[0], std::string("1,2"));
        QCOMPARE(InfoItems[kDefaultStock]->GetList(), links);
        QCOMPARE(ListTexts(Control<QListWidget>("lstStockLinks")), entries);
        QCOMPARE(changed.count(), changes ? 1 : 0);
        if (!changes) QCOMPARE(ItemBytes(kDefaultStock), before);
        QCOMPARE(harness.hooks->messages.size(), size_t(messages));
        // The pairs are in the item before the links, and they stay.
        QCOMPARE(PairEntries(*InfoItems[kDefaultStock]), QStringList({"Qty1 : 1.1", "Qty2 : 2.1"}));
    }

    // "List Editor..." is a command: the guard commits what is typed (the
    // window's routine) before the list maker opens, so it lists the items as
    // the window shows them; typing that cannot be stored keeps it closed.
    void theListMakerSeesStoredBoxes() {
        Show(kDefaultStock);
        int commits = 0;
        SetTypingCommitter([&] {
            ++commits;
            pane->StoreItem(pane->ShownItem());
        });
        Box("txtBarcode")->setText("NEW");
        StepSpy changed(*session);
        listMakerAnswers.push_back(std::nullopt);
        Click("cmdStockListEditor");
        QCOMPARE(commits, 1);
        StockItemList fields;
        InfoItems[kDefaultStock]->GetStockItemList(fields);
        QCOMPARE(std::get<std::string>(fields[0]), std::string("NEW"));
        QCOMPARE(changed.count(), 1);

        SetTypingCommitter([] { throw VellixError("The name is refused."); });
        Click("cmdStockListEditor");
        SetTypingCommitter(nullptr);
        QCOMPARE(harness.hooks->MessageTexts(), std::vector<std::string>{"The name is refused."});
        QCOMPARE(listMakerCalls.size(), size_t{1});
    }

    // Enter in a one-line box moves on to the next control; the description takes
    // it as a line break.
    void enterMovesToTheNextBox() {
        Show(kDefaultStock);
        Control<QTabWidget>("tabStock")->setCurrentIndex(0);
        pane->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pane.get()));
        Box("txtBarcode")->setFocus();
        QTest::keyClick(Box("txtBarcode"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), Box("txtSKU"));
        QTest::keyClick(Box("txtSKU"), Qt::Key_Enter);
        auto* description = Control<QPlainTextEdit>("txtStockDesc");
        QCOMPARE(QApplication::focusWidget(), description);
        QCOMPARE(Box("txtBarcode")->text(), QString("EXAMPLE#BARCODE"));
    }

    void layoutFollowsTheWindow() {
        pane->LayoutPane(PaneLayout{10600, 7750, false, 6000});
        QCOMPARE(Control<QTabWidget>("tabStock")->width(), (10600 - 4975 + 7) / 15);
        QCOMPARE(Control<QTabWidget>("tabStock")->height(), (7750 - 2260 + 7) / 15);
        QCOMPARE(Control<QPlainTextEdit>("txtStockDesc")->width(), (10600 - 5225 + 7) / 15);
        QCOMPARE(Pairs()->height(), (7750 - 3910 + 7) / 15);
        QCOMPARE(Control<QListWidget>("lstStockLinks")->height(), (7750 - 3260 + 7) / 15);
        QCOMPARE(Box("txtBarcode")->width(), (10600 - 6030 + 7) / 15);
        Control<QTabWidget>("tabStock")->setCurrentIndex(2);
        pane->ShowFirstTab();
        QCOMPARE(Control<QTabWidget>("tabStock")->currentIndex(), 0);
        QFont font("PilotBold12", 11);
        pane->ApplyItemFont(font, 3);
        QCOMPARE(Pairs()->font(), font);
        QCOMPARE(Control<QPlainTextEdit>("txtStockDesc")->font(), font);
    }
};

QTEST_MAIN(StockPaneTest)
#include "test_stock_pane.moc"
