// Text output into DIB sections: where TextOut and ExtTextOut put ink (inside the text's extent,
// by the alignment, glyph by glyph along the dx array), the opaque box and clipping rectangle,
// glyph indices, rotation under the world transform, and Type 1 faces while the type manager
// lets GDI realise them, each compared with FreeType's own render of the same face.
#include <cmath>
#include <set>

#include "freetype_reference.h"
#include "raster_test_support.h"
#include "tvxplat/fontstore.h"

namespace {

using namespace raster_test;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr LONG kEm = 24;
const std::string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kNimbusRoman = "/usr/share/fonts/type1/urw-base35/NimbusRoman-Regular.t1";

// A font of `kEm` device pixels per em selected into a DC, deleted at the end of the scope.
class TextFont {
public:
    TextFont(HDC dc, const std::u16string &face, BYTE quality = NONANTIALIASED_QUALITY,
             LONG height = -kEm)
        : dc_(dc) {
        LOGFONTW lf{};
        lf.lfHeight = height;
        lf.lfQuality = quality;
        std::copy(face.begin(), face.end(), lf.lfFaceName);
        font_ = CreateFontIndirectW(&lf);
        old_ = SelectObject(dc_, font_);
    }
    ~TextFont() {
        SelectObject(dc_, old_);
        DeleteObject(font_);
    }
    TextFont(const TextFont &) = delete;
    TextFont &operator=(const TextFont &) = delete;

