// Bitmaps: DIB sections of every depth and row order, GetObject of DIB sections, compatible and
// monochrome bitmaps, GetDIBits into 8-, 16- and 24-bit rows, SetDIBits, and bitmap bits.
#include "raster_test_support.h"

namespace {

using namespace raster_test;

// Same layout as a BITMAPINFO but with a full table behind the header. BITMAPINFO itself declares
// one colour entry, so a call that writes up to 256 entries for an 8-bit format would run past it;
// the tests cast a pointer to this struct instead.
struct Info {
    BITMAPINFOHEADER h;
    RGBQUAD colors[256];
};

// Everything not named here stays zero: the image size, the colour count and the whole table, so a
// test that later finds them filled knows the GDI call did it. A negative height asks for top-down
// rows. The depth is not checked, which lets a test pass an invalid one.
Info header(int width, int height, int bits) {
    Info i{};
    i.h = {sizeof(BITMAPINFOHEADER), width, height, 1, WORD(bits), BI_RGB, 0, 0, 0, 0, 0};
    return i;
}

TEST_F(RasterTest, DibSectionsOfEveryDepthReportThemselves) {
    for (int bits : {1, 4, 8, 16, 24, 32})
        for (int height : {-3, 3}) {
            // Five pixels leave padding in the row at each depth but 32, so a stride computed
            // without rounding would show up.
            Info info = header(5, height, bits);
            void *pixels = nullptr;
            HBITMAP bmp = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO *>(&info),
                                           DIB_RGB_COLORS, &pixels, nullptr, 0);
            ASSERT_NE(bmp, nullptr) << bits;
            ASSERT_NE(pixels, nullptr);
            DIBSECTION ds{};
            EXPECT_EQ(GetObjectA(bmp, sizeof ds, &ds), int(sizeof ds));
            // DIB rows are rounded up to 4 bytes. At 24 bits, 5 pixels take 120 bits: (120 + 31) /
            // 32 = 4 words, or 16 bytes, for 15 bytes of colour.
            int stride = ((5 * bits + 31) / 32) * 4;
            EXPECT_EQ(ds.dsBm.bmWidth, 5);
            // The BITMAP part gives the height without its sign, while the header part below keeps
            // the -3 of a top-down section.
            EXPECT_EQ(ds.dsBm.bmHeight, 3);
            EXPECT_EQ(ds.dsBm.bmWidthBytes, stride);
            EXPECT_EQ(ds.dsBm.bmBitsPixel, bits);
            EXPECT_EQ(ds.dsBm.bmBits, pixels);
            EXPECT_EQ(ds.dsBmih.biHeight, height);
            EXPECT_EQ(ds.dsBmih.biSizeImage, DWORD(stride * 3));
            // Uncompressed 16-bit DIBs are 5-5-5, so the red mask covers bits 10 to 14.
            if (bits == 16) {
                EXPECT_EQ(ds.dsBitfields[0], 0x7C00u);
            }
            // With a buffer the size of a BITMAP, GetObject fills just that leading part and
            // returns its size; the pixel pointer must still be there.
            BITMAP bm{};
            EXPECT_EQ(GetObjectA(bmp, sizeof bm, &bm), int(sizeof bm));
            EXPECT_EQ(bm.bmBits, pixels);
            DeleteObject(bmp);
        }
}

TEST_F(RasterTest, DibSectionRefusesWhatItCannotDraw) {
    Info bad = header(4, 4, 7);
    // A non-null start value makes the null check further down meaningful: the failing call itself
    // has to clear the pointer.
    void *pixels = reinterpret_cast<void *>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO *>(&bad), DIB_RGB_COLORS,
                               &pixels, nullptr, 0),
              nullptr);
    EXPECT_EQ(pixels, nullptr);
    // The depth is valid here, so the compression alone causes the refusal. A DIB section needs
    // rows at fixed offsets, which run-length data does not have.
    Info rle = header(4, 4, 8);
    rle.h.biCompression = BI_RLE8;
    EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO *>(&rle), DIB_RGB_COLORS,
                               &pixels, nullptr, 0),
              nullptr);
    // A row takes 2^20 * 4 = 2^22 bytes and the image 2^42. Cut to 32 bits that product is 0, so a
    // size check done in 32 bits would let it through.
    Info huge = header(1 << 20, 1 << 20, 32);
    EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO *>(&huge), DIB_RGB_COLORS,
                               &pixels, nullptr, 0),
              nullptr);
    // Nothing is wrong with this header; the section handle of 1, which names no file mapping, is
    // what must fail the call.
    Info fine = header(4, 4, 8);
    EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO *>(&fine), DIB_RGB_COLORS,
                               &pixels, reinterpret_cast<HANDLE>(1), 0),
              nullptr);
}

