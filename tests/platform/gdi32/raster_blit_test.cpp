// GDI's blits on small DIBs: the sixteen ROP2 codes for pens and brushes, ternary codes of
// BitBlt and PatBlt against the boolean formula, monochrome and colour blits both ways,
// stretching and mirroring, DIB sources, and pixels.
#include <random>

#include "raster_test_support.h"

namespace {

using namespace raster_test;

// The last two values are complements of each other, as are the first two, so each of the 24 bit
// positions meets both a 0 and a 1 in the destination.
constexpr uint32_t kDestination[4] = {0x000000, 0xFFFFFF, 0x3C5A96, 0xC3A569};

// Colours run along diagonals, so neighbours differ in both directions. The tests recompute the
// old value of a pixel as kDestination[(x + y) % 4] and depend on this exact formula.
void paint_destination(Canvas &c) {
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            c.set_raw(x, y, kDestination[(x + y) % 4]);
}

TEST_F(RasterTest, EveryRop2CodeCombinesPenAndDestination) {
    const COLORREF pen = RGB(0x12, 0xF0, 0x6B);
    for (int code = R2_BLACK; code <= R2_WHITE; ++code) {
        // A new canvas per code brings back the painted destination and the default drawing mode,
        // which the SetROP2 check below relies on.
        Canvas c(8, 1, 24);
        paint_destination(c);
        HPEN p = CreatePen(PS_SOLID, 1, pen);
        HGDIOBJ old = SelectObject(c.dc(), p);
        EXPECT_EQ(SetROP2(c.dc(), code), R2_COPYPEN); // a new DC starts with R2_COPYPEN
        // LineTo leaves out its end point, so the line covers x = 1 to 6. Pixels 0 and 7 must keep
        // their old values.
        MoveToEx(c.dc(), 1, 0, nullptr);
        EXPECT_TRUE(LineTo(c.dc(), 7, 0));
        // R2 code - 1 is a table of bit 2p + d.
        uint8_t table = uint8_t(code - 1);
        for (int x = 0; x < 8; ++x) {
            uint32_t d = kDestination[x % 4];
            uint32_t expected = d;
            if (x >= 1 && x < 7) {
                expected = 0;
                // For R2_XORPEN, code 7, the table is 6 = binary 0110. It has a 1 at index 1 (pen
                // 0, destination 1) and index 2 (pen 1, destination 0), which is exclusive or.
                for (int bit = 0; bit < 24; ++bit) {
                    int i = 2 * ((raw24(pen) >> bit) & 1) + ((d >> bit) & 1);
                    expected |= uint32_t((table >> i) & 1) << bit;
                }
            }
            EXPECT_EQ(c.raw(x, 0), expected) << "R2 code " << code << " at " << x;
        }
        SelectObject(c.dc(), old);
        DeleteObject(p);
    }
}

TEST_F(RasterTest, Rop2AppliesToBrushFillsToo) {
    Canvas c(6, 6, 24);
    paint_destination(c);
    HBRUSH b = CreateSolidBrush(RGB(0xFF, 0x00, 0xFF));
    SelectObject(c.dc(), b);
    // Without an outline the fill alone touches the pixels; a pen would be combined with the
    // destination under the same drawing mode and spoil the edge pixels.
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    SetROP2(c.dc(), R2_XORPEN);
    // Right and bottom edges are left out of the fill, so corners at 6 cover exactly pixels 0 to
    // 5.
    POINT square[4] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}};
    EXPECT_TRUE(Polygon(c.dc(), square, 4));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(c.raw(x, y), kDestination[(x + y) % 4] ^ 0xFF00FF);
    // Selecting a stock brush releases b, which can then be deleted.
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(b);
}

// Pairs a raster operation with the name printed when a check for it fails.
struct TernaryCase {
    const char *name;
    DWORD rop;
};

