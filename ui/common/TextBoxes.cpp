/*
 * Keeps the window's text boxes free of NUL characters and gives their keys shared behaviour
 * through event filters that are parented to each box and destroyed with it. One filter takes
 * Enter, and another selects all the text on focus. The multi-line helpers read a QPlainTextEdit's
 * raw text and split it on every break form it can hold.
 */
#include "TextBoxes.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

QValidator::State NulFreeValidator::validate(QString& input, int& pos) const {
    // Counting the NULs left of the cursor before removing them keeps the cursor on the same
    // character: for "ab\0c" with pos 3, one NUL precedes it and pos becomes 2. Every input is
    // accepted once cleaned.
    const qsizetype before = input.left(pos).count(QChar(0));
    input.remove(QChar(0));
    pos -= static_cast<int>(before);
    return Acceptable;
}

void RefuseNulCharacters(QLineEdit* box) {
    box->setValidator(new NulFreeValidator(box));
}

namespace {
class EnterKeyAction : public QObject {
  public:
    EnterKeyAction(QWidget* widget, std::function<void()> action)
        : QObject(widget), widget_(widget), action_(std::move(action)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only key presses on the watched widget are taken; Enter's key release and all other
        // events pass on.
        if (watched != widget_ || event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        action_();
        return true;
    }

  private:
    QWidget* widget_;
    std::function<void()> action_;
};

// The whole text is selected when the box gets the focus.
class SelectAllOnFocus : public QObject {
  public:
    explicit SelectAllOnFocus(QLineEdit* box) : QObject(box), box_(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ && event->type() == QEvent::FocusIn) {
            // Selecting at once would be undone by the click that gave the focus.
            QTimer::singleShot(0, box_, &QLineEdit::selectAll);
        }
        return false;
    }

  private:
    QLineEdit* box_;
};
}  // namespace

void OnEnterKey(QWidget* widget, std::function<void()> action) {
    // Qt runs the most recently installed filter first, so a second OnEnterKey on the same widget
    // takes Enter before the first one sees it.
    widget->installEventFilter(new EnterKeyAction(widget, std::move(action)));
}

void SetOneLineBoxKeys(QLineEdit* box, std::function<void()> onEnter) {
    box->installEventFilter(new SelectAllOnFocus(box));
    if (!onEnter) {
        onEnter = [box] {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(box, &tab);
        };
    }
    OnEnterKey(box, std::move(onEnter));
}

QString RawBoxText(const QPlainTextEdit* box) {
    return box->document()->toRawText();
}

QString RawSelectedText(const QPlainTextEdit* box) {
    // The selection holds its line breaks as paragraph separators.
    QString text = box->textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QChar('\n'));
    text.replace(QChar::LineSeparator, QChar('\n'));
    return text;
}

QStringList BoxLines(const QString& rawBoxText) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = rawBoxText.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = rawBoxText.at(i).unicode();
        if (c != QChar::ParagraphSeparator && c != QChar::LineSeparator && c != u'\r' &&
            c != u'\n') {
            continue;
        }
        lines << rawBoxText.mid(start, i - start);
        // CR LF counts as one break: the LF is skipped so it does not end an empty line, and
        // "a\r\nb\rc" gives "a", "b", "c".
        if (c == u'\r' && i + 1 < size && rawBoxText.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    // The text after the last break is always added, so an empty text gives one empty line and a
    // trailing break a final empty one.
    lines << rawBoxText.mid(start);
    return lines;
}

PlainTextBox::PlainTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
}

void PlainTextBox::insertFromMimeData(const QMimeData* source) {
    // Only the plain-text form of the data is used; data without text inserts nothing.
    if (!source || !source->hasText()) return;
    QString text = source->text();
    text.remove(QChar(0));
    insertPlainText(text);
}
