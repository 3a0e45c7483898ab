// Realises a logical font under a DC's transform: the em in device pixels, the glyph matrix, and
// the text metrics as GDI computes them for TrueType and Type 1 faces (and for virtual fonts).
#include "realized_font.h"

#include <algorithm>
#include <cmath>

#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include "charsets.h"
#include "coordinates.h"

namespace tvx::gdi {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kItalicShear = 0x0366A / 65536.0; // about 12 degrees, as FreeType obliques
constexpr double kBoldDivisor = 24;                // emboldening of em / 24, as FreeType does
// At this limit em26_6() is 16384 * 64 = 1048576, well within a 32-bit long.
constexpr double kMaxEm = 16384;
constexpr LONG kDefaultCell = 16; // device pixels for lfHeight 0
constexpr size_t kRealizationsPerFont = 4;
// How far lfWidth may squeeze or stretch a font.
constexpr double kMinWidthFactor = 1.0 / 64;
constexpr double kMaxWidthFactor = 64;

// A face's metrics in font units, as GDI reads them.
struct Design {
    double upem = 1000;
    double ascent = 800, descent = 200; // usWinAscent / usWinDescent (hhea without them)
    double external_gap = 0;            // hhea lineGap beyond the Windows ascent and descent
    double avg = 500, max = 1000;
    WCHAR first = 30, last = 255, default_char = 31, break_char = 32;
};

Design design_of(const GdiFace &face) {
    Design d;
    const fonts::FaceInfo &f = *face.info;
    d.upem = f.units_per_em;
    d.ascent = f.win_ascent;
    d.descent = f.win_descent;
    // Later code divides by ascent + descent, so a sum that is not positive falls back first to
    // the hhea values (whose descender is negative below the baseline, hence the sign change) and
    // then to an 80/20 split of the em.
    if (d.ascent + d.descent <= 0) {
        d.ascent = f.hhea_ascender;
        d.descent = -f.hhea_descender;
    }
    if (d.ascent + d.descent <= 0) {
        d.ascent = d.upem * 0.8;
        d.descent = d.upem * 0.2;
    }
    double hhea_height = f.hhea_ascender - f.hhea_descender;
    // Only the part of the line gap that the taller Windows cell has not already used up remains.
    // With Windows 2000 + 500, hhea 1900 + 400 and a gap of 300, the cell takes 200 and 100 is
    // left.
    d.external_gap = std::max(0.0, f.hhea_line_gap - ((d.ascent + d.descent) - hhea_height));
    d.max = f.max_advance > 0 ? f.max_advance : d.upem;
    d.avg = f.avg_char_width > 0 ? f.avg_char_width : d.max / 2;
    // GDI starts the range two below the space, whatever the font's first character.
    auto byte_code = [&](uint16_t c) {
        // Symbol faces may keep their characters at 0xF000 and up; 0xF020 is reported as 0x20.
        return face.symbol && c >= 0xF000 ? uint16_t(c - 0xF000) : c;
    };
    uint16_t first = byte_code(f.first_char), last = byte_code(f.last_char);
    // A first character of 0x20 or above yields 30, with 31 as the default character; one below 2
    // would go negative and is held at 0.
    d.first = WCHAR(std::max(0, std::min<int>(first, 0x20) - 2));
    d.last = WCHAR(face.symbol ? std::min<int>(last, 0xFF) : last);
    if (d.last < d.first)
        d.last = d.first;
    d.default_char = WCHAR(d.first + 1);
    d.break_char = 0x20;
    return d;
}

LONG round_nonnegative(double v) {
    return std::max<LONG>(0, round_to_long(v));
}

// Device metrics of an outline face at an em of `em` pixels (or a cell of `cell` pixels).
TEXTMETRICW outline_metrics(const GdiFace &face, const Design &d, double em, LONG cell,
                            double horizontal, double bold) {
    TEXTMETRICW tm{};
    double scale = em / d.upem;
    // With a requested cell, the descent is the remainder, so the height is exactly the cell.
    // Rounding both parts on their own could miss it by a pixel. A cell of 16 split 800:200 gives
    // 13 and 3.
    if (cell > 0) {
        tm.tmAscent = round_nonnegative(d.ascent * cell / (d.ascent + d.descent));
        tm.tmDescent = cell - tm.tmAscent;
    } else {
        tm.tmAscent = round_nonnegative(d.ascent * scale);
        tm.tmDescent = round_nonnegative(d.descent * scale);
    }
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - round_to_long(em));
    tm.tmExternalLeading = round_nonnegative(d.external_gap * scale);
    // Emboldening adds a fixed number of pixels to a glyph, so it is added after scaling and is
    // not stretched.
    tm.tmAveCharWidth = round_nonnegative(d.avg * scale * horizontal + bold);
    tm.tmMaxCharWidth = round_nonnegative(d.max * scale * horizontal + bold);
    tm.tmWeight = face.weight;
    tm.tmOverhang = 0;
    bool type1 = face.source == FaceSource::Type1;
    tm.tmDigitizedAspectX = type1 ? 1001 : 96;
    tm.tmDigitizedAspectY = type1 ? 1001 : 96;
    tm.tmFirstChar = d.first;
    tm.tmLastChar = d.last;
    tm.tmDefaultChar = d.default_char;
    tm.tmBreakChar = d.break_char;
    tm.tmItalic = face.italic ? 255 : 0;
    tm.tmPitchAndFamily = face.tm_pitch_and_family();
    return tm;
}