    TEXTMETRICW metrics() const {
        TEXTMETRICW tm{};
        EXPECT_TRUE(GetTextMetricsW(dc_, &tm));
        return tm;
    }
    SIZE extent(const std::u16string &text) const {
        SIZE size{};
        EXPECT_TRUE(GetTextExtentPoint32W(dc_, text.c_str(), int(text.size()), &size));
        return size;
    }
    std::u16string face() const {
        WCHAR name[LF_FACESIZE] = {};
        GetTextFaceW(dc_, LF_FACESIZE, name);
        return name;
    }

private:
    HDC dc_;
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// A white 24-bit canvas set up for black text on a transparent background.
struct TextCanvas : Canvas {
    TextCanvas(int width = 240, int height = 80) : Canvas(width, height, 24) {
        fill(kWhite);
        SetTextColor(dc(), RGB(0, 0, 0));
        SetBkMode(dc(), TRANSPARENT);
    }
    std::set<std::pair<int, int>> ink() const {
        auto px = changed(kWhite);
        return {px.begin(), px.end()};
    }
};

struct Box {
    int left, top, right, bottom; // right and bottom exclusive
    bool holds(std::pair<int, int> p) const {
        return p.first >= left && p.first < right && p.second >= top && p.second < bottom;
    }
};

Box ink_bounds(const std::set<std::pair<int, int>> &ink) {
    Box b{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (auto [x, y] : ink)
        b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1),
             std::max(b.bottom, y + 1)};
    return b;
}

using TextTest = RasterTest;

struct AlignmentCase {
    const char *name;
    UINT align;
    BYTE quality;
};

TEST_F(TextTest, InkStaysInsideTheTextExtentForEveryAlignment) {
    const std::u16string text = u"Hxgj";
    const AlignmentCase cases[] = {
        {"left top", TA_LEFT | TA_TOP, NONANTIALIASED_QUALITY},
        {"right baseline", TA_RIGHT | TA_BASELINE, NONANTIALIASED_QUALITY},
        {"centre bottom", TA_CENTER | TA_BOTTOM, NONANTIALIASED_QUALITY},
        {"left baseline, smoothed", TA_LEFT | TA_BASELINE, ANTIALIASED_QUALITY},
        {"centre top, smoothed", TA_CENTER | TA_TOP, ANTIALIASED_QUALITY},
    };
    const int x = 120, y = 40;
    for (const auto &row : cases) {
        TextCanvas c;
        TextFont font(c.dc(), u"DejaVu Sans", row.quality);
        TEXTMETRICW tm = font.metrics();
        SIZE size = font.extent(text);
        ASSERT_GT(size.cx, 0) << row.name;
        EXPECT_EQ(size.cy, tm.tmHeight) << row.name;
        SetTextAlign(c.dc(), row.align);
        ASSERT_TRUE(TextOutW(c.dc(), x, y, text.c_str(), int(text.size()))) << row.name;

        int left = (row.align & TA_CENTER) == TA_CENTER ? x - size.cx / 2
                   : (row.align & TA_RIGHT)             ? x - size.cx
                                                        : x;
        int top = (row.align & TA_BASELINE) == TA_BASELINE ? y - tm.tmAscent
                  : (row.align & TA_BOTTOM)                ? y - tm.tmHeight
                                                           : y;
        // Centring may put the odd pixel on either side.
        int slack = (row.align & TA_CENTER) == TA_CENTER ? 1 : 0;
        Box extent{left - slack, top, left + size.cx + slack, top + tm.tmHeight};
        auto ink = c.ink();
        ASSERT_FALSE(ink.empty()) << row.name;
        for (auto p : ink)
            ASSERT_TRUE(extent.holds(p)) << row.name << ": ink at " << p.first << "," << p.second;
        // The run spans the extent: H starts near its left end, j's descender reaches below the
        // baseline, the ascender of H near the top of the cell.
        Box b = ink_bounds(ink);
        EXPECT_LE(b.left - left, 4) << row.name;
        EXPECT_LE(left + size.cx - b.right, 4) << row.name;
        EXPECT_GT(b.bottom, top + tm.tmAscent) << row.name;
        EXPECT_LE(b.top - top, tm.tmInternalLeading + 2) << row.name;
        if (row.quality == NONANTIALIASED_QUALITY) {
            for (auto [px, py] : ink)
                EXPECT_EQ(c.raw(px, py), 0u) << row.name;
        }
    }
}

TEST_F(TextTest, OpaqueBackgroundFillsExactlyTheCell) {
    TextCanvas c;
    TextFont font(c.dc(), u"DejaVu Sans");
    SetBkMode(c.dc(), OPAQUE);
    SetBkColor(c.dc(), RGB(255, 0, 0));
    SetTextColor(c.dc(), RGB(0, 0, 255));
    const std::u16string text = u"Wave";
    ASSERT_TRUE(TextOutW(c.dc(), 10, 20, text.c_str(), int(text.size())));
    SIZE size = font.extent(text);
    Box cell{10, 20, 10 + int(size.cx), 20 + int(size.cy)};
    int blue = 0;
    for (int py = 0; py < c.height(); ++py)
        for (int px = 0; px < c.width(); ++px) {
            uint32_t v = c.raw(px, py);
            if (!cell.holds({px, py})) {
                EXPECT_EQ(v, kWhite) << px << "," << py;
                continue;
            }
            EXPECT_TRUE(v == raw24(RGB(255, 0, 0)) || v == raw24(RGB(0, 0, 255)))
                << px << "," << py;
            blue += v == raw24(RGB(0, 0, 255));
        }
    EXPECT_GT(blue, 50);
}

struct DxCase {
    const char *name;
    int scale;   // logical units per device pixel
    bool turned; // a quarter turn of the world transform: the widths run down the page
};

TEST_F(TextTest, DxArrayPutsEachGlyphAtTheSumOfTheWidthsBeforeIt) {
    const std::u16string text = u"AVWi";
    const INT dx[] = {31, 9, 20, 100};
    for (DxCase row : {DxCase{"pixels", 1, false}, DxCase{"two logical units a pixel", 2, false},
                       DxCase{"quarter turn", 1, true}}) {
        auto prepare = [&](TextCanvas &c) {
            SetMapMode(c.dc(), MM_ANISOTROPIC);
            SetWindowExtEx(c.dc(), row.scale, row.scale, nullptr);
            SetViewportExtEx(c.dc(), 1, 1, nullptr);
            if (row.turned) {
                SetGraphicsMode(c.dc(), GM_ADVANCED);
                XFORM quarter{0, 1, -1, 0, 60, 0};
                SetWorldTransform(c.dc(), &quarter);
            }
        };
        TextCanvas spaced(240, 240), single(240, 240);
        prepare(spaced);
        prepare(single);
        TextFont a(spaced.dc(), u"DejaVu Sans", NONANTIALIASED_QUALITY, -kEm * row.scale);
        TextFont b(single.dc(), u"DejaVu Sans", NONANTIALIASED_QUALITY, -kEm * row.scale);
        std::vector<INT> widths; // logical units
        for (INT w : dx)
            widths.push_back(w * row.scale);
        int x = 8 * row.scale, y = 10 * row.scale;
        ASSERT_TRUE(ExtTextOutW(spaced.dc(), x, y, 0, nullptr, text.c_str(), UINT(text.size()),
                                widths.data()));
        int pen = x;
        for (size_t i = 0; i < text.size(); ++i) {
            ASSERT_TRUE(TextOutW(single.dc(), pen, y, &text[i], 1));
            pen += widths[i];
        }
        auto ink = spaced.ink();
        ASSERT_FALSE(ink.empty()) << row.name;
        EXPECT_EQ(ink, single.ink()) << row.name;
        Box run = ink_bounds(ink);
        EXPECT_EQ(run.bottom - run.top > run.right - run.left, row.turned) << row.name;
        // The widths differ from the font's advances, so the run is not the plain one.
        TextCanvas plain(240, 240);
        prepare(plain);
        TextFont p(plain.dc(), u"DejaVu Sans", NONANTIALIASED_QUALITY, -kEm * row.scale);
        TextOutW(plain.dc(), x, y, text.c_str(), int(text.size()));
        EXPECT_NE(ink, plain.ink()) << row.name;
    }
}

TEST_F(TextTest, WithoutDxGlyphsFollowTheFontsAdvances) {
    const std::u16string text = u"Tea";
    TextCanvas whole, single;
    TextFont a(whole.dc(), u"DejaVu Sans");
    TextFont b(single.dc(), u"DejaVu Sans");
    ASSERT_TRUE(TextOutW(whole.dc(), 5, 5, text.c_str(), int(text.size())));
    int pen = 5;
    for (char16_t ch : text) {
        TextOutW(single.dc(), pen, 5, &ch, 1);
        pen += b.extent(std::u16string(1, ch)).cx;
    }
    EXPECT_EQ(pen - 5, a.extent(text).cx);
    EXPECT_EQ(whole.ink(), single.ink());
}

TEST_F(TextTest, ClippedTextStaysInsideItsRectangleWhichOpaqueFills) {
    const std::u16string text = u"Clipping";
    RECT r{30, 12, 70, 30};
    auto draw = [&](TextCanvas &c, UINT options) {
        TextFont font(c.dc(), u"DejaVu Sans");
        SetBkColor(c.dc(), RGB(0, 255, 0));
        EXPECT_TRUE(
            ExtTextOutW(c.dc(), 20, 10, options, &r, text.c_str(), UINT(text.size()), nullptr));
    };
    Box box{r.left, r.top, r.right, r.bottom};

    TextCanvas clipped;
    draw(clipped, ETO_CLIPPED);
    TextCanvas unclipped;
    draw(unclipped, 0);
    auto inside = clipped.ink();
    ASSERT_FALSE(inside.empty());
    for (auto p : inside)
        EXPECT_TRUE(box.holds(p)) << p.first << "," << p.second;
    // Inside the rectangle the clipped run is the unclipped one; outside it there was ink.
    std::set<std::pair<int, int>> cut;
    for (auto p : unclipped.ink())
        if (box.holds(p))
            cut.insert(p);
    EXPECT_EQ(inside, cut);
    EXPECT_GT(unclipped.ink().size(), cut.size());

    TextCanvas opaque;
    draw(opaque, ETO_CLIPPED | ETO_OPAQUE);
    for (int py = 0; py < opaque.height(); ++py)
        for (int px = 0; px < opaque.width(); ++px) {
            uint32_t v = opaque.raw(px, py);
            if (!box.holds({px, py}))
                EXPECT_EQ(v, kWhite) << px << "," << py;
            else
                EXPECT_EQ(v, inside.count({px, py}) ? 0u : raw24(RGB(0, 255, 0)))
                    << px << "," << py;
        }

    // An opaque rectangle is filled even without text.
    TextCanvas empty;
    SetBkColor(empty.dc(), RGB(0, 255, 0));
    EXPECT_TRUE(ExtTextOutW(empty.dc(), 0, 0, ETO_OPAQUE, &r, u"", 0, nullptr));
    EXPECT_EQ(empty.ink().size(), size_t((r.right - r.left) * (r.bottom - r.top)));
}

TEST_F(TextTest, TheDcsClipRegionLimitsText) {
    const std::u16string text = u"Region";
    TextCanvas whole, clipped;
    TextFont a(whole.dc(), u"DejaVu Sans");
    TextFont b(clipped.dc(), u"DejaVu Sans");
    IntersectClipRect(clipped.dc(), 0, 0, 40, 80);
    TextOutW(whole.dc(), 10, 10, text.c_str(), int(text.size()));
    TextOutW(clipped.dc(), 10, 10, text.c_str(), int(text.size()));
    std::set<std::pair<int, int>> left;
    for (auto p : whole.ink())
        if (p.first < 40)
            left.insert(p);
    EXPECT_FALSE(left.empty());
    EXPECT_EQ(clipped.ink(), left);
}

TEST_F(TextTest, GlyphIndicesDrawTheGlyphsOfTheCharacters) {
    gdi_test::FreeTypeFace reference(kDejaVuSans, kEm);
    ASSERT_TRUE(reference.ok());
    const std::u16string text = u"Glyph";
    std::vector<WORD> indices;
    for (char16_t ch : text)
        indices.push_back(WORD(FT_Get_Char_Index(reference.face(), ch)));
    TextCanvas chars, glyphs;
    TextFont a(chars.dc(), u"DejaVu Sans");
    TextFont b(glyphs.dc(), u"DejaVu Sans");
    ASSERT_TRUE(
        ExtTextOutW(chars.dc(), 10, 10, 0, nullptr, text.c_str(), UINT(text.size()), nullptr));
    ASSERT_TRUE(ExtTextOutW(glyphs.dc(), 10, 10, ETO_GLYPH_INDEX, nullptr,
                            reinterpret_cast<LPCWSTR>(indices.data()), UINT(indices.size()),
                            nullptr));
    EXPECT_FALSE(chars.ink().empty());
    EXPECT_EQ(chars.ink(), glyphs.ink());
}

// A quarter turn about the text's origin moves every pixel of the upright run; with coverage
// fills there is no rounding rule between the two that could favour one direction.
TEST_F(TextTest, TextTurnsWithTheWorldTransform) {
    const std::u16string text = u"Turn";
    const int ox = 60, oy = 40; // device origin of the upright run
    TextCanvas upright(160, 160), turned(160, 160);
    TextFont a(upright.dc(), u"DejaVu Sans", ANTIALIASED_QUALITY);
    SetTextAlign(upright.dc(), TA_BASELINE);
    ASSERT_TRUE(TextOutW(upright.dc(), ox, oy, text.c_str(), int(text.size())));

    // Logical (x, y) goes to device (80 - y, 20 + x): the baseline runs down the page.
    SetGraphicsMode(turned.dc(), GM_ADVANCED);
    XFORM quarter{0, 1, -1, 0, 80, 20};
    ASSERT_TRUE(SetWorldTransform(turned.dc(), &quarter));
    TextFont b(turned.dc(), u"DejaVu Sans", ANTIALIASED_QUALITY);
    SetTextAlign(turned.dc(), TA_BASELINE);
    ASSERT_TRUE(TextOutW(turned.dc(), 0, 0, text.c_str(), int(text.size())));

    // The upright pixel whose centre lies (u, v) from the origin turns into the one whose centre
    // lies (-v, u) from (80, 20).
    ASSERT_FALSE(upright.ink().empty());
    int worst = 0;
    long total = 0;
    for (int py = 0; py < upright.height(); ++py)
        for (int px = 0; px < upright.width(); ++px) {
            int tx = 80 - (py - oy) - 1, ty = 20 + (px - ox);
            int want = int(upright.raw(px, py) & 0xFF);
            int got = tx >= 0 && ty >= 0 && tx < turned.width() && ty < turned.height()
                          ? int(turned.raw(tx, ty) & 0xFF)
                          : 255;
            worst = std::max(worst, std::abs(got - want));
            total += 255 - got;
        }
    EXPECT_LE(worst, 2);
    // All of the turned run is accounted for.
    long turned_total = 0;
    for (auto [px, py] : turned.ink())
        turned_total += 255 - long(turned.raw(px, py) & 0xFF);
    EXPECT_EQ(turned_total, total);
}

TEST_F(TextTest, TextAtAnAngleStaysInsideItsTurnedCell) {
    const std::u16string text = u"Slanted";
    const double angle = 30 * M_PI / 180;
    TextCanvas flat(240, 200), turned(240, 200);
    TextFont a(flat.dc(), u"DejaVu Sans");
    TextOutW(flat.dc(), 20, 20, text.c_str(), int(text.size()));
    SIZE size = a.extent(text);

    SetGraphicsMode(turned.dc(), GM_ADVANCED);
    const double c = std::cos(angle), s = std::sin(angle);
    XFORM turn{FLOAT(c), FLOAT(s), FLOAT(-s), FLOAT(c), 40, 30};
    ASSERT_TRUE(SetWorldTransform(turned.dc(), &turn));
    TextFont b(turned.dc(), u"DejaVu Sans");
    ASSERT_TRUE(TextOutW(turned.dc(), 0, 0, text.c_str(), int(text.size())));
    auto ink = turned.ink();
    ASSERT_FALSE(ink.empty());
    for (auto [px, py] : ink) {
        // Back into the run's own frame: inside the cell, with half a pixel's slack.
        double dx = px + 0.5 - 40, dy = py + 0.5 - 30;
        double u = c * dx + s * dy, v = -s * dx + c * dy;
        EXPECT_GE(u, -1.0) << px << "," << py;
        EXPECT_LE(u, size.cx + 1.0) << px << "," << py;
        EXPECT_GE(v, -1.0) << px << "," << py;
        EXPECT_LE(v, size.cy + 1.0) << px << "," << py;
    }
    // The same outlines at another angle cover about the same number of pixels.
    double ratio = double(ink.size()) / double(flat.ink().size());
    EXPECT_NEAR(ratio, 1.0, 0.1);
    // The run goes down to the right: its far end is lower than its start.
    Box bounds = ink_bounds(ink);
    EXPECT_GT(bounds.bottom - bounds.top, size.cx * s);
}

// Partly covered pixels take the ink's share of the coverage, rounded to the nearest level the
// same way towards light and dark, so dark ink on light and light ink on dark mirror each other.
TEST_F(TextTest, SmoothedInkBlendsAlikeOnLightAndDark) {
    TextCanvas light, dark;
    dark.fill(0);
    SetTextColor(dark.dc(), RGB(255, 255, 255));
    TextFont a(light.dc(), u"DejaVu Sans", ANTIALIASED_QUALITY);
    TextFont b(dark.dc(), u"DejaVu Sans", ANTIALIASED_QUALITY);
    ASSERT_TRUE(TextOutW(light.dc(), 10, 10, u"Curves", 6));
    ASSERT_TRUE(TextOutW(dark.dc(), 10, 10, u"Curves", 6));
    int partial = 0;
    for (int y = 0; y < light.height(); ++y)
        for (int x = 0; x < light.width(); ++x) {
            uint32_t l = light.raw(x, y), d = dark.raw(x, y);
            ASSERT_EQ(l + d, kWhite) << x << "," << y;
            partial += l != 0 && l != kWhite;
        }
    EXPECT_GT(partial, 50);
}

TEST_F(TextTest, UpdatingTheCurrentPositionMovesItPastTheRun) {
    TextCanvas c;
    TextFont font(c.dc(), u"DejaVu Sans");
    SetTextAlign(c.dc(), TA_UPDATECP);
    MoveToEx(c.dc(), 7, 9, nullptr);
    ASSERT_TRUE(TextOutW(c.dc(), 100, 100, u"Run", 3)); // the position given is not used
    POINT at{};
    GetCurrentPositionEx(c.dc(), &at);
    EXPECT_EQ(at.x, 7 + font.extent(u"Run").cx);
    EXPECT_EQ(at.y, 9);
    ASSERT_TRUE(TextOutW(c.dc(), 0, 0, u"Run", 3));
    GetCurrentPositionEx(c.dc(), &at);
    EXPECT_EQ(at.x, 7 + 2 * font.extent(u"Run").cx);
    Box b = ink_bounds(c.ink());
    EXPECT_GE(b.left, 7);
    EXPECT_GE(b.top, 9);
    EXPECT_LE(b.right, at.x);
}

// Text inside a path bracket adds its outlines to the path; filling the path paints the glyphs
// with the brush, a hatch only where its lines cross them.
TEST_F(TextTest, TextInAPathIsFilledWithTheBrush) {
    const std::u16string text = u"Path";
    TextCanvas direct, solid, hatched;
    TextFont a(direct.dc(), u"DejaVu Sans");
    ASSERT_TRUE(TextOutW(direct.dc(), 10, 10, text.c_str(), int(text.size())));
    auto glyphs = direct.ink();
    ASSERT_FALSE(glyphs.empty());

    auto fill = [&](TextCanvas &c, HBRUSH brush) {
        TextFont font(c.dc(), u"DejaVu Sans");
        ASSERT_TRUE(BeginPath(c.dc()));
        ASSERT_TRUE(TextOutW(c.dc(), 10, 10, text.c_str(), int(text.size())));
        ASSERT_TRUE(EndPath(c.dc()));
        EXPECT_TRUE(c.ink().empty()); // nothing is drawn while the path records
        SelectObject(c.dc(), brush);
        SetPolyFillMode(c.dc(), WINDING);
        ASSERT_TRUE(FillPath(c.dc()));
        SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    };
    fill(solid, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    auto filled = solid.ink();
    // The path holds the same curves, as cubic pieces that the rasteriser flattens a little
    // differently: pixels on an edge may fall either way, none inside or outside the glyphs.
    auto on_edge = [&](std::pair<int, int> p) {
        bool in = false, out = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                std::pair<int, int> q{p.first + dx, p.second + dy};
                in = in || (glyphs.count(q) && filled.count(q));
                out = out || (!glyphs.count(q) && !filled.count(q));
            }
        return in && out;
    };
    size_t differing = 0;
    for (const auto *set : {&glyphs, &filled})
        for (auto p : *set)
            if (!glyphs.count(p) || !filled.count(p)) {
                ++differing;
                EXPECT_TRUE(on_edge(p)) << p.first << "," << p.second;
            }
    EXPECT_LE(differing, glyphs.size() / 20) << glyphs.size() << " pixels of ink";

    HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, RGB(0, 0, 0));
    SetBkMode(hatched.dc(), TRANSPARENT);
    fill(hatched, hatch);
    DeleteObject(hatch);
    auto lines = hatched.ink();
    EXPECT_FALSE(lines.empty());
    EXPECT_LT(lines.size(), filled.size() / 3);
    for (auto p : lines) {
        EXPECT_TRUE(filled.count(p)) << p.first << "," << p.second;
        EXPECT_EQ(p.second % 8, lines.begin()->second % 8) << p.first << "," << p.second;
    }
}

