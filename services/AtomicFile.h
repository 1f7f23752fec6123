#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Writes a file so that a failure never loses the previous one: the bytes go to a
// temporary file beside the target, which replaces the target only in Commit()
// once everything was written and flushed to disk. Destroying the writer without
// a successful Commit() removes the temporary file and leaves the target as it was.
class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(std::string targetPath);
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

  private:
    void Fail(const std::string& why);

    std::string target_;
    std::string temp_;
    std::FILE* file_ = nullptr;
    uint64_t written_ = 0;
    uint64_t handedToDisk_ = 0;
    int64_t failAfter_ = -1;
    bool committed_ = false;
};

// Writes a whole file through AtomicFileWriter. Throws VellixError on failure.
void WriteFileAtomically(const std::string& path, std::string_view bytes);
