#pragma once

#include <cstdint>

#include "EditSession.h"

class QAction;

// What the edit recorder needs of the window that shows the database.
class EditView {
  public:
    // Stores what is being typed as the edits it is.
    virtual void StoreTyping() = 0;
    // True when a box holds an edit that storing would write into the database.
    virtual bool HasUnstoredEdits() = 0;
    // After an undo, a redo or a step taken back: the database shown again with
    // item current as the current item (refill: the whole item list anew). The
    // "changed" state is worked out after it, from the boxes as they show.
    virtual void ShowAfterHistoryMove(int32_t current, bool refill) = 0;
    // After every step: what follows the database's contents and size.
    virtual void ShowDatabaseChanged() = 0;

  protected:
    ~EditView() = default;
};

// The window's edit session and what follows it: every change recorded as a
// step, undo and redo, the typing committed before every command, and the
// "changed" state with the Undo and Redo entries.
class EditRecorder {
  public:
    EditRecorder() = default;
    ~EditRecorder();
    EditRecorder(const EditRecorder&) = delete;
    EditRecorder& operator=(const EditRecorder&) = delete;

    // The window follows the session from now on, with observer told about
    // each item undo and redo touch, and the command guard commits its typing.
    void Attach(EditView& view, ItemArrayObserver& observer, QAction* undo, QAction* redo);

    EditSession& Session() { return session; }
    const EditHistory& History() const { return session.History(); }

    // What is being typed stored as the edits it is; typing after the command
    // is a step of its own.
    void CommitTyping();
    // The "changed" state and the Undo and Redo entries follow the history and
    // the boxes.
    void UpdateChangedState();
    // A box was typed in: the database is changed once a box differs from it.
    void MarkChangedIfUnstored();
    void Undo();
    void Redo();

  private:
    // One step back (undo) or forward (redo), and the item it was made on shown.
    void MoveThroughHistory(bool back);

    EditSession session;
    EditView* view = nullptr;
    ItemArrayObserver* observer = nullptr;
    QAction* undo = nullptr;
    QAction* redo = nullptr;
};
