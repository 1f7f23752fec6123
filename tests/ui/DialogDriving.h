#pragma once

// Driving modal dialogs in tests: finding their controls by name, doing what a
// user does to them, and acting on a dialog once the code under test shows it.

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

template <class Widget = QWidget>
Widget* Child(QWidget* dialog, const QString& name) {
    auto* child = dialog->findChild<Widget*>(name);
    if (!child) qFatal("no control %s", qPrintable(name));
    return child;
}

// The window a dialog opens over, with an icon of its own for the dialog to take.
inline QWidget* MakeOwner() {
    auto* owner = new QWidget;
    QPixmap picture(16, 16);
    picture.fill(Qt::darkCyan);
    owner->setWindowIcon(QIcon(picture));
    return owner;
}

// Clicks the button of that name.
inline void Click(QWidget* dialog, const char* name) {
    QTest::mouseClick(Child<QPushButton>(dialog, name), Qt::LeftButton);
}

// One thing a user does to a dialog: "click NAME", "space NAME", "return NAME"
// (the main Enter key), "enter NAME" (the keypad's), "double-click NAME" (on a
// list's current entry), "escape NAME" (given to that control, so it reaches the
// dialog only if the control lets it through) or "close box".
inline void Perform(QDialog* dialog, const QString& gesture) {
    if (gesture == "close box") {
        dialog->close();
        return;
    }
    const QString how = gesture.section(' ', 0, 0);
    QWidget* target = Child(dialog, gesture.section(' ', 1));
    if (how == "click") {
        // Near the left edge: an option button or a check box takes clicks only
        // on its mark and caption, not across the whole width the layout gives it.
        QTest::mouseClick(target, Qt::LeftButton, {},
                          QPoint(target->height() / 2, target->height() / 2));
    } else if (how == "space") {
        QTest::keyClick(target, Qt::Key_Space);
    } else if (how == "return") {
        QTest::keyClick(target, Qt::Key_Return);
    } else if (how == "enter") {
        QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
    } else if (how == "escape") {
        QTest::keyClick(target, Qt::Key_Escape);
    } else if (how == "double-click") {
        auto* list = qobject_cast<QListWidget*>(target);
        const QPoint centre = list->visualItemRect(list->currentItem()).center();
        // The events of a real double click: QTest's own sends the second press alone.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre);
    } else {
        qFatal("unknown gesture %s", qPrintable(gesture));
    }
}

// Runs act on the modal dialog once the function under test has shown it. A
// dialog the act leaves open is cancelled, so a fault fails the test instead of
// hanging it.
inline void WhenShown(std::function<void(QDialog*)> act) {
    QTimer::singleShot(0, [act] {
        QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) qFatal("no modal dialog shown");
        if (QTest::qWaitForWindowExposed(dialog)) act(dialog);
        if (dialog && dialog->isVisible()) dialog->reject();
    });
}

// While it lives, acts on the modal dialog of type Dialog as soon as the command
// under test opens it. A dialog of another kind is rejected, so that no test
// waits for ever; a dialog that never opened fails the test when this goes.
template <typename Dialog>
class WhenOpen {
  public:
    explicit WhenOpen(std::function<void(Dialog*)> act) {
        QObject::connect(&poll_, &QTimer::timeout, [this, act = std::move(act)] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<Dialog*>(modal)) {
                poll_.stop();
                acted_ = true;
                act(dialog);
            } else if (auto* other = qobject_cast<QDialog*>(modal)) {
                other->reject();
            }
        });
        poll_.start(5);
    }
    ~WhenOpen() {
        if (!acted_) QTest::qFail("the expected dialog did not open", __FILE__, __LINE__);
    }
    WhenOpen(const WhenOpen&) = delete;
    WhenOpen& operator=(const WhenOpen&) = delete;

  private:
    QTimer poll_;
    bool acted_ = false;
};
