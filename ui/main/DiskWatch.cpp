#include "DiskWatch.h"

#include "Globals.h"
#include "PlatformHooks.h"
#include "StringRoutines.h"

void DiskWatch::Note(const std::string& path) {
    path_ = path;
    noted_ = path.empty() ? FileStamp{} : StampOfFile(path);
    offered_ = noted_;
}

bool DiskWatch::ChangedOnDisk() const {
    if (path_.empty() || !noted_.exists) return false;
    const FileStamp now = StampOfFile(path_);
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
    if (now == offered_) return false;
    offered_ = now;
    return Platform().ShowMessage(EscapeControlCharacters(path_) +
                                      " was changed by another program.\r\n"
                                      "Read it again? (Changes made here are offered for "
                                      "saving first.)",
                                  kAppTitle, MessageButtons::YesNo) == MessageAnswer::Yes;
}
