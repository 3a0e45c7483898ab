// Files through POSIX with Windows semantics: creation modes, share modes, moves that fail on
// an existing target, and the platform's injected write faults.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "handles.h"
#include "kernel32_internal.h"
#include "tvxplat/faults.h"
#include "tvxplat/root.h"
#include "win32/kernel32.h"

namespace tvx {
namespace {

// Declared ahead because the two types need each other: OpenFiles keeps pointers to the open
// files, and a FileObject takes itself out of that set when it is destroyed.
struct FileObject;

// Open files by identity, for the share-mode checks.
struct OpenFiles {
    std::mutex lock;
    std::set<FileObject *> files;
    static OpenFiles &the() {
        static OpenFiles open;
        return open;
    }
};

// The object behind a file handle. It owns fd from the moment CreateFileA stores it, and access
// and share keep the mode asked for at opening, which later calls and later openings are checked
// against.
struct FileObject : KernelObject {
    int fd = -1;
    std::string path;
    DWORD access = 0;
    DWORD share = 0;
    // Device and inode identify the file itself, so two different paths to one file still meet in
    // the share checks.
    dev_t dev = 0;
    ino_t ino = 0;

    ~FileObject() override {
        {
            // Leaves the set before the members go away. A share check on another thread holds the
            // same lock while it reads them, so it finds a whole object or none.
            auto &open = OpenFiles::the();
            std::lock_guard guard(open.lock);
            open.files.erase(this);
        }
        if (fd >= 0)
            ::close(fd);
    }
};

bool reads(DWORD access) {
    return access & (GENERIC_READ | GENERIC_ALL);
}
bool writes(DWORD access) {
    return access & (GENERIC_WRITE | GENERIC_ALL);
}

// True when a new opening of (dev, ino) with this access and share mode conflicts with an
// opening already made.
bool share_conflict(dev_t dev, ino_t ino, DWORD access, DWORD share) {
    auto &open = OpenFiles::the();
    std::lock_guard guard(open.lock);
    for (auto *f : open.files) {
        if (f->dev != dev || f->ino != ino)
            continue;
        // The test runs both ways: the new access against the share mode of the earlier opening,
        // then the earlier access against the new share mode. If a file is open for reading with
        // FILE_SHARE_READ, a second reader must share reading too, and a writer is refused by the
        // second line. An access that neither reads nor writes conflicts with nothing.
        if ((reads(access) && !(f->share & FILE_SHARE_READ)) ||
            (writes(access) && !(f->share & FILE_SHARE_WRITE)) ||
            (reads(f->access) && !(share & FILE_SHARE_READ)) ||
            (writes(f->access) && !(share & FILE_SHARE_WRITE)))
            return true;
    }
    return false;
}

// DeleteFileA and MoveFileExA ask this before they touch a name, because POSIX would let them
// unlink or rename an open file. One opening without FILE_SHARE_DELETE is enough to block them.
bool open_without_delete_share(dev_t dev, ino_t ino) {
    auto &open = OpenFiles::the();
    std::lock_guard guard(open.lock);
    for (auto *f : open.files)
        if (f->dev == dev && f->ino == ino && !(f->share & FILE_SHARE_DELETE))
            return true;
    return false;
}

// The shared pointer keeps the file, and so its descriptor, alive for the length of the caller's
// work even if the handle is closed on another thread meanwhile. A handle of another kind is
// treated like an unknown one.
std::shared_ptr<FileObject> file_of(HANDLE h) {
    auto f = HandleTable::the().get_as<FileObject>(h);
    if (!f)
        SetLastError(ERROR_INVALID_HANDLE);
    return f;
}

// Sets the error and yields false, so that a BOOL function can fail in one return statement.
// Functions that return a number write `fail(...), 0`.
bool fail(DWORD code) {
    SetLastError(code);
    return false;
}

} // namespace

// Takes the errno value as an argument, so callers must pass it before another library call can
// overwrite it. Values without a case of their own end as ERROR_INVALID_FUNCTION.
DWORD win32_error_from_errno(int err) {
    switch (err) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
    case ENOTEMPTY:
        return ERROR_ALREADY_EXISTS;
    case ENOSPC:
        return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG:
        return ERROR_INVALID_NAME;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    default:
        return ERROR_INVALID_FUNCTION;
    }
}

} // namespace tvx