// Device metrics of a virtual font: raster fonts keep their size, device fonts scale.
TEXTMETRICW virtual_metrics(const GdiFace &face, double scale) {
    const TvxVirtualFont &v = face.virtual_font;
    bool scalable = (v.fontType & RASTER_FONTTYPE) == 0;
    double s = scalable ? scale : 1.0;
    TEXTMETRICW tm{};
    tm.tmHeight = std::max<LONG>(1, round_to_long(v.height * s));
    // Capping the ascent at the height keeps the descent from going negative, even where the
    // height was raised to 1.
    tm.tmAscent = std::min(tm.tmHeight, round_nonnegative(v.ascent * s));
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmInternalLeading = round_nonnegative(v.internalLeading * s);
    tm.tmAveCharWidth = round_nonnegative(v.aveCharWidth * s);
    tm.tmMaxCharWidth = round_nonnegative(v.maxCharWidth * s);
    tm.tmWeight = face.weight;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x80;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = face.italic ? 255 : 0;
    tm.tmPitchAndFamily = face.tm_pitch_and_family();
    return tm;
}

// Counterclockwise in y-up space: 900 turns (1, 0) into (0, 1).
Linear rotation(double tenthsOfDegree) {
    double a = tenthsOfDegree / 10.0 * kPi / 180.0;
    double c = std::cos(a), s = std::sin(a);
    // Floating-point pi leaves tiny residues at quarter turns. Clearing them gives exact
    // axis-aligned matrices, and lets a full turn of 3600 pass the exact comparison in
    // Linear::identity().
    if (std::fabs(c) < 1e-15)
        c = 0;
    if (std::fabs(s) < 1e-15)
        s = 0;
    return {c, -s, s, c};
}

// For a column of a Linear, this is the length to which the map takes a unit step along that axis,
// whatever the rotation.
double column_length(double a, double b) {
    return std::sqrt(a * a + b * b);
}

// 16.16, within the range FreeType's transforms work in (a caller's extreme world transform
// or LOGFONT must not overflow them).
FT_Fixed to_fixed(double v) {
    constexpr double kLimit = 32767.0;
    // NaN is the one value unequal to itself. It would pass through the clamp, so it is caught
    // first.
    if (!(v == v))
        return 0;
    return FT_Fixed(std::llround(std::clamp(v, -kLimit, kLimit) * 65536.0));
}

} // namespace

// The matrix product b * this. The order matters: shearing and then rotating differs from rotating
// and then shearing.
Linear Linear::then(const Linear &b) const {
    return {b.xx * xx + b.xy * yx, b.xx * xy + b.xy * yy, b.yx * xx + b.yy * yx,
            b.yx * xy + b.yy * yy};
}

// Origins and translations stay out of the key because they do not change glyph shapes, so moving
// an origin does not force a new realisation. Outside GM_ADVANCED the world entries stay at
// identity, so differing world values cannot separate keys that realise alike.
TransformKey transform_key(const DcState &s) {
    TransformKey k;
    k.sx = double(s.viewport_ext.cx) / s.window_ext.cx;
    k.sy = double(s.viewport_ext.cy) / s.window_ext.cy;
    k.graphics_mode = s.graphics_mode;
    if (s.graphics_mode == GM_ADVANCED) {
        k.world[0] = s.world.eM11;
        k.world[1] = s.world.eM12;
        k.world[2] = s.world.eM21;
        k.world[3] = s.world.eM22;
    }
    return k;
}

