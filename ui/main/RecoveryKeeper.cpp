#include "RecoveryKeeper.h"

#include <exception>
#include <iostream>
#include <string_view>
#include <utility>

#include <QDateTime>
#include <QFileInfo>

#include "Globals.h"
#include "PlatformHooks.h"
#include "RecoveryStore.h"
#include "StringRoutines.h"
#include "TextCodec.h"
#include "clsDatabase.h"

namespace {
// Leaves room within two seconds for building and writing the largest database.
constexpr int kCopyDelayMs = 1500;
// A copy still being written when the next is due is waited for this long first.
constexpr int kBusyRetryMs = 100;
}  // namespace

RecoveryKeeper::RecoveryKeeper(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setInterval(kCopyDelayMs);
    connect(&timer_, &QTimer::timeout, this, [this] { WriteDue(); });
}

RecoveryKeeper::~RecoveryKeeper() {
    WaitForWrite();
}

void RecoveryKeeper::DatabaseChanged(bool hasChanges) {
    if (!hasChanges) {
        Discard();
        return;
    }
    // The first change since the last copy sets the time; more changes meanwhile
    // go into the same copy, so a steady stream of typing is copied every delay.
    if (!timer_.isActive()) timer_.start();
}

void RecoveryKeeper::WriteNow() {
    if (!timer_.isActive()) return;
    timer_.stop();
    WaitForWrite();
    WriteDue();
    WaitForWrite();
}

void RecoveryKeeper::WriteDue() {
    if (!gDatabase.exists() || !gDatabase->IsDirty()) return;
    if (writing_.valid() &&
        writing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        timer_.start(kBusyRetryMs);
        return;
    }
    WaitForWrite();
    // The image is taken here, between two events of the window, so it is one
    // state of the database; only the writing goes to the other thread.
    std::string image = gDatabase->BuildDatabaseImage();
    const std::string source = gDatabase->GetFileName();
    const std::string copy = RecoveryCopyPath(source);
    // Save As gave the database another name: the copy under the old one goes.
    if (written_ && copy != copyPath_) RemoveRecoveryCopy(copyPath_);
    copyPath_ = copy;
    written_ = true;
    writing_ = std::async(std::launch::async, [source, image = std::move(image)] {
        try {
            WriteRecoveryCopy(source, image);
        } catch (const std::exception& error) {
            // A recovery copy that cannot be written must not stop the work it
            // protects; the next change tries again.
            std::cerr << "vellix: " << error.what() << '\n';
        }
    });
}

void RecoveryKeeper::WaitForWrite() {
    if (writing_.valid()) writing_.get();
}

void RecoveryKeeper::Discard() {
    timer_.stop();
    WaitForWrite();
    if (written_) RemoveRecoveryCopy(copyPath_);
    written_ = false;
    copyPath_.clear();
}

std::optional<std::string> RecoveryKeeper::AskAboutLeftCopy(const std::string& sourcePath) {
    const std::vector<RecoveryCopy> copies = FindLeftRecoveryCopies(sourcePath);
    if (copies.empty()) return std::nullopt;
    const RecoveryCopy& copy = copies.front();
    const std::string written = QFileInfo(FromPath(copy.copyPath))
                                    .lastModified()
                                    .toString("yyyy-MM-dd HH:mm:ss")
                                    .toStdString();
    const std::string name = sourcePath.empty() ? std::string("a database never saved")
                                                : EscapeControlCharacters(sourcePath);
    const MessageAnswer answer = Platform().ShowMessage(
        "A recovery copy of " + name + " from " + written +
            " holds changes that were not saved.\r\n"
            "Yes: restore them (the database shows them as changes, not yet saved).\r\n"
            "No: discard the copy.\r\nCancel: keep the copy for later.",
        kAppTitle, MessageButtons::YesNoCancel);
    if (answer == MessageAnswer::Yes) return copy.copyPath;
    if (answer == MessageAnswer::No) RemoveRecoveryCopy(copy.copyPath);
    return std::nullopt;
}
