/*
 * Each factory creates a control owned by parent and sets its objectName to name. OneLineBox also
 * applies the shared box rules from TextBoxes before returning the box.
 */
#include "NamedControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "TextBoxes.h"

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QLineEdit* OneLineBox(QWidget* parent, const char* name, std::function<void()> onEnter) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // Applied before the key handling is attached, so every box built here gets both.
    RefuseNulCharacters(box);
    SetOneLineBoxKeys(box, std::move(onEnter));
    return box;
}
