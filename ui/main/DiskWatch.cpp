/*
 * Tracks the one database file a window holds: Note takes its lock, drops the lock of the file
 * held before, and records its stamp as both the noted and the offered state. ChangedOnDisk
 * compares a fresh stamp with the noted one, and OfferReload asks about each new stamp only once.
 * The destructor gives up the lock held last.
 */
#include "DiskWatch.h"

#include "Globals.h"
#include "PlatformHooks.h"
#include "RecoveryStore.h"
#include "StringRoutines.h"

DiskWatch::~DiskWatch() {
    ReleaseLock(path_);
}

bool DiskWatch::MayOpen(const std::string& path) {
    const int64_t holder = LockHolder(path);
    // A holder of 0 means no other process holds the lock, so the file opens without a question.
    if (holder == 0) return true;
    return Platform().ShowMessage(EscapeControlCharacters(path) +
                                      " is open in another window of the editor (process " +
                                      std::to_string(holder) +
                                      ").\r\nOpen it here as well? What one window saves "
                                      "replaces what the other saved.",
                                  kAppTitle, MessageButtons::YesNo) == MessageAnswer::Yes;
}

void DiskWatch::Note(const std::string& path) {
    // Noting the same path again keeps its lock rather than releasing it first.
    if (path != path_) ReleaseLock(path_);
    TakeLock(path);
    path_ = path;
    // An empty path gets a default stamp, so ChangedOnDisk answers false for a database never
    // saved.
    noted_ = path.empty() ? FileStamp{} : StampOfFile(path);
    // Setting the offered stamp to the noted one lets any change made after this point be offered
    // again.
    offered_ = noted_;
}

bool DiskWatch::ChangedOnDisk() const {
    if (path_.empty() || !noted_.exists) return false;
    const FileStamp now = StampOfFile(path_);
    // A file that vanished since it was noted does not count as changed.
    return now.exists && now != noted_;
}

DiskWatch::SaveAnswer DiskWatch::AskBeforeSave() const {
    const MessageAnswer answer = Platform().ShowMessage(
        EscapeControlCharacters(path_) +
            " was changed by another program since this window read or saved it.\r\n"
            "Yes: replace it with this database.\r\n"
            "No: save this database under another name.\r\n"
            "Cancel: do not save.",
        kAppTitle, MessageButtons::YesNoCancel);
    if (answer == MessageAnswer::Yes) return SaveAnswer::Overwrite;
    if (answer == MessageAnswer::No) return SaveAnswer::SaveAs;
    return SaveAnswer::Cancel;
}

bool DiskWatch::OfferReload() {
    if (!ChangedOnDisk()) return false;
    const FileStamp now = StampOfFile(path_);
    // A stamp already asked about, whether the answer was Yes or No, is not asked about again
    // until the file changes once more.
    if (now == offered_) return false;
    offered_ = now;
    return Platform().ShowMessage(EscapeControlCharacters(path_) +
                                      " was changed by another program.\r\n"
                                      "Read it again? (Changes made here are offered for "
                                      "saving first.)",
                                  kAppTitle, MessageButtons::YesNo) == MessageAnswer::Yes;
}
