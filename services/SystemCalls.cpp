#include "SystemCalls.h"

#include <cstdlib>

#ifdef _WIN32
#include <io.h>
#include <stdlib.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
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
