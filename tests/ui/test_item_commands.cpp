// The item commands on their own: an edit session and an item navigator over
// the fixture's items, without the main window. Every command is one step, the
// grid follows it, and undoing the steps gives back the database byte for byte.

#include <QLineEdit>
#include <QPushButton>

#include "CommandGuard.h"
#include "ItemCommands.h"
#include "ItemNavigator.h"
#include "MainWindowHarness.h"
#include "StringRoutines.h"
#include "TextCodec.h"

class ItemCommandsTest : public QObject, MainWindowHarness {
    Q_OBJECT
    std::unique_ptr<QWidget> host;
    SpreadGrid* grid = nullptr;
    ItemNavigator* navigator = nullptr;
    std::unique_ptr<EditSession> session;
    std::unique_ptr<ItemCommands> commands;
    int stored = 0;

    QStringList GridNames() const {
        QStringList names;
        for (int32_t row = 1; row <= grid->MaxRows(); ++row) names << grid->GetText(2, row);
        return names;
    }
    static QStringList ItemNames() {
        QStringList names{"Contents"};
        for (int32_t index = 1; index < GetItemCount(); ++index) {
            names << FromAnsi(TrimSpaces(InfoItems[index]->Name));
        }
        return names;
    }
    void UndoAll() {
        while (session->CanUndo()) session->Undo();
    }

  private slots:
    void init() {
        Init();
        ReadFixture();
        host = std::make_unique<QWidget>();
        grid = new SpreadGrid(host.get());
        grid->SetMaxCols(2);
        navigator = new ItemNavigator(grid, new QPushButton(host.get()), new QLineEdit(host.get()),
                                      host.get());
        // What the window does: an entered row becomes the current item.
        navigator->onRowEntered = [](int32_t row) { gDatabase->nCurrentItem = row - 1; };
        navigator->FillItemGrid();
        session = std::make_unique<EditSession>();
        stored = 0;
        commands =
            std::make_unique<ItemCommands>(host.get(), *session, *navigator, [this] { ++stored; });
    }
    void cleanup() {
        commands.reset();
        session.reset();
        host.reset();
        Cleanup();
    }

    // Up and down: one step each, the typing stored first, the moved item
    // current in its new place, the grid's rows following; where an item may
    // not move, a message and no step. Undone, the file's bytes come back.
    void movesAreOneStepEach() {
        const std::string before = gDatabase->BuildDatabaseImage();
        struct Case {
            int32_t current;
            bool up;
            int32_t currentAfter;  // -1: refused
            const char* message;
        };
        const Case cases[] = {
            {3, true, 2, ""},
            {2, false, 3, ""},
            {5, false, -1, "This item can't be moved down."},
            {1, true, -1, "This item can't be moved up."},
            {0, false, -1, "The contents item can't be moved down."},
            {4, true, 3, ""},
        };
        for (const Case& c : cases) {
            const QString what = QString("item %1 %2").arg(c.current).arg(c.up ? "up" : "down");
            gDatabase->nCurrentItem = c.current;
            const StepSpy steps(*session);
            const size_t messages = hooks->messages.size();
            const int storedBefore = stored;
            c.up ? commands->MoveUp() : commands->MoveDown();
            QVERIFY2(stored == storedBefore + 1, qPrintable(what));
            if (c.currentAfter < 0) {
                QVERIFY2(steps.count() == 0, qPrintable(what));
                QVERIFY2(hooks->messages.size() == messages + 1 &&
                             hooks->messages.back().text == c.message,
                         qPrintable(what));
                continue;
            }
            QVERIFY2(steps.count() == 1, qPrintable(what));
            QVERIFY2(gDatabase->nCurrentItem == c.currentAfter, qPrintable(what));
            QCOMPARE(GridNames(), ItemNames());
        }
        UndoAll();
        QVERIFY(gDatabase->BuildDatabaseImage() == before);
    }

    // A raw text list from a Linux editor (UTF-8, LF): one step for all its
    // items, appended with their rows; undone, the bytes come back.
    void rawTextListIsOneStep() {
        const std::string before = gDatabase->BuildDatabaseImage();
        {
            std::ofstream out(Path("raw.txt"), std::ios::binary);
            out << "Caf\xc3\xa9\none\ntwo|\nOther\nx|\n";
        }
        const StepSpy steps(*session);
        std::string path = Path("raw.txt");
        commands->AppendRawText(path);
        QCOMPARE(steps.count(), 1);
        QCOMPARE(GetItemCount(), 8);
        QCOMPARE(InfoItems[6]->Name, std::string("Caf\xe9"));  // stored as Windows-1252
        QCOMPARE(InfoItems[6]->GetText(), std::string("one\r\ntwo"));
        QCOMPARE(GridNames(), ItemNames());
        UndoAll();
        QVERIFY(gDatabase->BuildDatabaseImage() == before);
    }
};

QTEST_MAIN(ItemCommandsTest)
#include "test_item_commands.moc"
