#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "NamedControls.h"
#include "TextBoxes.h"
#include "clsVellixItem.h"

class QDialog;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

// The pieces the small modal dialogs share: each is named as its handlers are,
// takes its parent window's icon, and is built afresh for every use.

// Names and captions dialog, gives it the icon of parent's window and leaves the
// title bar only its close box, which acts as Cancel.
void PrepareDialog(QDialog* dialog, const char* name, const QString& caption, QWidget* parent);

// A one-choice list of entries from core (Windows-1252 text; the item data is
// kept under Qt::UserRole), its first entry current and selected.
QListWidget* EntryList(QWidget* parent, const char* name, const std::vector<ListBoxEntry>& entries);

// Runs dialog modal over its parent and deletes it. The answer it holds when it
// closes; `gone` when its parent was destroyed meanwhile and took it along.
template <class Dialog, class Answer>
Answer RunModal(Dialog* dialog, Answer Dialog::*answer, Answer gone) {
    QPointer<Dialog> guard(dialog);
    guard->exec();
    if (!guard) return gone;
    const std::unique_ptr<Dialog> owned(guard.data());
    return owned.get()->*answer;
}
