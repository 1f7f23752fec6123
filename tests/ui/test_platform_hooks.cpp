#include <QFileDialog>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "QtPlatformHooks.h"

namespace {
// Presses a button of the message box that is about to open.
void PressWhenShown(QMessageBox::StandardButton button, QString* seenText, QString* seenTitle,
                    bool* hadIcon) {
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        *seenText = box->text();
        *seenTitle = box->windowTitle();
        *hadIcon = box->icon() != QMessageBox::NoIcon;
        box->button(button)->click();
    });
}
}  // namespace

class PlatformHooksTest : public QObject {
    Q_OBJECT
  private slots:
    void MessageBoxesAnswerWithTheButtonPressed_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("answer");
        QTest::newRow("OK") << int(MessageButtons::OK) << int(QMessageBox::Ok)
                            << int(MessageAnswer::OK);
        QTest::newRow("OK/Cancel cancel") << int(MessageButtons::OKCancel)
                                          << int(QMessageBox::Cancel) << int(MessageAnswer::Cancel);
        QTest::newRow("Yes/No/Cancel no")
            << int(MessageButtons::YesNoCancel) << int(QMessageBox::No) << int(MessageAnswer::No);
        QTest::newRow("Yes/No/Cancel yes")
            << int(MessageButtons::YesNoCancel) << int(QMessageBox::Yes) << int(MessageAnswer::Yes);
    }
    void MessageBoxesAnswerWithTheButtonPressed() {
        QFETCH(int, buttons);
        QFETCH(int, press);
        QFETCH(int, answer);
        QtPlatformHooks hooks;
        QString text, title;
        bool icon = true;
        PressWhenShown(QMessageBox::StandardButton(press), &text, &title, &icon);
        const MessageAnswer got = hooks.ShowMessage("Save changes?\r\nParts \x80", "Vellix Editor",
                                                    static_cast<MessageButtons>(buttons));
        QCOMPARE(int(got), answer);
        QCOMPARE(title, QString("Vellix Editor"));
        QCOMPARE(text, QString::fromUtf8("Save changes?\nParts \u20ac"));
        QVERIFY(!icon);
    }

    void LineBreaksOfTheFilesBecomeQts() {
        QCOMPARE(MessageBoxText("a\r\nb\rc\nd"), QString("a\nb\nc\nd"));
    }

    void FilterSetsInQtsForm() {
        QCOMPARE(FileDialogNameFilters(0),
                 QStringList({"Palm Database Files (*.pdb)", "All Files (*)"}));
        const QStringList imports = FileDialogNameFilters(1);
        QCOMPARE(imports.size(), 8);
        QCOMPARE(imports.at(5), QString("Vellix Import Files (*.vlx)"));
        QCOMPARE(FileDialogNameFilters(9), QStringList({"All Files (*)"}));
    }

    void OpenDialogSelectsTheAskedFilterAndCancelsToEmpty() {
        QtPlatformHooks hooks;
        QString title, filter;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            title = dialog->windowTitle();
            filter = dialog->selectedNameFilter();
            dialog->reject();
        });
        FileDialogRequest request{"Open Text File:", "", "", 1, 3};
        QCOMPARE(hooks.AskOpenFileName(request), std::string());
        QCOMPARE(title, QString("Open Text File:"));
        QCOMPARE(filter, QString("Table Import Files (*.tbl)"));
    }

    void ProgressGoesToTheWindowWhileItLives() {
        QtPlatformHooks hooks;
        hooks.ShowProgress(5);  // nobody listens yet
        auto* bar = new QProgressBar;
        bar->setRange(0, 1000);
        hooks.progressBar = bar;
        hooks.ShowProgress(250);
        QCOMPARE(bar->value(), 250);
        hooks.EndProgress();
        QCOMPARE(bar->value(), 1000);
        // The window and its bar go first; the hooks live on and must not use it.
        delete bar;
        hooks.ShowProgress(500);
        hooks.EndProgress();
        QVERIFY(hooks.progressBar.isNull());
    }
};

QTEST_MAIN(PlatformHooksTest)
#include "test_platform_hooks.moc"