struct FaceCase {
    const char *name;
    std::u16string family;
    std::string file;
    bool type1;
};

class FaceTextTest : public TextTest, public testing::WithParamInterface<FaceCase> {
protected:
    void SetUp() override {
        TextTest::SetUp();
        // While the type manager serves its client, GDI realises its Type 1 faces.
        if (GetParam().type1)
            tvx::fonts::FontStore::the().set_type1_for_gdi(true);
    }
    void TearDown() override {
        tvx::fonts::FontStore::the().set_type1_for_gdi(false);
        TextTest::TearDown();
    }
};

// FreeType's grey coverage of one unhinted glyph whose origin lies at device pixel (x, y),
// rendered in device orientation (y down, as GDI hands outlines to the rasteriser: FreeType
// flattens curves a little differently when they run the other way).
std::vector<uint8_t> device_coverage(gdi_test::FreeTypeFace &face, FT_ULong c, int x, int y,
                                     int width, int height) {
    std::vector<uint8_t> bits(size_t(width) * height, 0);
    FT_Outline *outline = face.load(c);
    if (!outline)
        return bits;
    FT_Matrix flip{0x10000, 0, 0, -0x10000};
    FT_Outline_Transform(outline, &flip);
    FT_Outline_Translate(outline, x * 64, y * 64);
    FT_Bitmap bitmap{};
    bitmap.rows = unsigned(height);
    bitmap.width = unsigned(width);
    bitmap.pitch = -width; // memory's first row holds y from 0 to 1
    bitmap.buffer = bits.data();
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    bitmap.num_grays = 256;
    FT_Outline_Get_Bitmap(face.face()->glyph->library, outline, &bitmap);
    return bits;
}

