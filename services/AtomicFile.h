#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The file that writing to path replaces: path itself, or the file at the end of
// the chain of symbolic links that path names, so a write through a link changes
// the file the user keeps there and leaves the link a link. A dangling link
// gives the name it points to, which the write then creates. Throws VellixError
// when that file exists but is no regular file (a folder, FIFO or device), when
// the links go round in a loop, or when path holds a NUL.
std::string ResolveWriteTarget(const std::string& path);

// Writes a file so that a failure never loses the previous one: the bytes go to a
// temporary file beside the target, which replaces the target only in Commit()
// once everything was written and flushed to disk. Destroying the writer without
// a successful Commit(), or ending the program by a signal meanwhile, removes the
// temporary file and leaves the target as it was. Only regular files (or new
// names) are written, through symbolic links as ResolveWriteTarget says.
class AtomicFileWriter {
  public:
    // ownerOnly: the file is readable and writable by its owner alone from the
    // moment it is created (a copy of unsaved work).
    explicit AtomicFileWriter(std::string targetPath, bool ownerOnly = false);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Throws VellixError when the temporary file cannot be created or written.
    void Write(const void* data, size_t size);
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
    void Commit();

    uint64_t BytesWritten() const { return written_; }
    const std::string& TargetPath() const { return target_; }

    // Test seam: a writer made after this call fails once it has written this
    // many bytes in all, as a full disk would. A negative value turns it off.
    static void FailAfterBytesForTests(int64_t bytes);
    // Test seam: a writer made after this call raises the signal once it has
    // written this many bytes in all, as Ctrl-C in the middle of a save would.
    static void RaiseSignalAfterBytesForTests(int signalNumber, int64_t bytes);

  private:
    [[noreturn]] void Fail(const std::string& why);

    std::string target_;
    std::string resolved_;  // target_ with its links followed
    std::string temp_;
    int signalSlot_ = -1;
    std::FILE* file_ = nullptr;
    uint64_t written_ = 0;
    uint64_t handedToDisk_ = 0;
    int64_t failAfter_ = -1;
    int raiseSignal_ = 0;
    int64_t raiseAfter_ = -1;
    bool committed_ = false;
};

// Writes a whole file through AtomicFileWriter. Throws VellixError on failure.
void WriteFileAtomically(const std::string& path, std::string_view bytes, bool ownerOnly = false);