// Full codes are listed because BitBlt takes them whole; the expected result uses only bits 16 to
// 23, so 0x00B8074A is checked as operation 0xB8.
const TernaryCase kTernary[] = {
    {"SRCCOPY", SRCCOPY},         {"SRCPAINT", SRCPAINT},       {"SRCAND", SRCAND},
    {"SRCINVERT", SRCINVERT},     {"SRCERASE", SRCERASE},       {"NOTSRCCOPY", NOTSRCCOPY},
    {"NOTSRCERASE", NOTSRCERASE}, {"MERGECOPY", MERGECOPY},     {"MERGEPAINT", MERGEPAINT},
    {"PATCOPY", PATCOPY},         {"PATPAINT", PATPAINT},       {"PATINVERT", PATINVERT},
    {"DSTINVERT", DSTINVERT},     {"BLACKNESS", BLACKNESS},     {"WHITENESS", WHITENESS},
    {"0xB8074A", 0x00B8074A},     {"0x8B0666", 0x008B0666},     {"0xE20746", 0x00E20746},
    {"0x1D0000", 0x001D0000},     {"0x96 (DSPxx)", 0x00960169},
};

TEST_F(RasterTest, BitBltAppliesTernaryCodesToSourcePatternAndDestination) {
    // A fixed seed gives the same source pixels on each run, so a failure can be repeated.
    std::mt19937 rng(9);
    // A hatched brush gives a pattern that differs from pixel to pixel.
    const COLORREF hatch = RGB(0x0F, 0x77, 0xE1), bk = RGB(0xA0, 0x05, 0x5A);
    for (const auto &t : kTernary) {
        Canvas dst(8, 8, 24), src(8, 8, 24);
        paint_destination(dst);
        // Random sources, a two-colour brush and four destination colours together bring up many
        // combinations of the three input bits, where plain colours would leave entries of the
        // truth table untested.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                src.set_raw(x, y, uint32_t(rng()) & 0xFFFFFF);
        HBRUSH b = CreateHatchBrush(HS_DIAGCROSS, hatch);
        SelectObject(dst.dc(), b);
        // The background colour fills the gaps between hatch lines, so the pattern DC below needs
        // the same setting to reproduce the brush.
        SetBkColor(dst.dc(), bk);
        EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 8, 8, src.dc(), 0, 0, t.rop)) << t.name;
        // Where the hatch lines are, read from a PATCOPY of the same brush.
        Canvas pattern(8, 8, 24);
        // Both DCs keep their default origin, so the hatch falls on the same pixels in each, and
        // pattern.raw(x, y) is the brush colour BitBlt saw there.
        SelectObject(pattern.dc(), b);
        SetBkColor(pattern.dc(), bk);
        PatBlt(pattern.dc(), 0, 0, 8, 8, PATCOPY);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                uint32_t p = pattern.raw(x, y);
                // Any third colour would mean the pattern was not read correctly and the
                // comparison below would say nothing, so the test stops.
                ASSERT_TRUE(p == raw24(hatch) || p == raw24(bk));
                uint32_t d = kDestination[(x + y) % 4];
                // The shift and the cast keep the operation byte: SRCCOPY, 0x00CC0020, becomes
                // 0xCC.
                EXPECT_EQ(dst.raw(x, y), ternary(uint8_t(t.rop >> 16), d, src.raw(x, y), p))
                    << t.name << " at " << x << "," << y;
            }
        // The brush is selected into two DCs, and both must let go of it before it is deleted.
        SelectObject(dst.dc(), GetStockObject(WHITE_BRUSH));
        SelectObject(pattern.dc(), GetStockObject(WHITE_BRUSH));
        DeleteObject(b);
    }
}

TEST_F(RasterTest, PatBltRefusesCodesThatReadASource) {
    Canvas c(4, 4, 24);
    EXPECT_FALSE(PatBlt(c.dc(), 0, 0, 4, 4, SRCCOPY));
    EXPECT_TRUE(PatBlt(c.dc(), 0, 0, 4, 4, DSTINVERT));
    // The canvas starts black, so one inversion gives white; the refused SRCCOPY must have left no
    // trace.
    EXPECT_EQ(c.raw(3, 3), 0xFFFFFFu);
}

TEST_F(RasterTest, MonochromeBitmapMeetsColourThroughTextAndBackgroundColours) {
    // 0 bits become the text colour, 1 bits the background colour.
    const uint8_t rows[2 * 2] = {0xA0, 0, 0x50, 0}; // 1010 / 0101, rows padded to 16 bits
    HBITMAP mono = CreateBitmap(4, 2, 1, 1, rows);
    HDC mdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mdc, mono);
    Canvas c(4, 2, 24);
    // The colours are set on the destination DC; those of the monochrome source DC play no part in
    // this direction.
    SetTextColor(c.dc(), RGB(10, 20, 30));
    SetBkColor(c.dc(), RGB(200, 150, 100));
    EXPECT_TRUE(BitBlt(c.dc(), 0, 0, 4, 2, mdc, 0, 0, SRCCOPY));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            // Rows are 2 bytes apart and the leftmost pixel is the highest bit. For y = 0, x = 0
            // this is 0xA0 >> 7 = 1, so the background colour is expected.
            bool one = (rows[y * 2] >> (7 - x)) & 1;
            EXPECT_EQ(GetPixel(c.dc(), x, y), one ? RGB(200, 150, 100) : RGB(10, 20, 30));
        }
    SelectObject(mdc, old);
    DeleteObject(mono);
    DeleteDC(mdc);
}

