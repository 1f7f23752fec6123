#include "SystemCalls.h"

#include <atomic>
#include <csignal>
#include <cstdlib>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <stdio.h>
#include <stdlib.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

bool FlushFileToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

void StartWriteBack(std::FILE* file, uint64_t offset, uint64_t length) {
#ifdef __linux__
    if (std::fflush(file) != 0) return;
    ::sync_file_range(fileno(file), static_cast<off_t>(offset), static_cast<off_t>(length),
                      SYNC_FILE_RANGE_WRITE);
#else
    (void)file, (void)offset, (void)length;
#endif
}

void SetEnvironmentValue(const std::string& name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name.c_str(), value.c_str());
#else
    if (value.empty()) {
        unsetenv(name.c_str());
    } else {
        setenv(name.c_str(), value.c_str(), 1);
    }
#endif
}

std::string GetEnvironmentValue(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? std::string(value) : std::string();
}

FileReadResult ReadRegularFile(const std::string& path, std::string& contents, size_t maxBytes,
                               std::string& why) {
#ifdef _WIN32
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return FileReadResult::NotARegularFile;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = std::strerror(errno);
        return FileReadResult::Failed;
    }
    auto size = std::filesystem::file_size(path, error);
    std::string bytes(std::min<uintmax_t>(error ? 0 : size, maxBytes), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) {
        why = "read error";
        return FileReadResult::Failed;
    }
    contents = std::move(bytes);
    return FileReadResult::Read;
#else
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return FileReadResult::NotARegularFile;
        why = std::strerror(errno);
        return FileReadResult::Failed;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return FileReadResult::NotARegularFile;
    }
    std::string bytes(std::min(static_cast<size_t>(status.st_size), maxBytes), '\0');
    size_t got = 0;
    // A file that shrank meanwhile ends early; one that grew is read up to its
    // size at opening.
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return FileReadResult::Failed;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    contents = std::move(bytes);
    return FileReadResult::Read;
#endif
}

bool AppendToRegularFile(const std::string& path, std::string_view bytes, std::string& why) {
    if (path.find('\0') != std::string::npos) {
        why = "the name holds a NUL character";
        return false;
    }
#ifdef _WIN32
    std::error_code error;
    auto type = std::filesystem::symlink_status(path, error).type();
    if (type != std::filesystem::file_type::not_found &&
        type != std::filesystem::file_type::regular) {
        why = "it is not a regular file";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) {
        why = std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!written) why = std::strerror(errno);
    if (std::fclose(file) != 0 && written) {
        why = std::strerror(errno);
        written = false;
    }
    return written;
#else
    // O_NOFOLLOW refuses a link in the log's place; O_NONBLOCK keeps a FIFO there
    // from blocking the open, and the status of the open file refuses it after.
    int fd = ::open(path.c_str(),
                    O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = errno == ELOOP ? "it is a symbolic link, not a regular file" : std::strerror(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        why = "it is not a regular file";
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = std::strerror(n < 0 ? errno : ENOSPC);
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
#endif
}

namespace {
// The files to remove when a signal ends the program. The handler may only read
// these plain arrays and call unlink: no allocation, no locks.
constexpr int kRemovalSlots = 8;
constexpr size_t kMaxRemovalPath = 4096;
char gRemovalPaths[kRemovalSlots][kMaxRemovalPath];
volatile std::sig_atomic_t gRemovalArmed[kRemovalSlots];

#ifdef _WIN32
constexpr int kTerminationSignals[] = {SIGINT, SIGTERM};
#else
constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP};
#endif

extern "C" void RemoveFilesAndEnd(int signalNumber) {
    for (int i = 0; i < kRemovalSlots; ++i) {
        if (!gRemovalArmed[i]) continue;
#ifdef _WIN32
        _unlink(gRemovalPaths[i]);
#else
        ::unlink(gRemovalPaths[i]);
#endif
    }
    // The handler was reset to the default action on entry, so the signal raised
    // again ends the program as it would have without us.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// Installs the handler for every termination signal that still has its default
// action; an ignored signal (nohup, a background job) or another handler is left
// alone. Asked again on every registration: a forked child may have reset them.
void InstallRemovalHandlers() {
    for (int signalNumber : kTerminationSignals) {
#ifdef _WIN32
        auto previous = std::signal(signalNumber, RemoveFilesAndEnd);
        if (previous != SIG_DFL && previous != SIG_ERR && previous != RemoveFilesAndEnd) {
            std::signal(signalNumber, previous);
        }
#else
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0) continue;
        if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
        struct sigaction action {};
        action.sa_handler = RemoveFilesAndEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signalNumber, &action, nullptr);
#endif
    }
}
}  // namespace

int RemoveOnTerminationSignal(const std::string& path) {
    if (path.size() >= kMaxRemovalPath || path.find('\0') != std::string::npos) return -1;
    // Files are written from more than one thread (a recovery copy beside a save).
    static std::mutex claiming;
    const std::lock_guard<std::mutex> lock(claiming);
    for (int slot = 0; slot < kRemovalSlots; ++slot) {
        if (gRemovalArmed[slot]) continue;
        std::memcpy(gRemovalPaths[slot], path.c_str(), path.size() + 1);
        // The path is complete before the handler may read it.
        std::atomic_signal_fence(std::memory_order_seq_cst);
        gRemovalArmed[slot] = 1;
        InstallRemovalHandlers();
        return slot;
    }
    return -1;
}

