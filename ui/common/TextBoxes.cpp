#include "TextBoxes.h"

#include <QLineEdit>
#include <QMimeData>

QValidator::State NulFreeValidator::validate(QString& input, int& pos) const {
    const qsizetype before = input.left(pos).count(QChar(0));
    input.remove(QChar(0));
    pos -= static_cast<int>(before);
    return Acceptable;
}

void RefuseNulCharacters(QLineEdit* box) {
    box->setValidator(new NulFreeValidator(box));
}

void PlainTextBox::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return;
    QString text = source->text();
    text.remove(QChar(0));
    insertPlainText(text);
}
