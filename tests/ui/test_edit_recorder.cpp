// The edit recorder on its own: a view with one box (the database's Palm name)
// and the Undo and Redo entries, over the fixture's database.

#include <QAction>
#include <functional>

#include "CommandGuard.h"
#include "EditRecorder.h"
#include "MainWindowHarness.h"

namespace {
class OneBoxView : public EditView, public ItemArrayObserver {
  public:
    EditSession* session = nullptr;
    std::string box = "PartsDB";
    void StoreTyping() override {
        if (!HasUnstoredEdits()) return;
        session->Record([this](EditStep& step) { step.SetPalmName(*gDatabase, box); });
    }
    bool HasUnstoredEdits() override { return box != gDatabase->InfoPalmName; }
    void ShowAfterHistoryMove(int32_t, bool) override { box = gDatabase->InfoPalmName; }
    void ShowDatabaseChanged() override {}
    void ItemInserted(int32_t) override {}
    void ItemRemoved(int32_t) override {}
    void ItemChanged(int32_t) override {}
    void HeaderChanged() override {}
};
}  // namespace

class EditRecorderTest : public QObject, MainWindowHarness {
    Q_OBJECT

  private slots:
    void init() {
        Init();
        ReadFixture();
    }
    void cleanup() { Cleanup(); }

    // Typing marks the database changed at once, the next command stores it as
    // a step of its own, and undo and redo move over that step with the
    // "changed" state and the entries following.
    void typingIsAStepThatUndoAndRedoMoveOver() {
        OneBoxView view;
        QAction undo, redo;
        EditRecorder recorder;
        view.session = &recorder.Session();
        recorder.Attach(view, view, &undo, &redo);
        recorder.UpdateChangedState();
        QVERIFY(!gDatabase->IsDirty());
        struct Case {
            const char* what;
            std::function<void()> act;
            std::string stored;
            bool changed, canUndo, canRedo;
        };
        const std::vector<Case> cases = {
            {"typed",
             [&] {
                 view.box = "Typed";
                 recorder.MarkChangedIfUnstored();
             },
             "PartsDB", true, true, false},
            {"a command", [] { RunCommand([] {}); }, "Typed", true, true, false},
            {"undo", [&] { RunCommand([&] { recorder.Undo(); }); }, "PartsDB", false, false, true},
            {"redo", [&] { RunCommand([&] { recorder.Redo(); }); }, "Typed", true, true, false},
        };
        for (const Case& c : cases) {
            c.act();
            QVERIFY2(gDatabase->InfoPalmName == c.stored, c.what);
            QVERIFY2(gDatabase->IsDirty() == c.changed, c.what);
            QVERIFY2(undo.isEnabled() == c.canUndo, c.what);
            QVERIFY2(redo.isEnabled() == c.canRedo, c.what);
        }
        QCOMPARE(recorder.History().StepCount(), size_t{1});
    }
};

QTEST_MAIN(EditRecorderTest)
#include "test_edit_recorder.moc"
