// Reading the font store's files: only regular files are opened, so that a named pipe or a device
// among the fonts never blocks a scan, and a file's stamp tells when it changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace tvx::fonts {

// A file's size and modification time; size -1 when it is missing or not a regular file.
struct FileStamp {
    int64_t size = -1;
    int64_t mtime_ns = 0;
    bool operator==(const FileStamp &) const = default;
};

FileStamp stamp_of(const std::string &path);

inline bool is_regular_file(const std::string &path) {
    return stamp_of(path).size >= 0;
}

// An open file descriptor, closed with the holder.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor &operator=(FileDescriptor &&other) noexcept;
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor();

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // The stamp of the open file (size -1 when it cannot be asked).
    FileStamp stamp() const;

private:
    int fd_ = -1;
};

// Opens a file for reading when it is a regular file; a pipe or a device is refused without
// waiting for a writer.
FileDescriptor open_regular_file(const std::string &path);

// Reads up to `count` bytes at `offset`, across short reads and interruptions; the number read
// (less at the end of the file or on an error).
size_t read_at(const FileDescriptor &file, uint64_t offset, void *buffer, size_t count);

// The first bytes of an open file, at most `limit` of them; empty when it cannot be read.
std::string read_contents(const FileDescriptor &file, size_t limit);

} // namespace tvx::fonts
