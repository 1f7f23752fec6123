#pragma once

#include <QApplication>
#include <functional>
#include <tuple>
#include <utility>

// Every command of a window runs through RunCommand: an error that reaches it is
// reported through ReportMessage and the window stays open. Commands are written
// so that a failure leaves the database as it was before them (they check
// before they change), so the guard has nothing to undo.
//
// Returns false when the command failed.
bool RunCommand(const std::function<void()>& command);

// Connects a signal to a member slot through the guard. As with a plain
// connection, the slot takes the signal's leading arguments:
//   GuardedConnect(button, &QPushButton::clicked, this, &frmMain::cmdBack_Click);
template <typename Sender, typename Signal, typename Receiver, typename... SlotArgs>
QMetaObject::Connection GuardedConnect(Sender* sender, Signal signal, Receiver* receiver,
                                       void (Receiver::*slot)(SlotArgs...)) {
    return QObject::connect(sender, signal, receiver, [receiver, slot](const auto&... args) {
        auto arguments = std::forward_as_tuple(args...);
        RunCommand([&] {
            [&]<size_t... I>(std::index_sequence<I...>) {
                (receiver->*slot)(std::get<I>(arguments)...);
            }
            (std::index_sequence_for<SlotArgs...>{});
        });
    });
}

// The editor's application object: the last line of defence. An error that
// escapes an event handler outside any guarded command is reported, and the
// event loop goes on instead of ending the program with the user's edits.
class VellixApplication : public QApplication {
  public:
    VellixApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};
