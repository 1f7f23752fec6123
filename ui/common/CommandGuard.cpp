/*
 * Catches every error that escapes a command, an input handler or an event, and reports it as a
 * message. RunCommand also runs the installed typing committer before the outermost command.
 */
#include "CommandGuard.h"

#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <utility>

#include "KeyboardFocusStyle.h"
#include "Messages.h"

namespace {
// Reporting can itself fail (a log that cannot be written, a window system in
// trouble); the message then goes to standard error so it is never lost.
void ReportFailure(const std::string& text) {
    try {
        ReportMessage(text);
    } catch (...) {
        std::cerr << text << '\n';
    }
}

void ReportCurrentException() {
    try {
        // Rethrows the exception being handled, so this works only when called from within a catch
        // block; the handlers below sort it by type.
        throw;
    } catch (const std::bad_alloc&) {
        ReportFailure("There is not enough memory to complete the command.");
    } catch (const std::exception& error) {
        ReportFailure(error.what());
    } catch (...) {
        ReportFailure("The command failed for an unknown reason.");
    }
}
}  // namespace

namespace {
std::function<void()>& TypingCommitter() {
    static std::function<void()> commit;
    return commit;
}
int commandDepth = 0;
}  // namespace

void SetTypingCommitter(std::function<void()> commit) {
    TypingCommitter() = std::move(commit);
}

bool RunCommand(const std::function<void()>& command) {
    // The depth counts nested commands, and the Leave guard lowers it again however the command
    // ends, by return or by exception.
    ++commandDepth;
    struct Leave {
        ~Leave() { --commandDepth; }
    } leave;
    try {
        // A committer that throws is caught below, so the command itself never runs.
        if (commandDepth == 1 && TypingCommitter()) TypingCommitter()();
        command();
        return true;
    } catch (...) {
        ReportCurrentException();
        return false;
    }
}

bool RunInputHandler(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (...) {
        ReportCurrentException();
        return false;
    }
}

VellixApplication::VellixApplication(int& argc, char** argv) : QApplication(argc, argv) {
    ShowKeyboardFocus();
}

bool VellixApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportCurrentException();
        // False tells the toolkit the event was not handled.
        return false;
    }
}
