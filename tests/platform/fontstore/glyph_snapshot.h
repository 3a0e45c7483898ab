// What FreeType gives for each glyph of a face, unhinted in font units, so that two reads of a
// face (before and after its file changed, or through two sources) can be compared.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <optional>
#include <utility>
#include <vector>

namespace fontstore_test {

struct GlyphSnapshot {
    std::vector<std::pair<FT_Pos, FT_Pos>> points;
    std::vector<char> tags;
    std::vector<short> contour_ends;
    FT_Pos advance = 0;
    bool operator==(const GlyphSnapshot &) const = default;
};

// Nothing when FreeType cannot load the glyph.
inline std::optional<GlyphSnapshot> snapshot(FT_Face face, FT_UInt glyph) {
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return std::nullopt;
    const FT_Outline &outline = face->glyph->outline;
    GlyphSnapshot s;
    for (int i = 0; i < outline.n_points; ++i) {
        s.points.emplace_back(outline.points[i].x, outline.points[i].y);
        s.tags.push_back(outline.tags[i]);
    }
    s.contour_ends.assign(outline.contours, outline.contours + outline.n_contours);
    s.advance = face->glyph->metrics.horiAdvance;
    return s;
}

inline std::vector<std::optional<GlyphSnapshot>> snapshot_all(FT_Face face) {
    std::vector<std::optional<GlyphSnapshot>> all;
    for (FT_Long g = 0; g < face->num_glyphs; ++g)
        all.push_back(snapshot(face, FT_UInt(g)));
    return all;
}

inline int count_loaded(const std::vector<std::optional<GlyphSnapshot>> &all) {
    int n = 0;
    for (const auto &g : all)
        n += g.has_value() ? 1 : 0;
    return n;
}

} // namespace fontstore_test
