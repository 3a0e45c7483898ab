// A font realised for a DC: the face the mapper chose, its em in device pixels under the DC's
// mapping mode and world transform, the glyph matrix (escapement or orientation, width, simulated
// italic) and the text metrics in device and logical units. Immutable once made; shared by the
// DCs that select the same font under the same transform.
#pragma once

#include <memory>
#include <optional>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "font_mapper.h"
#include "gdi_objects.h"
#include "tvxplat/fontstore.h"

namespace tvx::gdi {

// A linear map of y-up space: x' = xx x + xy y, y' = yx x + yy y.
struct Linear {
    double xx = 1, xy = 0, yx = 0, yy = 1;
    Linear then(const Linear &b) const; // this map followed by b
    bool identity() const { return xx == 1 && xy == 0 && yx == 0 && yy == 1; }
};

// What of a DC's state a realisation depends on.
struct TransformKey {
    double sx = 1, sy = 1; // viewport extent / window extent
    int graphics_mode = GM_COMPATIBLE;
    FLOAT world[4] = {1, 0, 0, 1};
    bool operator==(const TransformKey &) const = default;
};
TransformKey transform_key(const DcState &state);

class RealizedFont {
public:
    // Nothing when the catalogue has no face at all.
    static std::shared_ptr<const RealizedFont> make(HGDIOBJ font, const LOGFONTW &logfont,
                                                    std::shared_ptr<const Catalog> catalog,
                                                    const TransformKey &key);

    bool matches(HGDIOBJ font, const TransformKey &key, uint64_t generation) const {
        return font_ == font && key_ == key && catalog_->generation == generation;
    }

    const GdiFace &face() const { return *choice_.face; }
    const FaceChoice &choice() const { return choice_; }
    BYTE charset() const { return choice_.charset; }
    bool outline() const { return choice_.face->outline(); }
    const TEXTMETRICW &device_metrics() const { return device_tm_; }
    const TEXTMETRICW &logical_metrics() const { return logical_tm_; }

    double em() const { return em_; } // device pixels per em
    long em26_6() const { return long(em_ * 64 + 0.5); }
    const Linear &glyph_matrix() const { return glyph_; }     // rotation, stretch and shear
    const Linear &upright_matrix() const { return upright_; } // the same without rotation
    double horizontal() const { return horizontal_; }         // baseline stretch against the em
    double bold_strength() const { return bold_; }            // device pixels; 0 without simulation
    double logical_x() const { return log_x_; }               // device units per logical unit
    double logical_y() const { return log_y_; }

    // Logical units of device lengths along the baseline and across it.
    LONG to_logical_x(double device) const;
    LONG to_logical_y(double device) const;

    // The glyph of a character: a UTF-16 code (W calls), or a code of the font's charset (A
    // calls); 0 (the default glyph) when the font lacks it.
    UINT glyph_of_unicode(FT_Face face, UINT c) const;
    UINT glyph_of_code(FT_Face face, UINT code) const;
    // The advance of a glyph in whole device pixels along the baseline.
    LONG device_advance(FT_Face face, UINT glyph) const;

private:
    HGDIOBJ font_ = nullptr;
    TransformKey key_;
    std::shared_ptr<const Catalog> catalog_;
    FaceChoice choice_;
    LOGFONTW logfont_{};
    double em_ = 1;
    Linear glyph_, upright_;
    double horizontal_ = 1;
    double bold_ = 0;
    double log_x_ = 1, log_y_ = 1;
    TEXTMETRICW device_tm_{}, logical_tm_{};
};

// The font selected into a DC, realised under its current state (made and cached on demand);
// null when the font set is empty. Call under gdi_lock(); the reference holds while it is held.
const std::shared_ptr<const RealizedFont> &realized_font(DcObject &dc);
// The same for a DC handle (takes the lock).
std::shared_ptr<const RealizedFont> realized_font(HDC dc);

// A glyph loaded unhinted at the font's em, emboldened when bold is simulated, and transformed
// by `matrix`; it stays in the face's glyph slot while `face` is locked. `advance` is the
// transformed advance vector in 26.6, read unless the caller has no use for it (text output
// lays its glyphs out first).
struct LoadedGlyph {
    FT_Outline *outline = nullptr;
    FT_Vector advance{0, 0};
};
enum class GlyphAdvance { Read, Skipped };
std::optional<LoadedGlyph> load_glyph(const RealizedFont &font, fonts::LockedFace &face, UINT glyph,
                                      const Linear &matrix,
                                      GlyphAdvance advance = GlyphAdvance::Read);

// The metrics enumeration reports for a face (at an em of its units per em, untransformed).
TEXTMETRICW enumeration_metrics(const GdiFace &face, BYTE charset);

// Whole-pixel floor and ceiling of 26.6 values.
inline long floor_pixels(FT_Pos v) {
    return long(v >= 0 ? v / 64 : -((-v + 63) / 64));
}
inline long ceil_pixels(FT_Pos v) {
    return long(v >= 0 ? (v + 63) / 64 : -((-v) / 64));
}

} // namespace tvx::gdi
