#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <QValidator>
#include <functional>

#include "ComRoutines.h"

class QLineEdit;
class QWidget;

// The most characters a name box takes: its file field keeps one byte for the
// closing NUL. An item's name (the database's title is the name of item 0),
// and the database's ID.
inline constexpr int kMaxItemNameLength = static_cast<int>(kItemNameWidth) - 1;
inline constexpr int kMaxDatabaseIdLength = static_cast<int>(kDatabaseNameWidth) - 1;

// A NUL ends every string field of the file, so no box lets one in: typed,
// pasted or dropped, it is dropped and the rest of the text is kept.
class NulFreeValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// Gives a one-line box the NUL-free validator.
void RefuseNulCharacters(QLineEdit* box);

// Enter (either key) on widget runs action and goes no further, so neither the
// widget nor a dialog's default button acts on it as well.
void OnEnterKey(QWidget* widget, std::function<void()> action);

// The keys of the window's one-line boxes: the whole text is selected when the
// box gets the focus, and Enter runs onEnter, or, without one, moves the focus
// on as Tab does. Enter goes no further than the box.
void SetOneLineBoxKeys(QLineEdit* box, std::function<void()> onEnter = {});

// A multi-line box's text exactly as the user sees it: toPlainText would turn
// no-break spaces into plain ones.
QString RawBoxText(const QPlainTextEdit* box);
// Its selected text the same way, line breaks as LF.
QString RawSelectedText(const QPlainTextEdit* box);
// The lines of a box's raw text: a paragraph break, a line break within a
// paragraph (Shift+Enter), CR LF, and a lone CR or LF each end one.
QStringList BoxLines(const QString& rawBoxText);

// The multi-line box of the panes: what is pasted or dropped arrives as plain
// text without NUL characters. Tab moves on to the next control, as in every
// other box of the window, so the keyboard alone never gets stuck in a text.
class PlainTextBox : public QPlainTextEdit {
  public:
    explicit PlainTextBox(QWidget* parent = nullptr);

  protected:
    void insertFromMimeData(const QMimeData* source) override;
};
