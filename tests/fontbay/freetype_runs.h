// FreeType's coverage of a run of glyphs at device origins, the oracle of the text output and
// text mask tests: each glyph's unhinted outline rendered y down at its origin, summed; and the
// count of pixels where a monochrome render differs from it away from every edge.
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

// Pixels that differ from FreeType's render (ink where its coverage is at least half) and lie
// further than one pixel from the outline: no pixel around them is partly covered or on the
// other side.
template <class Ours>
inline int far_differences(const std::vector<int> &grey, int width, int height, Ours ours) {
    int far = 0;
    for (int y = 1; y + 1 < height; ++y)
        for (int x = 1; x + 1 < width; ++x) {
            if (ours(x, y) == (grey[size_t(y) * width + x] >= 128))
                continue;
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int v = grey[size_t(y + dy) * width + x + dx];
                    // Partly covered, or on the other side of an edge that runs along the grid.
                    edge |= (v > 0 && v < 255) || ((v >= 128) == ours(x, y));
                }
            far += !edge;
        }
    return far;
}
} // namespace fontbay::testing
