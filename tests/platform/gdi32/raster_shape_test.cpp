// Shapes, paths, regions and clipping through GDI: polygons in both fill modes against
// FreeType's own render and centre sampling, rectangles' edge rules, pens, paths filled and
// stroked, regions combined and selected as clip regions.
#include <random>

#include "raster_reference.h"
#include "raster_test_support.h"

namespace {

using namespace raster_test;

// Draws through GDI calls on small canvases and checks the resulting pixels, return codes and
// region or path queries. The drawing tests paint the canvas white, draw through its device
// context, then read single pixels with raw or gather those that differ from white with changed.
// Random polygons are compared with the reference rasterisers, and a difference is accepted only
// at pixels those helpers class as ambiguous. Pixel values read as 0xRRGGBB, so RGB(255, 0, 0)
// comes back as 0xFF0000.
constexpr uint32_t kWhite = 0xFFFFFF;

// Fills polygons with a black brush and no pen; the pixels that turned black.
Pixels polygon_pixels(const Polygons &polys, int mode) {
    Canvas c(64, 64, 24);
    c.fill(kWhite);
    SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
    // Without a pen no outline is drawn, so the result holds fill pixels only and can be compared
    // with rasterisers that know nothing of pens.
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    SetPolyFillMode(c.dc(), mode);
    // PolyPolygon takes one flat point array plus a vertex count per polygon. The conversion to
    // LONG drops fractions, so callers must pass whole coordinates or the reference would see a
    // different shape.
    std::vector<POINT> pts;
    std::vector<INT> counts;
    for (const auto &poly : polys) {
        for (auto p : poly)
            pts.push_back({LONG(p.x), LONG(p.y)});
        counts.push_back(INT(poly.size()));
    }
    EXPECT_TRUE(PolyPolygon(c.dc(), pts.data(), counts.data(), int(counts.size())));
    // The set sorts the pixels by x and then y, an order that unexplained needs for its set
    // difference.
    Pixels px;
    for (auto [x, y] : c.changed(kWhite))
        px.insert({x, y});
    return px;
}

// Rounds cycle through 1 to 3 polygons of 3 to 8 vertices each; round 7 gives 2 polygons of 4.
// Vertices are independent draws, so edges may cross and points may repeat. Coordinates from 1 to
// 63 stay within the 64-pixel canvas.
Polygons random_integer_polygons(std::mt19937 &rng, int round) {
    std::uniform_int_distribution<int> coord(1, 63);
    Polygons polys(size_t(1 + round % 3));
    for (auto &poly : polys)
        for (int i = 0; i < 3 + round % 6; ++i)
            poly.push_back({double(coord(rng)), double(coord(rng))});
    return polys;
}

TEST_F(RasterTest, PolyPolygonFillsMatchFreeTypeAndCentreSampling) {
    std::mt19937 rng(21);
    for (int round = 0; round < 30; ++round) {
        Polygons polys = random_integer_polygons(rng, round);
        Pixels winding = polygon_pixels(polys, WINDING);
        Pixels alternate = polygon_pixels(polys, ALTERNATE);
        // The size must equal the canvas side in polygon_pixels, and be a multiple of 8 because
        // freetype_mono gives each bitmap row size / 8 bytes.
        EXPECT_EQ(unexplained(winding, freetype_mono(polys, FillRule::Winding, 64), polys), 0)
            << round;
        EXPECT_EQ(unexplained(winding, centre_sampled(polys, FillRule::Winding, 64), polys), 0)
            << round;
        EXPECT_EQ(unexplained(alternate, centre_sampled(polys, FillRule::Alternate, 64), polys), 0)
            << round;
        // Alternate never fills more than winding.
        for (auto p : alternate)
            EXPECT_TRUE(winding.count(p)) << round;
    }
}

TEST_F(RasterTest, OverlappingSquaresShowBothFillModes) {
    Polygons polys{{{4, 4}, {20, 4}, {20, 20}, {4, 20}}, {{12, 12}, {28, 12}, {28, 28}, {12, 28}}};
    // The squares share 8 by 8 pixels and run in the same direction, so the winding number there
    // is 2. Winding fills the shared part once, 512 - 64 = 448 pixels; alternate leaves it out of
    // both squares, 512 - 128 = 384.
    EXPECT_EQ(polygon_pixels(polys, WINDING).size(), 16u * 16 * 2 - 8 * 8);
    EXPECT_EQ(polygon_pixels(polys, ALTERNATE).size(), 16u * 16 * 2 - 2 * 8 * 8);
}

TEST_F(RasterTest, PolygonOutlineIsDrawnWithThePen) {
    Canvas c(16, 16, 24);
    c.fill(kWhite);
    // Only the brush is replaced, so the black outline comes from the pen a fresh device context
    // already holds.
    SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
    POINT tri[3] = {{2, 2}, {12, 2}, {2, 12}};
    EXPECT_TRUE(Polygon(c.dc(), tri, 3));
    EXPECT_EQ(c.raw(2, 2), 0u);
    EXPECT_EQ(c.raw(12, 2), 0u);
    EXPECT_EQ(c.raw(7, 2), 0u);
    EXPECT_EQ(c.raw(2, 7), 0u);
    EXPECT_EQ(c.raw(4, 4), kWhite); // the null brush leaves the inside
}

struct RectCase {
    const char *name;
    int pen; // stock pen
    int graphics_mode;
    // Both columns are inclusive. Row 5 lies well inside the rectangle, so it meets the left and
    // right edges but not the top or bottom one.
    int filled_left, filled_right; // columns that changed in row 5
};

TEST_F(RasterTest, RectangleEdgesDependOnPenAndGraphicsMode) {
    // Rectangle(2, 2, 8, 8): the compatible mode leaves the right and bottom edges out; without
    // a pen the brush covers one pixel less; the advanced mode takes both edges.
    const RectCase cases[] = {
        {"pen", BLACK_PEN, GM_COMPATIBLE, 2, 7},
        {"no pen", NULL_PEN, GM_COMPATIBLE, 2, 6},
        {"advanced", BLACK_PEN, GM_ADVANCED, 2, 8},
    };
    for (const auto &k : cases) {
        Canvas c(12, 12, 24);
        c.fill(kWhite);
        SetGraphicsMode(c.dc(), k.graphics_mode);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        SelectObject(c.dc(), red);
        SelectObject(c.dc(), GetStockObject(k.pen));
        EXPECT_TRUE(Rectangle(c.dc(), 2, 2, 8, 8));
        // Both start values lie outside columns 0 to 11, so a call that draws nothing fails both
        // comparisons.
        int left = 99, right = -1;
        for (int x = 0; x < 12; ++x)
            if (c.raw(x, 5) != kWhite) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        EXPECT_EQ(left, k.filled_left) << k.name;
        EXPECT_EQ(right, k.filled_right) << k.name;
        // With a pen, column 2 is black outline and column 4 red brush. Without one, column 2
        // belongs to the brush, so these checks would not hold.
        if (k.pen == BLACK_PEN) {
            EXPECT_EQ(c.raw(2, 5), 0u) << k.name;
            EXPECT_EQ(c.raw(4, 5), 0xFF0000u) << k.name;
        }
        // A brush must not be deleted while it is selected, so a stock brush takes its place
        // first.
        SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
        DeleteObject(red);
    }
}

TEST_F(RasterTest, LinesFollowTheCurrentPositionAndLeaveTheirEnd) {
    Canvas c(10, 10, 24);
    c.fill(kWhite);
    POINT previous{};
    MoveToEx(c.dc(), 1, 1, &previous);
    EXPECT_EQ(previous.x, 0);
    EXPECT_TRUE(LineTo(c.dc(), 6, 1));
    POINT cp{};
    GetCurrentPositionEx(c.dc(), &cp);
    // The current position moves to the end point although that pixel stays unpainted, so a
    // following LineTo would start there and fill it.
    EXPECT_EQ(cp.x, 6);
    EXPECT_EQ(c.raw(1, 1), 0u);
    EXPECT_EQ(c.raw(5, 1), 0u);
    EXPECT_EQ(c.raw(6, 1), kWhite);
    // Polyline likewise leaves out only its last point: the corner (5, 7) is painted as the start
    // of the second segment, while (8, 3) stays white.
    POINT zig[3] = {{1, 3}, {5, 7}, {8, 3}};
    EXPECT_TRUE(Polyline(c.dc(), zig, 3));
    EXPECT_EQ(c.raw(3, 5), 0u);
    EXPECT_EQ(c.raw(5, 7), 0u);
    EXPECT_EQ(c.raw(8, 3), kWhite);
}

TEST_F(RasterTest, WidePensAndDashesAndNullPens) {
    Canvas c(40, 20, 24);
    c.fill(kWhite);
    // A width of 5 centred on row 10 covers rows 8 to 12, so both outermost rows are probed and
    // row 14 must stay clear.
    HPEN wide = CreatePen(PS_SOLID, 5, RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(c.dc(), wide);
    MoveToEx(c.dc(), 5, 10, nullptr);
    LineTo(c.dc(), 35, 10);
    EXPECT_EQ(c.raw(20, 8), 0x0000FFu);
    EXPECT_EQ(c.raw(20, 12), 0x0000FFu);
    EXPECT_EQ(c.raw(20, 14), kWhite);
    EXPECT_EQ(c.raw(3, 10), 0x0000FFu); // round ends reach past the end points
    HPEN dash = CreatePen(PS_DASH, 1, RGB(255, 0, 0));
    SelectObject(c.dc(), dash);
    // In transparent mode the gaps between dashes leave the canvas as it was instead of taking the
    // background colour.
    SetBkMode(c.dc(), TRANSPARENT);
    MoveToEx(c.dc(), 0, 2, nullptr);
    LineTo(c.dc(), 40, 2);
    int on = 0;
    for (int x = 0; x < 40; ++x)
        on += c.raw(x, 2) == 0xFF0000u;
    // Loose bounds: more than half the row must be painted, yet at least one pixel must fall in a
    // gap.
    EXPECT_GT(on, 20);
    EXPECT_LT(on, 40);
    EXPECT_EQ(c.raw(0, 2), 0xFF0000u);
    EXPECT_EQ(c.raw(20, 2), kWhite); // the first gap after a dash of 18
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    MoveToEx(c.dc(), 0, 18, nullptr);
    LineTo(c.dc(), 40, 18);
    // The earlier strokes are still on the canvas, so only row 18, which none of them touches, can
    // show that the null pen draws nothing.
    EXPECT_TRUE(c.changed(kWhite).size() > 0);
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(c.raw(x, 18), kWhite);
    // Both created pens must be out of the device context before they are deleted.
    SelectObject(c.dc(), old);
    DeleteObject(wide);
    DeleteObject(dash);
}

TEST_F(RasterTest, FillPathMatchesPolygonAndDiscardsThePath) {
    // The vertices are joined so that edges cross, which makes the middle of the star depend on
    // the fill mode. Both canvases keep the default mode, so the direct and the path fill must
    // treat it alike.
    POINT star[5] = {{32, 2}, {50, 60}, {2, 22}, {62, 22}, {14, 60}};
    Canvas a(64, 64, 24), b(64, 64, 24);
    for (Canvas *c : {&a, &b}) {
        c->fill(kWhite);
        SelectObject(c->dc(), GetStockObject(BLACK_BRUSH));
        SelectObject(c->dc(), GetStockObject(NULL_PEN));
    }
    Polygon(a.dc(), star, 5);
    EXPECT_TRUE(BeginPath(b.dc()));
    EXPECT_TRUE(Polygon(b.dc(), star, 5));
    EXPECT_TRUE(b.changed(kWhite).empty()); // figures go to the path, not to the pixels
    EXPECT_TRUE(EndPath(b.dc()));
    // A size of 0 asks only for the number of points. The closing edge is a flag on the last
    // point, not a sixth point.
    EXPECT_EQ(GetPath(b.dc(), nullptr, nullptr, 0), 5);
    EXPECT_TRUE(FillPath(b.dc()));
    EXPECT_EQ(a.changed(kWhite), b.changed(kWhite));
    // The first FillPath used up the path, so a second call has nothing to fill and fails.
    EXPECT_FALSE(FillPath(b.dc()));
    EXPECT_EQ(a.raw(32, 33), kWhite); // the alternate mode leaves the star's middle
}

TEST_F(RasterTest, PathPointsAndStrokes) {
    Canvas c(32, 32, 24);
    c.fill(kWhite);
    BeginPath(c.dc());
    MoveToEx(c.dc(), 4, 4, nullptr);
    LineTo(c.dc(), 20, 4);
    LineTo(c.dc(), 20, 20);
    CloseFigure(c.dc());
    // CloseFigure ended the first figure but left the current position at (20, 20), so the curve
    // opens a new figure there.
    POINT curve[3] = {{24, 4}, {28, 28}, {4, 28}};
    PolyBezierTo(c.dc(), curve, 3);
    EndPath(c.dc());
    POINT pts[8];
    BYTE types[8];
    // Seven points: a move and two lines, then an implied move to (20, 20) at index 3 and three
    // Bezier points. The assertion comes first because the checks below read entries that GetPath
    // fills only on success.
    ASSERT_EQ(GetPath(c.dc(), pts, types, 8), 7);
    EXPECT_EQ(types[0], PT_MOVETO);
    EXPECT_EQ(types[2], PT_LINETO | PT_CLOSEFIGURE);
    EXPECT_EQ(types[3], PT_MOVETO);
    EXPECT_EQ(pts[3].x, 20);
    EXPECT_EQ(types[6], PT_BEZIERTO);
    EXPECT_TRUE(StrokePath(c.dc()));
    EXPECT_EQ(c.raw(10, 4), 0u);
    EXPECT_EQ(c.raw(12, 12), 0u); // the closing line back to the start
    // The second figure is open and ends at (4, 28); as with lines, the end pixel is not painted.
    EXPECT_EQ(c.raw(4, 28), kWhite);
}

TEST_F(RasterTest, PathToRegionGivesTheFilledArea) {
    Canvas c(16, 16, 24);
    BeginPath(c.dc());
    Rectangle(c.dc(), 2, 3, 10, 7);
    EndPath(c.dc());
    HRGN rgn = PathToRegion(c.dc());
    // Stops the test before a null handle reaches the region calls.
    ASSERT_NE(rgn, nullptr);
    RECT box{};
    EXPECT_EQ(GetRgnBox(rgn, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.top, 3);
    // Right and bottom are exclusive, so the region is 8 pixels wide and 4 high, just as the
    // rectangle was given.
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 7);
    DeleteObject(rgn);
}

TEST_F(RasterTest, RegionsCombineAndAnswerQueries) {
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15);
    // CombineRgn writes into an existing region, so an empty one is made first and then
    // overwritten by each combination below.
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(r, a, b, RGN_AND), SIMPLEREGION);
    RECT box{};
    GetRgnBox(r, &box);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(CombineRgn(r, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(r, 14, 14));
    // (14, 2) lies inside the bounding box of the union but in neither square, so a test against
    // the box alone would give the wrong answer.
    EXPECT_FALSE(PtInRegion(r, 14, 2));
    EXPECT_EQ(CombineRgn(r, a, b, RGN_XOR), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(r, 7, 7));
    EXPECT_EQ(CombineRgn(r, a, a, RGN_DIFF), NULLREGION);
    // RGN_COPY takes only the first source, so the second may be null.
    EXPECT_EQ(CombineRgn(r, a, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(r, a));
    EXPECT_EQ(OffsetRgn(r, 3, 4), SIMPLEREGION);
    // After the offset the region covers columns 3 to 12 and rows 4 to 13. The probe spans columns
    // 12 and 13 of row 13, so the two meet in the single pixel (12, 13).
    RECT probe{12, 13, 14, 14};
    EXPECT_TRUE(RectInRegion(r, &probe));
    // 9 is none of the combine modes, which run from 1 to 5.
    EXPECT_EQ(CombineRgn(r, a, b, 9), ERROR);
    POINT tri[3] = {{0, 0}, {20, 0}, {0, 20}};
    HRGN t = CreatePolygonRgn(tri, 3, ALTERNATE);
    EXPECT_TRUE(PtInRegion(t, 2, 2));
    EXPECT_FALSE(PtInRegion(t, 15, 15));
    for (HRGN h : {a, b, r, t})
        DeleteObject(h);
}

TEST_F(RasterTest, ClipRegionsLimitDrawingAndSaveWithTheDc) {
    Canvas c(20, 20, 24);
    c.fill(kWhite);
    HRGN clip = CreateRectRgn(2, 2, 8, 8);
    EXPECT_EQ(SelectClipRgn(c.dc(), clip), SIMPLEREGION);
    DeleteObject(clip); // the DC keeps its own copy
    // Cutting out the middle leaves a ring of 36 - 4 = 32 pixels. Its bounding box is still that
    // of the outer square, as the clip box below shows.
    EXPECT_EQ(ExcludeClipRect(c.dc(), 4, 4, 6, 6), COMPLEXREGION);
    RECT box{};
    EXPECT_EQ(GetClipBox(c.dc(), &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.right, 8);
    // Saving must come before the next intersection, so that RestoreDC brings back the ring and
    // not the single pixel.
    int saved = SaveDC(c.dc());
    EXPECT_EQ(IntersectClipRect(c.dc(), 0, 0, 3, 3), SIMPLEREGION);
    PatBlt(c.dc(), 0, 0, 20, 20, BLACKNESS);
    EXPECT_EQ(c.changed(kWhite).size(), 1u); // only (2, 2) is left inside
    RestoreDC(c.dc(), saved);
    // The fill covers the canvas again, so any pixel still white is held back by the restored
    // ring. Pixel (2, 2) is already black from the first fill.
    PatBlt(c.dc(), 0, 0, 20, 20, BLACKNESS);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            bool inside =
                x >= 2 && x < 8 && y >= 2 && y < 8 && !(x >= 4 && x < 6 && y >= 4 && y < 6);
            EXPECT_EQ(c.raw(x, y), inside ? 0u : kWhite) << x << "," << y;
        }
    EXPECT_FALSE(PtVisible(c.dc(), 5, 5));
    EXPECT_TRUE(PtVisible(c.dc(), 3, 3));
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 1 when a clip region is set and 0 when there is none, as after selecting
    // null below.
    EXPECT_EQ(GetClipRgn(c.dc(), copy), 1);
    EXPECT_TRUE(PtInRegion(copy, 2, 7));
    SelectClipRgn(c.dc(), nullptr);
    EXPECT_EQ(GetClipRgn(c.dc(), copy), 0);
    DeleteObject(copy);
}

TEST_F(RasterTest, LogicalClipRectanglesFollowTheMapping) {
    Canvas c(20, 20, 24);
    c.fill(kWhite);
    SetViewportOrgEx(c.dc(), 10, 10, nullptr);
    // With the origin at (10, 10), logical -2 to 2 becomes device 8 to 12 with 12 excluded, which
    // leaves 4 by 4 = 16 pixels.
    IntersectClipRect(c.dc(), -2, -2, 2, 2);
    // These logical coordinates span the full canvas, so the clip alone limits what is painted.
    PatBlt(c.dc(), -10, -10, 20, 20, BLACKNESS);
    EXPECT_EQ(c.changed(kWhite).size(), 16u);
    EXPECT_EQ(c.raw(8, 8), 0u);
    EXPECT_EQ(c.raw(12, 12), kWhite);
}

TEST_F(RasterTest, FillAndInvertRegions) {
    Canvas c(10, 10, 24);
    c.fill(kWhite);
    HRGN r = CreateRectRgn(1, 1, 4, 4);
    HBRUSH b = CreateSolidBrush(RGB(0, 255, 0));
    EXPECT_TRUE(FillRgn(c.dc(), r, b));
    EXPECT_EQ(c.raw(2, 2), 0x00FF00u);
    // Inverting flips every colour bit, so green 0x00FF00 turns into 0xFF00FF; pixels outside the
    // region stay white.
    EXPECT_TRUE(InvertRgn(c.dc(), r));
    EXPECT_EQ(c.raw(2, 2), 0xFF00FFu);
    EXPECT_EQ(c.raw(5, 5), kWhite);
    DeleteObject(b);
    DeleteObject(r);
}

TEST_F(RasterTest, HatchAndPatternBrushesFollowTheBrushOrigin) {
    Canvas c(16, 16, 24);
    c.fill(kWhite);
    HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, RGB(255, 0, 0));
    SelectObject(c.dc(), hatch);
    SetBkMode(c.dc(), TRANSPARENT);
    PatBlt(c.dc(), 0, 0, 16, 16, PATCOPY);
    int lines = 0;
    for (int x = 0; x < 16; ++x)
        lines += c.raw(x, 5) == 0xFF0000u;
    // Hatch lines repeat every 8 pixels, so a 16-pixel row crosses two of them wherever the first
    // one falls.
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(c.raw(0, 0) == kWhite || c.raw(0, 0) == 0xFF0000u, true);
    // A monochrome pattern brush draws its 0 bits in the text colour, 1 bits in the background.
    const uint8_t rows[8][2] = {{0x80}, {0}, {0}, {0}, {0}, {0}, {0}, {0}};
    // CreateBitmap expects each row padded to 16 bits, hence two bytes per row for 8 pixels. 0x80
    // sets only the leftmost pixel of the top row.
    HBITMAP mono = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH pattern = CreatePatternBrush(mono);
    DeleteObject(mono); // the brush keeps a copy
    SelectObject(c.dc(), pattern);
    SetTextColor(c.dc(), RGB(0, 0, 255));
    SetBkColor(c.dc(), RGB(0, 255, 0));
    // The pattern's top left pixel moves to (3, 2) and repeats every 8 pixels, so (11, 10) shows
    // the same 1 bit in the background colour. Its neighbour (4, 2) is a 0 bit and takes the text
    // colour.
    SetBrushOrgEx(c.dc(), 3, 2, nullptr);
    POINT origin{};
    EXPECT_TRUE(GetBrushOrgEx(c.dc(), &origin));
    EXPECT_EQ(origin.x, 3);
    EXPECT_EQ(origin.y, 2);
    PatBlt(c.dc(), 0, 0, 16, 16, PATCOPY);
    EXPECT_EQ(c.raw(3, 2), 0x00FF00u);
    EXPECT_EQ(c.raw(11, 10), 0x00FF00u);
    EXPECT_EQ(c.raw(4, 2), 0x0000FFu);
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(hatch);
    DeleteObject(pattern);
}

TEST_F(RasterTest, EllipseStaysInsideItsBox) {
    Canvas c(32, 32, 24);
    c.fill(kWhite);
    SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(Ellipse(c.dc(), 4, 8, 28, 24));
    // The upper limits are inclusive here, so a pixel on column 28 or row 24 would still be
    // accepted.
    for (auto [x, y] : c.changed(kWhite)) {
        EXPECT_GE(x, 4);
        EXPECT_LE(x, 28);
        EXPECT_GE(y, 8);
        EXPECT_LE(y, 24);
    }
    EXPECT_EQ(c.raw(16, 16), 0u);
    // This pixel is inside the box near its corner but outside the curve, so filling the box as a
    // rectangle would fail here.
    EXPECT_EQ(c.raw(5, 9), kWhite);
}

} // namespace