TEST_F(RasterTest, ColourBecomesMonochromeByTheSourceBackgroundColour) {
    Canvas c(3, 1, 24);
    c.set_raw(0, 0, raw24(RGB(0, 128, 255)));
    c.set_raw(1, 0, raw24(RGB(255, 255, 255)));
    c.set_raw(2, 0, raw24(RGB(0, 0, 0)));
    // In this direction the source DC supplies the background colour, the reverse of the
    // monochrome-to-colour case.
    SetBkColor(c.dc(), RGB(0, 128, 255));
    HBITMAP mono = CreateBitmap(3, 1, 1, 1, nullptr);
    HDC mdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mdc, mono);
    EXPECT_TRUE(BitBlt(mdc, 0, 0, 3, 1, c.dc(), 0, 0, SRCCOPY));
    uint8_t row[2] = {};
    EXPECT_EQ(GetBitmapBits(mono, 2, row), 2);
    // The mask keeps the three real pixels and ignores the padding bits. White and black both turn
    // into 0, so the match is on the colour and not on brightness.
    EXPECT_EQ(row[0] & 0xE0, 0x80); // only the pixel of the background colour is 1
    SelectObject(mdc, old);
    DeleteObject(mono);
    DeleteDC(mdc);
}

TEST_F(RasterTest, GlyphStyleBlitsPaintTheBrushWhereTheMaskHasInk) {
    // Ink is 0 in the glyph mask: 0xB8074A puts the brush there, 0x8B0666 the inverted brush;
    // SRCAND then SRCPAINT (0xEE0086) puts a colour there.
    const uint8_t rows[2] = {0x50, 0}; // 0 1 0 1
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, rows);
    HDC mdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mdc, mono);
    // The mask reaches the colour canvas as black for 0 and white for 1, by the default text and
    // background colours. Where it is white, both operations return the destination; where it is
    // black, 0xB8 returns the brush and 0x8B its inverse, here 0xCC9966.
    struct Case {
        DWORD rop;
        uint32_t ink;
    } cases[] = {{0x00B8074A, 0x336699}, {0x008B0666, 0x336699 ^ 0xFFFFFF}};
    for (const auto &k : cases) {
        Canvas c(4, 1, 24);
        c.fill(0x777777);
        HBRUSH b = CreateSolidBrush(RGB(0x33, 0x66, 0x99));
        SelectObject(c.dc(), b);
        // Source and destination extents are equal, so StretchBlt copies pixel for pixel.
        EXPECT_TRUE(StretchBlt(c.dc(), 0, 0, 4, 1, mdc, 0, 0, 4, 1, k.rop));
        EXPECT_EQ(c.raw(0, 0), k.ink);
        EXPECT_EQ(c.raw(1, 0), 0x777777u);
        EXPECT_EQ(c.raw(2, 0), k.ink);
        EXPECT_EQ(c.raw(3, 0), 0x777777u);
        SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
        DeleteObject(b);
    }
    Canvas c(4, 1, 24);
    c.fill(0x777777);
    // First pass: ink becomes black and the rest white, so the AND clears the ink pixels and keeps
    // the others.
    SetTextColor(c.dc(), 0);
    SetBkColor(c.dc(), RGB(255, 255, 255));
    BitBlt(c.dc(), 0, 0, 4, 1, mdc, 0, 0, SRCAND);
    // Second pass: ink now carries the colour and the rest is black, so the OR changes the cleared
    // pixels alone. Without the first pass the grey would mix in: 0x77 | 0xF0 gives 0xF7 for red,
    // not 0xF0.
    SetTextColor(c.dc(), RGB(0xF0, 0x80, 0x10));
    SetBkColor(c.dc(), 0);
    BitBlt(c.dc(), 0, 0, 4, 1, mdc, 0, 0, SRCPAINT);
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), RGB(0xF0, 0x80, 0x10));
    EXPECT_EQ(GetPixel(c.dc(), 1, 0), RGB(0x77, 0x77, 0x77));
    SelectObject(mdc, old);
    DeleteObject(mono);
    DeleteDC(mdc);
}