std::shared_ptr<const RealizedFont> RealizedFont::make(HGDIOBJ font, const LOGFONTW &lf,
                                                       std::shared_ptr<const Catalog> catalog,
                                                       const TransformKey &key) {
    // This reads the catalogue and so has to run before the pointer is moved into the result.
    auto choice = choose_face(*catalog, lf);
    if (!choice)
        return nullptr;
    auto r = std::make_shared<RealizedFont>();
    r->font_ = font;
    r->key_ = key;
    r->catalog_ = std::move(catalog);
    r->choice_ = *choice;
    r->logfont_ = lf;
    const GdiFace &face = *choice->face;

    // Logical to device in y-up terms. GM_COMPATIBLE uses the mapping's scale only and keeps
    // glyphs upright; GM_ADVANCED follows the whole world-to-device transform.
    Linear device{std::fabs(key.sx), 0, 0, std::fabs(key.sy)};
    if (key.graphics_mode == GM_ADVANCED) {
        // The world matrix works in y-down space. Flipping y on both the input and the output side
        // negates just the two off-diagonal terms, which also trade places because GDI multiplies
        // row vectors.
        double m11 = key.world[0] * key.sx, m12 = key.world[1] * key.sy;
        double m21 = key.world[2] * key.sx, m22 = key.world[3] * key.sy;
        device = {m11, -m21, -m12, m22};
    }
    r->log_x_ = column_length(device.xx, device.yx);
    r->log_y_ = column_length(device.xy, device.yy);
    // A transform that collapses an axis would make these zero, and they are divisors below and in
    // to_logical_x and to_logical_y.
    if (r->log_x_ <= 0 || r->log_y_ <= 0)
        r->log_x_ = r->log_y_ = 1;
    // The em already includes the vertical scale, so it is divided out here and would otherwise
    // apply twice. A device map of 3 by 2 leaves 1.5 by 1.
    Linear normalised{device.xx / r->log_y_, device.xy / r->log_y_, device.yx / r->log_y_,
                      device.yy / r->log_y_};

    LONG cell = 0;
    if (face.outline()) {
        Design d = design_of(face);
        // A negative lfHeight asks for the em itself: -12 at two device units per logical unit is
        // an em of 24 pixels, rounded to whole pixels.
        if (lf.lfHeight < 0) {
            r->em_ = std::clamp(std::round(-double(lf.lfHeight) * r->log_y_), 1.0, kMaxEm);
        } else {
            // A positive lfHeight asks for ascent plus descent. A cell of 20 in a face whose
            // ascent and descent total 1.25 em gives an em of 16. This em is not rounded, and the
            // cell goes on to outline_metrics so that the height comes out exact.
            cell = lf.lfHeight == 0 ? kDefaultCell
                                    : std::max<LONG>(1, round_to_long(lf.lfHeight * r->log_y_));
            r->em_ = std::clamp(cell * d.upem / (d.ascent + d.descent), 1.0, kMaxEm);
        }
        double width_factor = 1;
        // lfWidth is a wanted average width, and the factor is that width over the natural one.
        // With lfWidth 10, scale 1, an average of 500 in 1000 units and an em of 16, the natural
        // width is 8 and the factor 1.25. The vertical scale is used because the ratio of the axes
        // enters separately through `stretch`.
        if (lf.lfWidth != 0 && d.avg > 0)
            width_factor =
                std::clamp(std::fabs(double(lf.lfWidth)) * r->log_y_ * d.upem / (d.avg * r->em_),
                           kMinWidthFactor, kMaxWidthFactor);
        double stretch = column_length(normalised.xx, normalised.yx);
        r->horizontal_ = stretch * width_factor;
        r->bold_ = choice->simulate_bold ? r->em_ / kBoldDivisor : 0;

        Linear shape{width_factor, choice->simulate_italic ? kItalicShear : 0, 0, 1};
        // In GM_ADVANCED the glyph turns by lfOrientation in logical space and the world transform
        // then acts on the result. Otherwise the axes are stretched first and lfEscapement turns
        // the glyph last, so the angle holds in device space even when the axes scale differently.
        if (key.graphics_mode == GM_ADVANCED) {
            r->glyph_ = shape.then(rotation(lf.lfOrientation)).then(normalised);
        } else {
            Linear aniso{stretch, 0, 0, 1};
            r->glyph_ = shape.then(aniso).then(rotation(lf.lfEscapement));
        }
        r->upright_ = Linear{r->horizontal_, shape.xy, 0, 1};
        r->device_tm_ = outline_metrics(face, d, r->em_, cell, r->horizontal_, r->bold_);
    } else {
        const TvxVirtualFont &v = face.virtual_font;
        double wanted = lf.lfHeight == 0 ? v.height : std::fabs(double(lf.lfHeight)) * r->log_y_;
        // A negative lfHeight is measured against the height without internal leading. For a font
        // of height 16 with leading 3, -26 gives 26 / 13 = 2, while +32 gives 32 / 16 = 2.
        double natural = lf.lfHeight < 0 ? v.height - v.internalLeading : v.height;
        double scale = natural > 0 ? wanted / natural : 1;
        r->device_tm_ = virtual_metrics(face, scale);
        // The em follows from the finished metrics, since a raster font ignores the scale asked
        // for. The glyph matrices stay at identity and the bold strength at 0.
        r->em_ = std::max<double>(1, r->device_tm_.tmHeight - r->device_tm_.tmInternalLeading);
        r->horizontal_ = 1;
    }

    TEXTMETRICW &dev = r->device_tm_;
    // The mapper's choice replaces the weight that the metrics helpers copied from the face.
    dev.tmWeight = choice->weight;
    if (choice->simulate_italic)
        dev.tmItalic = 255;
    dev.tmUnderlined = lf.lfUnderline ? 255 : 0;
    dev.tmStruckOut = lf.lfStrikeOut ? 255 : 0;
    dev.tmCharSet = choice->charset;

    TEXTMETRICW &log = r->logical_tm_;
    // Copying first carries over the fields that are not lengths, such as character codes, flags
    // and weight; the lengths are then converted one by one.
    log = dev;
    log.tmAscent = r->to_logical_y(dev.tmAscent);
    log.tmDescent = r->to_logical_y(dev.tmDescent);
    // Summing the rounded parts keeps height equal to ascent plus descent. At a scale of 3, 13 and
    // 4 become 4 and 1, so the height is 5, though 17 / 3 alone would round to 6.
    log.tmHeight = log.tmAscent + log.tmDescent;
    log.tmInternalLeading = r->to_logical_y(dev.tmInternalLeading);
    log.tmExternalLeading = r->to_logical_y(dev.tmExternalLeading);
    log.tmAveCharWidth = r->to_logical_x(dev.tmAveCharWidth);
    log.tmMaxCharWidth = r->to_logical_x(dev.tmMaxCharWidth);
    log.tmOverhang = r->to_logical_x(dev.tmOverhang);
    return r;
}

