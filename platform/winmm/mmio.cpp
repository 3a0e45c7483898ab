// mmio over kernel32 files, with RIFF's chunk rules: descending searches within the parent,
// ascending patches the size of a chunk that was written and pads odd sizes to even.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "win32/kernel32.h"
#include "win32/mmsystem.h"

namespace {

// An open file with the I/O buffer that MMIO_ALLOCBUF asks for: reads fill it from the file,
// writes collect in it until a seek elsewhere, a flush or the close; a read of a buffer's worth
// or more that the buffer does not hold goes straight to the caller's memory. Without a buffer
// every call goes straight to the file. The handle is only moved when it is not already where
// the next call starts.
class MmioFile {
public:
    MmioFile(HANDLE file, bool writable, size_t bufferSize)
        : file_(file), writable_(writable), buffer_(bufferSize) {}

    bool writable() const { return writable_; }
    HANDLE handle() const { return file_; }
    int64_t tell() const { return pos_; }

    bool seek(int64_t to) {
        if (to < 0)
            return false;
        if (to == pos_)
            return true; // collected writes go on where they are
        if (dirty_ && !flush())
            return false;
        pos_ = to;
        return true;
    }

    int64_t size() {
        if (dirty_ && !flush())
            return -1;
        LARGE_INTEGER size{};
        return GetFileSizeEx(file_, &size) ? size.QuadPart : -1;
    }

    // Reads up to n bytes; -1 on an error.
    int64_t read(void *out, size_t n) {
        if (dirty_ && !flush())
            return -1;
        if (buffer_.empty())
            return direct_read(out, n);
        size_t done = 0;
        while (done < n) {
            if (pos_ < bufStart_ || pos_ >= bufStart_ + int64_t(bufLength_)) {
                if (n - done >= buffer_.size()) {
                    int64_t got = direct_read(static_cast<char *>(out) + done, n - done);
                    if (got < 0)
                        return -1;
                    done += size_t(got);
                    break;
                }
                if (!fill())
                    return -1;
                if (bufLength_ == 0)
                    break; // end of the file
            }
            size_t at = size_t(pos_ - bufStart_);
            size_t take = std::min(n - done, bufLength_ - at);
            std::memcpy(static_cast<char *>(out) + done, buffer_.data() + at, take);
            done += take;
            pos_ += int64_t(take);
        }
        return int64_t(done);
    }

    bool write(const void *in, size_t n) {
        if (buffer_.empty())
            return direct_write(in, n);
        // A write that does not continue the collected bytes starts a new run.
        if (!dirty_ || pos_ != bufStart_ + int64_t(bufLength_) || bufLength_ + n > buffer_.size()) {
            if (dirty_ && !flush())
                return false;
            bufStart_ = pos_;
            bufLength_ = 0;
            if (n > buffer_.size())
                return direct_write(in, n);
        }
        std::memcpy(buffer_.data() + bufLength_, in, n);
        bufLength_ += n;
        pos_ += int64_t(n);
        dirty_ = true;
        return true;
    }

    // Writes collected bytes out; the read view of the buffer is dropped.
    bool flush() {
        if (!dirty_)
            return true;
        dirty_ = false;
        int64_t resume = pos_;
        pos_ = bufStart_;
        bool ok = direct_write(buffer_.data(), bufLength_);
        pos_ = resume;
        bufLength_ = 0;
        return ok;
    }

private:
    // Moves the handle to pos_ unless it is there.
    bool place() {
        if (handlePos_ == pos_)
            return true;
        LARGE_INTEGER to{};
        to.QuadPart = pos_;
        handlePos_ = SetFilePointerEx(file_, to, nullptr, FILE_BEGIN) ? pos_ : kUnknown;
        return handlePos_ == pos_;
    }

