// The command guard and the application's last-resort catch: a failure is
// reported and the program goes on.

#include <QTemporaryDir>
#include <QtTest>
#include <new>
#include <stdexcept>

#include "CommandGuard.h"
#include "ScriptedPlatformHooks.h"
#include "SystemCalls.h"
#include "TestEnvironment.h"
#include "VellixError.h"

namespace {
// An object whose event handler fails, as a command outside any guard might.
class FailingReceiver : public QObject {
  public:
    // Throws only for QEvent::User; every other event goes to QObject as usual.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) throw VellixError("The handler failed.");
        return QObject::event(event);
    }
};
}  // namespace

class CommandGuardTest : public QObject {
    Q_OBJECT
    ScriptedPlatformHooks* hooks = nullptr;
    // One folder for the test object's lifetime; init points XDG_CONFIG_HOME at it so any settings
    // are written there.
    QTemporaryDir settingsFolder;

  private slots:
    // The settings location is set before the globals are reset, and the raw hooks pointer is
    // taken before ownership moves into InstallPlatformHooks, so the test can still read the
    // recorded messages.
    void init() {
        SetEnvironmentValue("XDG_CONFIG_HOME", settingsFolder.path().toStdString());
        ResetAllGlobalsForTests();
        auto scripted = std::make_unique<ScriptedPlatformHooks>();
        hooks = scripted.get();
        InstallPlatformHooks(std::move(scripted));
    }
    void cleanup() {
        // Uninstalling leaves hooks dangling until the next init installs a fresh object.
        InstallPlatformHooks(nullptr);
        ResetAllGlobalsForTests();
    }

    void failuresAreReportedAndTheCommandEnds_data() {
        // kind picks the throw in the command: 0 a VellixError, 1 a standard exception, 2
        // bad_alloc, 3 a plain int.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reported");
        QTest::newRow("project error") << 0 << "The file is damaged.";
        // A standard exception is reported by its what() text as it stands.
        QTest::newRow("standard error") << 1 << "vector too long";
        QTest::newRow("out of memory")
            << 2 << "There is not enough memory to complete the command.";
        // A thrown int is not an exception class, so only the generic message can be shown.
        QTest::newRow("anything else") << 3 << "The command failed for an unknown reason.";
    }
    void failuresAreReportedAndTheCommandEnds() {
        QFETCH(int, kind);
        QFETCH(QString, reported);
        bool after = false;
        // RunCommand returns false when the body throws.
        bool ok = RunCommand([&] {
            switch (kind) {
                case 0:
                    throw VellixError("The file is damaged.");
                case 1:
                    throw std::length_error("vector too long");
                case 2:
                    throw std::bad_alloc();
                default:
                    throw 42;
            }
            // Every case throws, so after stays false and proves that the body was abandoned at
            // the throw.
            after = true;
        });
        QVERIFY(!ok);
        QVERIFY(!after);
        // Exactly one message for each failure.
        QCOMPARE(hooks->messages.size(), size_t{1});
        QCOMPARE(QString::fromStdString(hooks->messages[0].text), reported);
        // A body that returns normally gives true and adds no message.
        QVERIFY(RunCommand([] {}));
        QCOMPARE(hooks->messages.size(), size_t{1});
    }

    void theApplicationCatchesWhatNoGuardDid() {
        // The last-resort catch belongs to VellixApplication, which main creates as the
        // application object.
        QVERIFY(dynamic_cast<VellixApplication*>(QCoreApplication::instance()));
        FailingReceiver receiver;
        QEvent event(QEvent::User);
        // Sent outside any RunCommand, so only the application can catch the throw and report it.
        QCoreApplication::sendEvent(&receiver, &event);
        QCOMPARE(hooks->messages.size(), size_t{1});
        QCOMPARE(hooks->messages[0].text, std::string("The handler failed."));
        // The event loop is still there for the next event.
        QEvent next(QEvent::User);
        // A second failing event is reported as well, showing that the first did not end event
        // handling.
        QCoreApplication::sendEvent(&receiver, &next);
        QCOMPARE(hooks->messages.size(), size_t{2});
    }
};

// A custom main replaces QTEST_MAIN because the application object must be a VellixApplication,
// built before the tests run.
int main(int argc, char** argv) {
    VellixApplication application(argc, argv);
    CommandGuardTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_command_guard.moc"
