#pragma once

// What a walk over a window checks of every control the user sees: each access
// key leads to one control, each button shows its whole caption, and each
// control that takes the focus by Tab shows when it has it.

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QWidget>
#include <map>

namespace window_walk {

// The access key of a caption ("&Done" gives 'd'); none for "&&" or no '&'.
inline QChar AccessKey(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] != '&') return caption[i + 1].toLower();
        ++i;
    }
    return {};
}

// What a control shows as its caption, for the controls that can carry an access key.
inline QStringList Captions(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return {button->text()};
    if (auto* label = qobject_cast<QLabel*>(widget)) return {label->text()};
    if (auto* group = qobject_cast<QGroupBox*>(widget)) return {group->title()};
    QStringList tabs;
    if (auto* tab = qobject_cast<QTabWidget*>(widget)) {
        for (int i = 0; i < tab->count(); ++i) tabs << tab->tabText(i);
    }
    return tabs;
}

// The width a button's caption takes: its text and icon.
inline int CaptionWidth(const QPushButton* button) {
    int width = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
    if (!button->icon().isNull()) width += button->iconSize().width() + 4;
    return width;
}

// The room the style leaves a button's caption inside its frame.
inline int CaptionRoom(const QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    if (button->autoDefault() || button->isDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

}  // namespace window_walk

// The access keys that two of the captions share, said as "a" and "b" share K.
inline QStringList SharedAccessKeys(const QStringList& captions) {
    QStringList clashes;
    std::map<QChar, QString> keys;  // access key -> the caption that has it
    for (const QString& caption : captions) {
        const QChar key = window_walk::AccessKey(caption);
        if (key.isNull()) continue;
        const auto [at, added] = keys.emplace(key, caption);
        if (!added) {
            clashes << QString("\"%1\" and \"%2\" share the access key %3")
                           .arg(at->second, caption, QString(key));
        }
    }
    return clashes;
}

// The captions of the controls of window that the user sees.
inline QStringList VisibleCaptions(QWidget* window) {
    QStringList captions;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isVisibleTo(window)) captions << window_walk::Captions(widget);
    }
    return captions;
}

// The buttons of window whose caption is wider than the room their frame leaves it.
inline QStringList CutCaptions(QWidget* window) {
    QStringList cut;
    for (auto* button : window->findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty()) continue;
        const int width = window_walk::CaptionWidth(button);
        const int room = window_walk::CaptionRoom(button);
        if (width > room) {
            cut << QString("\"%1\" needs %2 pixels; its button leaves it %3")
                       .arg(button->text())
                       .arg(width)
                       .arg(room);
        }
    }
    return cut;
}

// The names of the controls of an active window that take the focus by Tab
// and look the same with it as without it.
inline QStringList ControlsWithoutVisibleFocus(QWidget* window) {
    // As after the user pressed Tab: styles frame the focus only for a window
    // used by the keyboard.
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    QStringList unseen;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisible() || !control->isEnabled() || control->focusProxy() ||
            !(control->focusPolicy() & Qt::TabFocus)) {
            continue;
        }
        const QRect area =
            QRect(control->mapTo(window, QPoint(0, 0)), control->size()).adjusted(-3, -3, 3, 3) &
            window->rect();
        control->clearFocus();
        QApplication::processEvents();
        const QImage without = window->grab(area).toImage();
        control->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage with = window->grab(area).toImage();
        if (!control->hasFocus() || with == without) {
            unseen << (control->objectName().isEmpty() ? control->metaObject()->className()
                                                       : control->objectName());
        }
        control->clearFocus();
    }
    return unseen;
}
