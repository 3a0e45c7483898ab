// FreeType's coverage of a run of glyphs at device origins, the oracle of the text output and
// text mask tests: each glyph's unhinted outline rendered y down at its origin, summed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "../platform/gdi32/freetype_reference.h"
#include "win32/types.h"

namespace fontbay::testing {

struct Glyph {
    WORD code;
    POINT at;
};

// FreeType's coverage of glyphs at device origins, summed and clamped, rendered y down.
inline std::vector<int> freetype_coverage(gdi_test::FreeTypeFace &face,
                                          const std::vector<Glyph> &run, int width, int height,
                                          bool mono) {
    std::vector<int> total(size_t(width) * height, 0);
    for (const Glyph &g : run) {
        std::vector<uint8_t> bits(size_t(width) * height, 0);
        FT_Outline *outline = face.load(g.code);
        if (!outline)
            continue;
        FT_Matrix flip{0x10000, 0, 0, -0x10000};
        FT_Outline_Transform(outline, &flip);
        FT_Outline_Translate(outline, g.at.x * 64, g.at.y * 64);
        FT_Bitmap bitmap{};
        bitmap.rows = unsigned(height);
        bitmap.width = unsigned(width);
        bitmap.pitch = -width;
        bitmap.buffer = bits.data();
        bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
        bitmap.num_grays = 256;
        FT_Outline_Get_Bitmap(face.face()->glyph->library, outline, &bitmap);
        for (size_t i = 0; i < bits.size(); ++i) {
            int v = mono ? (bits[i] >= 128 ? 255 : 0) : bits[i];
            total[i] = std::min(255, total[i] + v);
        }
    }
    return total;
}

} // namespace fontbay::testing