TEST_F(RasterTest, StretchBltScalesAndMirrorsWithNegativeExtents) {
    Canvas src(2, 2, 24), dst(4, 4, 24);
    src.set_raw(0, 0, 0x0000FF);
    src.set_raw(1, 0, 0x00FF00);
    src.set_raw(0, 1, 0xFF0000);
    src.set_raw(1, 1, 0xFFFFFF);
    // This mode repeats or drops pixels without blending, so exact colours can be expected.
    SetStretchBltMode(dst.dc(), COLORONCOLOR);
    EXPECT_TRUE(StretchBlt(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, 2, 2, SRCCOPY));
    // Each source pixel grows to a 2 x 2 block: (1, 1) still belongs to source (0, 0), while (2,
    // 1) is already in source (1, 0).
    EXPECT_EQ(dst.raw(1, 1), 0x0000FFu);
    EXPECT_EQ(dst.raw(2, 1), 0x00FF00u);
    EXPECT_EQ(dst.raw(3, 3), 0xFFFFFFu);
    // A negative destination width draws mirrored, leftwards from x = 4.
    EXPECT_TRUE(StretchBlt(dst.dc(), 4, 0, -4, 4, src.dc(), 0, 0, 2, 2, SRCCOPY));
    // Columns 0 and 1 now come from source column 1, and columns 2 and 3 from source column 0.
    // Rows keep their order, so the bottom left is the white source pixel (1, 1).
    EXPECT_EQ(dst.raw(0, 0), 0x00FF00u);
    EXPECT_EQ(dst.raw(3, 0), 0x0000FFu);
    EXPECT_EQ(dst.raw(0, 3), 0xFFFFFFu);
}

