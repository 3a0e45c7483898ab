// Palettes: logical palettes and nearest entries, PALETTEINDEX colours, and the 8-bit palette
// display that a root setting turns the screen into: its capabilities, system palette,
// realisation and colour matching.
#include "raster_test_support.h"
#include "tvxplat/gdi_testing.h"

namespace {

using namespace raster_test;

// Has the memory layout of a LOGPALETTE with four entries, whose own declaration has room for one.
// The fields must stay in this order for the cast to work, and `count` must match the array.
struct Palette4 {
    WORD version = 0x300, count = 4;
    PALETTEENTRY entries[4] = {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {250, 0, 0, 0}};
};

// The local struct may go out of scope because CreatePalette makes its own copy. The caller has to
// delete the handle.
HPALETTE make_palette() {
    Palette4 p;
    return CreatePalette(reinterpret_cast<LOGPALETTE *>(&p));
}

TEST_F(RasterTest, NearestPaletteIndexTakesTheFirstOfTheNearest) {
    HPALETTE pal = make_palette();
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(255, 0, 0)), 0u);
    // Red 251 is 1 away from entry 3 and 4 away from entry 0, so the later entry wins on distance.
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(251, 0, 0)), 3u);
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(0, 10, 200)), 2u);
    PALETTEENTRY back[4] = {};
    // Ten entries are asked for from index 1, but only three are left, so three are written and
    // counted and the four-entry buffer suffices.
    EXPECT_EQ(GetPaletteEntries(pal, 1, 10, back), 3u);
    EXPECT_EQ(back[0].peGreen, 255);
    // A null buffer asks for the number of entries.
    EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 4u);
    WORD entries = 0;
    // For a palette, GetObject delivers only the entry count, as one WORD of 2 bytes.
    EXPECT_EQ(GetObjectA(pal, sizeof entries, &entries), 2);
    EXPECT_EQ(entries, 4);
    DeleteObject(pal);
    LOGPALETTE empty{0x300, 0, {}};
    EXPECT_EQ(CreatePalette(&empty), nullptr);
}

TEST_F(RasterTest, PaletteIndexColoursComeFromTheSelectedPalette) {
    Canvas c(2, 1, 24);
    HPALETTE pal = make_palette();
    HPALETTE old = SelectPalette(c.dc(), pal, FALSE);
    EXPECT_NE(old, nullptr);
    // SetPixel returns the colour really drawn, so the index shows up resolved to blue, entry 2 of
    // the selected palette.
    EXPECT_EQ(SetPixel(c.dc(), 0, 0, PALETTEINDEX(2)), RGB(0, 0, 255));
    EXPECT_EQ(SetPixel(c.dc(), 1, 0, PALETTERGB(1, 2, 3)), RGB(1, 2, 3));
    // The brush is created without a DC, so its index can be resolved only when PatBlt paints with
    // it, through the palette selected there.
    HBRUSH b = CreateSolidBrush(PALETTEINDEX(1));
    SelectObject(c.dc(), b);
    PatBlt(c.dc(), 0, 0, 1, 1, PATCOPY);
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), RGB(0, 255, 0));
    // Brush and palette are both taken out of the DC before they are deleted, as GDI objects must
    // not be deleted while selected.
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(b);
    SelectPalette(c.dc(), old, FALSE);
    DeleteObject(pal);
}

TEST_F(RasterTest, NearestColourFollowsTheSurface) {
    Canvas eight(1, 1, 8, true, {RGB(0, 0, 0), RGB(200, 0, 0), RGB(0, 0, 200)});
    EXPECT_EQ(GetNearestColor(eight.dc(), RGB(255, 10, 10)), RGB(200, 0, 0));
    Canvas sixteen(1, 1, 16);
    // At 16 bits green 128 is stored as 16 and reads back as 132; 255 and 8 survive unchanged.
    EXPECT_EQ(GetNearestColor(sixteen.dc(), RGB(255, 128, 8)), RGB(255, 132, 8));
    Canvas full(1, 1, 32);
    EXPECT_EQ(GetNearestColor(full.dc(), RGB(1, 2, 3)), RGB(1, 2, 3));
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetNearestColor(screen, RGB(1, 2, 3)), RGB(1, 2, 3));
    // A true-colour screen has no system palette, so there are no entries to report, and NUMCOLORS
    // is -1 for more than 8 bits per pixel.
    EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 256, nullptr), 0u);
    EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), -1);
    EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), 0);
    ReleaseDC(nullptr, screen);
}

// Runs its tests on the 8-bit screen. The display is switched after the base set-up and before the
// DC is fetched, and the tear-down goes the opposite way, so the DC is released before the screen
// changes back.
class PaletteDisplayTest : public RasterTest {
protected:
    void SetUp() override {
        RasterTest::SetUp();
        TvxGdiUsePaletteDisplay(TRUE);
        screen_ = GetDC(nullptr);
    }
    void TearDown() override {
        ReleaseDC(nullptr, screen_);
        TvxGdiUsePaletteDisplay(FALSE);
        RasterTest::TearDown();
    }
    HDC screen_ = nullptr;
};

