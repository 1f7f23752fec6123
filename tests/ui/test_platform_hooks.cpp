#include <QDeadlineTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "QtPlatformHooks.h"
#include "ScriptedPlatformHooks.h"

namespace {
// How long a test waits for a dialog it expects before it gives up.
constexpr int kDialogWaitMs = 5000;

// While it lives, acts on the modal dialog of type Dialog as soon as one is open.
// The dialog's own event loop would wait for ever for a press that never comes, so
// should no such dialog open in time, a modal dialog of another kind is rejected
// instead and the test fails.
template <typename Dialog>
class WhenShown {
  public:
    explicit WhenShown(std::function<void(Dialog*)> act) : deadline_(kDialogWaitMs) {
        QObject::connect(&poll_, &QTimer::timeout, [this, act = std::move(act)] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<Dialog*>(modal)) {
                poll_.stop();
                act(dialog);
            } else if (deadline_.hasExpired()) {
                poll_.stop();
                if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
                QTest::qFail("the expected dialog did not open", __FILE__, __LINE__);
            }
        });
        poll_.start(10);
    }

  private:
    QTimer poll_;
    QDeadlineTimer deadline_;
};

// Presses a button of the message box that is about to open.
WhenShown<QMessageBox> PressWhenShown(QMessageBox::StandardButton button, QString* seenText,
                                      QString* seenTitle, bool* hadIcon) {
    return WhenShown<QMessageBox>([=](QMessageBox* box) {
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
        const auto pressing =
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
        const WhenShown<QFileDialog> cancelling([&](QFileDialog* dialog) {
            title = dialog->windowTitle();
            filter = dialog->selectedNameFilter();
            dialog->reject();
        });
        FileDialogRequest request{"Open Text File:", "", "", 1, 3};
        QCOMPARE(hooks.AskOpenFileName(request), std::string());
        QCOMPARE(title, QString("Open Text File:"));
        QCOMPARE(filter, QString("Table Import Files (*.tbl)"));
    }

    // The scripted hooks report through Qt Test in these programs, so a Qt test
    // whose script does not match its prompts fails. Each expected failure must be
    // met where the hooks end: were it not, the check after it would meet it and
    // count as an unexpected pass.
    void ScriptFaultsFailTheQtTest() {
        auto scripted = std::make_unique<ScriptedPlatformHooks>();
        QCOMPARE(scripted->AskOpenFileName({}), std::string());
        QEXPECT_FAIL("", "the open dialog found no answer queued", Continue);
        scripted.reset();
        QVERIFY(!QTest::currentTestFailed());

        scripted = std::make_unique<ScriptedPlatformHooks>();
        scripted->saveAnswers.push_back("unused.pdb");
        QEXPECT_FAIL("", "the save dialog answer was never used", Continue);
        scripted.reset();
        QVERIFY(!QTest::currentTestFailed());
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
