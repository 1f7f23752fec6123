#include "TextBoxes.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>

QValidator::State NulFreeValidator::validate(QString& input, int& pos) const {
    const qsizetype before = input.left(pos).count(QChar(0));
    input.remove(QChar(0));
    pos -= static_cast<int>(before);
    return Acceptable;
}

void RefuseNulCharacters(QLineEdit* box) {
    box->setValidator(new NulFreeValidator(box));
}

namespace {
class OneLineBoxKeys : public QObject {
  public:
    OneLineBoxKeys(QLineEdit* box, std::function<void()> onEnter)
        : QObject(box), box_(box), onEnter_(std::move(onEnter)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != box_) return false;
        if (event->type() == QEvent::FocusIn) {
            // Selecting at once would be undone by the click that gave the focus.
            QTimer::singleShot(0, box_, &QLineEdit::selectAll);
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (onEnter_) {
                    onEnter_();
                } else {
                    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                    QCoreApplication::sendEvent(box_, &tab);
                }
                return true;
            }
        }
        return false;
    }

  private:
    QLineEdit* box_;
    std::function<void()> onEnter_;
};
}  // namespace

void SetOneLineBoxKeys(QLineEdit* box, std::function<void()> onEnter) {
    box->installEventFilter(new OneLineBoxKeys(box, std::move(onEnter)));
}

void PlainTextBox::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return;
    QString text = source->text();
    text.remove(QChar(0));
    insertPlainText(text);
}