TEST_F(RasterTest, BottomUpDibSectionsKeepTheirFirstRowAtTheBottom) {
    Canvas c(2, 3, 24, false);
    SetPixel(c.dc(), 0, 0, RGB(255, 0, 0));
    // The top row of a bottom-up DIB is the last row in memory.
    const uint8_t *last = c.pixels() + 2 * c.stride();
    // Bytes of a 24-bit pixel run blue, green, red, so index 2 is the red one. The same byte of
    // the first row in memory, which is the bottom row, must stay 0.
    EXPECT_EQ(last[2], 255);
    EXPECT_EQ(c.pixels()[2], 0);
}

TEST_F(RasterTest, CompatibleBitmapsFollowTheDcsSurface) {
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateCompatibleBitmap(screen, 4, 4);
    BITMAP bm{};
    GetObjectA(colour, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, GetDeviceCaps(screen, BITSPIXEL));
    // A device-dependent bitmap offers no direct pointer to its pixels.
    EXPECT_EQ(bm.bmBits, nullptr);
    // A fresh memory DC holds the monochrome stock bitmap: its compatible bitmaps are monochrome.
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP mono = CreateCompatibleBitmap(mem, 4, 4);
    GetObjectA(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // One holding a DIB section makes DIB sections of its format.
    Canvas c(2, 2, 16);
    HBITMAP like = CreateCompatibleBitmap(c.dc(), 3, 3);
    // The returned size tells the two kinds apart: GetObject gives the size of a whole DIBSECTION
    // only for a DIB section, and that of a BITMAP for other bitmaps.
    DIBSECTION ds{};
    EXPECT_EQ(GetObjectA(like, sizeof ds, &ds), int(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 16);
    // A zero extent is not an error: the result is a 1 x 1 monochrome bitmap, whatever the depth
    // of the DC.
    HBITMAP empty = CreateCompatibleBitmap(screen, 0, 5);
    GetObjectA(empty, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // None of these was selected into a DC, so they can be deleted before the DCs go.
    for (HBITMAP b : {colour, mono, like, empty})
        DeleteObject(b);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

TEST_F(RasterTest, MonochromeBitmapsKeepSixteenBitRows) {
    // Nine pixels need a second byte, whose top bit is the ninth pixel: 0x80 sets it in the first
    // row, 0x00 clears it in the second.
    const uint8_t rows[2][2] = {{0xFF, 0x80}, {0x01, 0x00}};
    HBITMAP bmp = CreateBitmap(9, 2, 1, 1, rows);
    BITMAP bm{};
    GetObjectA(bmp, sizeof bm, &bm);
    // Rows of a bitmap made by CreateBitmap are rounded to 16 bits, so 9 bits take 2 bytes; a DIB
    // row would take 4.
    EXPECT_EQ(bm.bmWidthBytes, 2);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    uint8_t back[4] = {};
    // Row 0 comes back in bytes 0 and 1 and row 1 in bytes 2 and 3, with no further padding
    // between them.
    EXPECT_EQ(GetBitmapBits(bmp, 4, back), 4);
    EXPECT_EQ(back[1], 0x80);
    EXPECT_EQ(back[2], 0x01);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 3, nullptr), nullptr);
    DeleteObject(bmp);
}

// One source of known colours read back in each format.
class GetDIBitsTest : public RasterTest {
protected:
    static constexpr COLORREF kColours[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                                             RGB(255, 255, 255)};
    // The base set-up has to run first, since this override replaces it. Afterwards pixel (x, y)
    // holds kColours[(x + y) % 4], so row 1 is row 0 shifted by one colour and swapped rows cannot
    // pass unnoticed.
    void SetUp() override {
        RasterTest::SetUp();
        source_ = std::make_unique<Canvas>(4, 2, 32);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                SetPixel(source_->dc(), x, y, kColours[(x + y) % 4]);
        SelectObject(source_->dc(), GetStockObject(WHITE_BRUSH));
    }
    // Rebuilt for each test, because gtest makes a new fixture object per test; it is freed with
    // the fixture.
    std::unique_ptr<Canvas> source_;
};

TEST_F(GetDIBitsTest, TwentyFourBitRowsBottomUp) {
    Info info = header(4, 2, 24);
    // Four pixels of 3 bytes make 12, already a multiple of 4, so these rows need no padding.
    uint8_t rows[2][12] = {};
    EXPECT_EQ(GetDIBits(source_->dc(), source_->bitmap(), 0, 2, rows,
                        reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS),
              2);
    // Scan line 0 is the bottom row (y = 1): blue green red bytes.
    for (int x = 0; x < 4; ++x) {
        COLORREF c = kColours[(x + 1) % 4];
        EXPECT_EQ(rows[0][3 * x], GetBValue(c));
        EXPECT_EQ(rows[0][3 * x + 2], GetRValue(c));
    }
    // The call fills in the size, 2 rows of 12 bytes; header() had left it at 0.
    EXPECT_EQ(info.h.biSizeImage, 24u);
}

TEST_F(GetDIBitsTest, SixteenBitRowsAreFiveFiveFive) {
    // The negative height turns the output top-down, so rows[0] is y = 0 here, unlike in the
    // 24-bit test.
    Info info = header(4, -2, 16);
    uint16_t rows[2][4] = {};
    EXPECT_EQ(GetDIBits(source_->dc(), source_->bitmap(), 0, 2, rows,
                        reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS),
              2);
    EXPECT_EQ(rows[0][0], 0x7C00);
    EXPECT_EQ(rows[0][1], 0x03E0);
    EXPECT_EQ(rows[0][2], 0x001F);
    EXPECT_EQ(rows[0][3], 0x7FFF);
    // Row 1 starts with the second colour, green, which is 31 << 5 = 0x03E0.
    EXPECT_EQ(rows[1][0], 0x03E0);
}

TEST_F(GetDIBitsTest, EightBitRowsIndexTheTableTheyFillIn) {
    Info info = header(4, -2, 8);
    uint8_t rows[2][4] = {};
    EXPECT_EQ(GetDIBits(source_->dc(), source_->bitmap(), 0, 2, rows,
                        reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS),
              2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            // Looking the colour up through the returned table leaves the call free to number its
            // entries as it likes; only the colour each index leads to is fixed.
            const RGBQUAD &q = info.colors[rows[y][x]];
            COLORREF c = kColours[(x + y) % 4];
            EXPECT_EQ(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue), c) << x << "," << y;
        }
}

TEST_F(GetDIBitsTest, PartialScanLinesAndTheFormatQuery) {
    Info info = header(4, 2, 32);
    uint32_t row[4] = {};
    EXPECT_EQ(GetDIBits(source_->dc(), source_->bitmap(), 1, 5, row,
                        reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS),
              1);
    // Scan line 1 of a bottom-up DIB is the top row.
    EXPECT_EQ(row[0], 0xFF0000u);
    // A zero bit count together with a null buffer asks for the bitmap's format instead of its
    // pixels. Only the header size has to be set beforehand.
    Info query{};
    query.h.biSize = sizeof(BITMAPINFOHEADER);
    EXPECT_NE(GetDIBits(source_->dc(), source_->bitmap(), 0, 0, nullptr,
                        reinterpret_cast<BITMAPINFO *>(&query), DIB_RGB_COLORS),
              0);
    EXPECT_EQ(query.h.biWidth, 4);
    EXPECT_EQ(query.h.biHeight, 2);
    EXPECT_EQ(query.h.biBitCount, 32);
    EXPECT_EQ(query.h.biSizeImage, 32u);
    EXPECT_EQ(GetDIBits(source_->dc(), source_->bitmap(), 2, 1, row,
                        reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS),
              0);
}

TEST_F(GetDIBitsTest, MonochromeBitmapsReadAsBlackAndWhite) {
    // 0x40 is binary 01 followed by padding: the left pixel is 0 and the right one 1.
    const uint8_t rows[2] = {0x40, 0};
    HBITMAP mono = CreateBitmap(2, 1, 1, 1, rows);
    Info info = header(2, 1, 24);
    uint8_t out[8] = {};
    EXPECT_EQ(GetDIBits(source_->dc(), mono, 0, 1, out, reinterpret_cast<BITMAPINFO *>(&info),
                        DIB_RGB_COLORS),
              1);
    // The output holds 3 bytes per pixel, so out[0] belongs to the black pixel and out[3] to the
    // white one.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[3], 255);
    DeleteObject(mono);
}

TEST_F(RasterTest, SetDIBitsWritesScanLinesIntoABitmap) {
    HDC screen = GetDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 2, 2);
    Info info = header(2, 2, 24);
    // Each row is 6 colour bytes in blue, green, red order, padded to 8 by the zeros that the
    // short initialisers leave. Memory order is red, green, then blue, white.
    uint8_t rows[2][8] = {{0, 0, 255, 0, 255, 0}, {255, 0, 0, 255, 255, 255}};
    // SetDIBits needs a bitmap that is not selected into a DC, so the memory DC used for reading
    // back is made only afterwards.
    EXPECT_EQ(
        SetDIBits(screen, bmp, 0, 2, rows, reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS),
        2);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    EXPECT_EQ(GetPixel(mem, 0, 1), RGB(255, 0, 0)); // the first scan line is the bottom row
    EXPECT_EQ(GetPixel(mem, 1, 1), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(mem, 1, 0), RGB(255, 255, 255));
    // The old bitmap goes back first; while bmp is still selected, deleting it would fail.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
    ReleaseDC(nullptr, screen);
}

TEST_F(RasterTest, SelectedBitmapsCannotBeDeleted) {
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(2, 2, 1, 1, nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    EXPECT_FALSE(DeleteObject(bmp));
    SelectObject(mem, old);
    // Succeeding now also shows that the refused call left the handle valid.
    EXPECT_TRUE(DeleteObject(bmp));
    DeleteDC(mem);
    EXPECT_TRUE(GdiFlush());
}

} // namespace
