/*
 * Keeps copies of unsaved database images in a per-user recovery folder, plus lock files that show
 * which process works on a file. A copy's name combines a hash of the source's full path with the
 * writing process's id, and a companion .source file beside it holds that full path.
 * FindLeftRecoveryCopies later selects copies whose process has ended, whose companion matches the
 * file and which are newer than its last save. The lock file holds the id of the process that took
 * it.
 */
#include "RecoveryStore.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <system_error>

#include "AtomicFile.h"
#include "SystemCalls.h"
#include "VellixError.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kUntitled = "untitled";
constexpr const char* kCopyExtension = ".pdb";
constexpr const char* kSourceExtension = ".source";

// The file's own full path, links followed where they exist, so that two ways of
// naming one file find one copy.
std::string FullPath(const std::string& path) {
    std::error_code error;
    // weakly_canonical follows links in the part of the path that exists, so a link and its target
    // hash alike.
    fs::path full = fs::weakly_canonical(fs::absolute(path, error), error);
    // On failure the path is normalized as text alone, which still gives a stable name.
    return error ? fs::path(path).lexically_normal().string() : full.string();
}

// The part of a copy's name that says which file it belongs to.
std::string NameOf(const std::string& sourcePath) {
    // The hex digits of the hash never spell "untitled", so untitled copies cannot be mistaken for
    // a file's copies.
    if (sourcePath.empty()) return kUntitled;
    // FNV-1a: stable across runs and builds, unlike std::hash.
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : FullPath(sourcePath)) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string name(16, '0');
    // Each step takes the lowest four bits into the rightmost free place, so the name is the
    // 64-bit hash in sixteen hex digits, most significant first.
    for (int i = 15; i >= 0; --i, hash >>= 4) name[static_cast<size_t>(i)] = kDigits[hash & 15];
    return name;
}

std::string CompanionOf(const std::string& copyPath) {
    // "<name>-4242.pdb" gets the companion "<name>-4242.source".
    return fs::path(copyPath).replace_extension(kSourceExtension).string();
}

std::string ReadSmallFile(const std::string& path) {
    // An unreadable file gives "", which matches only an untitled copy's companion.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

std::string RecoveryFolder() {
    std::string state = GetEnvironmentValue("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is invalid and ignored.
    if (state.empty() || !fs::path(state).is_absolute()) {
        const std::string home = GetEnvironmentValue("HOME");
        // Without HOME the folder is relative to the current folder.
        state = (home.empty() ? fs::path(".local") / "state" : fs::path(home) / ".local" / "state")
                    .string();
    }
    return (fs::path(state) / "vellix" / "recovery").string();
}

std::string RecoveryCopyPath(const std::string& sourcePath) {
    // The process id keeps two running windows on one file from writing the same copy, e.g.
    // "<hash>-4242.pdb" for process 4242.
    const std::string name = NameOf(sourcePath) + "-" + std::to_string(CurrentProcessId());
    return (fs::path(RecoveryFolder()) / (name + kCopyExtension)).string();
}

void WriteRecoveryCopy(const std::string& sourcePath, std::string_view databaseImage) {
    const fs::path folder = RecoveryFolder();
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        throw VellixError("Cannot create the recovery folder " + folder.string() + ": " +
                          error.message());
    }
    // The copies hold the user's unsaved work: nobody else may list or read them.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    const std::string copy = RecoveryCopyPath(sourcePath);
    // The companion is written first, so a copy that exists always has one; an untitled copy's
    // companion is empty.
    WriteFileAtomically(CompanionOf(copy), sourcePath.empty() ? "" : FullPath(sourcePath), true);
    WriteFileAtomically(copy, databaseImage, true);
}

void RemoveRecoveryCopy(const std::string& copyPath) {
    std::error_code ignored;
    fs::remove(copyPath, ignored);
    fs::remove(CompanionOf(copyPath), ignored);
}

std::vector<RecoveryCopy> FindLeftRecoveryCopies(const std::string& sourcePath) {
    const std::string prefix = NameOf(sourcePath) + "-";
    const std::string full = sourcePath.empty() ? "" : FullPath(sourcePath);
    std::error_code error;
    const fs::file_time_type saved =
        sourcePath.empty() ? fs::file_time_type::min() : fs::last_write_time(sourcePath, error);
    const bool fileIsGone = static_cast<bool>(error);
    std::vector<RecoveryCopy> copies;
    // A missing or unreadable recovery folder yields no copies.
    for (const fs::directory_entry& entry : fs::directory_iterator(RecoveryFolder(), error)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != kCopyExtension || stem.rfind(prefix, 0) != 0) continue;
        int64_t process = 0;
        try {
            process = std::stoll(stem.substr(prefix.size()));
        } catch (const std::exception&) {
            continue;
        }
        // Copies of this process and of any process still running are in use and are not offered.
        if (process == CurrentProcessId() || ProcessIsRunning(process)) continue;
        // Only copies of this very file: two paths may share a name by chance.
        if (ReadSmallFile(CompanionOf(entry.path().string())) != full) continue;
        std::error_code timeError;
        const fs::file_time_type written = entry.last_write_time(timeError);
        // A copy no newer than the file's last save holds nothing the file lacks.
        if (timeError || (!fileIsGone && written <= saved)) continue;
        copies.push_back({entry.path().string(), sourcePath, written});
    }
    // Newest first, so the first entry is the most recent unsaved work.
    std::sort(copies.begin(), copies.end(),
              [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.written > b.written; });
    return copies;
}

namespace {
std::string LockPath(const std::string& sourcePath) {
    return (fs::path(RecoveryFolder()) / (NameOf(sourcePath) + ".lock")).string();
}

int64_t LockOwner(const std::string& lockPath) {
    try {
        // A lock that is missing, unreadable or not a number names no owner (0).
        return std::stoll(ReadSmallFile(lockPath));
    } catch (const std::exception&) {
        return 0;
    }
}
}  // namespace

int64_t LockHolder(const std::string& sourcePath) {
    if (sourcePath.empty()) return 0;
    const int64_t owner = LockOwner(LockPath(sourcePath));
    // 0 when the lock names this process or one that is not running, so a stale lock never blocks.
    return owner != CurrentProcessId() && ProcessIsRunning(owner) ? owner : 0;
}

void TakeLock(const std::string& sourcePath) {
    if (sourcePath.empty()) return;
    std::error_code error;
    fs::create_directories(RecoveryFolder(), error);
    fs::permissions(RecoveryFolder(), fs::perms::owner_all, fs::perm_options::replace, error);
    try {
        // Any lock already there is replaced outright, whichever process held it.
        WriteFileAtomically(LockPath(sourcePath), std::to_string(CurrentProcessId()), true);
    } catch (const std::exception&) {
        // Without a lock the file is still worked on; only the warning to a
        // second window is lost.
    }
}

void ReleaseLock(const std::string& sourcePath) {
    if (sourcePath.empty()) return;
    const std::string lock = LockPath(sourcePath);
    // Only this process's own lock is removed; a lock taken since by another process survives.
    if (LockOwner(lock) != CurrentProcessId()) return;
    std::error_code ignored;
    fs::remove(lock, ignored);
}