    // Reads at pos_; the handle's position after it, unknown on a failure.
    bool read_at(void *out, size_t n, DWORD *got) {
        if (!place() || !ReadFile(file_, out, DWORD(n), got, nullptr)) {
            handlePos_ = kUnknown;
            return false;
        }
        handlePos_ = pos_ + *got;
        return true;
    }

    int64_t direct_read(void *out, size_t n) {
        DWORD got = 0;
        if (!read_at(out, n, &got))
            return -1;
        pos_ += got;
        return got;
    }

    bool direct_write(const void *in, size_t n) {
        DWORD put = 0;
        if (!place() || !WriteFile(file_, in, DWORD(n), &put, nullptr) || put != n) {
            handlePos_ = kUnknown;
            return false;
        }
        pos_ += int64_t(n);
        handlePos_ = pos_;
        return true;
    }

    bool fill() {
        bufStart_ = pos_;
        bufLength_ = 0;
        DWORD got = 0;
        if (!read_at(buffer_.data(), buffer_.size(), &got))
            return false;
        bufLength_ = got;
        return true;
    }

    static constexpr int64_t kUnknown = -1;

    HANDLE file_;
    bool writable_;
    std::vector<char> buffer_;
    int64_t pos_ = 0;
    int64_t handlePos_ = 0; // a new handle stands at the start
    int64_t bufStart_ = 0;
    size_t bufLength_ = 0;
    bool dirty_ = false;
};

// Larger than the platform's 8 KB default: the size is not observable here and fewer system calls
// keep large copies near the speed of a plain file copy.
constexpr size_t kDefaultBuffer = 65536;

MmioFile *file_of(HMMIO h) {
    return reinterpret_cast<MmioFile *>(h);
}

UINT open_error(DWORD err) {
    switch (err) {
    case ERROR_FILE_NOT_FOUND:
        return MMIOERR_FILENOTFOUND;
    case ERROR_PATH_NOT_FOUND:
        return MMIOERR_PATHNOTFOUND;
    case ERROR_ACCESS_DENIED:
        return MMIOERR_ACCESSDENIED;
    case ERROR_SHARING_VIOLATION:
        return MMIOERR_SHARINGVIOLATION;
    case ERROR_TOO_MANY_OPEN_FILES:
        return MMIOERR_TOOMANYOPENFILES;
    default:
        return MMIOERR_CANNOTOPEN;
    }
}

int64_t tell(MmioFile *f) {
    return f->tell();
}
bool seek_to(MmioFile *f, int64_t offset) {
    return f->seek(offset);
}
bool read_exact(MmioFile *f, void *out, DWORD n) {
    return f->read(out, n) == int64_t(n);
}
bool write_exact(MmioFile *f, const void *in, DWORD n) {
    return f->write(in, n);
}

bool read_u32(MmioFile *f, DWORD *v) {
    uint8_t b[4];
    if (!read_exact(f, b, 4))
        return false;
    *v = DWORD(b[0]) | DWORD(b[1]) << 8 | DWORD(b[2]) << 16 | DWORD(b[3]) << 24;
    return true;
}

bool write_u32(MmioFile *f, DWORD v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return write_exact(f, b, 4);
}

int64_t file_size(MmioFile *f) {
    return f->size();
}

} // namespace

