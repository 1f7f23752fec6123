// The main window keeps the user's data: nothing shown is changed, no stopped
// save loses edits, no command ends the program, no file is replaced unasked.

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

#include "AtomicFile.h"
#include "MainWindowHarness.h"
#include "clsRecentFile.h"
#include "clsSettings.h"
#include "frmListMaker.h"

namespace {
// Hooks that let a test act at the moment the window waits on the user or on a file.
class InterruptingHooks : public ScriptedPlatformHooks {
  public:
    std::function<void()> duringTargetAppDialog;
    std::function<void()> duringProgress;

    void ShowTargetAppDialog() override {
        if (duringTargetAppDialog) duringTargetAppDialog();
        ScriptedPlatformHooks::ShowTargetAppDialog();
    }
    void ShowProgress(double value) override {
        ScriptedPlatformHooks::ShowProgress(value);
        if (auto once = std::exchange(duringProgress, nullptr)) once();
    }
};

enum class Command { New, Open, RecentFile, Drop, Close };
enum class SaveStop { PromptCancelled, BlankTitle, WriteFails };
}  // namespace

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(SaveStop)

class FrmMainSafetyTest : public QObject, MainWindowHarness {
    Q_OBJECT

    InterruptingHooks* interrupting = nullptr;

    QLineEdit* Title() const { return Control<QLineEdit>("txtVellixName"); }
    QPlainTextEdit* TextPane() const { return Control<QPlainTextEdit>("txtTextItem"); }
    // Types at the start of the text pane as a user would.
    void TypeAtStartOfTextPane(const QString& typed) {
        QTextCursor cursor(TextPane()->document());
        cursor.movePosition(QTextCursor::Start);
        TextPane()->setTextCursor(cursor);
        TextPane()->insertPlainText(typed);
    }

  private slots:
    void init() {
        auto scripted = std::make_unique<InterruptingHooks>();
        interrupting = scripted.get();
        Init(std::move(scripted));
    }
    void cleanup() {
        AtomicFileWriter::FailAfterBytesForTests(-1);
        Cleanup();
    }

    // "Yes" to the save question and then a save that does not complete: the
    // command that asked must not go on, or the edits are gone.
    void stoppedSaveCancelsTheCommand_data() {
        QTest::addColumn<Command>("command");
        QTest::addColumn<SaveStop>("stop");
        const std::pair<const char*, Command> commands[] = {{"New", Command::New},
                                                            {"Open", Command::Open},
                                                            {"recent file", Command::RecentFile},
                                                            {"drop", Command::Drop},
                                                            {"close", Command::Close}};
        const std::pair<const char*, SaveStop> stops[] = {
            {"prompt cancelled", SaveStop::PromptCancelled},
            {"blank title", SaveStop::BlankTitle},
            {"write fails", SaveStop::WriteFails}};
        for (const auto& [commandName, command] : commands) {
            for (const auto& [stopName, stop] : stops) {
                QTest::addRow("%s, %s", commandName, stopName) << command << stop;
            }
        }
    }
    void stoppedSaveCancelsTheCommand() {
        QFETCH(Command, command);
        QFETCH(SaveStop, stop);
        BuildFixture(Path("other.pdb"));
        gRecentFiles->PushRecentFile(Path("other.pdb"));
        Open("");
        if (stop == SaveStop::WriteFails) {
            hooks->saveAnswers = {Path("named.pdb")};
            window->mnuSaveAs_Click();
            AtomicFileWriter::FailAfterBytesForTests(10);
        }
        const QString title = stop == SaveStop::BlankTitle ? "  " : "Changed title";
        Title()->setText(title);
        if (stop == SaveStop::BlankTitle) InfoItems[0]->Name = "Old";  // so the blank is an edit
        QVERIFY(gDatabase->IsDirty() || stop == SaveStop::BlankTitle);

        hooks->messageAnswers = {MessageAnswer::Yes};
        if (stop == SaveStop::PromptCancelled) hooks->saveAnswers = {""};
        const size_t messagesBefore = hooks->messages.size();
        switch (command) {
            case Command::New:
                window->mnuNew_Click();
                break;
            case Command::Open:
                window->mnuOpen_Click();
                break;
            case Command::RecentFile:
                window->mnuRecentFile_Click(0);
                break;
            case Command::Drop:
                window->OpenDroppedFile(QString::fromStdString(Path("other.pdb")));
                break;
            case Command::Close:
                QVERIFY(!window->close());
                break;
        }
        // The question was asked, the save stopped, and nothing else happened.
        QVERIFY(hooks->messages.size() > messagesBefore);
        QVERIFY(hooks->messages[messagesBefore].buttons == MessageButtons::YesNoCancel);
        QVERIFY(hooks->targetAppRequests.empty());
        QVERIFY(hooks->openRequests.empty());
        QVERIFY(window->isVisible());
        QCOMPARE(GetItemCount(), 1);
        QCOMPARE(Title()->text(), title);
        QVERIFY(gDatabase->IsDirty());
        QVERIFY(window->isWindowModified());
        if (stop != SaveStop::PromptCancelled) QVERIFY(hooks->saveAnswers.empty());
    }

