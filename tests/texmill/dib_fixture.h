// Packed 24-bit bitmaps in moveable global blocks for the engine's tests.
#pragma once

#include <cstdint>
#include <vector>

#include "win32/bytes.h"
#include "win32/kernel32.h"

namespace texmill::testing {

inline uint32_t row_stride(uint32_t w) {
    return ((24 * w + 31) / 32) * 4;
}

// The 40-byte header of a bitmap (biSize, width, height, planes 1, the bit count).
inline std::vector<uint8_t> dib_header(int32_t w, int32_t h, uint16_t bits = 24,
                                       uint32_t biSize = 40, uint32_t clrUsed = 0) {
    std::vector<uint8_t> head(40, 0);
    tvx::bytes::put_u32(&head[0], biSize);
    tvx::bytes::put_u32(&head[4], uint32_t(w));
    tvx::bytes::put_u32(&head[8], uint32_t(h));
    tvx::bytes::put_u16(&head[12], 1);
    tvx::bytes::put_u16(&head[14], bits);
    tvx::bytes::put_u32(&head[32], clrUsed);
    return head;
}

// A moveable block with the header, `extra` bytes of colour table and the pixel rows, every
// pixel byte set to `fill`.
inline HGLOBAL make_dib(int32_t w, int32_t h, uint8_t fill = 0, uint16_t bits = 24,
                        uint64_t size = 0) {
    auto head = dib_header(w, h, bits);
    uint64_t bytes = size ? size : 40 + uint64_t(row_stride(uint32_t(w))) * uint32_t(h);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(bytes));
    auto *p = static_cast<uint8_t *>(GlobalLock(mem));
    if (!p)
        return mem;
    std::fill(p, p + bytes, fill);
    std::copy(head.begin(), head.end(), p);
    GlobalUnlock(mem);
    return mem;
}

// The whole block's bytes.
inline std::vector<uint8_t> block_bytes(HGLOBAL mem) {
    auto *p = static_cast<uint8_t *>(GlobalLock(mem));
    std::vector<uint8_t> out(p, p + GlobalSize(mem));
    GlobalUnlock(mem);
    return out;
}

// The bytes of a fresh bitmap as make_dib lays it out.
inline std::vector<uint8_t> fresh_dib_bytes(int32_t w, int32_t h, uint8_t fill) {
    HGLOBAL mem = make_dib(w, h, fill);
    auto bytes = block_bytes(mem);
    GlobalFree(mem);
    return bytes;
}

} // namespace texmill::testing
