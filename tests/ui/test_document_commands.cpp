// The document commands on their own: a plain widget for the window and a view
// that counts what it is asked to show, over the fixture's database.

#include <QWidget>
#include <functional>

#include "DocumentCommands.h"
#include "MainWindowHarness.h"

namespace {
class CountingView : public DocumentView {
  public:
    std::string title = "Parts";
    int shown = 0;
    void StoreTyping() override {}
    void ShowDatabase() override { ++shown; }
    std::string TitleBoxText() const override { return title; }
    bool OrphanCheckAllowsSave() override { return true; }
    void ShowFileProgress(bool) override {}
};
}  // namespace

class DocumentCommandsTest : public QObject, MainWindowHarness {
    Q_OBJECT
    std::unique_ptr<QWidget> host;
    CountingView view;
    std::unique_ptr<EditSession> session;
    std::unique_ptr<DocumentCommands> documents;

    // A change recorded as the window records it, leaving the database changed.
    void ChangePalmName() {
        session->Record([](EditStep& step) { step.SetPalmName(*gDatabase, "Changed"); });
    }

  private slots:
    void init() {
        Init();
        BuildFixture(Path("parts.pdb"));
        host = std::make_unique<QWidget>();
        view = CountingView();
        session = std::make_unique<EditSession>();
        // What the window does after every step: the changed state follows it.
        session->onChanged = [this] { gDatabase->SetDirty(!session->AtSavedPoint()); };
        documents = std::make_unique<DocumentCommands>(*host, view, *session);
        gDatabase->SetFileName(Path("parts.pdb"));
        QVERIFY(documents->OpenDatabase());
        QCOMPARE(view.shown, 1);
    }
    void cleanup() {
        documents.reset();
        session.reset();
        host.reset();
        Cleanup();
    }

    // The save question before the database is replaced: only a save that
    // completed lets the command go on without the changes being kept.
    void theSaveQuestionKeepsUnsavedChanges() {
        struct Case {
            const char* what;
            MessageAnswer answer;
            std::string title;
            bool stops;
            bool written;
        };
        const std::string before = ReadBytes(Path("parts.pdb"));
        for (const Case& c : {Case{"cancel", MessageAnswer::Cancel, "Parts", true, false},
                              Case{"no", MessageAnswer::No, "Parts", false, false},
                              Case{"yes, without a title", MessageAnswer::Yes, "", true, false},
                              Case{"yes", MessageAnswer::Yes, "Parts", false, true}}) {
            ChangePalmName();
            view.title = c.title;
            hooks->messageAnswers.push_back(c.answer);
            QVERIFY2(documents->QuerySaveChanges() == c.stops, c.what);
            QVERIFY2((ReadBytes(Path("parts.pdb")) != before) == c.written, c.what);
            QVERIFY2(gDatabase->IsDirty() != c.written, c.what);
            session->Clear(false);
        }
    }

    // A command given up, or a file that cannot be read, leaves the window on
    // the database it shows, under its own name.
    void aCommandGivenUpKeepsTheName() {
        const std::vector<std::pair<const char*, std::function<void()>>> commands = {
            {"Save As, no name chosen",
             [this] {
                 hooks->saveAnswers.push_back("");
                 documents->SaveAs();
             }},
            {"Open, no file chosen",
             [this] {
                 hooks->openAnswers.push_back("");
                 documents->Open();
             }},
            {"a dropped file that is not there",
             [this] { documents->OpenDroppedFile(QString::fromStdString(Path("gone.pdb"))); }},
        };
        for (const auto& [what, run] : commands) {
            run();
            QVERIFY2(gDatabase->GetFileName() == Path("parts.pdb"), what);
            QVERIFY2(view.shown == 1, what);
        }
    }
};

QTEST_MAIN(DocumentCommandsTest)
#include "test_document_commands.moc"