extern "C" {

TVX_EXPORT HMMIO WINAPI mmioOpenA(LPSTR name, LPMMIOINFO info, DWORD flags) {
    auto fail = [&](UINT code) -> HMMIO {
        if (info)
            info->wErrorRet = code;
        return nullptr;
    };
    if (!name)
        return fail(MMIOERR_CANNOTOPEN);
    if (flags & MMIO_DELETE)
        return DeleteFileA(name) ? reinterpret_cast<HMMIO>(1) : fail(open_error(GetLastError()));
    if (flags & MMIO_EXIST)
        return GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES ? reinterpret_cast<HMMIO>(1)
                                                                   : fail(MMIOERR_FILENOTFOUND);
    DWORD mode = flags & 0x3;
    DWORD access = mode == MMIO_WRITE       ? GENERIC_WRITE
                   : mode == MMIO_READWRITE ? GENERIC_READ | GENERIC_WRITE
                                            : GENERIC_READ;
    DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    switch (flags & 0x70) {
    case MMIO_EXCLUSIVE:
        share = 0;
        break;
    case MMIO_DENYWRITE:
        share = FILE_SHARE_READ;
        break;
    case MMIO_DENYREAD:
        share = FILE_SHARE_WRITE;
        break;
    }
    DWORD creation = (flags & MMIO_CREATE) ? CREATE_ALWAYS : OPEN_EXISTING;
    if ((flags & MMIO_CREATE) && mode == MMIO_READ)
        access |= GENERIC_WRITE;
    HANDLE file = CreateFileA(name, access, share, nullptr, creation, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return fail(open_error(GetLastError()));
    size_t buffer = 0;
    if (flags & MMIO_ALLOCBUF)
        buffer = info && info->cchBuffer > 0 ? size_t(info->cchBuffer) : kDefaultBuffer;
    MmioFile *f = nullptr;
    try {
        f = new MmioFile(file, (access & GENERIC_WRITE) != 0, buffer);
    } catch (const std::bad_alloc &) {
        CloseHandle(file);
        return fail(MMIOERR_OUTOFMEMORY);
    }
    if (info) {
        info->wErrorRet = 0;
        info->hmmio = reinterpret_cast<HMMIO>(f);
    }
    return reinterpret_cast<HMMIO>(f);
}

TVX_EXPORT MMRESULT WINAPI mmioClose(HMMIO h, UINT) {
    std::unique_ptr<MmioFile> f(file_of(h));
    if (!f)
        return MMIOERR_CANNOTCLOSE;
    bool flushed = f->flush();
    if (!CloseHandle(f->handle()) || !flushed)
        return flushed ? UINT(MMIOERR_CANNOTCLOSE) : UINT(MMIOERR_CANNOTWRITE);
    return 0;
}

TVX_EXPORT LONG WINAPI mmioRead(HMMIO h, HPSTR buffer, LONG count) {
    auto *f = file_of(h);
    if (!f || count < 0 || (!buffer && count))
        return -1;
    return LONG(f->read(buffer, size_t(count)));
}

TVX_EXPORT LONG WINAPI mmioWrite(HMMIO h, const char *buffer, LONG count) {
    auto *f = file_of(h);
    if (!f || !f->writable() || count < 0 || (!buffer && count))
        return -1;
    return f->write(buffer, size_t(count)) ? count : -1;
}

TVX_EXPORT LONG WINAPI mmioSeek(HMMIO h, LONG offset, int origin) {
    auto *f = file_of(h);
    if (!f || origin < 0 || origin > 2)
        return -1;
    int64_t base = origin == 0 ? 0 : origin == 1 ? tell(f) : file_size(f);
    int64_t to = base + offset;
    if (base < 0 || to < 0 || to > 0x7FFFFFFF || !seek_to(f, to))
        return -1;
    return LONG(to);
}

TVX_EXPORT MMRESULT WINAPI mmioFlush(HMMIO h, UINT) {
    auto *f = file_of(h);
    if (!f || !f->flush())
        return MMIOERR_CANNOTWRITE;
    return 0;
}

TVX_EXPORT MMRESULT WINAPI mmioDescend(HMMIO h, LPMMCKINFO chunk, const MMCKINFO *parent,
                                       UINT flags) {
    auto *f = file_of(h);
    if (!f || !chunk)
        return MMIOERR_CANNOTREAD;
    const FOURCC wantId = chunk->ckid, wantType = chunk->fccType;
    int64_t end = parent ? int64_t(parent->dwDataOffset) + parent->cksize : INT64_MAX;
    for (;;) {
        int64_t at = tell(f);
        if (at < 0)
            return MMIOERR_CANNOTSEEK;
        if (at + 8 > end)
            return MMIOERR_CHUNKNOTFOUND;
        MMCKINFO found{};
        if (!read_u32(f, &found.ckid) || !read_u32(f, &found.cksize))
            return MMIOERR_CHUNKNOTFOUND;
        found.dwDataOffset = DWORD(at + 8);
        bool container = found.ckid == FOURCC_RIFF || found.ckid == FOURCC_LIST;
        if (container && !read_u32(f, &found.fccType))
            return MMIOERR_CHUNKNOTFOUND;
        bool match = true;
        if (flags & MMIO_FINDCHUNK)
            match = found.ckid == wantId;
        else if (flags & MMIO_FINDRIFF)
            match = found.ckid == FOURCC_RIFF && found.fccType == wantType;
        else if (flags & MMIO_FINDLIST)
            match = found.ckid == FOURCC_LIST && found.fccType == wantType;
        if (match) {
            *chunk = found;
            return 0;
        }
        int64_t next = int64_t(found.dwDataOffset) + found.cksize + (found.cksize & 1);
        if (next > end || next > file_size(f) || !seek_to(f, next))
            return MMIOERR_CHUNKNOTFOUND;
    }
}

TVX_EXPORT MMRESULT WINAPI mmioAscend(HMMIO h, LPMMCKINFO chunk, UINT) {
    auto *f = file_of(h);
    if (!f || !chunk)
        return MMIOERR_CANNOTSEEK;
    if (chunk->dwFlags & MMIO_DIRTY) {
        int64_t at = tell(f);
        if (at < int64_t(chunk->dwDataOffset))
            return MMIOERR_CANNOTSEEK;
        DWORD size = DWORD(at - chunk->dwDataOffset);
        if (size != chunk->cksize) {
            if (!seek_to(f, int64_t(chunk->dwDataOffset) - 4) || !write_u32(f, size))
                return MMIOERR_CANNOTWRITE;
            chunk->cksize = size;
        }
        if (!seek_to(f, int64_t(chunk->dwDataOffset) + size))
            return MMIOERR_CANNOTSEEK;
        if ((size & 1) && !write_exact(f, "", 1))
            return MMIOERR_CANNOTWRITE;
        chunk->dwFlags &= ~DWORD(MMIO_DIRTY);
        return 0;
    }
    if (!seek_to(f, int64_t(chunk->dwDataOffset) + chunk->cksize + (chunk->cksize & 1)))
        return MMIOERR_CANNOTSEEK;
    return 0;
}

TVX_EXPORT MMRESULT WINAPI mmioCreateChunk(HMMIO h, LPMMCKINFO chunk, UINT flags) {
    auto *f = file_of(h);
    if (!f || !chunk)
        return MMIOERR_CANNOTWRITE;
    int64_t at = tell(f);
    if (at < 0)
        return MMIOERR_CANNOTSEEK;
    if (flags & MMIO_CREATERIFF)
        chunk->ckid = FOURCC_RIFF;
    else if (flags & MMIO_CREATELIST)
        chunk->ckid = FOURCC_LIST;
    bool container = flags & (MMIO_CREATERIFF | MMIO_CREATELIST);
    if (!write_u32(f, chunk->ckid) || !write_u32(f, chunk->cksize) ||
        (container && !write_u32(f, chunk->fccType)))
        return MMIOERR_CANNOTWRITE;
    chunk->dwDataOffset = DWORD(at + 8);
    chunk->dwFlags = MMIO_DIRTY;
    return 0;
}

TVX_EXPORT FOURCC WINAPI mmioStringToFOURCCA(LPCSTR s, UINT flags) {
    char c[4] = {' ', ' ', ' ', ' '};
    for (int i = 0; i < 4 && s && s[i]; ++i)
        c[i] = (flags & MMIO_TOUPPER) ? char(std::toupper(static_cast<unsigned char>(s[i]))) : s[i];
    return mmioFOURCC(c[0], c[1], c[2], c[3]);
}

} // extern "C"
