#include "AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "SystemCalls.h"
#include "VellixError.h"

namespace fs = std::filesystem;

namespace {
int64_t gFailAfterBytes = -1;

std::string TempNameBeside(const std::string& target) {
    static std::mt19937_64 generator{std::random_device{}()};
    fs::path path(target);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08llx.tmp",
                  static_cast<unsigned long long>(generator() & 0xffffffffULL));
    return (path.parent_path() / ("." + path.filename().string() + suffix)).string();
}
}  // namespace

void AtomicFileWriter::FailAfterBytesForTests(int64_t bytes) {
    gFailAfterBytes = bytes;
}

AtomicFileWriter::AtomicFileWriter(std::string targetPath)
    : target_(std::move(targetPath)), failAfter_(gFailAfterBytes) {
    temp_ = TempNameBeside(target_);
    file_ = std::fopen(temp_.c_str(), "wb");
    if (!file_) {
        throw VellixError("Cannot create " + target_ + ": " + std::strerror(errno));
    }
}

AtomicFileWriter::~AtomicFileWriter() {
    if (file_) std::fclose(file_);
    if (!committed_) {
        std::error_code ignored;
        fs::remove(temp_, ignored);
    }
}

void AtomicFileWriter::Fail(const std::string& why) {
    throw VellixError("Cannot write " + target_ + ": " + why);
}

void AtomicFileWriter::Write(const void* data, size_t size) {
    if (!file_) Fail("the file is already closed");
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
    std::error_code error;
    // The new file keeps the access rights of the one it replaces.
    fs::file_status old = fs::status(target_, error);
    if (!error && fs::exists(old)) fs::permissions(temp_, old.permissions(), error);
    error.clear();
    fs::rename(temp_, target_, error);
    if (error) Fail(error.message());
    committed_ = true;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    AtomicFileWriter writer(path);
    writer.Write(bytes);
    writer.Commit();
}