TEST_F(PaletteDisplayTest, ReportsAnEightBitPaletteDevice) {
    EXPECT_EQ(GetDeviceCaps(screen_, BITSPIXEL), 8);
    EXPECT_EQ(GetDeviceCaps(screen_, SIZEPALETTE), 256);
    // The 20 colours are the static ones, ten at each end of the 256 entries.
    EXPECT_EQ(GetDeviceCaps(screen_, NUMCOLORS), 20);
    EXPECT_EQ(GetDeviceCaps(screen_, NUMRESERVED), 20);
    EXPECT_TRUE(GetDeviceCaps(screen_, RASTERCAPS) & RC_PALETTE);
    PALETTEENTRY entries[256] = {};
    EXPECT_EQ(GetSystemPaletteEntries(screen_, 0, 256, entries), 256u);
    EXPECT_EQ(RGB(entries[0].peRed, entries[0].peGreen, entries[0].peBlue), RGB(0, 0, 0));
    EXPECT_EQ(RGB(entries[255].peRed, entries[255].peGreen, entries[255].peBlue),
              RGB(255, 255, 255));
    HBITMAP bmp = CreateCompatibleBitmap(screen_, 4, 4);
    BITMAP bm{};
    GetObjectA(bmp, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 8);
    DeleteObject(bmp);
}

TEST_F(PaletteDisplayTest, RealisedColoursEnterFreeSystemEntries) {
    // Before realisation a colour maps to the nearest static colour.
    COLORREF wanted = RGB(10, 100, 200);
    // Without this check the later match would prove nothing, as the colour might have been
    // available from the start.
    EXPECT_NE(GetNearestColor(screen_, wanted), wanted);
    struct {
        WORD version = 0x300, count = 2;
        PALETTEENTRY e[2] = {{10, 100, 200, 0}, {255, 0, 0, 0}};
    } lp;
    HPALETTE pal = CreatePalette(reinterpret_cast<LOGPALETTE *>(&lp));
    SelectPalette(screen_, pal, FALSE);
    // Red is a static colour already: only the new colour takes an entry.
    EXPECT_EQ(RealizePalette(screen_), 1u);
    EXPECT_EQ(GetNearestColor(screen_, wanted), wanted);
    PALETTEENTRY entries[256] = {};
    GetSystemPaletteEntries(screen_, 0, 256, entries);
    int found = -1;
    for (int i = 0; i < 256; ++i)
        if (RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue) == wanted)
            found = i;
    // The colour must sit between the static ranges, in entries 10 to 245; a result of -1 would
    // fail here too.
    EXPECT_GE(found, 10);
    EXPECT_LT(found, 246);
    // Realising again needs no new entries.
    EXPECT_EQ(RealizePalette(screen_), 0u);
    // Selecting the stock palette releases `pal` from the screen DC, so that it can be deleted.
    SelectPalette(screen_, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(pal);
}

TEST_F(PaletteDisplayTest, DeviceBitmapsHoldSystemPaletteIndices) {
    HBITMAP bmp = CreateCompatibleBitmap(screen_, 2, 1);
    HDC mem = CreateCompatibleDC(screen_);
    HGDIOBJ old = SelectObject(mem, bmp);
    EXPECT_EQ(SetPixel(mem, 0, 0, RGB(255, 255, 255)), RGB(255, 255, 255));
    // Nothing has been realised, so (250, 5, 5) finds its nearest match in static red, and
    // SetPixel returns that colour instead of the one asked for.
    EXPECT_EQ(SetPixel(mem, 1, 0, RGB(250, 5, 5)), RGB(255, 0, 0));
    uint8_t row[2] = {};
    // The raw bytes show what is stored: white as index 255 and red as index 249, positions in the
    // system palette.
    GetBitmapBits(bmp, 2, row);
    EXPECT_EQ(row[0], 255);
    EXPECT_EQ(row[1], 249);
    // GetDIBits to 8 bits reports the system palette as the colour table.
    struct {
        BITMAPINFOHEADER h;
        // GetDIBits writes the colour table right behind the header, so an 8-bit request needs
        // room for 256 entries, where BITMAPINFO declares one.
        RGBQUAD colors[256];
    } info{};
    info.h = {sizeof(BITMAPINFOHEADER), 2, 1, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    // Two 8-bit pixels take 2 bytes, but a DIB row is padded to 4.
    uint8_t out[4] = {};
    EXPECT_EQ(GetDIBits(mem, bmp, 0, 1, out, reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS),
              1);
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(info.colors[249].rgbRed, 255);
    EXPECT_EQ(info.colors[249].rgbGreen, 0);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
}

TEST_F(PaletteDisplayTest, ANewRootStartsWithTheTrueColourScreen) {
    // Calling the base class directly skips the fixture's own step that turns the palette display
    // off, so the 32 bits below must come from the new root itself.
    tvx::testing::PlatformTest::TearDown();
    tvx::testing::PlatformTest::SetUp();
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    ReleaseDC(nullptr, screen);
}

} // namespace
