#pragma once

#include <QApplication>
#include <functional>
#include <tuple>
#include <utility>

// Every command of a window runs through RunCommand: first what is being typed
// is committed (the routine the main window installs: open cell editors, the
// boxes, the text), then the command runs. An error that reaches the guard, in
// either, is reported through ReportMessage and the window stays open; typing
// that cannot be stored stops the command. Commands are written so that a
// failure leaves the database as it was before them (they check before they
// change, and the edit session takes back a step that throws).
//
// A command run from within another (a button of a dialog that a command
// opened) commits nothing: the outer command did.
//
// Returns false when the command failed.
bool RunCommand(const std::function<void()>& command);

// The guard alone, for the handlers of the user's input itself (a box's text
// changing, a cell edited, a scroll bar moved): they are the typing that a
// command commits, and must not commit it in their turn.
bool RunInputHandler(const std::function<void()>& handler);

// The routine RunCommand runs before a command; an empty one commits nothing.
// The main window installs its own while it exists.
void SetTypingCommitter(std::function<void()> commit);

namespace command_guard_detail {
template <typename Run, typename Sender, typename Signal, typename Receiver, typename... SlotArgs>
QMetaObject::Connection Connect(Run run, Sender* sender, Signal signal, Receiver* receiver,
                                void (Receiver::*slot)(SlotArgs...)) {
    return QObject::connect(sender, signal, receiver, [run, receiver, slot](const auto&... args) {
        auto arguments = std::forward_as_tuple(args...);
        run([&] {
            [&]<size_t... I>(std::index_sequence<I...>) {
                (receiver->*slot)(std::get<I>(arguments)...);
            }
            (std::index_sequence_for<SlotArgs...>{});
        });
    });
}
}  // namespace command_guard_detail

// Connects a signal to a member slot as a command (RunCommand). As with a plain
// connection, the slot takes the signal's leading arguments:
//   GuardedConnect(button, &QPushButton::clicked, this, &frmMain::cmdBack_Click);
template <typename Sender, typename Signal, typename Receiver, typename... SlotArgs>
QMetaObject::Connection GuardedConnect(Sender* sender, Signal signal, Receiver* receiver,
                                       void (Receiver::*slot)(SlotArgs...)) {
    return command_guard_detail::Connect(&RunCommand, sender, signal, receiver, slot);
}

// The same for an input handler (RunInputHandler).
template <typename Sender, typename Signal, typename Receiver, typename... SlotArgs>
QMetaObject::Connection GuardedInputConnect(Sender* sender, Signal signal, Receiver* receiver,
                                            void (Receiver::*slot)(SlotArgs...)) {
    return command_guard_detail::Connect(&RunInputHandler, sender, signal, receiver, slot);
}

// The editor's application object: the last line of defence. An error that
// escapes an event handler outside any guarded command is reported, and the
// event loop goes on instead of ending the program with the user's edits. The
// keyboard focus shows on every control (ShowKeyboardFocus).
class VellixApplication : public QApplication {
  public:
    VellixApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