LONG RealizedFont::to_logical_x(double device) const {
    return round_to_long(device / log_x_);
}
LONG RealizedFont::to_logical_y(double device) const {
    return round_to_long(device / log_y_);
}

UINT RealizedFont::glyph_of_unicode(FT_Face face, UINT c) const {
    if (!face)
        return 0;
    const GdiFace &f = *choice_.face;
    // Symbol characters can arrive either as bytes or in the 0xF000 range. TrueType faces are
    // looked up at 0xF041 for 0x41, other sources at 0x41 for 0xF041.
    if (f.symbol) {
        bool truetype = f.source == FaceSource::TrueType;
        if (truetype && c < 0x100)
            c += 0xF000;
        else if (!truetype && c >= 0xF000 && c <= 0xF0FF)
            c -= 0xF000;
    }
    return FT_Get_Char_Index(face, c);
}

UINT RealizedFont::glyph_of_code(FT_Face face, UINT code) const {
    // Only a single byte of an ordinary single-byte charset is translated to Unicode; everything
    // else goes to the lookup as it stands.
    if (choice_.face->symbol || code > 0xFF || is_double_byte(choice_.charset))
        return glyph_of_unicode(face, code);
    return glyph_of_unicode(face, UINT(unicode_of_byte(choice_.charset, uint8_t(code))));
}

LONG RealizedFont::device_advance(FT_Face face, UINT glyph) const {
    // Virtual fonts have no outlines to measure, so each glyph advances by the average width.
    if (!outline())
        return device_tm_.tmAveCharWidth;
    FT_Fixed units = 0;
    if (!face || FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &units) != 0)
        return 0;
    double upem = face->units_per_EM ? face->units_per_EM : 1000;
    // FT_LOAD_NO_SCALE yields font units, so scaling, stretch and bold are combined before a
    // single rounding. 1139 units of 2048 at an em of 16 is 8.9, giving 9; simulated bold adds
    // 0.67 and gives 10.
    return round_to_long(units * em_ / upem * horizontal_ + bold_);
}

