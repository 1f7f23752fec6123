#pragma once

#include <QObject>
#include <QTimer>
#include <future>
#include <optional>
#include <string>

// Keeps the recovery copy of the window's database while it has changes that
// are not saved: written at most two seconds after a change, the image built on
// the window's thread and the file written on a thread of its own, so typing
// never waits for the disk. The copy goes when the database is saved, when its
// changes are discarded and on a normal exit.
class RecoveryKeeper : public QObject {
  public:
    explicit RecoveryKeeper(QObject* parent = nullptr);
    ~RecoveryKeeper() override;

    // The database changed, or its changed state did: with changes a copy is
    // due, without (saved, or undone to the saved state) the copy goes.
    void DatabaseChanged(bool hasChanges);
    // Saved, discarded, closed or replaced: this window's copy goes.
    void Discard();
    // Writes a due copy now, and waits for it.
    void WriteNow();

    // Offers the newest copy of sourcePath ("" for a database never saved) that
    // a program which no longer runs left behind: Yes restores it (the copy's
    // path is returned; the window opens it), No discards it, Cancel keeps it
    // for later.
    static std::optional<std::string> AskAboutLeftCopy(const std::string& sourcePath);

    // The delay between a change and its copy (tests shorten it).
    void SetDelay(int milliseconds) { timer_.setInterval(milliseconds); }

  private:
    void WriteDue();
    void WaitForWrite();

    QTimer timer_;
    // The file the copy written last belongs to, and where that copy is.
    std::string copyPath_;
    bool written_ = false;
    std::future<void> writing_;
};
