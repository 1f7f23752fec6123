#pragma once

// Whether the user can see where the keyboard focus is: a control that takes the
// focus by Tab must look different, in or around its own area, once it has it.

#include <QApplication>
#include <QImage>
#include <QStringList>
#include <QWidget>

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
