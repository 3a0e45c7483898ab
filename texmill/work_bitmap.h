// The caller's packed bitmap during one engine call: header checks, the square work bitmap
// that square recipes render into, and the two resampling operations.
#pragma once

#include <cstdint>
#include <optional>

#include "texmill/block.h"
#include "win32/kernel32.h"

namespace texmill {

// Where the pixel rows of a packed bitmap lie and how they are laid out.
struct DibGeometry {
    uint64_t offset = 0; // pixel rows from the header: biSize + 4 * biClrUsed
    uint32_t width = 0, height = 0;
    uint16_t bitCount = 0;
    uint64_t stride = 0;
};

// Reads the header fields of a packed bitmap of `size` bytes; nullopt when the header does
// not fit or biSize is below 40.
std::optional<DibGeometry> ReadDibHeader(const uint8_t *header, uint64_t size);
// True when the rows (offset + stride * height) fit in `size` bytes, computed without overflow.
bool RowsFit(const DibGeometry &g, uint64_t size);
uint64_t RowStride(uint32_t bitCount, uint64_t width);

// The locked caller's block: owns the lock, never the block (which belongs to the caller
// unless a failed reallocation frees it, storing null in the caller's handle).
class WorkBitmap {
public:
    WorkBitmap(HGLOBAL *handle, uint8_t *header, const DibGeometry &g);
    ~WorkBitmap();
    WorkBitmap(const WorkBitmap &) = delete;
    WorkBitmap &operator=(const WorkBitmap &) = delete;

    Block caller() const { return {bits_, ptrdiff_t(stride_), w_, h_}; }
    Block square() const { return {bits_, ptrdiff_t(workStride_), size_, size_}; }
    int32_t width() const { return w_; }
    int32_t height() const { return h_; }
    int32_t work_size() const { return size_; }
    int64_t work_stride() const { return int64_t(workStride_); }
    uint8_t *bits() const { return bits_; }

    // Grows the block to hold the work size square; false (block freed, handle null) on failure.
    bool MakeSquareWork();
    // Shrinks the square back to the caller's rows; false (block freed, handle null) on failure.
    bool RestoreWorkSize();
    // Reallocates the block to offset + pixelBytes; false (block freed, handle null) on failure.
    bool Resize(uint64_t pixelBytes);

private:
    HGLOBAL *handle_;
    uint8_t *header_;
    uint64_t offset_;
    uint8_t *bits_;
    int32_t w_, h_, size_;
    uint64_t stride_, workStride_;
};

// Widens the first b columns of channel 0 over each row of `count` pixels, in place.
void StretchRows(const Block &rows, int64_t srcStride, int64_t b);
// Nearest-neighbour resize of all three channels inside one buffer.
void ResampleBlock(uint8_t *bits, int64_t stride, int64_t newW, int64_t newH, int64_t srcStride,
                   int64_t srcW, int64_t srcH);

} // namespace texmill
