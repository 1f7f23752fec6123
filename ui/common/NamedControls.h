#pragma once

#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Controls made with the name their handlers, the tests and assistive tools
// know them by (objectName).

QLabel* NamedLabel(QWidget* parent, const char* name, const QString& caption);
QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption);
// A one-line box as every box of the program is: no NUL gets in, the text is
// selected when it gets the focus, and Enter runs onEnter or moves on as Tab
// does (SetOneLineBoxKeys).
QLineEdit* OneLineBox(QWidget* parent, const char* name, std::function<void()> onEnter = {});