// Smoothed ink is FreeType's grey coverage of the unhinted outline, glyph by glyph.
TEST_P(FaceTextTest, SmoothedTextIsFreeTypesCoverageOfTheFace) {
    const FaceCase &face = GetParam();
    gdi_test::FreeTypeFace reference(face.file, kEm);
    ASSERT_TRUE(reference.ok());
    TextCanvas c(64, 48);
    TextFont font(c.dc(), face.family, ANTIALIASED_QUALITY);
    ASSERT_EQ(font.face(), face.family);
    EXPECT_EQ((font.metrics().tmPitchAndFamily & TMPF_TRUETYPE) != 0, !face.type1);
    SetTextAlign(c.dc(), TA_BASELINE);
    const int ox = 10, oy = 34;
    ASSERT_TRUE(TextOutW(c.dc(), ox, oy, u"Rg", 2));

    // Each glyph alone, at the pen position GDI used for it.
    auto r = device_coverage(reference, 'R', ox, oy, c.width(), c.height());
    auto g = device_coverage(reference, 'g', ox + font.extent(u"R").cx, oy, c.width(), c.height());
    int worst = 0, inked = 0;
    for (int py = 0; py < c.height(); ++py)
        for (int px = 0; px < c.width(); ++px) {
            size_t at = size_t(py) * c.width() + px;
            int coverage = std::min(255, r[at] + g[at]);
            int expected = 255 - coverage;
            int got = int(c.raw(px, py) & 0xFF);
            worst = std::max(worst, std::abs(got - expected));
            inked += coverage > 0;
        }
    EXPECT_GT(inked, 40);
    // Blending rounds to the nearest level; the points between two quadratic controls of a
    // TrueType glyph reach the rasteriser in 1/64 pixel, where FreeType's own render takes them
    // finer.
    EXPECT_LE(worst, face.type1 ? 1 : 4);
}