std::optional<LoadedGlyph> load_glyph(const RealizedFont &font, fonts::LockedFace &face, UINT glyph,
                                      const Linear &matrix, GlyphAdvance wanted) {
    FT_Face ft = face.get();
    if (!ft || !font.outline() || glyph >= UINT(ft->num_glyphs))
        return std::nullopt;
    // The size is in 26.6, so 64 holds the em to at least one pixel.
    long em = std::max(64L, font.em26_6());
    if (!face.set_size(em, em))
        return std::nullopt;
    // Emboldening and transforming work on outlines, so embedded bitmaps are refused and a glyph
    // in another format yields nothing.
    if (FT_Load_Glyph(ft, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return std::nullopt;
    FT_Outline *outline = &ft->glyph->outline;
    FT_Pos strength = FT_Pos(std::lround(font.bold_strength() * 64));
    // This comes before the transform so that the added thickness is stretched, sheared and
    // rotated together with the glyph.
    if (strength > 0)
        FT_Outline_EmboldenXY(outline, strength, strength);
    LoadedGlyph loaded;
    loaded.outline = outline;
    if (wanted == GlyphAdvance::Read) {
        FT_Fixed units = 0;
        FT_Get_Advance(ft, glyph, FT_LOAD_NO_SCALE, &units);
        // Font units become 26.6 pixels at the font's em, plus the bold strength.
        // FT_Outline_Transform moves only the outline's points, so the advance is put through the
        // matrix separately.
        double advance = units * font.em() * 64 / (ft->units_per_EM ? ft->units_per_EM : 1000) +
                         double(strength);
        loaded.advance = {FT_Pos(std::lround(matrix.xx * advance)),
                          FT_Pos(std::lround(matrix.yx * advance))};
    }
    if (!matrix.identity()) {
        FT_Matrix m{to_fixed(matrix.xx), to_fixed(matrix.xy), to_fixed(matrix.yx),
                    to_fixed(matrix.yy)};
        FT_Outline_Transform(outline, &m);
    }
    return loaded;
}

TEXTMETRICW enumeration_metrics(const GdiFace &face, BYTE charset) {
    TEXTMETRICW tm;
    if (face.outline()) {
        Design d = design_of(face);
        // With the em set to the units per em the scale is 1, so an ascent of 1854 units is
        // reported as 1854. A cell of 0 selects scaling by em.
        tm = outline_metrics(face, d, d.upem, 0, 1, 0);
    } else {
        tm = virtual_metrics(face, 1);
    }
    tm.tmCharSet = charset;
    return tm;
}

const std::shared_ptr<const RealizedFont> &realized_font(DcObject &dc) {
    // The function returns a reference, so the empty result needs an object that outlives the
    // call.
    static const std::shared_ptr<const RealizedFont> none;
    TransformKey key = transform_key(dc.state);
    uint64_t generation = current_catalog_generation();
    // The lookup goes from the DC's last realisation to the list on the font object and then to a
    // new one. The generation is part of the match, so realisations from a replaced catalogue are
    // passed over.
    if (dc.realized && dc.realized->matches(dc.state.font, key, generation))
        return dc.realized;
    auto *font = locked_as<FontObject>(dc.state.font);
    if (!font)
        return none;
    for (const auto &r : font->realized)
        if (r->matches(dc.state.font, key, generation))
            return dc.realized = r;
    auto catalog = current_catalog();
    auto made = RealizedFont::make(dc.state.font, font->logfont, catalog, key);
    if (!made)
        return none;
    // The newest goes first, so a fifth realisation pushes out the one made longest ago. A DC
    // still holding that one keeps it alive through its own pointer.
    font->realized.insert(font->realized.begin(), made);
    if (font->realized.size() > kRealizationsPerFont)
        font->realized.pop_back();
    return dc.realized = made;
}

std::shared_ptr<const RealizedFont> realized_font(HDC hdc) {
    std::lock_guard guard(gdi_lock());
    auto *dc = locked_as<DcObject>(hdc);
    // Returned by value, so the caller's share stays valid after the lock is released, even if the
    // DC moves on to another font.
    return dc ? realized_font(*dc) : nullptr;
}

} // namespace tvx::gdi