    // The file prompt checked the name as typed; the file written is another one.
    void saveAsAsksBeforeReplacingTheFileWithTheAddedExtension() {
        BuildFixture(Path("keep.pdb"));
        const std::string kept = ReadBytes(Path("keep.pdb"));
        Open("");
        hooks->saveAnswers = {Path("keep")};
        hooks->messageAnswers = {MessageAnswer::No};
        window->mnuSaveAs_Click();
        QCOMPARE(hooks->messages.size(), size_t{1});
        QCOMPARE(hooks->messages[0].text,
                 std::string("keep.pdb already exists.\rDo you want to replace it?"));
        QVERIFY(hooks->messages[0].buttons == MessageButtons::YesNo);
        QCOMPARE(ReadBytes(Path("keep.pdb")), kept);
        QCOMPARE(gDatabase->GetFileName(), std::string());  // Save As put the old name back

        hooks->saveAnswers = {Path("keep")};
        hooks->messageAnswers = {MessageAnswer::Yes};
        window->mnuSaveAs_Click();
        QCOMPARE(hooks->messages.size(), size_t{2});
        QVERIFY(ReadBytes(Path("keep.pdb")) != kept);
        QCOMPARE(gDatabase->GetFileName(), Path("keep.pdb"));

        // A name that already ends in .pdb was asked about by the prompt itself.
        hooks->saveAnswers = {Path("keep.pdb")};
        window->mnuSaveAs_Click();
        QCOMPARE(hooks->messages.size(), size_t{2});
    }

    // Showing a text never changes a byte of it, whatever the byte; an edit
    // elsewhere in the text keeps it too.
    void showingATextKeepsEveryByte() {
        BuildFixture(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        for (int b = 1; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const std::string text =
                std::string(1, c) + "a" + c + c + "\r\n" + c + "z" + std::string(1, c) + "!";
            InfoItems[2]->SetText(text);
            gDatabase->SetDirty(false);
            Visit(2);
            Visit(0);
            QCOMPARE(InfoItems[2]->GetText(), text);
            QVERIFY2(!gDatabase->IsDirty(), qPrintable(QString("byte %1").arg(b)));

            Visit(2);
            TypeAtStartOfTextPane("x");
            Visit(0);
            QCOMPARE(InfoItems[2]->GetText(), "x" + text);
            QVERIFY(gDatabase->IsDirty());
            // Undone, the edit leaves the text and the file's state as they were.
            Control<QAction>("mnuUndo")->trigger();
            QCOMPARE(InfoItems[2]->GetText(), text);
            QVERIFY(!gDatabase->IsDirty());
        }
        // Line ends of every form stay where they are, at the end too.
        for (const std::string& text : {std::string("one\rtwo\r"), std::string("one\ntwo\n"),
                                        std::string("one\r\n\r\n"), std::string("\xA0\xA0")}) {
            InfoItems[2]->SetText(text);
            Visit(2);
            TypeAtStartOfTextPane("x");
            Visit(0);
            QCOMPARE(InfoItems[2]->GetText(), "x" + text);
        }
        QVERIFY(hooks->messages.empty());
    }

    // A database made for any row of the table opens as that row and is saved
    // for it; a type and creator of no row are shown as unknown and kept.
    void openAndSaveKeepTheTargetApplication_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("creator");
        QTest::addColumn<QString>("shown");
        for (int row = 0; row < kTargetAppCount; ++row) {
            QTest::addRow("row %d", row) << row << QString::fromStdString(TargetAppTypes[row])
                                         << QString::fromStdString(TargetAppCreators[row])
                                         << QString::fromStdString(TargetAppNames[row]);
        }
        QTest::newRow("no row") << -1 << "DATA"
                                << "zzzz"
                                << "unknown";
    }
    void openAndSaveKeepTheTargetApplication() {
        QFETCH(int, row);
        QFETCH(QString, type);
        QFETCH(QString, creator);
        QFETCH(QString, shown);
        BuildFixture(Path("target.pdb"));
        std::string bytes = ReadBytes(Path("target.pdb"));
        bytes.replace(60, 8, (type + creator).toStdString());
        {
            std::ofstream out(Path("target.pdb"), std::ios::binary);
            out << bytes;
        }
        Open(Path("target.pdb"));
        QCOMPARE(Control<QLabel>("lblAppType")->text(), shown);
        QVERIFY(!gDatabase->IsDirty());
        window->mnuSave_Click();
        QCOMPARE(ReadBytes(Path("target.pdb")), bytes);

        // Choosing another application is an edit, and the file then carries it.
        const int other = row == 1 ? 2 : 1;
        hooks->targetAppAnswers = {{other, "Parts"}};
        window->cmdChangeApp_Click();
        QVERIFY(hooks->targetAppRequests.size() == 1);
        QCOMPARE(hooks->targetAppRequests[0].first, row < 0 ? clsDatabase::kUnknownTargetApp : row);
        QCOMPARE(Control<QLabel>("lblAppType")->text(),
                 QString::fromStdString(TargetAppNames[other]));
        QVERIFY(gDatabase->IsDirty());
        window->mnuSave_Click();
        QCOMPARE(ReadBytes(Path("target.pdb")).substr(60, 8),
                 TargetAppTypes[other] + TargetAppCreators[other]);
    }