TEST_P(FaceTextTest, AnsiCodesAreCharactersOfTheFontsCodePage) {
    TextCanvas wide, ansi;
    TextFont a(wide.dc(), GetParam().family);
    TextFont b(ansi.dc(), GetParam().family);
    // e acute and the euro sign of code page 1252.
    ASSERT_TRUE(ExtTextOutW(wide.dc(), 10, 10, 0, nullptr, u"\u00e9\u20ac", 2, nullptr));
    ASSERT_TRUE(ExtTextOutA(ansi.dc(), 10, 10, 0, nullptr, "\xe9\x80", 2, nullptr));
    EXPECT_FALSE(wide.ink().empty());
    EXPECT_EQ(wide.ink(), ansi.ink());
}

INSTANTIATE_TEST_SUITE_P(InstalledFaces, FaceTextTest,
                         testing::Values(FaceCase{"TrueType", u"DejaVu Sans", kDejaVuSans, false},
                                         FaceCase{"Type1", u"Nimbus Roman", kNimbusRoman, true}),
                         [](const testing::TestParamInfo<FaceCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(TextTest, Type1FacesAreOnlyRealisedWhileTheTypeManagerServes) {
    TextCanvas c;
    {
        TextFont font(c.dc(), u"Nimbus Roman");
        EXPECT_NE(font.face(), u"Nimbus Roman");
    }
    tvx::fonts::FontStore::the().set_type1_for_gdi(true);
    {
        TextFont font(c.dc(), u"Nimbus Roman");
        EXPECT_EQ(font.face(), u"Nimbus Roman");
        EXPECT_TRUE(TextOutW(c.dc(), 10, 10, u"Type 1", 6));
        EXPECT_FALSE(c.ink().empty());
    }
    tvx::fonts::FontStore::the().set_type1_for_gdi(false);
}

} // namespace
