// The bitmap file reader of the engine's test command.
#include "texmill/bmp_file.h"

#include "texmill/work_bitmap.h"
#include "win32/bytes.h"
#include "win32/global_block.h"

namespace texmill {

namespace {

// Loads a bitmap file into one global block and hands it over only if its contents pass the
// checks. LoadBmpFile reads the file header, sizes the block from it, fills the block in one read
// and lets acceptable judge the bytes in memory. Each refusal returns an empty LoadedBmp.
constexpr uint32_t kFileHeader = 14;
// 54 bytes; refusing less leaves at least 40 in the block for the fixed offsets read from it.
constexpr uint32_t kSmallestFile = kFileHeader + 40;
constexpr int32_t kLargestSide = 32000;

class File {
public:
    explicit File(const char *path)
        : h_(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~File() {
        if (ok())
            CloseHandle(h_);
    }
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    bool ok() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    // A short read counts as failure, so a file that ends before the size its header claims is
    // refused.
    bool read(void *to, uint32_t bytes) {
        DWORD got = 0;
        return ReadFile(h_, to, bytes, &got, nullptr) && got == bytes;
    }
    uint32_t length() { return GetFileSize(h_, nullptr); }

private:
    HANDLE h_;
};

// The packed bitmap passes the reader's checks: uncompressed, one plane, a positive size
// below 32001 each way, and rows that fit in the block.
bool acceptable(const uint8_t *dib, uint32_t size) {
    using namespace tvx::bytes;
    auto g = ReadDibHeader(dib, size);
    if (!g)
        return false;
    int32_t width = int32_t(g->width), height = int32_t(g->height);
    if (get_u32(dib + 16) != 0 || get_u16(dib + 12) != 1)
        return false;
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide)
        return false;
    return RowsFit(*g, size);
}

} // namespace

LoadedBmp LoadBmpFile(const char *path) {
    File file(path);
    if (!file.ok())
        return {};
    uint8_t head[kFileHeader];
    if (!file.read(head, kFileHeader) || tvx::bytes::get_u16(head) != 0x4D42)
        return {};
    uint32_t size = tvx::bytes::get_u32(head + 2);
    if (size == 0)
        size = file.length();
    // A failed GetFileSize returns INVALID_FILE_SIZE, a large number that would pass the minimum.
    if (size < kSmallestFile || size == INVALID_FILE_SIZE)
        return {};
    size -= kFileHeader;
    tvx::GlobalBlock block = tvx::GlobalBlock::allocate(GMEM_MOVEABLE, size);
    if (!block)
        return {};
    LoadedBmp loaded;
    {
        // The inner scope ends the lock before release() gives the block away, so the caller gets
        // it unlocked.
        tvx::LockedBlock locked(block.get());
        auto *dib = locked.as<uint8_t>();
        if (!dib || !file.read(dib, size) || !acceptable(dib, size))
            return {};
        loaded.width = tvx::bytes::get_i32(dib + 4);
        loaded.height = tvx::bytes::get_i32(dib + 8);
    }
    loaded.handle = block.release();
    return loaded;
}

} // namespace texmill
