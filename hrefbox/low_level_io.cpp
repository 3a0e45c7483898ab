// WLowLevelIO over mmio: opening by access, reads and writes with the free-space limit,
// positions (the write accesses flush first) and the chunk calls.
#include "hrefbox/low_level_io.h"

#include <cstring>

#include "hrefbox/disk_utils.h"
#include "win32/bytes.h"

namespace {

constexpr int64_t kMaxPosition = 0x7FFFFFFF; // mmio positions are 32-bit signed

// An access other than kRead and kReadWrite falls to the create flags, and mmio then truncates an
// existing file. kReadWrite does not create, so the file must already be there.
DWORD open_flags(int access) {
    switch (access) {
    case WLowLevelIO::kRead:
        return MMIO_ALLOCBUF | MMIO_DENYWRITE;
    case WLowLevelIO::kReadWrite:
        // Writes collect in mmio's buffer; tell and seek flush it, so positions stay exact.
        return MMIO_READWRITE | MMIO_ALLOCBUF;
    default:
        return MMIO_CREATE | MMIO_WRITE;
    }
}

} // namespace

WLowLevelIO::WLowLevelIO(LONG_PTR owner, int mode, int access)
    : owner_(owner), mode_(mode), access_(access) {}

WLowLevelIO::~WLowLevelIO() {
    close();
}

// A second open fails while file_ is set. The length test leaves room for the terminating NUL in
// `name`: at most MAX_PATH - 1 characters are copied.
HMMIO WLowLevelIO::open(LPCSTR path) {
    if (mode_ != 0 || file_ || !path || std::strlen(path) >= MAX_PATH)
        return nullptr;
    // mmioOpen takes a non-const string, hence the local copy.
    char name[MAX_PATH];
    std::strcpy(name, path);
    file_ = mmioOpen(name, nullptr, open_flags(access_));
    if (!file_)
        return nullptr;
    // Measured once, at open. When the free space cannot be told, kNoLimit switches off the test
    // in write().
    limit_ = GetDiskFreeBytes(path).value_or(kNoLimit);
    written_ = 0;
    return file_;
}

bool WLowLevelIO::close() {
    if (!file_)
        return false;
    HMMIO file = file_;
    // Cleared before mmioClose, so that the destructor does not close the same handle again, even
    // after a failed close.
    file_ = nullptr;
    return mmioClose(file, 0) == 0;
}

LONG WLowLevelIO::read(void *buffer, LONG n) {
    if (!usable())
        return -1;
    return mmioRead(file_, static_cast<HPSTR>(buffer), n);
}

LONG WLowLevelIO::write(const void *buffer, LONG n) {
    if (!usable() || n < 0)
        return -1;
    // Refused before a byte goes out: with limit_ 100 and written_ 96, a write of 4 passes and one
    // of 5 returns -1.
    if (limit_ != kNoLimit && written_ + uint64_t(n) > limit_)
        return -1;
    LONG put = mmioWrite(file_, static_cast<const char *>(buffer), n);
    if (put > 0)
        written_ += uint64_t(put);
    return put;
}

bool WLowLevelIO::flush_for_position() {
    if (access_ == kRead)
        return true;
    return mmioFlush(file_, 0) == 0;
}

std::optional<DWORD> WLowLevelIO::tell() {
    if (!usable() || !flush_for_position())
        return std::nullopt;
    LONG at = mmioSeek(file_, 0, SEEK_CUR);
    if (at < 0)
        return std::nullopt;
    return DWORD(at);
}

bool WLowLevelIO::seek(int64_t offset, int origin) {
    // The range test keeps the cast to LONG below lossless.
    if (!usable() || offset < -kMaxPosition || offset > kMaxPosition || !flush_for_position())
        return false;
    return mmioSeek(file_, LONG(offset), origin) >= 0;
}

bool WLowLevelIO::skip(int64_t n) {
    auto at = tell();
    if (!at || n < 0)
        return false;
    // Summed in 64 bits, so a target past the mmio range is seen instead of wrapping: 0x7FFFFFF0
    // plus 16 is 0x80000000 and fails.
    int64_t to = int64_t(*at) + n;
    return to <= kMaxPosition && seek(to, SEEK_SET);
}

bool WLowLevelIO::read_header(ChunkRecord *chunk) {
    uint8_t header[8];
    if (read(header, 8) != 8)
        return false;
    chunk->ckid = tvx::bytes::get_u32(header);
    chunk->cksize = tvx::bytes::get_u32(header + 4);
    return true;
}

// mmio notes the data offset and a dirty flag in `chunk`; ascend() needs the same record to pad
// the chunk and correct its size.
bool WLowLevelIO::create_chunk(ChunkRecord *chunk, UINT flags) {
    return usable() && mmioCreateChunk(file_, chunk, flags) == 0;
}

bool WLowLevelIO::ascend(ChunkRecord *chunk) {
    return usable() && mmioAscend(file_, chunk, 0) == 0;
}