    // Characters the file cannot hold are named, with the item, when the pane is
    // stored; the rest of the edit is kept.
    void unstorableCharactersAreReported() {
        BuildFixture(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        Visit(2);
        Control<QLineEdit>("txtItemName")->setText(QString::fromUtf8("Caf\u00e9 \u2713"));
        TypeAtStartOfTextPane(QString::fromUtf8("\u20ac \u2713 \U0001F600 "));
        QVERIFY(hooks->messages.empty());  // not while typing
        Visit(0);
        QCOMPARE(hooks->messages.size(), size_t{1});
        QCOMPARE(hooks->messages[0].text,
                 std::string("Some characters cannot be stored in item 2 \"Caf\xE9 ?\" and were "
                             "stored as \"?\": U+2713, U+1F600."));
        QCOMPARE(InfoItems[2]->Name, std::string("Caf\xE9 ?"));
        QCOMPARE(InfoItems[2]->GetText(), std::string("\x80 ? ? Line one\r\nLine two"));
    }

    // Escape in the target application dialog of New keeps the open database,
    // even when the window was resized (and stored its boxes) meanwhile.
    void newCancelledInTheDialogKeepsTheDatabase() {
        BuildFixture(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        Visit(2);
        interrupting->duringTargetAppDialog = [this] { window->resize(900, 700); };
        hooks->targetAppAnswers = {{-1, ""}};
        window->mnuNew_Click();
        QCOMPARE(hooks->targetAppRequests.size(), size_t{1});
        QCOMPARE(GetItemCount(), 6);
        QCOMPARE(InfoItems[0]->Name, std::string("Parts"));
        QCOMPARE(gDatabase->GetFileName(), Path("parts.pdb"));
        QCOMPARE(gDatabase->TargetApp, int16_t{0});
        QCOMPARE(Title()->text(), QString("Parts"));
        QVERIFY(!gDatabase->IsDirty());

        // A choice makes the new database, with the title given in the dialog.
        interrupting->duringTargetAppDialog = nullptr;
        hooks->targetAppAnswers = {{3, "Fresh"}};
        window->mnuNew_Click();
        QCOMPARE(GetItemCount(), 1);
        QCOMPARE(InfoItems[0]->Name, std::string("Fresh"));
        QCOMPARE(gDatabase->TargetApp, int16_t{3});
    }

    // The title's marker follows the one changed state: it shows as soon as an
    // edit would be stored, and not for what will not be stored.
    void changedMarkerFollowsWhatWouldBeStored() {
        BuildFixture(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        Visit(2);
        QVERIFY(!window->isWindowModified());
        QTest::keyClick(Control<QLineEdit>("txtItemName"), Qt::Key_End);
        QTest::keyClick(Control<QLineEdit>("txtItemName"), Qt::Key_Space);
        TextPane()->moveCursor(QTextCursor::End);
        TextPane()->insertPlainText("   ");
        QVERIFY(!window->isWindowModified());  // trailing spaces are not stored
        Visit(0);
        QVERIFY(!gDatabase->IsDirty());

        for (const char* box : {"txtVellixName", "txtInternalInfoName"}) {
            QTest::keyClicks(Control<QLineEdit>(box), "x");
            QVERIFY2(window->isWindowModified(), box);
            QVERIFY(gDatabase->IsDirty());
            window->mnuSave_Click();
            QVERIFY(!window->isWindowModified());
        }
        Visit(2);
        TypeAtStartOfTextPane("y");
        QVERIFY(window->isWindowModified());
    }

    // NUL cannot enter a box; a command the core refuses is reported and the
    // window stays with the database as it was.
    void nulNeverEntersAndRefusedCommandsKeepTheWindow() {
        BuildFixture(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        Visit(2);
        QApplication::clipboard()->setText(QString("tab") + QChar(0) + QString("le"));
        TextPane()->moveCursor(QTextCursor::Start);
        TextPane()->paste();
        auto* name = Control<QLineEdit>("txtItemName");
        name->selectAll();
        name->paste();
        QVERIFY(!TextPane()->toPlainText().contains(QChar(0)));
        QCOMPARE(name->text(), QString("table"));
        Visit(0);
        QCOMPARE(InfoItems[2]->GetText(), std::string("tableLine one\r\nLine two"));
        QCOMPARE(InfoItems[2]->Name, std::string("table"));

        // A list item whose list cannot be read: showing it is refused with the
        // reason, and the window and the database stay.
        InfoItems[1]->SetType(kKindText);
        InfoItems[1]->SetText("4,99999");
        InfoItems[1]->SetType(kKindList);
        gDatabase->SetDirty(false);
        const int32_t current = gDatabase->nCurrentItem;
        Grid()->SetRow(2);
        emit Grid()->LeaveRow(1, 2);
        QCOMPARE(hooks->messages.size(), size_t{1});
        QVERIFY(hooks->messages[0].text.find("99999") != std::string::npos);
        QVERIFY(window->isVisible());
        QCOMPARE(InfoItems[1]->GetText(), std::string("4,99999"));
        QCOMPARE(GetItemCount(), 6);
        QVERIFY(!gDatabase->IsDirty());
        // The window goes on: the next command works.
        Visit(2);
        QCOMPARE(gDatabase->nCurrentItem, 2);
        QVERIFY(current != 2);
    }

    // Viewing an item of any kind, in every font and both sizes, leaves its bytes
    // and the changed state alone.
    void viewingAnyItemChangesNothing_data() {
        QTest::addColumn<int>("item");
        const char* names[] = {"Contents (list)", "Fasteners (list)", "About (text)",
                               "Bolt M4 (stock)", "Nut M4 (stock)",   "Sizes (table)",
                               "Logo (bitmap)"};
        for (int item = 0; item < 7; ++item) QTest::newRow(names[item]) << item;
    }
    void viewingAnyItemChangesNothing() {
        QFETCH(int, item);
        std::filesystem::copy(VELLIX_EXAMPLES, Path("examples"),
                              std::filesystem::copy_options::recursive);
        std::string vlx = Path("examples/parts.vlx");
        std::filesystem::current_path(Path("examples"));
        QVERIFY(gDatabase->ImportVellixFormat(vlx, true));
        QVERIFY(gDatabase->SaveDatabase(false));
        ResetAllGlobalsForTests();
        InitTargetApps();
        Open(Path("examples/parts.pdb"));
        const std::string before = gDatabase->BuildDatabaseImage();
        for (const auto& [sample, realistic] : {std::pair{"lblFont4", "1"}, {"lblFont0", "0"}}) {
            gSettings->SetSetting("Realistic Size", realistic);
            Visit(item);
            QTest::mouseClick(Control<QLabel>(sample), Qt::LeftButton);
            window->resize(window->width() + 40, window->height() + 30);
            Visit(0);
        }
        QCOMPARE(gDatabase->BuildDatabaseImage(), before);
        QVERIFY(!gDatabase->IsDirty());
        QVERIFY(!window->isWindowModified());
        QVERIFY(hooks->messages.empty());
    }

    // "Edit List..." opens the list maker on the item's children: Done with a
    // changed list stores it, Cancel changes nothing.
    void editListGoesThroughTheListMaker() {
        BuildFixture(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        Visit(1);  // Fasteners: children 4 and 5
        auto answer = [](const char* button, bool removeFirst) {
            QTimer::singleShot(0, [button, removeFirst] {
                auto* maker = qobject_cast<frmListMaker*>(QApplication::activeModalWidget());
                QVERIFY(maker);
                if (removeFirst) {
                    auto* list = maker->findChild<QListView*>("lstCurList");
                    list->selectionModel()->select(list->model()->index(0, 0),
                                                   QItemSelectionModel::ClearAndSelect);
                    QTest::mouseClick(maker->findChild<QPushButton*>("cmdRemove"), Qt::LeftButton);
                }
                QTest::mouseClick(maker->findChild<QPushButton*>(button), Qt::LeftButton);
            });
        };
        auto* editList = Control<QPushButton>("cmdEditHelpList");
        QVERIFY(editList->isEnabled());
        answer("cmdCancel", true);
        QTest::mouseClick(editList, Qt::LeftButton);
        QCOMPARE(InfoItems[1]->GetList(), std::string("4,5"));
        QVERIFY(!gDatabase->IsDirty());
        answer("cmdDone", false);
        QTest::mouseClick(editList, Qt::LeftButton);
        QVERIFY(!gDatabase->IsDirty());  // Done with the same list is no edit
        answer("cmdDone", true);
        QTest::mouseClick(editList, Qt::LeftButton);
        QCOMPARE(InfoItems[1]->GetList(), std::string("5"));
        QVERIFY(gDatabase->IsDirty());
        QCOMPARE(Control<QListWidget>("lstListItems")->count(), 1);
        QCOMPARE(gDatabase->nCurrentItem, 1);
    }

    // The stock pane in the window: its boxes are stored when another item is
    // shown, its pairs at once; both mark the database changed and are saved.
    void stockEditsReachTheFile() {
        BuildFixture(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        Visit(4);  // Widget, the default stock item
        QCOMPARE(Control<QLabel>("statusPanel1")->text(), QString("Stock Item"));
        QVERIFY(Control<QWidget>("tabStock")->isVisible());
        QVERIFY(!gDatabase->IsDirty());
        auto* barcode = Control<QLineEdit>("txtBarcode");
        barcode->selectAll();
        QTest::keyClicks(barcode, "4006381333931");
        QVERIFY(window->isWindowModified());
        QTest::mouseClick(Control<QPushButton>("cmdInsertStockItem"), Qt::LeftButton);
        Visit(0);
        StockItemList fields;
        InfoItems[4]->GetStockItemList(fields);
        QCOMPARE(std::get<std::string>(fields[0]), std::string("4006381333931"));
        window->mnuSave_Click();
        QVERIFY(!gDatabase->IsDirty());
        ResetAllGlobalsForTests();
        InitTargetApps();
        gDatabase->SetFileName(Path("parts.pdb"));
        QVERIFY(gDatabase->OpenDatabase(false));
        StockItemList reopened;
        InfoItems[4]->GetStockItemList(reopened);
        QCOMPARE(reopened.size(), fields.size());
        QCOMPARE(std::get<std::string>(reopened[0]), std::string("4006381333931"));
    }

    // The table pane in the window: Reformat grows and shrinks the table, which
    // marks the database changed and reaches the file byte for byte.
    void tableReformatReachesTheFile() {
        BuildFixture(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        Visit(3);  // Sizes, the default table
        QCOMPARE(Control<QLabel>("statusPanel1")->text(), QString("Table Item"));
        QVERIFY(Control<QWidget>("grdTable")->isVisible());
        QVERIFY(!gDatabase->IsDirty());
        auto table = [](int32_t index) {
            std::vector<uint8_t> data;
            InfoItems[index]->GetTableData(data);
            return data;
        };
        const std::vector<uint8_t> shown = table(3);
        for (const char* rows : {"7", "2"}) {
            auto* box = Control<QLineEdit>("txtRows");
            box->selectAll();
            QTest::keyClicks(box, rows);
            QTest::mouseClick(Control<QPushButton>("cmdTableChange"), Qt::LeftButton);
            QCOMPARE(Control<SpreadGrid>("grdTable")->MaxRows(), QString(rows).toInt() + 2);
        }
        QVERIFY(gDatabase->IsDirty());
        QVERIFY(table(3) != shown);
        const std::vector<uint8_t> edited = table(3);
        Visit(0);
        window->mnuSave_Click();
        ResetAllGlobalsForTests();
        InitTargetApps();
        gDatabase->SetFileName(Path("parts.pdb"));
        QVERIFY(gDatabase->OpenDatabase(false));
        QVERIFY(table(3) == edited);
    }

    // A close that arrives while a file is written waits for the file, then runs
    // with its question as usual.
    void closeDuringASaveWaitsForIt() {
        BuildFixture(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        Title()->setText("Changed");
        bool closedDuringSave = true;
        interrupting->duringProgress = [&] { closedDuringSave = window->close(); };
        window->mnuSave_Click();
        QVERIFY(!closedDuringSave);
        QVERIFY(hooks->messages.empty());  // no save question in the middle of the save
        QCOMPARE(ReadBytes(Path("parts.pdb")).substr(0, 7), std::string("PartsDB"));
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 5000);
        QVERIFY(hooks->messages.empty());  // saved: nothing to ask
    }
};

QTEST_MAIN(FrmMainSafetyTest)
#include "test_frmMain_safety.moc"
