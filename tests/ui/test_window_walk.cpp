// Walks the main window over an item of every kind, at its opening size: each
// access key leads to one control or menu, each button shows its whole caption,
// and each control shows when it has the focus. CTest runs this program a second
// time at 200 % scaling (QT_SCALE_FACTOR=2).

#include <QAction>
#include <QMenuBar>

#include "MainWindowHarness.h"
#include "WindowWalk.h"

class WindowWalkTest : public QObject, MainWindowHarness {
    Q_OBJECT

  private slots:
    void init() { Init(); }
    void cleanup() { Cleanup(); }

    void everyPaneAsItShows() {
        BuildFixture(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Alt and a letter reach the menu bar's titles as well as the controls.
        QStringList menuTitles;
        for (QAction* title : window->menuBar()->actions()) menuTitles << title->text();
        for (int32_t item = 0; item < GetItemCount(); ++item) {
            Visit(item);
            const QString where =
                QString("item %1 (%2): ").arg(item).arg(Grid()->GetText(2, item + 1));
            const QStringList shared =
                SharedAccessKeys(menuTitles + VisibleCaptions(window->centralWidget()));
            QVERIFY2(shared.isEmpty(), qPrintable(where + shared.join("; ")));
            const QStringList cut = CutCaptions(window.get());
            QVERIFY2(cut.isEmpty(), qPrintable(where + cut.join("; ")));
            const QStringList unseen = ControlsWithoutVisibleFocus(window.get());
            QVERIFY2(unseen.isEmpty(), qPrintable(where + unseen.join(", ") + " show no focus"));
        }
    }
};

QTEST_MAIN(WindowWalkTest)
#include "test_window_walk.moc"
