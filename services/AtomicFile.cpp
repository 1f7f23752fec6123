#include "AtomicFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "StringRoutines.h"
#include "SystemCalls.h"
#include "VellixError.h"

namespace fs = std::filesystem;

namespace {
int64_t gFailAfterBytes = -1;
int gRaiseSignal = 0;
int64_t gRaiseAfterBytes = -1;

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinksFollowed = 40;
constexpr int kTempNameAttempts = 16;

std::string TempNameBeside(const std::string& target) {
    static std::mt19937_64 generator{std::random_device{}()};
    fs::path path(target);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08llx.tmp",
                  static_cast<unsigned long long>(generator() & 0xffffffffULL));
    return (path.parent_path() / ("." + path.filename().string() + suffix)).string();
}

std::string Shown(const std::string& path) {
    return EscapeControlCharacters(path);
}

// A name whose status cannot be read (a folder without access) passes: creating
// the file beside it fails then, with the system's own reason.
bool IsRegularOrMissing(const fs::path& path) {
    std::error_code error;
    fs::file_type type = fs::symlink_status(path, error).type();
    return type == fs::file_type::regular || type == fs::file_type::not_found ||
           type == fs::file_type::none;
}
}  // namespace

std::string ResolveWriteTarget(const std::string& path) {
    if (path.find('\0') != std::string::npos) {
        throw VellixError("Cannot write " + Shown(path) + ": the name holds a NUL character");
    }
    fs::path current(path);
    for (int followed = 0;; ++followed) {
        std::error_code error;
        fs::file_status status = fs::symlink_status(current, error);
        if (status.type() != fs::file_type::symlink) break;
        if (followed == kMaxLinksFollowed) {
            throw VellixError("Cannot write " + Shown(path) +
                              ": its symbolic links go round in a loop");
        }
        fs::path next = fs::read_symlink(current, error);
        if (error) throw VellixError("Cannot write " + Shown(path) + ": " + error.message());
        // A relative link is taken from the folder the link is in.
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    if (!IsRegularOrMissing(current)) {
        throw VellixError("Cannot write " + Shown(path) +
                          (current == fs::path(path) ? "" : " (" + Shown(current.string()) + ")") +
                          ": it is not a regular file");
    }
    return current.string();
}

void AtomicFileWriter::FailAfterBytesForTests(int64_t bytes) {
    gFailAfterBytes = bytes;
}

void AtomicFileWriter::RaiseSignalAfterBytesForTests(int signalNumber, int64_t bytes) {
    gRaiseSignal = signalNumber;
    gRaiseAfterBytes = bytes;
}

AtomicFileWriter::AtomicFileWriter(std::string targetPath, bool ownerOnly)
    : target_(std::move(targetPath)),
      failAfter_(gFailAfterBytes),
      raiseSignal_(gRaiseSignal),
      raiseAfter_(gRaiseAfterBytes) {
    resolved_ = ResolveWriteTarget(target_);
    // Created new and exclusively: a name planted beside the target (a link to
    // another file) is never opened, only stepped around.
    for (int attempt = 0; attempt < kTempNameAttempts && !file_; ++attempt) {
        temp_ = TempNameBeside(resolved_);
        file_ = std::fopen(temp_.c_str(), "wbx");
        if (!file_ && errno != EEXIST) break;
    }
    if (!file_) {
        throw VellixError("Cannot create " + Shown(target_) + ": " + std::strerror(errno));
    }
    std::error_code error;
    if (ownerOnly && !RestrictToOwner(file_)) {
        const std::string why = std::strerror(errno);
        std::fclose(file_);
        file_ = nullptr;
        fs::remove(temp_, error);
        throw VellixError("Cannot keep " + Shown(target_) + " private: " + why);
    }
    fs::path absolute = fs::absolute(temp_, error);
    signalSlot_ = RemoveOnTerminationSignal(error ? temp_ : absolute.string());
}

AtomicFileWriter::~AtomicFileWriter() {
    if (file_) std::fclose(file_);
    if (!committed_) {
        std::error_code ignored;
        fs::remove(temp_, ignored);
    }
    ForgetOnTerminationSignal(signalSlot_);
}

void AtomicFileWriter::Fail(const std::string& why) {
    throw VellixError("Cannot write " + Shown(target_) + ": " + why);
}

void AtomicFileWriter::Write(const void* data, size_t size) {
    if (!file_) Fail("the file is already closed");
    if (raiseAfter_ >= 0 && written_ + size > static_cast<uint64_t>(raiseAfter_)) {
        std::fflush(file_);
        raiseAfter_ = -1;
        std::raise(raiseSignal_);
    }
    if (failAfter_ >= 0 && written_ + size > static_cast<uint64_t>(failAfter_)) {
        size_t part = static_cast<size_t>(static_cast<uint64_t>(failAfter_) - written_);
        std::fwrite(data, 1, part, file_);
        written_ += part;
        Fail(std::strerror(ENOSPC));
    }
    if (size != 0 && std::fwrite(data, 1, size, file_) != size) Fail(std::strerror(errno));
    written_ += size;
    // Large files go to the disk while the rest is still being written, so the
    // flush in Commit has little left to wait for.
    constexpr uint64_t kWriteBackStep = 4 << 20;
    if (written_ - handedToDisk_ >= kWriteBackStep) {
        StartWriteBack(file_, handedToDisk_, written_ - handedToDisk_);
        handedToDisk_ = written_;
    }
}

void AtomicFileWriter::Commit() {
    if (!file_) Fail("the file is already closed");
    bool flushed = FlushFileToDisk(file_);
    int flushError = errno;
    bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!flushed || !closed) Fail(std::strerror(flushed ? errno : flushError));
    // Something other than a file may have taken the target's place meanwhile.
    if (!IsRegularOrMissing(resolved_)) Fail("it is not a regular file");
    std::error_code error;
    // The new file keeps the access rights of the one it replaces.
    fs::file_status old = fs::status(resolved_, error);
    if (!error && fs::exists(old)) fs::permissions(temp_, old.permissions(), error);
    error.clear();
    fs::rename(temp_, resolved_, error);
    if (error) Fail(error.message());
    committed_ = true;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes, bool ownerOnly) {
    AtomicFileWriter writer(path, ownerOnly);
    writer.Write(bytes);
    writer.Commit();
}
