// GetGlyphOutline against FreeType's own outline and renders, taken in the same run: the native
// and Bezier formats, the bitmap formats with their size protocol, metrics, MAT2 and rotation.
#include <cmath>
#include <cstring>

#include "freetype_reference.h"
#include "gdi_test_support.h"
#include "tvxplat/gdi_testing.h"

using namespace gdi_test;

namespace {

// Compares GetGlyphOutline with FreeType reading the same font file. This helper asks for the
// size, then fetches the data; its empty result stands for both GDI_ERROR and a glyph without an
// outline. read_native and segments_of turn the bytes into the segment list that
// FreeTypeFace::decompose also gives, so a comparison needs no tolerance. NativeOutlineTest does
// this with installed fonts, while GeneratedOutlineTest builds a font with round numbers, whose
// advances and boxes can be worked out by hand. Tests of rotation, mapping and world transforms
// set two GDI outlines, reached in different ways, against each other.
std::vector<uint8_t> outline_bytes(HDC dc, UINT c, UINT format, GLYPHMETRICS *gm, const MAT2 &m) {
    DWORD size = GetGlyphOutlineW(dc, c, format, gm, 0, nullptr, &m);
    if (size == GDI_ERROR || size == 0)
        return {};
    std::vector<uint8_t> buffer(size);
    EXPECT_EQ(GetGlyphOutlineW(dc, c, format, gm, size, buffer.data(), &m), size);
    return buffer;
}

struct OutlineCase {
    // Points at one of the support header's path constants, which outlive the tests.
    const std::string *path;
    std::u16string face;
};

// The fixture is already a gtest Test, so it adds WithParamInterface; TestWithParam would bring in
// a second Test base.
class NativeOutlineTest : public InstalledFontTest,
                          public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(NativeOutlineTest, MatchesFreeTypeDecompositionPointForPoint) {
    const OutlineCase &param = GetParam();
    for (long px : {12L, 37L, 72L}) {
        SelectedFont font(logfont(param.face, -px));
        // The mapper answers with some other face when the name is not found, and the comparison
        // would then set two different fonts against each other.
        ASSERT_EQ(font.face(), param.face);
        FreeTypeFace reference(*param.path, px);
        ASSERT_TRUE(reference.ok());
        for (char16_t c : std::u16string(u"AOgQ&@%e")) {
            GLYPHMETRICS gm{};
            auto buffer = outline_bytes(font.dc(), c, GGO_NATIVE, &gm, identity_mat2());
            ASSERT_FALSE(buffer.empty());
            // Equality in 1/64 pixel includes the rounding of scaled coordinates, so GDI's native
            // outline has to be unhinted like the reference.
            EXPECT_EQ(segments_of(read_native(buffer)), reference.decompose(c))
                << "character " << char(c) << " at " << px << " px";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(InstalledFaces, NativeOutlineTest,
                         ::testing::Values(OutlineCase{&kDejaVuSans, u"DejaVu Sans"},
                                           OutlineCase{&kLiberationSans, u"Liberation Sans"}),
                         [](const auto &info) {
                             // gtest takes only letters, digits and underscores in these names, so
                             // "DejaVu Sans" becomes "DejaVuSans".
                             std::string name;
                             for (char16_t c : info.param.face)
                                 if (c != u' ')
                                     name += char(c);
                             return name;
                         });

class GeneratedOutlineTest : public PinnedFontTest {
protected:
    // Adds one glyph to the sample before the font is built. All four points of 'o' are off the
    // curve, so the file stores no starting point for it.
    void SetUp() override {
        PinnedFontTest::SetUp();
        auto d = tvx::testing::sample_ttf(u"Outline Sans");
        // A contour of consecutive off-curve points, closing through its implied midpoints.
        d.glyphs.push_back(
            {'o', 500, {{{250, 0, false}, {500, 250, false}, {250, 500, false}, {0, 250, false}}}});
        // Kept so that FreeType can open the very file that GDI takes from the fonts folder.
        path_ = install(d, "outline.ttf");
    }
    std::string path_;
};

TEST_F(GeneratedOutlineTest, QuadraticRunsKeepTheirControlsAndImplyTheMidpoints) {
    // The em is 1000 units, so at this size one font unit is one pixel, or 64 in 26.6.
    SelectedFont font(logfont(u"Outline Sans", -1000));
    GLYPHMETRICS gm{};
    auto contours = read_native(outline_bytes(font.dc(), 'o', GGO_NATIVE, &gm, identity_mat2()));
    ASSERT_EQ(contours.size(), 1u);
    // The all-off contour starts at the midpoint of its last and first points.
    EXPECT_EQ(point_of(contours[0].start).x, 125 * 64);
    // The last point is (0, 250) and the first (250, 0): both halves give 125, which is 8000 in
    // 1/64 pixel.
    EXPECT_EQ(point_of(contours[0].start).y, 125 * 64);
    // The run from the start through the four controls and back has no straight part to split it,
    // so one spline record holds the contour.
    ASSERT_EQ(contours[0].records.size(), 1u);
    EXPECT_EQ(contours[0].records[0].first, TT_PRIM_QSPLINE);
    EXPECT_EQ(contours[0].records[0].second.size(), 5u); // four controls and the end point

    FreeTypeFace reference(path_, 1000);
    EXPECT_EQ(segments_of(contours), reference.decompose('o'));
    for (char c : std::string("AOVa"))
        EXPECT_EQ(
            segments_of(read_native(outline_bytes(font.dc(), c, GGO_NATIVE, &gm, identity_mat2()))),
            reference.decompose(FT_ULong(c)))
            << c;
}

TEST_F(GeneratedOutlineTest, BezierFormatTurnsEachQuadraticIntoOneCubic) {
    SelectedFont font(logfont(u"Outline Sans", -1000));
    GLYPHMETRICS gm{};
    auto quadratic =
        segments_of(read_native(outline_bytes(font.dc(), 'O', GGO_NATIVE, &gm, identity_mat2())));
    // The same glyph and matrix as above, so the two formats can differ only in how they write the
    // curves.
    auto bezier = read_native(outline_bytes(font.dc(), 'O', GGO_BEZIER, &gm, identity_mat2()));
    std::vector<Segment> cubic = segments_of(bezier);
    for (const auto &c : bezier)
        for (const auto &[type, pts] : c.records) {
            EXPECT_NE(type, WORD(TT_PRIM_QSPLINE));
            if (type == TT_PRIM_CSPLINE) {
                // A cubic record is made of triples, two controls and an end point; segments_of
                // would silently drop a remainder.
                EXPECT_EQ(pts.size() % 3, 0u);
            }
        }
    // One cubic for each conic keeps the two lists in step, and the loop below relies on that by
    // using one index for both.
    ASSERT_EQ(cubic.size(), quadratic.size());
    // The point where the current segment starts. The first segment is an 'M', which replaces this
    // value before a curve needs it.
    FT_Vector current{0, 0};
    for (size_t i = 0; i < cubic.size(); ++i) {
        const Segment &q = quadratic[i], &b = cubic[i];
        if (q.kind != 'Q') {
            EXPECT_EQ(b, q);
        } else {
            ASSERT_EQ(b.kind, 'C');
            EXPECT_EQ(b.points[2].x, q.points[1].x);
            EXPECT_EQ(b.points[2].y, q.points[1].y);
            // Controls two thirds of the way from each end toward the quadratic control.
            EXPECT_NEAR(b.points[0].x, current.x + (q.points[0].x - current.x) * 2.0 / 3, 1);
            // Both formulas are the exact way to raise a conic to a cubic: from 0 toward a control
            // at 96, the new control lies at 64. The tolerance of 1 is 1/64 pixel, for rounding.
            EXPECT_NEAR(b.points[1].y, q.points[1].y + (q.points[0].y - q.points[1].y) * 2.0 / 3,
                        1);
        }
        current = b.points.back();
    }
}

TEST_F(GeneratedOutlineTest, SizeProtocolOfEveryFormat) {
    SelectedFont font(logfont(u"Outline Sans", -100));
    MAT2 m = identity_mat2();
    GLYPHMETRICS gm{};
    for (UINT format : {UINT(GGO_NATIVE), UINT(GGO_BEZIER), UINT(GGO_BITMAP),
                        UINT(GGO_GRAY2_BITMAP), UINT(GGO_GRAY4_BITMAP), UINT(GGO_GRAY8_BITMAP)}) {
        DWORD needed = GetGlyphOutlineW(font.dc(), 'A', format, &gm, 0, nullptr, &m);
        ASSERT_NE(needed, GDI_ERROR) << format;
        ASSERT_GT(needed, 0u) << format;
        // The 16 extra bytes hold a known value, so a write past the requested size shows up at
        // buffer[needed].
        std::vector<uint8_t> buffer(needed + 16, 0xCD);
        EXPECT_EQ(GetGlyphOutlineW(font.dc(), 'A', format, &gm, needed, buffer.data(), &m), needed);
        EXPECT_EQ(buffer[needed], 0xCD) << "wrote past the size it asked for";
        // One byte too few must fail outright rather than give a truncated glyph.
        EXPECT_EQ(GetGlyphOutlineW(font.dc(), 'A', format, &gm, needed - 1, buffer.data(), &m),
                  GDI_ERROR);
        // The space has no outline: 0 in every format, and a 1 x 1 black box.
        GLYPHMETRICS space{};
        // A 0 here is a success, unlike GDI_ERROR; callers have to tell the two apart before they
        // allocate.
        EXPECT_EQ(GetGlyphOutlineW(font.dc(), ' ', format, &space, 0, nullptr, &m), 0u);
        EXPECT_EQ(space.gmBlackBoxX, 1u);
        EXPECT_EQ(space.gmBlackBoxY, 1u);
        EXPECT_EQ(space.gmCellIncX, 25); // advance 250 of 1000 at 100 px
    }
    // This format has no data to size, so the check is just that the call does not fail.
    EXPECT_NE(GetGlyphOutlineW(font.dc(), 'A', GGO_METRICS, &gm, 0, nullptr, &m), GDI_ERROR);
}

TEST_F(GeneratedOutlineTest, FailuresGiveGdiError) {
    SelectedFont font(logfont(u"Outline Sans", -100));
    MAT2 m = identity_mat2();
    GLYPHMETRICS gm{};
    EXPECT_EQ(GetGlyphOutlineW(font.dc(), 'A', GGO_NATIVE, nullptr, 0, nullptr, &m), GDI_ERROR);
    // The matrix is required; a null pointer does not stand for the identity.
    EXPECT_EQ(GetGlyphOutlineW(font.dc(), 'A', GGO_NATIVE, &gm, 0, nullptr, nullptr), GDI_ERROR);
    // 17 names no format.
    EXPECT_EQ(GetGlyphOutlineW(font.dc(), 'A', 17, &gm, 0, nullptr, &m), GDI_ERROR);
    // With GGO_GLYPH_INDEX the 500 is a glyph number, beyond the few glyphs of this font. As a
    // character it could fall back to the default glyph instead.
    EXPECT_EQ(GetGlyphOutlineW(font.dc(), 500, GGO_NATIVE | GGO_GLYPH_INDEX, &gm, 0, nullptr, &m),
              GDI_ERROR);
    EXPECT_EQ(GetGlyphOutlineW(nullptr, 'A', GGO_NATIVE, &gm, 0, nullptr, &m), GDI_ERROR);
}

TEST_F(GeneratedOutlineTest, GlyphIndexAndUnhintedFlagsAddressTheSameGlyph) {
    SelectedFont font(logfont(u"Outline Sans", -200));
    MAT2 m = identity_mat2();
    GLYPHMETRICS a{}, b{};
    auto by_char = outline_bytes(font.dc(), 'O', GGO_NATIVE, &a, m);
    // 'O' is the third glyph of the sample after .notdef.
    auto by_index = outline_bytes(font.dc(), tvx::testing::ttf_glyph_index(2),
                                  GGO_NATIVE | GGO_GLYPH_INDEX | GGO_UNHINTED, &b, m);
    EXPECT_EQ(by_char, by_index);
    // A bytewise comparison works because GLYPHMETRICS has no padding between its members.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    // Sized from the wide call's result, so the ANSI call has to need exactly as many bytes.
    std::vector<uint8_t> ansi(by_char.size());
    EXPECT_EQ(GetGlyphOutlineA(font.dc(), 'O', GGO_NATIVE, &b, DWORD(ansi.size()), ansi.data(), &m),
              DWORD(ansi.size()));
    EXPECT_EQ(ansi, by_char);
}

TEST_F(GeneratedOutlineTest, MetricsComeFromTheOutlineBox) {
    SelectedFont font(logfont(u"Outline Sans", -1000));
    GLYPHMETRICS gm{};
    MAT2 m = identity_mat2();
    // Fills the metrics without returning outline data, so the values below come from this call
    // alone.
    ASSERT_NE(GetGlyphOutlineW(font.dc(), 'a', GGO_METRICS, &gm, 0, nullptr, &m), GDI_ERROR);
    EXPECT_EQ(gm.gmBlackBoxX, 400u);
    EXPECT_EQ(gm.gmBlackBoxY, 500u);
    EXPECT_EQ(gm.gmptGlyphOrigin.x, 50);
    // The origin is the upper left corner of the black box. With a top of 500 and a height of 500,
    // the glyph stands on the baseline.
    EXPECT_EQ(gm.gmptGlyphOrigin.y, 500);
    EXPECT_EQ(gm.gmCellIncX, 500);
    EXPECT_EQ(gm.gmCellIncY, 0);
}

TEST_F(GeneratedOutlineTest, BitmapFormatsMatchFreeTypeRenders) {
    const long px = 24;
    SelectedFont font(logfont(u"Outline Sans", -px));
    FreeTypeFace reference(path_, px);
    MAT2 m = identity_mat2();
    struct Format {
        UINT format;
        // The highest grey value, or 0 for the mono format. GGO_GRAY2_BITMAP therefore has five
        // values, 0 to 4, and the others 17 and 65.
        int levels;
    };
    for (char c : std::string("AOVo")) {
        for (Format f : {Format{GGO_BITMAP, 0}, Format{GGO_GRAY2_BITMAP, 4},
                         Format{GGO_GRAY4_BITMAP, 16}, Format{GGO_GRAY8_BITMAP, 64}}) {
            GLYPHMETRICS gm{};
            DWORD size = GetGlyphOutlineW(font.dc(), c, f.format, &gm, 0, nullptr, &m);
            ASSERT_NE(size, GDI_ERROR);
            std::vector<uint8_t> bits(size);
            ASSERT_EQ(GetGlyphOutlineW(font.dc(), c, f.format, &gm, size, bits.data(), &m), size);
            // GDI pads rows to 4 bytes: a width of 17 gives 20 bytes in grey and 4 in mono, where
            // 32 pixels fit in one DWORD.
            size_t pitch = f.levels ? (gm.gmBlackBoxX + 3) & ~3u : ((gm.gmBlackBoxX + 31) / 32) * 4;
            ASSERT_EQ(size, pitch * gm.gmBlackBoxY);
            // The origin gives the top edge, but render wants the lower one: a top of 17 with 17
            // rows gives 0.
            long bottom = gm.gmptGlyphOrigin.y - long(gm.gmBlackBoxY);
            int ref_pitch = 0;
            // FreeType draws into the box that GDI reported, so a box that is off by a pixel shows
            // up as differing pixels.
            auto ref = reference.render(FT_ULong(c), f.levels == 0, gm.gmptGlyphOrigin.x, bottom,
                                        gm.gmBlackBoxX, gm.gmBlackBoxY, &ref_pitch);
            for (UINT y = 0; y < gm.gmBlackBoxY; ++y)
                for (UINT x = 0; x < gm.gmBlackBoxX; ++x) {
                    int ours, theirs;
                    if (f.levels == 0) {
                        // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted down
                        // by 7 - 2 = 5.
                        ours = (bits[y * pitch + x / 8] >> (7 - x % 8)) & 1;
                        theirs = (ref[y * ref_pitch + x / 8] >> (7 - x % 8)) & 1;
                    } else {
                        ours = bits[y * pitch + x];
                        // Scales 0..255 to 0..levels with rounding: a coverage of 128 at 64 levels
                        // is (8192 + 127) / 255 = 32.
                        theirs = (ref[y * ref_pitch + x] * f.levels + 127) / 255;
                        EXPECT_LE(ours, f.levels);
                    }
                    // An ASSERT, so that a wrong glyph reports its first differing pixel and not
                    // hundreds of them.
                    ASSERT_EQ(ours, theirs)
                        << c << " format " << f.format << " at " << x << "," << y;
                }
        }
    }
}

FT_Matrix ft_matrix(const MAT2 &m) {
    auto fixed = [](const FIXED &f) {
        // The bits of a FIXED are already a 16.16 number once joined: a fract of 0x4000 with value
        // 0 gives 16384, a quarter.
        return FT_Fixed(int32_t(uint32_t(uint16_t(f.value)) << 16 | f.fract));
    };
    // FT_Matrix goes by rows (xx, xy, yx, yy), while in a MAT2 it is eM21 that carries y into x'.
    // The two middle entries therefore change places.
    return {fixed(m.eM11), fixed(m.eM21), fixed(m.eM12), fixed(m.eM22)};
}

TEST_F(GeneratedOutlineTest, Mat2TransformsTheOutlineAndTheAdvance) {
    SelectedFont font(logfont(u"Outline Sans", -100));
    FreeTypeFace reference(path_, 100);
    MAT2 quarter{}; // a quarter turn counter-clockwise: x' = -y, y' = x
    quarter.eM12.value = 1;
    quarter.eM21.value = -1;
    MAT2 slant = identity_mat2();
    slant.eM21.fract = 0x4000; // x' = x + y / 4
    for (const MAT2 &m : {quarter, slant}) {
        GLYPHMETRICS gm{};
        auto buffer = outline_bytes(font.dc(), 'V', GGO_NATIVE, &gm, m);
        FT_Matrix fm = ft_matrix(m);
        // FreeType transforms the scaled outline, so equality means that GDI applies the matrix
        // after scaling as well.
        EXPECT_EQ(segments_of(read_native(buffer)), reference.decompose('V', &fm));
    }
    GLYPHMETRICS gm{};
    outline_bytes(font.dc(), 'V', GGO_NATIVE, &gm, quarter);
    EXPECT_EQ(gm.gmCellIncX, 0);
    // 'V' advances 600 of 1000 units, 60 pixels at this size. The quarter turn takes (60, 0) to
    // (0, 60).
    EXPECT_EQ(gm.gmCellIncY, 60);
}

TEST_F(GeneratedOutlineTest, EscapementRotatesGlyphsLikeTheSameMat2) {
    LOGFONTW lf = logfont(u"Outline Sans", -100);
    // Angles are in tenths of a degree, so 900 is a quarter turn counter-clockwise. The compatible
    // mode wants both fields equal.
    lf.lfEscapement = lf.lfOrientation = 900;
    SelectedFont rotated(lf);
    SelectedFont upright(logfont(u"Outline Sans", -100));
    MAT2 quarter{};
    quarter.eM12.value = 1;
    quarter.eM21.value = -1;
    GLYPHMETRICS a{}, b{};
    EXPECT_EQ(outline_bytes(rotated.dc(), 'A', GGO_NATIVE, &a, identity_mat2()),
              outline_bytes(upright.dc(), 'A', GGO_NATIVE, &b, quarter));
    EXPECT_EQ(a.gmCellIncY, 60);
    // Metrics stay those of the unrotated font.
    EXPECT_EQ(rotated.metrics().tmHeight, upright.metrics().tmHeight);

    // In the advanced mode the orientation turns the glyphs and the escapement the advance.
    HDC dc = GetDC(nullptr);
    SetGraphicsMode(dc, GM_ADVANCED);
    // Only the orientation is left at 900. The glyph has to come out turned all the same, which
    // shows that the advanced mode reads the two fields separately.
    lf.lfEscapement = 0;
    SelectedFont oriented(lf, dc);
    GLYPHMETRICS c{};
    EXPECT_EQ(outline_bytes(oriented.dc(), 'A', GGO_NATIVE, &c, identity_mat2()),
              outline_bytes(upright.dc(), 'A', GGO_NATIVE, &b, quarter));
    ReleaseDC(nullptr, dc);
}

TEST_F(GeneratedOutlineTest, OutlinesAreInDeviceUnitsUnderTheMapping) {
    // The viewport is three times the window, so a height of 20 logical units is 60 device pixels.
    HDC dc = anisotropic_screen(100, 100, 300, 300);
    SelectedFont magnified(logfont(u"Outline Sans", -20), dc);
    SelectedFont plain(logfont(u"Outline Sans", -60));
    GLYPHMETRICS a{}, b{};
    EXPECT_EQ(outline_bytes(magnified.dc(), 'O', GGO_NATIVE, &a, identity_mat2()),
              outline_bytes(plain.dc(), 'O', GGO_NATIVE, &b, identity_mat2()));
    // 'O' advances 700 of 1000 units: 42 at 60 pixels. In logical units it would be 14.
    EXPECT_EQ(a.gmCellIncX, 42);
    ReleaseDC(nullptr, dc);
}

TEST_F(GeneratedOutlineTest, TheAdvancedModeFollowsTheWorldTransform) {
    HDC dc = GetDC(nullptr);
    // The mode has to be set first, since SetWorldTransform fails in the compatible mode. The
    // return value is the previous mode.
    ASSERT_EQ(SetGraphicsMode(dc, GM_ADVANCED), GM_COMPATIBLE);
    XFORM turn{0, 1, -1, 0, 0, 0}; // (1, 0) goes to (0, 1): down the screen
    ASSERT_TRUE(SetWorldTransform(dc, &turn));
    SelectedFont turned(logfont(u"Outline Sans", -100), dc);
    SelectedFont plain(logfont(u"Outline Sans", -100));
    MAT2 clockwise{}; // x' = y, y' = -x in the y-up space of outlines
    // The world transform works with y pointing down and outlines with y pointing up, so the signs
    // are the reverse of those in the XFORM.
    clockwise.eM12.value = -1;
    clockwise.eM21.value = 1;
    GLYPHMETRICS a{}, b{};
    EXPECT_EQ(outline_bytes(turned.dc(), 'V', GGO_NATIVE, &a, identity_mat2()),
              outline_bytes(plain.dc(), 'V', GGO_NATIVE, &b, clockwise));
    // The advance of 60 now runs down the screen, which is negative in the y-up metrics.
    EXPECT_EQ(a.gmCellIncY, -60);
    EXPECT_EQ(turned.metrics().tmHeight, plain.metrics().tmHeight);

    // A scaling world transform realises a larger em and answers in logical units.
    XFORM twice{2, 0, 0, 2, 0, 0};
    // Replaces the turn rather than adding to it.
    ASSERT_TRUE(SetWorldTransform(dc, &twice));
    SelectedFont scaled(logfont(u"Outline Sans", -100), dc);
    EXPECT_EQ(scaled.metrics().tmAscent, plain.metrics().tmAscent);
    INT width = 0;
    GetCharWidthW(dc, 'O', 'O', &width);
    // Character widths are in logical units, so the doubling cancels out: 700 of 1000 at 100 gives
    // 70.
    EXPECT_EQ(width, 70);
    GLYPHMETRICS big{};
    outline_bytes(scaled.dc(), 'O', GGO_NATIVE, &big, identity_mat2());
    // The outline's metrics are in device units and do show the doubling: 2 * 70 = 140.
    EXPECT_EQ(big.gmCellIncX, 140);
    ReleaseDC(nullptr, dc);
}

TEST_F(GeneratedOutlineTest, ExtremeRequestsFailOrAnswerWithoutHarm) {
    MAT2 huge{};
    // At 100 pixels this makes the em about 3.3 million pixels wide and high. A bitmap on that
    // scale needs far more bytes than a DWORD can count, even at 8 pixels to the byte.
    huge.eM11.value = huge.eM22.value = 32767;
    SelectedFont font(logfont(u"Outline Sans", -100));
    GLYPHMETRICS gm{};
    EXPECT_EQ(GetGlyphOutlineW(font.dc(), 'O', GGO_GRAY8_BITMAP, &gm, 0, nullptr, &huge),
              GDI_ERROR);
    EXPECT_EQ(GetGlyphOutlineW(font.dc(), 'O', GGO_BITMAP, &gm, 0, nullptr, &huge), GDI_ERROR);
    // The size of a native outline depends on the number of its points and not on how far apart
    // they are, so this request can still be answered.
    EXPECT_NE(GetGlyphOutlineW(font.dc(), 'O', GGO_NATIVE, &gm, 0, nullptr, &huge), GDI_ERROR);

    struct Case {
        LONG height, width, escapement;
    };
    // INT32_MIN has no positive counterpart in 32 bits, so code that negates a height, width or
    // angle has to allow for it. The last case asks for 1000 full turns at the default height of
    // 0.
    const Case cases[] = {{INT32_MIN, 0, 0},
                          {INT32_MAX, INT32_MAX, 0},
                          {-10, INT32_MIN, 0},
                          {-10, 0, INT32_MIN},
                          {0, 1, 3600 * 1000}};
    for (const auto &c : cases) {
        LOGFONTW lf = logfont(u"Outline Sans", c.height);
        lf.lfWidth = c.width;
        lf.lfEscapement = lf.lfOrientation = c.escapement;
        SelectedFont odd(lf);
        TEXTMETRICW tm = odd.metrics();
        EXPECT_GT(tm.tmHeight, 0);
        MAT2 m = identity_mat2();
        EXPECT_NE(GetGlyphOutlineW(odd.dc(), 'A', GGO_NATIVE, &gm, 0, nullptr, &m), GDI_ERROR);
        // Starts at -1 so that a call which succeeds without writing a width is caught below.
        INT width = -1;
        EXPECT_TRUE(GetCharWidthW(odd.dc(), 'A', 'A', &width));
        EXPECT_GE(width, 0);
    }

    HDC dc = GetDC(nullptr);
    SetGraphicsMode(dc, GM_ADVANCED);
    // Stretches x and flattens y at once, far past what device coordinates can hold, and the huge
    // matrix comes on top of it.
    XFORM flat{1e30f, 0, 0, 1e-30f, 0, 0};
    SetWorldTransform(dc, &flat);
    SelectedFont squashed(logfont(u"Outline Sans", -100), dc);
    // GDI_ERROR passes here as well as an answer; only a return of 0 is ruled out.
    EXPECT_NE(GetGlyphOutlineW(dc, 'A', GGO_METRICS, &gm, 0, nullptr, &huge), 0u);
    ReleaseDC(nullptr, dc);
}

TEST_F(GeneratedOutlineTest, RasterFontsHaveNoOutlines) {
    std::u16string name = u"Screen Raster";
    // Height 16 and ascent 13 leave a descent of 3. The font has metrics but no glyph shapes
    // behind them.
    TvxVirtualFont raster = virtual_font(name, RASTER_FONTTYPE, ANSI_CHARSET,
                                         VARIABLE_PITCH | FF_SWISS, {16, 13, 7, 14});
    ASSERT_TRUE(TvxGdiAddVirtualFont(&raster));
    SelectedFont font(logfont(name, 16));
    // Makes sure that the mapper took the raster font; an outline font in its place would answer
    // the calls below.
    ASSERT_EQ(font.face(), name);
    GLYPHMETRICS gm{};
    MAT2 m = identity_mat2();
    EXPECT_EQ(GetGlyphOutlineW(font.dc(), 'A', GGO_NATIVE, &gm, 0, nullptr, &m), GDI_ERROR);
    // Even the metrics are refused, although GDI knows this font's cell size from its description.
    EXPECT_EQ(GetGlyphOutlineW(font.dc(), 'A', GGO_METRICS, &gm, 0, nullptr, &m), GDI_ERROR);
}

} // namespace
