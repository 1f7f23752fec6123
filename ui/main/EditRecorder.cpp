// The window's edit session: recording, undo, redo and the "changed" state.

#include "EditRecorder.h"

#include <QAction>

#include "CommandGuard.h"
#include "ItemStore.h"
#include "clsDatabase.h"

EditRecorder::~EditRecorder() {
    // The command guard outlives the window: nothing of it may point here.
    if (view) SetTypingCommitter(nullptr);
}

void EditRecorder::Attach(EditView& shownIn, ItemArrayObserver& rows, QAction* undoEntry,
                          QAction* redoEntry) {
    view = &shownIn;
    observer = &rows;
    undo = undoEntry;
    redo = redoEntry;
    session.onChanged = [this] {
        UpdateChangedState();
        view->ShowDatabaseChanged();
    };
    // Whatever the command did to the items was taken back; the list and the
    // pane show them again as they are.
    session.onRolledBack = [this](int32_t current) {
        view->ShowAfterHistoryMove(current, true);
        UpdateChangedState();
    };
    SetTypingCommitter([this] { CommitTyping(); });
}

void EditRecorder::CommitTyping() {
    if (!gDatabase.exists()) return;
    view->StoreTyping();
    session.EndGroup();
}

void EditRecorder::UpdateChangedState() {
    if (InfoItems.empty()) return;
    const bool unstored = view->HasUnstoredEdits();
    gDatabase->SetDirty(!session.AtSavedPoint() || unstored);
    // Edits still in the boxes are stored, then undone.
    undo->setEnabled(session.CanUndo() || unstored);
    redo->setEnabled(session.CanRedo());
}

void EditRecorder::MarkChangedIfUnstored() {
    // Once changed, the database stays changed until it is saved: nothing left to
    // compare, which keeps typing in a long text quick.
    if (gDatabase->IsDirty() || !view->HasUnstoredEdits()) return;
    gDatabase->SetDirty(true);
    undo->setEnabled(true);  // the edit is stored, then undone
}

void EditRecorder::Undo() {
    MoveThroughHistory(true);
}

void EditRecorder::Redo() {
    MoveThroughHistory(false);
}

void EditRecorder::MoveThroughHistory(bool back) {
    // What was being typed is a step of its own (the command guard stored it),
    // and an undo undoes it.
    view->StoreTyping();
    if (back ? !session.CanUndo() : !session.CanRedo()) return;
    gDatabase->nCurrentItem = -1;
    const EditStep* step = back ? session.Undo(observer) : session.Redo(observer);
    view->ShowAfterHistoryMove(back ? step->currentBefore : step->currentAfter, false);
    // The boxes show the database again: nothing in them differs from it.
    UpdateChangedState();
}
