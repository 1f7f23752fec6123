// The recent files' entries on their own: each shows its path with the "&" of a
// path shown as it is, hidden entries stay hidden, the line below them follows,
// and choosing an entry opens it by its number.

#include <QAction>
#include <QMenu>
#include <QtTest>

#include "RecentFileEntries.h"

class RecentFileEntriesTest : public QObject {
    Q_OBJECT

  private slots:
    void entriesFollowTheList() {
        QMenu file;
        std::vector<int> opened;
        RecentFileEntries entries(&file, [&](int index) { opened.push_back(index); });
        auto entry = [&](int i) {
            return file.findChild<QAction*>(QString("mnuRecentFile%1").arg(i));
        };
        QVERIFY(!entry(0)->isVisible());
        entries.SetRecentFileEntry(0, "&1 /home/ann/a&b.pdb", true);
        entries.SetRecentFileEntry(1, "&2 /home/ann/c.pdb", false);
        entries.SetRecentFileSeparatorVisible(true);
        QCOMPARE(entry(0)->text(), QString("&1 /home/ann/a&&b.pdb"));
        QCOMPARE(QKeySequence::mnemonic(entry(0)->text()), QKeySequence(Qt::ALT | Qt::Key_1));
        QVERIFY(entry(0)->isVisible());
        QVERIFY(!entry(1)->isVisible());
        QVERIFY(file.findChild<QAction*>("mnuLine")->isVisible());
        entry(0)->trigger();
        entry(3)->trigger();
        QCOMPARE(opened, (std::vector<int>{0, 3}));
    }
};

QTEST_MAIN(RecentFileEntriesTest)
#include "test_recent_file_entries.moc"
