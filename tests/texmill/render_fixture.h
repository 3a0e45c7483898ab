// Rendering through the engine's entries for the tests: what one call leaves of a fresh bitmap,
// parameter words that suit every recipe, and bitmap files for command 0x4001.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dib_fixture.h"
#include "texmill/engine.h"
#include "texmill/recipes.h"
#include "tvxplat/memory.h"
#include "win32/bytes.h"

namespace texmill::testing {

struct Rendered {
    int result = 0;
    bool freed = false;
    UINT locks = 0;
    std::vector<uint8_t> bytes;
};

// Calls engine(&handle) on a fresh w x h bitmap and keeps its result and the block it left.
template <typename Engine> Rendered render_by(Engine engine, int w, int h, uint8_t fill = 0x40) {
    HGLOBAL mem = make_dib(w, h, fill);
    Rendered r;
    r.result = engine(&mem);
    r.freed = mem == nullptr;
    if (mem) {
        r.locks = TvxGlobalLockCount(mem);
        r.bytes = block_bytes(mem);
        GlobalFree(mem);
    }
    return r;
}

inline Rendered render(const std::vector<uint32_t> &words, int w, int h, uint8_t fill = 0x40) {
    return render_by([&](HGLOBAL *mem) { return EngineProc(mem, words.data(), words.size()); }, w,
                     h, fill);
}

// Words that suit every recipe: a seed, moderate percents and colours, and small counts and
// lengths where a recipe reads them.
inline std::vector<uint32_t> catalogue_words(uint32_t id) {
    std::vector<uint32_t> q = {id, 1000 + id, 30, 40, 20, 10, 90, 30, 20, 80, 60, 10, 70,
                               40, 90,        20, 50, 70, 10, 30, 80, 60, 40, 20, 50, 10};
    for (uint32_t k = 2; k < q.size(); ++k)
        if (IsCountWord(id, k))
            q[k] = k == 4 && id >= 209 ? 6 : 3 + 4 * (k - 2);
    return q;
}

// A bitmap file: the 14-byte file header (its size field the file's length unless given),
// the 40-byte header and the rows.
inline std::string bmp_file(int32_t w, int32_t h, const std::vector<uint8_t> &rows,
                            uint16_t bits = 24, uint32_t fileSize = 0) {
    tvx::bytes::Writer out;
    out.u16(0x4D42);
    out.u32(fileSize);
    out.u32(0);
    out.u32(54);
    auto head = dib_header(w, h, bits);
    out.bytes(head.data(), head.size());
    out.bytes(rows.data(), rows.size());
    std::string s(out.data().begin(), out.data().end());
    if (fileSize == 0)
        tvx::bytes::put_u32(reinterpret_cast<uint8_t *>(&s[2]), uint32_t(s.size()));
    return s;
}

// Rows of 24-bit pixels whose bytes all differ from their neighbours.
inline std::vector<uint8_t> fixture_rows(int w, int h) {
    std::vector<uint8_t> rows(size_t(row_stride(w)) * h);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = uint8_t((i * 89 + 17) % 256);
    return rows;
}

} // namespace texmill::testing