using namespace tvx;

extern "C" {

// Checks the path first, then turns access and creation into open flags, and registers the file
// only once its descriptor has passed every test. Each failure returns INVALID_HANDLE_VALUE, not
// null, with the last error set.
TVX_EXPORT HANDLE WINAPI CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES,
                                     DWORD creation, DWORD, HANDLE templateFile) {
    if (!name || !*name) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string path = native_path(name);
    struct stat st;
    bool existed = ::stat(path.c_str(), &st) == 0;
    // Only regular files are opened: a folder, a pipe or a device is refused as a folder is.
    if (existed && !S_ISREG(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // Must come before open: with O_TRUNC the open itself would already have emptied a file that
    // someone else holds.
    if (existed && share_conflict(st.st_dev, st.st_ino, access, share)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
    }
    // Non-blocking until the descriptor is known to be a regular file: a pipe put in the file's
    // place after the check above must not hold the open.
    int flags = O_CLOEXEC | O_NONBLOCK;
    if (reads(access) && writes(access))
        flags |= O_RDWR;
    else if (writes(access))
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    switch (creation) {
    case CREATE_NEW:
        flags |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        flags |= O_CREAT | O_TRUNC;
        break;
    case OPEN_EXISTING:
        break;
    case OPEN_ALWAYS:
        flags |= O_CREAT;
        break;
    case TRUNCATE_EXISTING:
        // Emptying a file is a write, so it is refused without write access.
        if (!writes(access)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        flags |= O_TRUNC;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // Only the making of a new file is refused here. A file that exists still opens under a
    // refused prefix, and WriteFile then refuses the data.
    if ((flags & O_CREAT) && !existed && TvxFaultWriteRefused(path.c_str())) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // A file made with a template takes the template's permissions, as it takes its attributes.
    std::optional<mode_t> templateMode;
    // A template handle that is not an open file is passed over without an error, and the mode
    // stays at 0644.
    if (auto model = templateFile ? HandleTable::the().get_as<FileObject>(templateFile) : nullptr)
        if (struct stat ts; ::fstat(model->fd, &ts) == 0)
            templateMode = ts.st_mode & 0777;
    int fd = ::open(path.c_str(), flags, templateMode.value_or(0644));
    if (fd < 0) {
        // An existing file has its own code here, unlike the general table. GetTempFileNameA
        // relies on it to tell a taken name from a real failure.
        SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : win32_error_from_errno(errno));
        return INVALID_HANDLE_VALUE;
    }
    // Looks at the descriptor rather than the path, so the dev and ino stored below belong to the
    // file that was really opened. Once it is known to be regular, O_NONBLOCK is taken off again.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // The umask may have removed bits from the mode given to open; fchmod puts the template's
    // exact bits in place. A file that was there before keeps its own.
    if (templateMode && !existed)
        ::fchmod(fd, *templateMode);
    auto file = std::make_shared<FileObject>();
    file->fd = fd;
    file->path = path;
    file->access = access;
    file->share = share;
    file->dev = st.st_dev;
    file->ino = st.st_ino;
    {
        // From here on, later openings, deletes and moves see this file's share mode. The set
        // holds a plain pointer, which does not keep the file open.
        auto &open = OpenFiles::the();
        std::lock_guard guard(open.lock);
        open.files.insert(file.get());
    }
    // The last error is set on success too: it is how a caller learns whether CREATE_ALWAYS or
    // OPEN_ALWAYS found a file or made one.
    SetLastError(existed && (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS)
                     ? ERROR_ALREADY_EXISTS
                     : NO_ERROR);
    return HandleTable::the().add(file);
}

TVX_EXPORT BOOL WINAPI ReadFile(HANDLE h, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED) {
    if (read)
        *read = 0;
    auto file = file_of(h);
    if (!file)
        return FALSE;
    if (!reads(file->access))
        return fail(ERROR_ACCESS_DENIED);
    // Asked after the handle and access checks, so a call that fails those does not use up a turn
    // of the fault plan.
    if (TvxFaultShouldFail(TVX_FAULT_FILE_READ))
        return fail(ERROR_READ_FAULT);
    DWORD done = 0;
    // One read may return less than was asked, so it is repeated until the buffer is full or the
    // file ends. EINTR only means a signal came in, and the read is tried again.
    while (done < toRead) {
        ssize_t n = ::read(file->fd, static_cast<char *>(buffer) + done, toRead - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(win32_error_from_errno(errno));
        }
        // End of file is not an error: the call returns TRUE with the bytes got so far, or 0 at
        // the very end, which is what stops the loop in CopyFileA.
        if (n == 0)
            break;
        done += DWORD(n);
    }
    if (read)
        *read = done;
    return TRUE;
}

TVX_EXPORT BOOL WINAPI WriteFile(HANDLE h, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                                 LPOVERLAPPED) {
    if (written)
        *written = 0;
    auto file = file_of(h);
    if (!file)
        return FALSE;
    if (!writes(file->access))
        return fail(ERROR_ACCESS_DENIED);
    if (TvxFaultShouldFail(TVX_FAULT_FILE_WRITE))
        return fail(ERROR_WRITE_FAULT);
    // Checked on each write, so a prefix refused after the file was opened still takes effect.
    if (TvxFaultWriteRefused(file->path.c_str()))
        return fail(ERROR_ACCESS_DENIED);
    // Only a test's free-space limit needs to know how much the file grows.
    if (TvxFaultFreeSpace(file->path.c_str()) != UINT64_MAX) {
        off_t pos = ::lseek(file->fd, 0, SEEK_CUR);
        struct stat st;
        ::fstat(file->fd, &st);
        // Only bytes past the present end count. With a size of 100, 30 bytes at position 90 grow
        // the file by 20, and 10 bytes at position 20 by nothing. At position 150, 10 bytes count
        // as 60, the gap included.
        uint64_t growth = uint64_t(std::max<int64_t>(0, int64_t(pos) + toWrite - st.st_size));
        // The space is taken before the first byte is written, so a write that does not fit leaves
        // the file unchanged.
        if (growth && !TvxFaultConsumeSpace(file->path.c_str(), growth))
            return fail(ERROR_DISK_FULL);
    }
    DWORD done = 0;
    while (done < toWrite) {
        ssize_t n = ::write(file->fd, static_cast<const char *>(buffer) + done, toWrite - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Bytes written before the error are in the file, so their number is reported along
            // with the failure.
            if (written)
                *written = done;
            return fail(win32_error_from_errno(errno));
        }
        done += DWORD(n);
    }
    if (written)
        *written = done;
    return TRUE;
}

TVX_EXPORT BOOL WINAPI SetFilePointerEx(HANDLE h, LARGE_INTEGER distance, PLARGE_INTEGER newPointer,
                                        DWORD method) {
    auto file = file_of(h);
    if (!file)
        return FALSE;
    int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    // Methods above FILE_END were given SEEK_END by the line above; this turns them away before
    // the value is used.
    if (method > FILE_END)
        return fail(ERROR_INVALID_PARAMETER);
    // The target is worked out here so that one before the start gets ERROR_NEGATIVE_SEEK; lseek
    // would report only EINVAL. In a file of 100 bytes, -10 from FILE_END gives 90, while -101
    // gives -1 and fails.
    off_t base = whence == SEEK_SET ? 0 : ::lseek(file->fd, 0, whence);
    if (base + distance.QuadPart < 0)
        return fail(ERROR_NEGATIVE_SEEK);
    off_t pos = ::lseek(file->fd, base + distance.QuadPart, SEEK_SET);
    if (pos < 0)
        return fail(win32_error_from_errno(errno));
    if (newPointer)
        newPointer->QuadPart = pos;
    return TRUE;
}

TVX_EXPORT DWORD WINAPI SetFilePointer(HANDLE h, LONG distance, PLONG distanceHigh, DWORD method) {
    LARGE_INTEGER d, out;
    // With a high part, the low part is taken as unsigned, or its top bit would spill into the
    // high half: high 1 and low -1 make 0x1FFFFFFFF. Without one, distance is signed and -1 means
    // one byte back.
    d.QuadPart = distanceHigh ? (int64_t(*distanceHigh) << 32) | uint32_t(distance) : distance;
    if (!SetFilePointerEx(h, d, &out, method))
        return INVALID_SET_FILE_POINTER;
    if (distanceHigh)
        *distanceHigh = LONG(out.QuadPart >> 32);
    // A low half of 0xFFFFFFFF is a possible position and equals INVALID_SET_FILE_POINTER. The
    // cleared error lets the caller tell the two apart.
    SetLastError(NO_ERROR);
    return DWORD(out.QuadPart);
}

TVX_EXPORT BOOL WINAPI GetFileSizeEx(HANDLE h, PLARGE_INTEGER size) {
    auto file = file_of(h);
    if (!file)
        return FALSE;
    struct stat st;
    if (::fstat(file->fd, &st) != 0)
        return fail(win32_error_from_errno(errno));
    size->QuadPart = st.st_size;
    return TRUE;
}

TVX_EXPORT DWORD WINAPI GetFileSize(HANDLE h, LPDWORD sizeHigh) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h, &size))
        return INVALID_FILE_SIZE;
    if (sizeHigh)
        *sizeHigh = DWORD(size.QuadPart >> 32);
    return DWORD(size.QuadPart);
}

