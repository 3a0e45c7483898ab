// The caller's packed bitmap, the square work bitmap and the resampling operations.
#include "texmill/work_bitmap.h"

#include <algorithm>
#include <cstring>

#include "texmill/arith.h"
#include "win32/bytes.h"

namespace texmill {

namespace {
// Reads the layout of a packed bitmap, manages its movable global block while it is locked, and
// resamples pixels in place. A geometry comes from ReadDibHeader and is measured against the block
// size by RowsFit; WorkBitmap then enlarges the block to a square and later packs it back. Each
// resize may move the memory, so pointers and blocks taken earlier must be fetched again.
constexpr uint64_t kHeaderSize = 40;
} // namespace

uint64_t RowStride(uint32_t bitCount, uint64_t width) {
    // Rounds a row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which take 4 units
    // or 16 bytes.
    return ((bitCount * width + 31) / 32) * 4;
}

std::optional<DibGeometry> ReadDibHeader(const uint8_t *header, uint64_t size) {
    using namespace tvx::bytes;
    if (!header || size < kHeaderSize)
        return std::nullopt;
    uint32_t biSize = get_u32(header);
    if (biSize < kHeaderSize)
        return std::nullopt;
    DibGeometry g;
    g.width = get_u32(header + 4);
    // Read as unsigned, so a negative height arrives as a very large row count.
    g.height = get_u32(header + 8);
    g.bitCount = get_u16(header + 14);
    g.offset = uint64_t(biSize) + 4ull * get_u32(header + 32);
    g.stride = RowStride(g.bitCount, g.width);
    return g;
}

bool RowsFit(const DibGeometry &g, uint64_t size) {
    // Stride and height come from header fields, and their product can exceed 64 bits.
    unsigned __int128 end = (unsigned __int128)g.stride * g.height + g.offset;
    return end <= size;
}

WorkBitmap::WorkBitmap(HGLOBAL *handle, uint8_t *header, const DibGeometry &g)
    : handle_(handle), header_(header), offset_(g.offset), bits_(header + g.offset),
      w_(int32_t(g.width)), h_(int32_t(g.height)), size_(std::max(w_, h_)), stride_(g.stride),
      workStride_(g.stride) {}

WorkBitmap::~WorkBitmap() {
    // A failed Resize has already freed the block and cleared the handle, so there is no lock left
    // to release.
    if (*handle_)
        GlobalUnlock(*handle_);
}

bool WorkBitmap::Resize(uint64_t pixelBytes) {
    GlobalUnlock(*handle_);
    uint64_t bytes = offset_ + pixelBytes;
    HGLOBAL moved =
        bytes > 0x7FFFFFFFu ? nullptr : GlobalReAlloc(*handle_, SIZE_T(bytes), GMEM_MOVEABLE);
    // Stored before locking, so that a failed lock frees the block under its current handle.
    if (moved)
        *handle_ = moved;
    uint8_t *header = moved ? static_cast<uint8_t *>(GlobalLock(moved)) : nullptr;
    if (!header) {
        // The block that is still allocated, whether the old one or the moved one, is freed.
        GlobalFree(*handle_);
        *handle_ = nullptr;
        bits_ = header_ = nullptr;
        return false;
    }
    header_ = header;
    bits_ = header + offset_;
    return true;
}

bool WorkBitmap::MakeSquareWork() {
    if (w_ == h_)
        return true;
    // For 100 x 60 pixels the work stride is 300 and the pixel area grows from 18000 to 30000
    // bytes at 24 bits.
    workStride_ = RowStride(24, uint64_t(size_));
    return Resize(uint64_t(size_) * workStride_);
}

bool WorkBitmap::RestoreWorkSize() {
    if (!*handle_ || w_ == h_)
        return true;
    // Only a tall bitmap has a work stride wider than its own. At 60 x 100 row 1 moves from byte
    // 300 to 180, and the two spans overlap, hence memmove. Rows go in ascending order so none is
    // overwritten before it moves, and packing must precede the shrink that cuts off the tail.
    if (h_ > w_)
        for (int64_t r = 1; r < h_; ++r)
            std::memmove(bits_ + r * stride_, bits_ + r * workStride_, stride_);
    workStride_ = stride_;
    return Resize(uint64_t(h_) * stride_);
}

void StretchRows(const Block &rows, int64_t srcStride, int64_t b) {
    const int64_t count = rows.w;
    if (count < 2 || count == b)
        return;
    for (int64_t y = int64_t(rows.h) - 1; y >= 0; --y) {
        const uint8_t *src = rows.bits + y * srcStride;
        uint8_t *dst = rows.bits + y * rows.stride;
        // Going right to left makes the in-place widening work: for b below count, i is at most x
        // - 1 once x is above 0, so no entry already written is needed. At x = 0 the second weight
        // is 0.
        for (int64_t x = count - 1; x >= 0; --x) {
            double e = double(b) * double(x) / double(count);
            int64_t i = std::clamp<int64_t>(trunc64(e), 0, count - 1);
            double f = e - double(i);
            int64_t next = std::min(i + 1, count - 1);
            dst[3 * x] = store_byte(src[3 * i] * (1 - f) + src[3 * next] * f);
        }
    }
}

void ResampleBlock(uint8_t *bits, int64_t stride, int64_t newW, int64_t newH, int64_t srcStride,
                   int64_t srcW, int64_t srcH) {
    if (newW <= 0 || newH <= 0 || (newW == srcW && newH == srcH))
        return;
    // The source side that matches the shorter target side is recomputed to keep the proportions:
    // 200 x 100 from a source width of 50 uses (200 + 10000) / 400 = 25 rows. It can round to 0,
    // and then nothing is copied.
    if (newH < newW)
        srcH = (newW + 2 * newH * srcW) / (2 * newW);
    else if (newW < newH)
        srcW = (newH + 2 * newW * srcH) / (2 * newH);
    if (srcW <= 0 || srcH <= 0)
        return;
    auto copy = [&](int64_t x, int64_t y) {
        const uint8_t *from = bits + (srcH * y / newH) * srcStride + (srcW * x / newW) * 3;
        uint8_t *to = bits + y * stride + x * 3;
        std::memmove(to, from, 3);
    };
    // Enlarging reads from earlier rows than it writes, so it starts at the last pixel; otherwise
    // the copy starts at the first.
    if (srcH < newH) {
        for (int64_t y = newH - 1; y >= 0; --y)
            for (int64_t x = newW - 1; x >= 0; --x)
                copy(x, y);
    } else {
        for (int64_t y = 0; y < newH; ++y)
            for (int64_t x = 0; x < newW; ++x)
                copy(x, y);
    }
}

} // namespace texmill
