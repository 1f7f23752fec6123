// Nothing is lost when things go wrong. Recovery copies: written after a change,
// restored byte for byte after a crash, gone after a save, a discard and a normal
// exit. A file another program changed: never overwritten without asking, and
// offered for reading again. A file open in another window: opened on request.

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <filesystem>
#include <fstream>

#include "MainWindowHarness.h"
#include "RecoveryKeeper.h"
#include "RecoveryStore.h"
#include "SystemCalls.h"

namespace fs = std::filesystem;

class FrmMainRecoveryTest : public QObject, MainWindowHarness {
    Q_OBJECT

    QAction* Menu(const char* name) const { return Control<QAction>(name); }
    std::string Image() const { return gDatabase->BuildDatabaseImage(); }
    std::vector<std::string> Copies() const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(RecoveryFolder(), error))
            if (entry.path().extension() == ".pdb") names.push_back(entry.path().string());
        return names;
    }
    // The lock file of path: the one whose holder LockHolder reports for it.
    static std::string LockFileOf(const std::string& path) {
        for (const auto& entry : fs::directory_iterator(RecoveryFolder())) {
            if (entry.path().extension() != ".lock") continue;
            const std::string before = ReadBytes(entry.path().string());
            std::ofstream(entry.path(), std::ios::trunc) << "1";
            const bool found = LockHolder(path) == 1;
            std::ofstream(entry.path(), std::ios::trunc) << before;
            if (found) return entry.path().string();
        }
        return {};
    }
    // Types into the text item and lets the copy be written.
    void EditAndKeepACopy() {
        Visit(2);
        QTest::keyClicks(Control<QPlainTextEdit>("txtTextItem"), "Unsaved. ");
        Visit(0);
        window->Recovery().WriteNow();
    }
    // What a crash leaves: the window gone without its close handling, and its
    // copy under the number of a process that no longer runs.
    void Crash() {
        window.reset();
        const std::string own = Copies().at(0);
        std::string left = own;
        const std::string pid = std::to_string(CurrentProcessId());
        left.replace(left.rfind(pid), pid.size(), "4194400");
        fs::rename(own, left);
        fs::rename(fs::path(own).replace_extension(".source"),
                   fs::path(left).replace_extension(".source"));
        ResetAllGlobalsForTests();
        InitTargetApps();
    }

  private slots:
    void init() { Init(); }
    void cleanup() { Cleanup(); }

    void aCrashedSessionIsRestoredByteForByte() {
        BuildFixture(Path("parts.pdb"));
        const std::string file = ReadBytes(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        QVERIFY(Copies().empty());  // opening is no change
        EditAndKeepACopy();
        const std::string edited = Image();
        QCOMPARE(Copies().size(), size_t{1});
        Crash();

        hooks->messageAnswers.push_back(MessageAnswer::Yes);
        Open(Path("parts.pdb"));
        QCOMPARE(hooks->messages.size(), size_t{1});
        QVERIFY(hooks->messages[0].text.find("recovery copy of " + Path("parts.pdb")) !=
                std::string::npos);
        QCOMPARE(Image(), edited);
        QVERIFY(window->isWindowModified());
        QCOMPARE(ReadBytes(Path("parts.pdb")), file);  // the user's file is untouched
        QCOMPARE(QString::fromStdString(gDatabase->GetFileName()),
                 QString::fromStdString(Path("parts.pdb")));
        // The window's own copy replaced the one left behind; a save ends it.
        QCOMPARE(Copies().size(), size_t{1});
        Menu("mnuSave")->trigger();
        QCOMPARE(ReadBytes(Path("parts.pdb")), edited);
        QVERIFY(Copies().empty());
    }

    // Cancel keeps the copy for a later start; No discards it.
    void laterKeepsTheCopyAndNoDiscardsIt() {
        BuildFixture(Path("parts.pdb"));
        const std::string file = ReadBytes(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        EditAndKeepACopy();
        Crash();
        hooks->messageAnswers.push_back(MessageAnswer::Cancel);
        Open(Path("parts.pdb"));
        QCOMPARE(Image(), file);
        QCOMPARE(Copies().size(), size_t{1});
        window.reset();
        ResetAllGlobalsForTests();
        InitTargetApps();
        hooks->messageAnswers.push_back(MessageAnswer::No);
        Open(Path("parts.pdb"));
        QVERIFY(Copies().empty());
        QVERIFY(!window->isWindowModified());
    }

    // Changes given up at the save prompt, undone, or closed normally leave no copy.
    void theCopyGoesWithTheChanges() {
        BuildFixture(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        EditAndKeepACopy();
        Menu("mnuUndo")->trigger();
        QVERIFY(Copies().empty());
        EditAndKeepACopy();
        QCOMPARE(Copies().size(), size_t{1});
        hooks->messageAnswers.push_back(MessageAnswer::No);  // do not save
        QVERIFY(window->close());
        QVERIFY(Copies().empty());
    }

    // Save over a file that another program rewrote since it was opened asks:
    // Cancel keeps both, No saves under another name, Yes replaces it.
    void aFileChangedOnDiskIsNotOverwrittenWithoutAsking() {
        BuildFixture(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        QTest::keyClicks(Control<QLineEdit>("txtInternalInfoName"), "2");
        const std::string theirs = ReadBytes(Path("parts.pdb")) + "x";
        std::ofstream(Path("parts.pdb"), std::ios::binary | std::ios::trunc) << theirs;

        hooks->messageAnswers.push_back(MessageAnswer::Cancel);
        Menu("mnuSave")->trigger();
        QCOMPARE(ReadBytes(Path("parts.pdb")), theirs);
        QVERIFY(hooks->messages.back().text.find("was changed by another program") !=
                std::string::npos);
        QVERIFY(window->isWindowModified());

        hooks->messageAnswers.push_back(MessageAnswer::No);
        hooks->saveAnswers.push_back(Path("mine.pdb"));
        Menu("mnuSave")->trigger();
        QCOMPARE(ReadBytes(Path("parts.pdb")), theirs);
        QVERIFY(ReadBytes(Path("mine.pdb")).find("PartsDB2") != std::string::npos);
        QCOMPARE(QString::fromStdString(gDatabase->GetFileName()),
                 QString::fromStdString(Path("mine.pdb")));

        // Saved here, the file is this window's again: the next save does not ask.
        const size_t asked = hooks->messages.size();
        QTest::keyClicks(Control<QLineEdit>("txtInternalInfoName"), "3");
        Menu("mnuSave")->trigger();
        QCOMPARE(hooks->messages.size(), asked);
    }

    // Becoming active, the window offers once to read a file changed on disk.
    void aChangeOnDiskIsOfferedForReadingAgain() {
        BuildFixture(Path("parts.pdb"));
        Open(Path("parts.pdb"));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::processEvents();
        QVERIFY(hooks->messages.empty());  // nothing changed yet
        // Another program saves the database with another ID.
        gDatabase->InfoPalmName = "Theirs";
        QVERIFY(gDatabase->SaveDatabase(false));
        gDatabase->InfoPalmName = "PartsDB";

        hooks->messageAnswers.push_back(MessageAnswer::Yes);
        QEvent activation(QEvent::ActivationChange);
        QCoreApplication::sendEvent(window.get(), &activation);
        QCoreApplication::processEvents();
        QCOMPARE(hooks->messages.size(), size_t{1});
        QCOMPARE(gDatabase->InfoPalmName, std::string("Theirs"));
        QCOMPARE(Control<QLineEdit>("txtInternalInfoName")->text(), QString("Theirs"));
        // The same change is not offered twice.
        QCoreApplication::sendEvent(window.get(), &activation);
        QCoreApplication::processEvents();
        QCOMPARE(hooks->messages.size(), size_t{1});
    }

    // A file open in another window of a program that runs is opened only when
    // the user says so; a lock left by a program that is gone is taken over.
    void aFileOpenElsewhereAsksFirst() {
        BuildFixture(Path("parts.pdb"));
        BuildFixture(Path("other.pdb"));
        Open(Path("parts.pdb"));
        TakeLock(Path("other.pdb"));
        const std::string lock = LockFileOf(Path("other.pdb"));
        QVERIFY(!lock.empty());
        std::ofstream(lock, std::ios::trunc) << "1";  // a program that runs

        hooks->messageAnswers.push_back(MessageAnswer::No);
        window->OpenDroppedFile(QString::fromStdString(Path("other.pdb")));
        QCOMPARE(hooks->messages.size(), size_t{1});
        QVERIFY(hooks->messages[0].text.find("is open in another window") != std::string::npos);
        QCOMPARE(QString::fromStdString(gDatabase->GetFileName()),
                 QString::fromStdString(Path("parts.pdb")));

        hooks->messageAnswers.push_back(MessageAnswer::Yes);
        window->OpenDroppedFile(QString::fromStdString(Path("other.pdb")));
        QCOMPARE(QString::fromStdString(gDatabase->GetFileName()),
                 QString::fromStdString(Path("other.pdb")));

        // Gone: taken over without a word, and the window holds it now.
        std::ofstream(lock, std::ios::trunc) << "4194400";
        Open(Path("other.pdb"));
        QCOMPARE(hooks->messages.size(), size_t{2});
        QCOMPARE(ReadBytes(lock), std::to_string(CurrentProcessId()));
    }
};

QTEST_MAIN(FrmMainRecoveryTest)
#include "test_frmMain_recovery.moc"
