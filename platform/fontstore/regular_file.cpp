// Opening and reading the font store's files without blocking on anything but a regular file.
#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tvx::fonts {
namespace {

FileStamp stamp_from(const struct stat &st) {
    if (!S_ISREG(st.st_mode))
        return {};
    return {int64_t(st.st_size), int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

} // namespace

FileStamp stamp_of(const std::string &path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return stamp_from(st);
}

FileDescriptor &FileDescriptor::operator=(FileDescriptor &&other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0)
        ::close(fd_);
}

FileStamp FileDescriptor::stamp() const {
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return {};
    return stamp_from(st);
}

FileDescriptor open_regular_file(const std::string &path) {
    // Without O_NONBLOCK the open of a pipe waits for a writer; the descriptor is asked what it
    // is, so that nothing can be swapped in between a check and the open.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file || file.stamp().size < 0)
        return {};
    int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return {};
    return file;
}

size_t read_at(const FileDescriptor &file, uint64_t offset, void *buffer, size_t count) {
    auto *out = static_cast<unsigned char *>(buffer);
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::pread(file.get(), out + done, count - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    return done;
}

std::string read_contents(const FileDescriptor &file, size_t limit) {
    FileStamp stamp = file.stamp();
    if (stamp.size < 0)
        return {};
    std::string bytes(std::min<uint64_t>(uint64_t(stamp.size), limit), '\0');
    bytes.resize(read_at(file, 0, bytes.data(), bytes.size()));
    return bytes;
}

} // namespace tvx::fonts