TEST_F(RasterTest, StretchDIBitsCountsBottomUpSourceRowsFromTheBottom) {
    // A bottom-up 24-bit DIB, 2 x 3: its first row in memory is the bottom row.
    struct {
        // No colour table follows, as 24-bit pixels carry their colours directly.
        BITMAPINFOHEADER h;
    } info{{sizeof(BITMAPINFOHEADER), 2, 3, 1, 24, BI_RGB, 0, 0, 0, 0, 0}};
    // Rows are padded from 6 to 8 bytes. In blue, green, red order they are red, green and blue,
    // from the bottom of the image up.
    uint8_t rows[3][8] = {{0, 0, 255, 0, 0, 255}, {0, 255, 0, 0, 255, 0}, {255, 0, 0, 255, 0, 0}};
    Canvas dst(2, 1, 24);
    // Source y 1, height 1: the middle row (green).
    EXPECT_EQ(StretchDIBits(dst.dc(), 0, 0, 2, 1, 0, 1, 2, 1, rows,
                            reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS, SRCCOPY),
              1);
    EXPECT_EQ(GetPixel(dst.dc(), 0, 0), RGB(0, 255, 0));
    // Source y 0: the bottom row, the first in memory (red).
    StretchDIBits(dst.dc(), 0, 0, 2, 1, 0, 0, 2, 1, rows, reinterpret_cast<BITMAPINFO *>(&info),
                  DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(GetPixel(dst.dc(), 1, 0), RGB(255, 0, 0));
    // The whole image, upright: the top row (blue) lands on the top.
    Canvas whole(2, 3, 24);
    StretchDIBits(whole.dc(), 0, 0, 2, 3, 0, 0, 2, 3, rows, reinterpret_cast<BITMAPINFO *>(&info),
                  DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(GetPixel(whole.dc(), 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(whole.dc(), 0, 2), RGB(255, 0, 0));
}

TEST_F(RasterTest, MonochromeDibSourceUsesItsColourTable) {
    struct {
        BITMAPINFOHEADER h;
        // RGBQUAD stores blue first, so entry 0 is red and entry 1 is blue.
        RGBQUAD colors[2];
    } info{{sizeof(BITMAPINFOHEADER), 8, -1, 1, 1, BI_RGB, 0, 0, 0, 2, 0},
           {{0, 0, 255, 0}, {255, 0, 0, 0}}};
    // The left four pixels are 0 and the right four 1; the remaining bytes pad the row to 4.
    uint8_t row[4] = {0x0F, 0, 0, 0};
    Canvas dst(8, 1, 24);
    // Green is in neither table entry: if the DIB were treated like a monochrome bitmap, its 0
    // pixels would take this text colour and the first check would fail.
    SetTextColor(dst.dc(), RGB(0, 255, 0));
    StretchDIBits(dst.dc(), 0, 0, 8, 1, 0, 0, 8, 1, row, reinterpret_cast<BITMAPINFO *>(&info),
                  DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(GetPixel(dst.dc(), 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dst.dc(), 7, 0), RGB(0, 0, 255));
}

TEST_F(RasterTest, SetDIBitsToDeviceTakesABandOfScanLines) {
    // A bottom-up DIB of 4 rows, 1 pixel wide; the buffer holds scan lines 1 and 2 only.
    struct {
        BITMAPINFOHEADER h;
    } info{{sizeof(BITMAPINFOHEADER), 1, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0}};
    uint32_t band[2] = {0x00112233, 0x00445566}; // scan line 1, scan line 2
    Canvas dst(1, 4, 32);
    // The marker colour shows which rows the call leaves alone.
    dst.fill(0x00ABCDEF);
    EXPECT_EQ(SetDIBitsToDevice(dst.dc(), 0, 0, 1, 4, 0, 0, 1, 2, band,
                                reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS),
              2);
    // Scan line 2 is the second row from the top, scan line 1 the third.
    EXPECT_EQ(dst.raw(0, 0), 0x00ABCDEFu);
    EXPECT_EQ(dst.raw(0, 1), 0x00445566u);
    EXPECT_EQ(dst.raw(0, 2), 0x00112233u);
    EXPECT_EQ(dst.raw(0, 3), 0x00ABCDEFu);
}

TEST_F(RasterTest, PixelsFollowTheMappingAndStayInsideTheSurface) {
    Canvas c(10, 10, 24);
    EXPECT_EQ(SetPixel(c.dc(), 2, 3, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(c.raw(2, 3), raw24(RGB(1, 2, 3)));
    SetViewportOrgEx(c.dc(), 5, 5, nullptr);
    // With the origin at (5, 5), logical (-3, -2) is device (2, 3), the pixel written before the
    // origin moved.
    EXPECT_EQ(GetPixel(c.dc(), -3, -2), RGB(1, 2, 3));
    // Logical (5, 0) is device (10, 5), one past the right edge. Reading and writing there both
    // report CLR_INVALID.
    EXPECT_EQ(GetPixel(c.dc(), 5, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(c.dc(), 5, 0, 0), CLR_INVALID);
    // An information context has no pixels.
    HDC ic = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(GetPixel(ic, 0, 0), CLR_INVALID);
    EXPECT_FALSE(PatBlt(ic, 0, 0, 1, 1, BLACKNESS));
    DeleteDC(ic);
}

TEST_F(RasterTest, SetPixelOnSixteenBitsKeepsFiveBitsPerChannel) {
    Canvas c(2, 1, 16);
    // The result is the colour as stored, not as asked for. Green 128 is cut to 128 >> 3 = 16 and
    // widened again by repeating its high bits: (16 << 3) | (16 >> 2) = 132. Red 255 and blue 8
    // come back unchanged.
    EXPECT_EQ(SetPixel(c.dc(), 0, 0, RGB(255, 128, 8)), RGB(255, 132, 8));
    EXPECT_EQ(c.raw(0, 0), (31u << 10) | (16u << 5) | 1u);
}

TEST_F(RasterTest, BlitOntoItselfReadsTheSourceAsItWas) {
    Canvas c(6, 1, 8);
    for (int x = 0; x < 6; ++x)
        c.set_raw(x, 0, uint32_t(x + 1));
    // Source and destination overlap by four pixels. A plain left-to-right copy would read pixels
    // it had just written and spread the value 1 along the row; the right result is 1 1 2 3 4 5.
    EXPECT_TRUE(BitBlt(c.dc(), 1, 0, 5, 1, c.dc(), 0, 0, SRCCOPY));
    for (int x = 1; x < 6; ++x)
        EXPECT_EQ(c.raw(x, 0), uint32_t(x));
}

} // namespace
