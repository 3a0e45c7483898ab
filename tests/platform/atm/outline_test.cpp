// ATMGetOutlineA against GDI's Bezier outline of the same Type 1 face, taken in the same run:
// device size under the mapping mode, y down, the caller's matrix, no escapement, the symbol
// encoding, empty glyphs, a stopping callback and the fonts that are not the type manager's.
#include "atm_test_support.h"

using namespace atm_test;
using gdi_test::Segment;

namespace {

LOGFONTW logfont(const std::u16string &face, LONG height, LONG weight = 0, LONG escapement = 0) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfEscapement = lf.lfOrientation = escapement;
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    return lf;
}

// A screen DC with one font selected, optionally in MM_ANISOTROPIC.
class FontDc {
public:
    explicit FontDc(const LOGFONTW &lf, SIZE window = {1, 1}, SIZE viewport = {1, 1}) {
        dc_ = GetDC(nullptr);
        if (window.cx != 1 || window.cy != 1 || viewport.cx != 1 || viewport.cy != 1) {
            SetMapMode(dc_, MM_ANISOTROPIC);
            SetWindowExtEx(dc_, window.cx, window.cy, nullptr);
            SetViewportExtEx(dc_, viewport.cx, viewport.cy, nullptr);
        }
        font_ = CreateFontIndirectW(&lf);
        previous_ = SelectObject(dc_, font_);
    }
    ~FontDc() {
        SelectObject(dc_, previous_);
        DeleteObject(font_);
        ReleaseDC(nullptr, dc_);
    }
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ previous_;
};

class OutlineTest : public TypeManagerTest {
protected:
    void SetUp() override {
        TypeManagerTest::SetUp();
        ASSERT_TRUE(atm.properlyLoaded());
    }

    int outline(HDC dc, WORD c, Walk &walk, const ATMFixedMatrix *m = nullptr) {
        return atm.getOutline(dc, c, m, Walk::moveTo, Walk::lineTo, Walk::curveTo, Walk::closePath,
                              &walk);
    }
    // GDI's Bezier outline of the DC's font, as segments.
    static std::vector<Segment> gdi_outline(HDC dc, WCHAR c) {
        GLYPHMETRICS gm{};
        MAT2 m = gdi_test::identity_mat2();
        DWORD size = GetGlyphOutlineW(dc, c, GGO_BEZIER, &gm, 0, nullptr, &m);
        if (size == GDI_ERROR || size == 0)
            return {};
        std::vector<uint8_t> buffer(size);
        EXPECT_EQ(GetGlyphOutlineW(dc, c, GGO_BEZIER, &gm, size, buffer.data(), &m), size);
        return gdi_test::segments_of(gdi_test::read_native(buffer));
    }
};

int moves(const std::vector<Segment> &segments) {
    int n = 0;
    for (const auto &s : segments)
        n += s.kind == 'M' ? 1 : 0;
    return n;
}

TEST_F(OutlineTest, MatchesGdisOutlineOfTheSameFacePointForPoint) {
    struct Case {
        const char16_t *face;
        LONG weight;
    } cases[] = {{u"Nimbus Sans", 400}, {u"Nimbus Sans", 700}, {u"C059", 400}};
    for (const auto &c : cases) {
        FontDc font(logfont(c.face, -1000, c.weight));
        for (char16_t ch : std::u16string(u"AOgQ&@%e")) {
            Walk walk;
            ASSERT_EQ(outline(font.dc(), WORD(ch), walk), ATM_NOERR);
            auto expected = gdi_outline(font.dc(), ch);
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(walk.segments, expected) << char(ch);
            EXPECT_EQ(walk.closes, moves(walk.segments));
        }
    }
}

TEST_F(OutlineTest, TheLetterOHasTwoClosedContours) {
    FontDc font(logfont(u"Nimbus Sans", -1000));
    Walk walk;
    ASSERT_EQ(outline(font.dc(), 'O', walk), ATM_NOERR);
    EXPECT_EQ(moves(walk.segments), 2);
    EXPECT_EQ(walk.closes, 2);
    // y grows downward: the top of the O lies above the baseline at negative y.
    LONG top = 0;
    for (const auto &s : walk.segments)
        for (const auto &p : s.points)
            top = std::max<LONG>(top, p.y);
    EXPECT_GT(top, 700 * 64); // read back with y up
}

