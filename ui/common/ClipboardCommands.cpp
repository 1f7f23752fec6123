// The Edit menu's clipboard commands on whatever control has the keyboard focus.

#include "ClipboardCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "SpreadGrid.h"
#include "TextBoxes.h"

// Each kind of control is tried in turn, and the first that matches ends the command; a focused
// control of none of these kinds is left alone.
void RunClipboardCommand(ClipboardCommand command, const PictureClipboard& pictures) {
    QWidget* focused = QApplication::focusWidget();
    if (!focused) return;
    // The picture handler sees the command first, and when it returns true nothing below runs.
    if (pictures && pictures(focused, command)) return;
    if (auto* grid = qobject_cast<SpreadGrid*>(focused)) {
        if (command == ClipboardCommand::SelectAll) {
            grid->selectAll();
            return;
        }
        // Delete has no case of its own for the grid.
        if (focused->objectName() != "grdTable" || command == ClipboardCommand::Delete) return;
        // Paste is the remaining case here, since Delete and Select All have already returned.
        grid->Action(command == ClipboardCommand::Copy  ? SpreadGrid::ActionClipboardCopy
                     : command == ClipboardCommand::Cut ? SpreadGrid::ActionClipboardCut
                                                        : SpreadGrid::ActionClipboardPaste);
        return;
    }
    if (auto* box = qobject_cast<QLineEdit*>(focused)) {
        switch (command) {
            case ClipboardCommand::Cut:
                if (box->isReadOnly()) return;
                // The text is copied before the selection is replaced, because replacing it clears
                // what selectedText returns.
                QGuiApplication::clipboard()->setText(box->selectedText());
                box->insert(QString());  // replaces the selection, if any
                break;
            case ClipboardCommand::Copy:
                QGuiApplication::clipboard()->setText(box->selectedText());
                break;
            case ClipboardCommand::Paste:
                // Through the box's validator and length limit, as typing is.
                if (!box->isReadOnly()) box->insert(QGuiApplication::clipboard()->text());
                break;
            case ClipboardCommand::Delete:
                if (!box->isReadOnly()) box->insert(QString());
                break;
            case ClipboardCommand::SelectAll:
                box->selectAll();
                break;
        }
        return;
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(focused)) {
        // This is a copy of the box's cursor whose edits change the shared document; setTextCursor
        // then hands it back so the box's own cursor follows.
        QTextCursor cursor = text->textCursor();
        switch (command) {
            case ClipboardCommand::Cut:
                if (text->isReadOnly()) return;
                QGuiApplication::clipboard()->setText(RawSelectedText(text));
                cursor.removeSelectedText();
                text->setTextCursor(cursor);
                break;
            // Copy only reads, so it runs on read-only boxes too, as it does for the line box.
            case ClipboardCommand::Copy:
                QGuiApplication::clipboard()->setText(RawSelectedText(text));
                break;
            case ClipboardCommand::Paste:
                // Through the box's own paste, which filters what may not be stored.
                if (!text->isReadOnly()) text->paste();
                break;
            case ClipboardCommand::Delete:
                if (text->isReadOnly()) return;
                cursor.removeSelectedText();
                text->setTextCursor(cursor);
                break;
            case ClipboardCommand::SelectAll:
                text->selectAll();
                break;
        }
    }
}