TVX_EXPORT BOOL WINAPI DeleteFileA(LPCSTR name) {
    if (!name)
        return fail(ERROR_INVALID_PARAMETER);
    std::string path = native_path(name);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return fail(win32_error_from_errno(errno));
    if (S_ISDIR(st.st_mode))
        return fail(ERROR_ACCESS_DENIED);
    if (open_without_delete_share(st.st_dev, st.st_ino))
        return fail(ERROR_SHARING_VIOLATION);
    // The name goes at once. Handles that shared deletion keep working on the data until they are
    // closed.
    if (::unlink(path.c_str()) != 0)
        return fail(win32_error_from_errno(errno));
    return TRUE;
}

TVX_EXPORT BOOL WINAPI MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
    if (!from || !to)
        return fail(ERROR_INVALID_PARAMETER);
    std::string source = native_path(from), target = native_path(to);
    // Both faults come before the source is looked at, so an injected failure reports access
    // denied even for a missing source. A planned move fault ends the test without asking about
    // the prefix.
    if (TvxFaultShouldFail(TVX_FAULT_FILE_MOVE) || TvxFaultWriteRefused(target.c_str()))
        return fail(ERROR_ACCESS_DENIED);
    struct stat st;
    if (::stat(source.c_str(), &st) != 0)
        return fail(win32_error_from_errno(errno));
    if (open_without_delete_share(st.st_dev, st.st_ino))
        return fail(ERROR_SHARING_VIOLATION);
    if (flags & MOVEFILE_REPLACE_EXISTING) {
        // rename() replaces the target atomically: no moment without a file at `to`.
        if (::rename(source.c_str(), target.c_str()) != 0)
            return fail(win32_error_from_errno(errno));
        return TRUE;
    }
    // RENAME_NOREPLACE makes the kernel refuse an existing target in the same step as the move.
    // The EEXIST it returns becomes ERROR_ALREADY_EXISTS through the table.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            return fail(win32_error_from_errno(errno));
        // Reached where the kernel or the file system does not know the flag; the target is then
        // looked for separately. An EINVAL with another cause, such as moving a folder into
        // itself, comes back from the plain rename below.
        if (::access(target.c_str(), F_OK) == 0)
            return fail(ERROR_ALREADY_EXISTS);
        if (::rename(source.c_str(), target.c_str()) != 0)
            return fail(win32_error_from_errno(errno));
    }
    return TRUE;
}