void ForgetOnTerminationSignal(int slot) {
    if (slot < 0 || slot >= kRemovalSlots) return;
    gRemovalArmed[slot] = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

bool RestrictToOwner(std::FILE* file) {
#ifdef _WIN32
    // A file in the user's own profile folder is the user's alone already.
    (void)file;
    return true;
#else
    return ::fchmod(::fileno(file), S_IRUSR | S_IWUSR) == 0;
#endif
}

int64_t CurrentProcessId() {
#ifdef _WIN32
    return static_cast<int64_t>(_getpid());
#else
    return static_cast<int64_t>(::getpid());
#endif
}

bool ProcessIsRunning(int64_t processId) {
    if (processId <= 0) return false;
#ifdef _WIN32
    return true;
#else
    // A process of another user answers EPERM: it runs all the same.
    return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
#endif
}

FileStamp StampOfFile(const std::string& path) {
    FileStamp stamp;
#ifdef _WIN32
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return stamp;
    stamp.exists = true;
    stamp.size = size;
    stamp.modifiedNs = std::filesystem::last_write_time(path, error).time_since_epoch().count();
#else
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return stamp;
    stamp.exists = true;
    stamp.device = static_cast<uint64_t>(status.st_dev);
    stamp.fileNumber = static_cast<uint64_t>(status.st_ino);
    stamp.size = static_cast<uint64_t>(status.st_size);
    stamp.modifiedNs = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 +
                       static_cast<int64_t>(status.st_mtim.tv_nsec);
#endif
    return stamp;
}

bool OpenFolderNoFollow(const std::string& path, OpenedFolder& folder, std::string& why) {
    if (path.find('\0') != std::string::npos) {
        why = "the name holds a NUL character";
        return false;
    }
    folder.path = path;
#ifdef _WIN32
    // No handle: the names are joined to the path, which is checked once here.
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    if (error || status.type() != std::filesystem::file_type::directory) {
        why = error ? error.message() : "it is no folder";
        return false;
    }
    folder.handle = 0;
    return true;
#else
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why = errno == ELOOP || errno == ENOTDIR
                  ? "it is no folder (a symbolic link is not followed)"
                  : std::strerror(errno);
        return false;
    }
    folder.handle = fd;
    return true;
#endif
}

void CloseFolder(OpenedFolder& folder) {
#ifndef _WIN32
    if (folder.handle >= 0) ::close(static_cast<int>(folder.handle));
#endif
    folder.handle = -1;
}

FolderEntryKind GetFolderEntryKind(const OpenedFolder& folder, const std::string& name) {
#ifdef _WIN32
    std::error_code error;
    const auto type =
        std::filesystem::symlink_status(std::filesystem::path(folder.path) / name, error).type();
    if (type == std::filesystem::file_type::not_found) return FolderEntryKind::Missing;
    return type == std::filesystem::file_type::regular ? FolderEntryKind::RegularFile
                                                       : FolderEntryKind::Other;
#else
    struct stat status {};
    if (::fstatat(static_cast<int>(folder.handle), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) !=
        0) {
        return errno == ENOENT ? FolderEntryKind::Missing : FolderEntryKind::Other;
    }
    return S_ISREG(status.st_mode) ? FolderEntryKind::RegularFile : FolderEntryKind::Other;
#endif
}

intptr_t CreateNewFileInFolder(const OpenedFolder& folder, const std::string& name, bool& exists,
                               std::string& why) {
    exists = false;
    if (name.find('\0') != std::string::npos || name.find('/') != std::string::npos) {
        why = "the name is no plain file name";
        return -1;
    }
#ifdef _WIN32
    const std::string path = (std::filesystem::path(folder.path) / name).string();
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file) {
        exists = errno == EEXIST;
        why = std::strerror(errno);
        return -1;
    }
    return reinterpret_cast<intptr_t>(file);
#else
    int fd = ::openat(static_cast<int>(folder.handle), name.c_str(),
                      O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        exists = errno == EEXIST;
        why = std::strerror(errno);
        return -1;
    }
    return fd;
#endif
}

bool WriteAllToFile(intptr_t file, std::string_view bytes, std::string& why) {
#ifdef _WIN32
    auto* stream = reinterpret_cast<std::FILE*>(file);
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) {
        why = std::strerror(errno);
        return false;
    }
    return true;
#else
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(static_cast<int>(file), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = std::strerror(n < 0 ? errno : ENOSPC);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
#endif
}

bool CloseCreatedFile(intptr_t file, std::string& why) {
#ifdef _WIN32
    if (std::fclose(reinterpret_cast<std::FILE*>(file)) != 0) {
#else
    if (::close(static_cast<int>(file)) != 0) {
#endif
        why = std::strerror(errno);
        return false;
    }
    return true;
}

bool RenameInFolder(const OpenedFolder& folder, const std::string& from, const std::string& to,
                    std::string& why) {
#ifdef _WIN32
    std::error_code error;
    const std::filesystem::path base(folder.path);
    std::filesystem::rename(base / from, base / to, error);
    if (error) why = error.message();
    return !error;
#else
    const int fd = static_cast<int>(folder.handle);
    if (::renameat(fd, from.c_str(), fd, to.c_str()) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
#endif
}

bool RemoveFromFolder(const OpenedFolder& folder, const std::string& name) {
#ifdef _WIN32
    std::error_code error;
    return std::filesystem::remove(std::filesystem::path(folder.path) / name, error);
#else
    return ::unlinkat(static_cast<int>(folder.handle), name.c_str(), 0) == 0;
#endif
}