TEST_F(OutlineTest, FollowsTheMappingModeAndIgnoresTheEscapement) {
    FontDc plain(logfont(u"Nimbus Sans", -500));
    Walk reference;
    ASSERT_EQ(outline(plain.dc(), 'H', reference), ATM_NOERR);

    // Window 1:1, viewport 2:4: the em of 500 logical units is 2000 device pixels tall and
    // half as wide again.
    FontDc mapped(logfont(u"Nimbus Sans", -500), {1, 1}, {2, 4});
    Walk scaled;
    ASSERT_EQ(outline(mapped.dc(), 'H', scaled), ATM_NOERR);
    ASSERT_EQ(scaled.segments.size(), reference.segments.size());
    for (size_t i = 0; i < reference.segments.size(); ++i)
        for (size_t k = 0; k < reference.segments[i].points.size(); ++k) {
            EXPECT_EQ(scaled.segments[i].points[k].x, reference.segments[i].points[k].x * 2);
            EXPECT_EQ(scaled.segments[i].points[k].y, reference.segments[i].points[k].y * 4);
        }

    FontDc turned(logfont(u"Nimbus Sans", -500, 0, 900));
    Walk unrotated;
    ASSERT_EQ(outline(turned.dc(), 'H', unrotated), ATM_NOERR);
    EXPECT_EQ(unrotated.segments, reference.segments);
}

TEST_F(OutlineTest, AppliesTheCallersMatrixAfterTheDeviceSize) {
    FontDc font(logfont(u"Nimbus Sans", -1000));
    Walk plain, moved;
    ASSERT_EQ(outline(font.dc(), 'L', plain), ATM_NOERR);
    // Half size, x and y swapped, then 10.5 pixels right and 3 down.
    ATMFixedMatrix m{0, 0x8000, 0x8000, 0, 10 * 65536 + 0x8000, 3 * 65536};
    ASSERT_EQ(outline(font.dc(), 'L', moved, &m), ATM_NOERR);
    ASSERT_EQ(moved.segments.size(), plain.segments.size());
    for (size_t i = 0; i < plain.segments.size(); ++i)
        for (size_t k = 0; k < plain.segments[i].points.size(); ++k) {
            const FT_Vector &p = plain.segments[i].points[k]; // y up, 26.6
            const FT_Vector &q = moved.segments[i].points[k];
            // Device (y down) x' = y / 2 + 10.5, y' = x / 2 + 3; read back with y up.
            EXPECT_EQ(q.x, -p.y / 2 + 672);
            EXPECT_EQ(q.y, -(p.x / 2 + 192));
        }
}

TEST_F(OutlineTest, SymbolFontsTakeCodesOfTheirOwnEncoding) {
    FontDc font(logfont(u"Standard Symbols PS", -1000));
    Walk alpha, lowerA;
    ASSERT_EQ(outline(font.dc(), 'a', alpha), ATM_NOERR);
    EXPECT_EQ(alpha.segments, gdi_outline(font.dc(), 'a'));
    EXPECT_GT(moves(alpha.segments), 0);
}

TEST_F(OutlineTest, ASpaceHasNoContours) {
    FontDc font(logfont(u"Nimbus Sans", -100));
    Walk walk;
    EXPECT_EQ(outline(font.dc(), ' ', walk), ATM_NOERR);
    EXPECT_EQ(walk.calls, 0);
    // A code the font lacks gives the empty .notdef glyph.
    EXPECT_EQ(outline(font.dc(), 0x4E00, walk), ATM_NOERR);
    EXPECT_EQ(walk.calls, 0);
}

TEST_F(OutlineTest, ACallbackReturningZeroEndsTheWalk) {
    FontDc font(logfont(u"Nimbus Sans", -100));
    Walk walk;
    walk.stopAfter = 3;
    EXPECT_EQ(outline(font.dc(), 'O', walk), ATM_CANCELLED);
    EXPECT_EQ(walk.calls, 3);
}

TEST_F(OutlineTest, RefusesFontsThatAreNotItsOwnAndMissingArguments) {
    FontDc truetype(logfont(u"DejaVu Sans", -100));
    Walk walk;
    EXPECT_EQ(outline(truetype.dc(), 'O', walk), ATM_INVALIDFONT);
    FontDc font(logfont(u"Nimbus Sans", -100));
    EXPECT_EQ(atm.getOutline(font.dc(), 'O', nullptr, Walk::moveTo, nullptr, Walk::curveTo,
                             Walk::closePath, &walk),
              ATM_BADPARAMETER);
    EXPECT_EQ(outline(nullptr, 'O', walk), ATM_BADPARAMETER);
    EXPECT_EQ(walk.calls, 0);
    // Without the session GDI realises no Type 1 face, so the DC's font is not the manager's.
    EXPECT_EQ(atm.finish(), ATM_NOERR);
    FontDc after(logfont(u"Nimbus Sans", -100));
    EXPECT_EQ(outline(after.dc(), 'O', walk), ATM_INVALIDFONT);
}

} // namespace