TVX_EXPORT BOOL WINAPI MoveFileA(LPCSTR from, LPCSTR to) {
    return MoveFileExA(from, to, 0);
}

TVX_EXPORT BOOL WINAPI CopyFileA(LPCSTR from, LPCSTR to, BOOL failIfExists) {
    // The source is opened first, so a missing source leaves the target untouched. It shares
    // reading only, so a copy of a file onto itself fails with a sharing violation before
    // CREATE_ALWAYS can empty it.
    HANDLE in =
        CreateFileA(from, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE)
        return FALSE;
    HANDLE out = CreateFileA(to, GENERIC_WRITE, 0, nullptr,
                             failIfExists ? CREATE_NEW : CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        // Kept before CloseHandle, which may set an error of its own.
        DWORD err = GetLastError();
        CloseHandle(in);
        return fail(err);
    }
    char buf[65536];
    DWORD n = 0;
    BOOL ok = TRUE;
    while (ok && ReadFile(in, buf, sizeof buf, &n, nullptr) && n > 0) {
        DWORD w = 0;
        // Goes through WriteFile, so write faults, refused prefixes and space limits act on copies
        // too. After a failed write the loop stops.
        ok = WriteFile(out, buf, n, &w, nullptr) && w == n;
    }
    DWORD err = GetLastError();
    CloseHandle(in);
    CloseHandle(out);
    if (!ok) {
        // Must follow the closing of out, which was opened without FILE_SHARE_DELETE: while it is
        // open, DeleteFileA would refuse to remove the partial copy. The saved error is then set
        // again over what the delete left.
        DeleteFileA(to);
        return fail(err);
    }
    return TRUE;
}

TVX_EXPORT DWORD WINAPI GetFileAttributesA(LPCSTR name) {
    if (!name)
        return INVALID_FILE_ATTRIBUTES;
    struct stat st;
    if (::stat(native_path(name).c_str(), &st) != 0) {
        SetLastError(win32_error_from_errno(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    // The owner's write bit alone decides; SetFileAttributesA sets and clears the same bit.
    if (!(st.st_mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes;
}

TVX_EXPORT BOOL WINAPI SetFileAttributesA(LPCSTR name, DWORD attributes) {
    if (!name)
        return fail(ERROR_INVALID_PARAMETER);
    std::string path = native_path(name);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return fail(win32_error_from_errno(errno));
    mode_t mode = st.st_mode & 07777;
    // Read-only takes write permission from everyone, while clearing it gives it back to the owner
    // alone: 0644 becomes 0444 and then 0644 again. The other attribute bits are ignored.
    mode = (attributes & FILE_ATTRIBUTE_READONLY) ? mode & ~mode_t(0222) : mode | S_IWUSR;
    return ::chmod(path.c_str(), mode) == 0 ? TRUE : fail(win32_error_from_errno(errno));
}

TVX_EXPORT BOOL WINAPI CreateDirectoryA(LPCSTR name, LPSECURITY_ATTRIBUTES) {
    if (!name)
        return fail(ERROR_INVALID_PARAMETER);
    if (::mkdir(native_path(name).c_str(), 0755) != 0)
        return fail(win32_error_from_errno(errno));
    return TRUE;
}

TVX_EXPORT BOOL WINAPI SetCurrentDirectoryA(LPCSTR name) {
    if (!name)
        return fail(ERROR_INVALID_PARAMETER);
    // The working directory belongs to the process, so the change reaches all its threads.
    if (::chdir(native_path(name).c_str()) != 0)
        return fail(win32_error_from_errno(errno));
    return TRUE;
}

// A nonzero unique only builds a name and creates nothing. With zero, numbers are tried until a
// file could be created, and that empty file stays on disk to hold the name.
TVX_EXPORT UINT WINAPI GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR out) {
    if (!path || !out)
        return fail(ERROR_INVALID_PARAMETER), 0;
    std::string folder = path;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    // At most three characters of the prefix are used.
    std::string pre = prefix ? std::string(prefix).substr(0, 3) : "";
    auto name_for = [&](UINT n) {
        char tail[16];
        // Only the low 16 bits are used: 0x12345 gives 2345.TMP.
        std::snprintf(tail, sizeof tail, "%X.TMP", n & 0xFFFF);
        return folder + pre + tail;
    };
    if (unique) {
        std::string name = name_for(unique);
        // The caller's buffer is taken to hold MAX_PATH characters with the terminator, so the
        // name must be shorter than that before strcpy.
        if (name.size() >= MAX_PATH)
            return fail(ERROR_INVALID_NAME), 0;
        std::strcpy(out, name.c_str());
        return unique & 0xFFFF;
    }
    // Mixing the clock with the process id makes processes start at different numbers and meet
    // fewer taken names.
    UINT start = (GetTickCount() ^ UINT(::getpid())) & 0xFFFF;
    for (UINT i = 0; i < 0x10000; ++i) {
        // 0 is the failure result, so it is never handed out as a number; 1 is tried in its place.
        UINT n = ((start + i) & 0xFFFF) ? (start + i) & 0xFFFF : 1;
        std::string name = name_for(n);
        if (name.size() >= MAX_PATH)
            return fail(ERROR_INVALID_NAME), 0;
        // CREATE_NEW tests and creates in one step, so two callers cannot be given the same name.
        HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            std::strcpy(out, name.c_str());
            return n;
        }
        // Only a taken name is worth another try. An unwritable folder, for example, would fail in
        // the same way 65536 times.
        if (GetLastError() != ERROR_FILE_EXISTS)
            return 0;
    }
    return 0;
}

TVX_EXPORT DWORD WINAPI GetFullPathNameA(LPCSTR name, DWORD size, LPSTR buffer, LPSTR *filePart) {
    if (!name)
        return fail(ERROR_INVALID_PARAMETER), 0;
    std::string full = windows_path(native_path(name));
    DWORD n = copy_out_path(full, buffer, size);
    // filePart points into buffer, so it is set only when the returned length shows that the path
    // fitted.
    if (filePart && buffer && n < size) {
        char *slash = std::strrchr(buffer, full.find('\\') != std::string::npos ? '\\' : '/');
        *filePart = slash ? slash + 1 : buffer;
    }
    return n;
}

TVX_EXPORT DWORD WINAPI SearchPathA(LPCSTR path, LPCSTR fileName, LPCSTR extension, DWORD size,
                                    LPSTR buffer, LPSTR *filePart) {
    if (!fileName)
        return fail(ERROR_INVALID_PARAMETER), 0;
    std::string file = fileName;
    // A dot anywhere in the name counts as an extension and keeps the given one from being added.
    if (extension && file.find('.') == std::string::npos)
        file += extension;
    std::vector<std::string> folders;
    if (path) {
        std::string list = path;
        size_t i = 0;
        while (i <= list.size()) {
            size_t j = list.find(';', i);
            if (j == std::string::npos)
                j = list.size();
            // Empty entries are skipped: "A;;B" gives A and B. A list that ends in a semicolon
            // adds nothing for its tail.
            if (j > i)
                folders.push_back(list.substr(i, j - i));
            i = j + 1;
        }
    } else {
        folders = {".", "C:\\WINDOWS\\SYSTEM32", "C:\\WINDOWS"};
    }
    // True for a name with a separator or a colon, so sub\x.txt is also looked up as it stands and
    // not in the folders.
    bool absolute = file.find_first_of("\\/:") != std::string::npos;
    // One entry, so that the loop runs once; its text is not used in this case.
    if (absolute)
        folders = {""};
    for (const auto &folder : folders) {
        std::string candidate = absolute ? file : folder + "\\" + file;
        std::string native = native_path(candidate);
        struct stat st;
        // The first match wins, so the order of the folders is the order of preference. Folders of
        // that name are passed over.
        if (::stat(native.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
            return GetFullPathNameA(native.c_str(), size, buffer, filePart);
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
}

} // extern "C"
