// The raster back end: the compositing pass by depth and fill mode against a per-pixel blend
// worked out here, the palette lookup, and the 8-bit mask.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "access_fixture.h"
#include "fontbay/coverage_composite.h"
#include "fontbay/font_access.h"
#include "tvxplat/gdi_testing.h"
#include "tvxplat/testing.h"

namespace {

using fontbay::testing::MemoryDc;

// Components are on the scale of the pixels they belong to: 0 to 31 at 16 bits, 0 to 255
// elsewhere. Both sides of a comparison must use the same scale.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Rgb &c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// v is the destination's share in sixteenths, so 0 gives the fill. Division truncates towards
// zero, so the order of the arguments matters: blend(255, 0, 8) is 255 - 127 = 128, but blend(0,
// 255, 8) is 127. Code 15, which leaves the pixel alone, is for the callers to handle.
int blend(int fill, int destination, int v) {
    return fill + (destination - fill) * v / 16;
}

// Rows are padded to a multiple of four bytes: 12 pixels at 24 bits make 288 bits, hence 36 bytes,
// and 30 pixels at 8 bits take 32.
size_t stride_of(int width, int depth) {
    return (size_t(width) * size_t(depth) + 31) / 32 * 4;
}

// A pixel of a bottom-up DIB's rows, and its components: 8-bit ones except 5-bit at 16 bits,
// the colour-table entry at 8 bits.
uint8_t *pixel_at(uint8_t *bits, int width, int height, int depth, int x, int y) {
    // Callers count y from the top, while the first row in memory is the bottom one. depth / 8
    // needs pixels of whole bytes, so a 1-bit target cannot be addressed here.
    return bits + size_t(height - 1 - y) * stride_of(width, depth) + size_t(x) * size_t(depth / 8);
}

// The table is used at 8 bits alone and must not be null there. At 16 bits the top bit is ignored,
// and at 32 bits the fourth byte takes no part in comparisons.
Rgb read_pixel(const uint8_t *p, int depth, const RGBQUAD *table) {
    switch (depth) {
    case 8:
        return Rgb{table[*p].rgbRed, table[*p].rgbGreen, table[*p].rgbBlue};
    case 16: {
        int v = p[0] | p[1] << 8;
        return Rgb{v >> 10 & 31, v >> 5 & 31, v & 31};
    }
    default:
        return Rgb{p[2], p[1], p[0]};
    }
}

void write_pixel(uint8_t *p, int depth, const Rgb &c, const RGBQUAD *table) {
    switch (depth) {
    case 8:
        // An exact match is required, so a missing colour fails the test instead of being rounded;
        // among duplicates the lowest index wins. FAIL returns from the function, which keeps this
        // case from running into the next.
        for (int i = 0; i < 256; ++i)
            if (table[i].rgbRed == c.r && table[i].rgbGreen == c.g && table[i].rgbBlue == c.b) {
                *p = uint8_t(i);
                return;
            }
        FAIL() << "no palette entry for " << c;
    case 16: {
        // The components must already be cut to 5 bits, or one would spill into its neighbour.
        int v = c.r << 10 | c.g << 5 | c.b;
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
        return;
    }
    default:
        p[0] = uint8_t(c.b);
        p[1] = uint8_t(c.g);
        p[2] = uint8_t(c.r);
    }
}

// Codes of a small test glyph, one per pixel, with the writer's one change (a 12 after a 4
// reads as 11) already made.
struct Glyph {
    int width = 20, height = 10;
    // One code per pixel, rows from the top: 0 takes the fill whole, 15 leaves the target, 1 to 14
    // mix the two.
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> coded;
    // Hands out a pointer into coded, so keep the Glyph alive while the result is in use.
    FMCoverage coverage() const { return FMCoverage{coded.data(), coded.size(), width, height}; }
    int code(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Row 0 is one run of 0, row 1 one run of 15, and row 2 has runs of 9, 8 and 3 pixels. From row 3
// on the code steps by 3 modulo 16, so neighbours differ and 16 pixels in a row pass through every
// code.
Glyph test_glyph() {
    Glyph g;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            int code = y == 0   ? 0
                       : y == 1 ? 15
                       : y == 2 ? (x < 9    ? 0
                                   : x < 17 ? 15
                                            : 7)
                                : (x * 3 + y * 5) % 16;
            g.pixels.push_back(uint8_t(code));
        }
    g.coded = FMRunCodeCoverage(g.pixels.data(), g.width, g.height, g.width);
    // 4 followed by 12 opens a run in the coded stream, so that pair cannot stand for two pixels.
    // The expected codes are adjusted after the coding, which leaves the writer to make the change
    // on its own.
    for (size_t i = 1; i < g.pixels.size(); ++i)
        if (g.pixels[i] == 12 && g.pixels[i - 1] == 4)
            g.pixels[i] = 11;
    return g;
}

class RasterBackendTest : public tvx::testing::PlatformTest {
protected:
    // The pass is state shared between calls, and an ASSERT can leave a test while one is open. It
    // is ended here, before the platform is torn down.
    void TearDown() override {
        FMEndComposite(nullptr);
        PlatformTest::TearDown();
    }
};

// ---- The internal calls ---------------------------------------------------------------------

TEST_F(RasterBackendTest, InternalCallsAnswerAsDocumented) {
    struct Case {
        const char *name;
        std::function<int()> act;
        int want;
    };
    // Where a case has a side condition besides its result, it returns -1 when that fails, so one
    // comparison covers both.
    const Case cases[] = {
        {"a glyph wholly outside the clip box gives 1",
         [] {
             MemoryDc dc(32, 16, 16);
             uint8_t full[] = {0x4C, 0x07, 0x00}; // 4, 12, 0, 7, 0: a covered run
             FMBeginComposite(dc.get(), nullptr, nullptr, SRCCOPY, RGB(255, 0, 0));
             // The clip box is 16 x 16 and the glyph starts at (40, 40). The fill is red, so a
             // stray pixel would show in the bitmap.
             int r = FMBlitMask(dc.get(), 40, 40, 47, 41, FMCoverage{full, 3, 7, 1});
             bool untouched =
                 std::all_of(dc.bits(), dc.bits() + 16 * 16 * 4, [](uint8_t b) { return b == 0; });
             return untouched ? r : -1;
         },
         1},
        {"code 4 then 11 decodes as two pixels",
         [] {
             uint8_t codes[] = {0x4B};
             int spans = 0;
             // Counts the spans that are one pixel long, so the pair has to arrive as two separate
             // pixels.
             FMWalkCoverage(FMCoverage{codes, 1, 2, 1}, 1,
                            [&](const FMCoverageSpan &s) { spans += s.count == 1; });
             return spans;
         },
         2},
        {"black is palette index 0",
         [] {
             TvxGdiUsePaletteDisplay(TRUE);
             MemoryDc dc(8, 4, 4);
             return FMBuildPalette(dc.get()) ? FMNearestPaletteColor(0, 0, 0) : -1;
         },
         0},
        {"white is palette index 255",
         [] {
             TvxGdiUsePaletteDisplay(TRUE);
             MemoryDc dc(8, 4, 4);
             return FMBuildPalette(dc.get()) ? FMNearestPaletteColor(255, 255, 255) : -1;
         },
         255},
        {"coverage 8 over black with a white fill gives 128",
         [] {
             MemoryDc dc(32, 4, 1);
             // The high nibble comes first: code 8 for the one pixel, then filler.
             uint8_t half[] = {0x80};
             FMBeginComposite(dc.get(), nullptr, nullptr, SRCCOPY, RGB(255, 255, 255));
             if (FMBlitMask(dc.get(), 1, 0, 2, 1, FMCoverage{half, 1, 1, 1}) != 1)
                 return -1;
             // Pixel 1 starts at byte 4 and red is its third byte: 255 + (0 - 255) * 8 / 16 = 255
             // - 127 = 128.
             return int(dc.bits()[4 + 2]); // the red byte of pixel 1
         },
         128},
        {"FMComposeMask8 with another raster operation gives 0 and keeps the mask",
         [] {
             struct {
                 BITMAPINFOHEADER h;
                 uint8_t rows[4 * 2];
             } mask = {{sizeof(BITMAPINFOHEADER), 4, 2, 1, 8, BI_RGB, 0, 0, 0, 0, 0},
                       {1, 2, 3, 4, 5, 6, 7, 8}};
             auto before = mask;
             // Two pixels of full coverage, which would change the mask if the operation were
             // accepted; the comparison takes in the header as well as the rows.
             uint8_t full[] = {0x00};
             int r =
                 FMComposeMask8(nullptr, 0, 0, 2, 1, FMCoverage{full, 1, 2, 1}, SRCPAINT, &mask);
             return std::memcmp(&before, &mask, sizeof mask) == 0 ? r : -1;
         },
         0},
        {"FMGlyphImageFits refuses width 1997",
         [] {
             return int(FMGlyphImageFits(RECT{-998, 0, 999, 10}, false));
         },
         0},
        {"FMGlyphImageFits passes a grey 300 x 400",
         [] {
             return int(FMGlyphImageFits(RECT{0, 0, 300, 400}, true));
         },
         1},
        {"FMGlyphImageFits refuses a grey 600 x 500",
         [] {
             return int(FMGlyphImageFits(RECT{0, 0, 600, 500}, true));
         },
         0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.act(), c.want) << c.name;
        // Cases leave passes and palettes behind. Both are reset here so that no row runs under
        // the state of the one before.
        FMEndComposite(nullptr);
        TvxGdiUsePaletteDisplay(FALSE);
    }
}

// ---- Compositing by depth and fill mode -----------------------------------------------------

enum class Fill { Colour, Pattern, Image, Image8 };

struct CompositeCase {
    int depth;
    Fill fill;
    // At 8 bits: the target DIB section has a grey ramp as its colour table instead of the
    // system palette's colours, as an 8-bit grey image has.
    bool ownTable = false;
};

class CompositeTest : public RasterBackendTest,
                      public ::testing::WithParamInterface<CompositeCase> {};

constexpr int kWidth = 32, kHeight = 16;
constexpr RECT kGlyph = {18, 4, 38, 14}; // 20 x 10, beyond the right edge
// 12 x 8 pixels that meet the glyph in columns 18 to 21 and rows 4 to 9, so an image pass must
// leave the rest of the glyph unpainted.
constexpr RECT kImageRect = {10, 2, 22, 10};
const int kGreys[] = {0, 96, 255}; // every colour of the 8-bit cases

// On the palette display: the system palette with every grey that blends of kGreys make.
std::vector<RGBQUAD> grey_system_palette(HPALETTE *made) {
    // Pairs of equal greys bring in 0, 96 and 255 themselves. At most 6 * 14 + 3 = 87 values
    // result, which a 256-entry palette can hold.
    std::set<int> wanted;
    for (int f : kGreys)
        for (int d : kGreys)
            for (int v = 1; v < 15; ++v)
                wanted.insert(blend(f, d, v));
    LPCGIDC screen = CgiGetDC(nullptr);
    PALETTEENTRY present[256];
    GetSystemPaletteEntries(screen->hdc, 0, 256, present);
    for (const PALETTEENTRY &e : present)
        if (e.peRed == e.peGreen && e.peGreen == e.peBlue)
            wanted.erase(e.peRed);
    // LOGPALETTE already contains one entry, so the block has one to spare and stays valid when
    // wanted is empty.
    std::vector<uint8_t> block(sizeof(LOGPALETTE) + wanted.size() * sizeof(PALETTEENTRY));
    auto *logical = reinterpret_cast<LOGPALETTE *>(block.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = WORD(wanted.size());
    int i = 0;
    for (int g : wanted)
        logical->palPalEntry[i++] = {BYTE(g), BYTE(g), BYTE(g), 0};
    *made = CreatePalette(logical);
    SelectPalette(screen->hdc, *made, FALSE);
    RealizePalette(screen->hdc);
    // Read again, because realizing the palette changes the system entries and the table must give
    // the colour that now stands behind each pixel value.
    GetSystemPaletteEntries(screen->hdc, 0, 256, present);
    CgiReleaseDC(nullptr, screen);
    // PALETTEENTRY stores red first and RGBQUAD blue first, hence the crossed fields.
    std::vector<RGBQUAD> table(256);
    for (int k = 0; k < 256; ++k)
        table[k] = {present[k].peBlue, present[k].peGreen, present[k].peRed, 0};
    // The caller owns the palette in made and has to delete it.
    return table;
}

// A packed image over kImageRect, bottom-up, with a table at 8 bits.
std::vector<uint8_t> make_image(int depth, const RGBQUAD *table,
                                const std::function<Rgb(int, int)> &colour) {
    int w = kImageRect.right - kImageRect.left, h = kImageRect.bottom - kImageRect.top;
    size_t tableBytes = depth == 8 ? 256 * sizeof(RGBQUAD) : 0;
    // Header, table and rows lie in one block. For 12 x 8 pixels at 24 bits that is 40 + 0 + 36 *
    // 8 = 328 bytes.
    std::vector<uint8_t> image(sizeof(BITMAPINFOHEADER) + tableBytes + stride_of(w, depth) * h);
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), w, h, 1, WORD(depth), BI_RGB, 0, 0, 0, 0, 0};
    std::memcpy(image.data(), &header, sizeof header);
    if (table)
        std::memcpy(image.data() + sizeof header, table, tableBytes);
    // colour gets coordinates from the image's own top-left corner; pixel_at turns them into the
    // bottom-up order that the positive height announces.
    uint8_t *bits = image.data() + sizeof header + tableBytes;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            write_pixel(pixel_at(bits, w, h, depth, x, y), depth, colour(x, y), table);
    return image;
}

// Paints a known background, opens a pass with one kind of fill, blits the test glyph and checks
// the bitmap against blend. The fill closure supplies the expected source colour, worked out apart
// from the code under test.
TEST_P(CompositeTest, BlendsEachPixelByItsCoverage) {
    const CompositeCase c = GetParam();
    const bool palette = c.depth == 8;
    HPALETTE systemColours = nullptr;
    std::vector<RGBQUAD> table;
    if (palette) {
        // Comes first, because the system palette is extended next and the DIB section may take
        // its table from the result.
        TvxGdiUsePaletteDisplay(TRUE);
        table = grey_system_palette(&systemColours);
    }
    const RGBQUAD *colours = palette ? table.data() : nullptr;
    std::vector<RGBQUAD> ramp(256);
    for (int i = 0; i < 256; ++i)
        ramp[size_t(i)] = {BYTE(i), BYTE(i), BYTE(i), 0};
    // With the ramp, index i means grey i, so an index that is right in the system palette can
    // name another colour in the target.
    const RGBQUAD *deviceColours = c.ownTable ? ramp.data() : colours;
    const int bits = c.depth == 16 ? 5 : 8; // component bits of the device's pixels
    auto grey = [](int g) { return Rgb{g, g, g}; };
    // Takes an 8-bit colour to the device's scale: (200, 40, 90) becomes (25, 5, 11) at 16 bits.
    // The expected blend then runs on the 5-bit values, since reducing after it could round
    // differently.
    auto reduce = [&](Rgb v) { return bits == 5 ? Rgb{v.r >> 3, v.g >> 3, v.b >> 3} : v; };

    MemoryDc dc(c.depth, kWidth, kHeight, deviceColours);
    // Palette targets keep to kGreys, because each blend result needs an exact entry in the table.
    // The other formula varies the three components and stays within 0 to 255.
    auto destination = [&](int x, int y) {
        if (palette)
            return grey(kGreys[(x + y) % 3]);
        return reduce(Rgb{x * 8, y * 16, 255 - x * 4});
    };
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            write_pixel(pixel_at(dc.bits(), kWidth, kHeight, c.depth, x, y), c.depth,
                        destination(x, y), deviceColours);

    // The fill of each device pixel; false where the pass has none.
    std::function<bool(int, int, Rgb *)> fill;
    std::vector<uint8_t> image;
    HBRUSH brush = nullptr;
    HBITMAP patternBits = nullptr;
    // Declared outside the switch because the pattern's fill closure reads its pixels in the final
    // loop.
    std::unique_ptr<MemoryDc> reference;
    int ok = 0;
    switch (c.fill) {
    case Fill::Colour: {
        Rgb colour = palette ? grey(96) : Rgb{200, 40, 90};
        ok = FMBeginComposite(dc.get(), nullptr, nullptr, SRCCOPY,
                              RGB(colour.r, colour.g, colour.b));
        // colour is local to this case and is copied; a reference would dangle by the time the
        // check loop calls the closure.
        fill = [&, colour](int, int, Rgb *f) {
            *f = reduce(colour);
            return true;
        };
        break;
    }
    case Fill::Pattern: {
        // A checker of the DC's text and background colours; the same brush put on a
        // reference DC of the same format gives the fill of each pixel.
        const WORD checker[8] = {0x55, 0xAA, 0x33, 0xCC, 0x0F, 0xF0, 0x55, 0xAA};
        patternBits = CreateBitmap(8, 8, 1, 1, checker);
        brush = CreatePatternBrush(patternBits);
        // The pattern starts at the DC's brush origin, not at the device's corner.
        SelectObject(dc.get()->hdc, brush);
        SetBrushOrgEx(dc.get()->hdc, 3, 5, nullptr);
        // PatBlt paints the reference without any coverage, so the expected fill comes from GDI
        // with the same brush, origin and colour table.
        reference = std::make_unique<MemoryDc>(c.depth, kWidth, kHeight, deviceColours);
        SelectObject(reference->get()->hdc, brush);
        SetBrushOrgEx(reference->get()->hdc, 3, 5, nullptr);
        ASSERT_TRUE(PatBlt(reference->get()->hdc, 0, 0, kWidth, kHeight, PATCOPY));
        // No image and a colour of -1 select the DC's brush as the fill, which the mode check
        // below confirms.
        ok = FMBeginComposite(dc.get(), nullptr, nullptr, SRCCOPY, COLORREF(-1));
        fill = [&](int x, int y, Rgb *f) {
            *f = read_pixel(pixel_at(reference->bits(), kWidth, kHeight, c.depth, x, y), c.depth,
                            deviceColours);
            return true;
        };
        break;
    }
    case Fill::Image:
    case Fill::Image8: {
        // A 32-bit device gets a 24-bit image. Otherwise Image has the device's depth, and Image8
        // has 8 bits whatever the device.
        int depth = c.fill == Fill::Image8 ? 8 : c.depth == 32 ? 24 : c.depth;
        std::vector<RGBQUAD> greyTable(256);
        for (int i = 0; i < 256; ++i)
            greyTable[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
        // On the palette display the image carries the system palette's colours even when the
        // target has the ramp, so the same index then means different colours in image and target.
        const RGBQUAD *imageTable = palette ? colours : depth == 8 ? greyTable.data() : nullptr;
        auto colour = [=](int x, int y) {
            // A palette image keeps to kGreys for the same reason as the background; on deeper
            // devices the result needs no table entry, so other greys will do.
            if (depth == 8)
                return grey(palette ? kGreys[(x * 2 + y) % 3] : (x * 20 + y * 7) % 256);
            return reduce(Rgb{255 - x * 9, 100 + y * 10, x * 20});
        };
        image = make_image(depth, imageTable, colour);
        ok = FMBeginComposite(dc.get(), image.data(), &kImageRect, SRCCOPY, 0);
        fill = [&, colour, depth](int x, int y, Rgb *f) {
            // Glyph pixels outside the image's rectangle have no fill and must keep the
            // background.
            if (x < kImageRect.left || x >= kImageRect.right || y < kImageRect.top ||
                y >= kImageRect.bottom)
                return false;
            // A 16-bit image was built from reduced colours, so at that depth just the greys of an
            // 8-bit image are still to be cut: 200 becomes 25.
            Rgb v = colour(x - kImageRect.left, y - kImageRect.top);
            *f = depth == 8 && bits == 5 ? reduce(v) : v;
            return true;
        };
        break;
    }
    }
    ASSERT_EQ(ok, 1);
    // Indexed by the Fill value, so it must follow the enum's order, as must the names in
    // case_name. Both image kinds share one mode.
    const int modes[] = {kFMFillColour, kFMFillPattern, kFMFillImage, kFMFillImage};
    EXPECT_EQ(FMCompositeMode(), modes[int(c.fill)]);
    const Glyph glyph = test_glyph();
    int rows = FMBlitMask(dc.get(), kGlyph.left, kGlyph.top, kGlyph.right, kGlyph.bottom,
                          glyph.coverage());
    EXPECT_GT(rows, 0);
    FMEndComposite(dc.get());
    EXPECT_EQ(FMCompositeMode(), kFMFillNone);

    // Goes over the whole bitmap, so a write beside the glyph or outside the image shows up too.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Starts as the background, and code 15 leaves it so. For fill 96 over 255 with code 4
            // the result is 96 + 159 * 4 / 16 = 135.
            Rgb want = destination(x, y);
            int gx = x - kGlyph.left, gy = y - kGlyph.top;
            Rgb f;
            bool inside = gx >= 0 && gy >= 0 && gx < glyph.width && gy < glyph.height;
            if (inside && fill(x, y, &f)) {
                int v = glyph.code(gx, gy);
                if (v == 0)
                    want = f;
                else if (v < 15)
                    want = Rgb{blend(f.r, want.r, v), blend(f.g, want.g, v), blend(f.b, want.b, v)};
            }
            Rgb got = read_pixel(pixel_at(dc.bits(), kWidth, kHeight, c.depth, x, y), c.depth,
                                 deviceColours);
            ASSERT_EQ(got, want) << "pixel " << x << ", " << y;
        }
    if (brush)
        DeleteObject(brush);
    if (patternBits)
        DeleteObject(patternBits);
    if (systemColours)
        DeleteObject(systemColours);
}

// gtest needs unique parameter names without spaces or punctuation. The suffix keeps the cases
// with a ramp apart from their twins, as in 8bitColourOwnTable.
std::string case_name(const ::testing::TestParamInfo<CompositeCase> &info) {
    const char *fills[] = {"Colour", "Pattern", "Image", "Image8"};
    return std::to_string(info.param.depth) + "bit" + fills[int(info.param.fill)] +
           (info.param.ownTable ? "OwnTable" : "");
}

// There is no Image8 at 8 bits, where Image already means an 8-bit image, and ownTable has an
// effect at that depth alone.
INSTANTIATE_TEST_SUITE_P(
    DepthsAndFills, CompositeTest,
    ::testing::Values(CompositeCase{8, Fill::Colour}, CompositeCase{8, Fill::Pattern},
                      CompositeCase{8, Fill::Image}, CompositeCase{8, Fill::Colour, true},
                      CompositeCase{8, Fill::Pattern, true}, CompositeCase{8, Fill::Image, true},
                      CompositeCase{16, Fill::Colour}, CompositeCase{16, Fill::Pattern},
                      CompositeCase{16, Fill::Image}, CompositeCase{16, Fill::Image8},
                      CompositeCase{24, Fill::Colour}, CompositeCase{24, Fill::Pattern},
                      CompositeCase{24, Fill::Image}, CompositeCase{24, Fill::Image8},
                      CompositeCase{32, Fill::Colour}, CompositeCase{32, Fill::Pattern},
                      CompositeCase{32, Fill::Image}, CompositeCase{32, Fill::Image8}),
    case_name);

} // namespace

namespace {

// ---- The 8-bit mask ---------------------------------------------------------------------------

struct MaskCase {
    const char *name;
    // SRCCOPY stores the glyph's level; SRCAND keeps the larger of the old byte and the level.
    DWORD rop;
    int height; // positive: bottom-up
    POINT at;   // the glyph's top-left corner in the mask
};

TEST_F(RasterBackendTest, ComposesCoverageIntoTheMaskByRasterOperation) {
    constexpr int kMaskWidth = 30, kMaskHeight = 12;
    // At (20, 6) the first 10 columns and 6 rows of the glyph fall inside the mask. At (-5, -3)
    // the mask's corner takes the glyph's column 5 and row 3.
    const MaskCase cases[] = {
        {"copy, bottom-up", SRCCOPY, kMaskHeight, {4, 1}},
        {"and, bottom-up", SRCAND, kMaskHeight, {4, 1}},
        {"and, top-down", SRCAND, -kMaskHeight, {4, 1}},
        {"copy, cut at the right and bottom", SRCCOPY, kMaskHeight, {20, 6}},
        {"and, cut at the left and top", SRCAND, -kMaskHeight, {-5, -3}},
    };
    const Glyph glyph = test_glyph();
    const size_t stride = stride_of(kMaskWidth, 8);
    for (const MaskCase &c : cases) {
        // Zero-filled, which the padding check at the end of the loop relies on: 30 pixels leave
        // two spare bytes in each 32-byte row.
        std::vector<uint8_t> mask(sizeof(BITMAPINFOHEADER) + stride * kMaskHeight);
        BITMAPINFOHEADER h{sizeof h, kMaskWidth, c.height, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
        std::memcpy(mask.data(), &h, sizeof h);
        uint8_t *rows = mask.data() + sizeof h;
        auto byte_at = [&](int x, int y) -> uint8_t & {
            // In the bottom-up mask of 12 rows, y = 0 is memory row 11; top-down rows need no
            // change.
            int memoryRow = c.height > 0 ? kMaskHeight - 1 - y : y;
            return rows[size_t(memoryRow) * stride + size_t(x)];
        };
        for (int y = 0; y < kMaskHeight; ++y)
            for (int x = 0; x < kMaskWidth; ++x)
                byte_at(x, y) = uint8_t((x * 13 + y * 29) % 256);
        std::vector<uint8_t> before = mask;
        ASSERT_EQ(FMComposeMask8(nullptr, c.at.x, c.at.y, c.at.x + glyph.width,
                                 c.at.y + glyph.height, glyph.coverage(), c.rop, mask.data()),
                  1)
            << c.name;
        for (int y = 0; y < kMaskHeight; ++y)
            for (int x = 0; x < kMaskWidth; ++x) {
                // The old value is worked out again from the fill formula, since the mask has been
                // changed by now.
                int old = (x * 13 + y * 29) % 256, want = old;
                int gx = x - c.at.x, gy = y - c.at.y;
                if (gx >= 0 && gy >= 0 && gx < glyph.width && gy < glyph.height) {
                    int v = glyph.code(gx, gy);
                    // Mask levels run the opposite way to the codes: 0 becomes 255, 1 becomes 208,
                    // 13 becomes 16 and 14 becomes 0.
                    int level = v == 0 ? 255 : (14 - v) * 16;
                    // Code 15 writes nothing even under SRCCOPY, while code 14 stores a 0 there.
                    if (v != 15)
                        want = c.rop == SRCAND ? std::max(old, level) : level;
                }
                ASSERT_EQ(int(byte_at(x, y)), want) << c.name << " at " << x << ", " << y;
            }
        // The padding of each row is never written.
        for (int y = 0; y < kMaskHeight; ++y)
            for (size_t x = kMaskWidth; x < stride; ++x)
                ASSERT_EQ(rows[size_t(y) * stride + x], 0) << c.name;
    }
}

TEST_F(RasterBackendTest, DamagedCoverageFailsAndLeavesTargetsUntouched) {
    uint8_t cut[] = {0x4C, 0x0F}; // a run whose value is missing
    // The announced run of 15 would fill the width exactly, so the missing value is the one thing
    // wrong with this coverage.
    FMCoverage damaged{cut, sizeof cut, 15, 1};
    MemoryDc dc(32, 16, 4);
    // A background that is neither zero nor the fill, so a partial write cannot hide.
    std::memset(dc.bits(), 0x5A, 16 * 4 * 4);
    ASSERT_EQ(FMBeginComposite(dc.get(), nullptr, nullptr, SRCCOPY, RGB(1, 2, 3)), 1);
    EXPECT_EQ(FMBlitMask(dc.get(), 0, 0, 15, 1, damaged), 0);
    EXPECT_TRUE(
        std::all_of(dc.bits(), dc.bits() + 16 * 4 * 4, [](uint8_t b) { return b == 0x5A; }));
    FMEndComposite(dc.get());
    // No pass: nothing is blended.
    uint8_t full[] = {0x00};
    EXPECT_EQ(FMBlitMask(dc.get(), 0, 0, 1, 1, FMCoverage{full, 1, 1, 1}), 0);

    struct {
        BITMAPINFOHEADER h;
        uint8_t rows[16];
    } mask = {{sizeof(BITMAPINFOHEADER), 16, 1, 1, 8, BI_RGB, 0, 0, 0, 0, 0}, {}};
    EXPECT_EQ(FMComposeMask8(nullptr, 0, 0, 15, 1, damaged, SRCCOPY, &mask), 0);
    EXPECT_TRUE(std::all_of(mask.rows, mask.rows + 16, [](uint8_t b) { return b == 0; }));
    // The coverage passed next is valid, so it is the depth of 24 in the header that makes the
    // call fail.
    mask.h.biBitCount = 24;
    EXPECT_EQ(FMComposeMask8(nullptr, 0, 0, 1, 1, FMCoverage{full, 1, 1, 1}, SRCCOPY, &mask), 0);
}

TEST_F(RasterBackendTest, ImageOfAnotherDepthFailsTheGlyph) {
    MemoryDc dc(32, kWidth, kHeight);
    std::vector<uint8_t> image = make_image(16, nullptr, [](int, int) { return Rgb{1, 2, 3}; });
    // Opening the pass succeeds; a 16-bit image on a 32-bit device is reported by the blit. A
    // caller has to check both results.
    ASSERT_EQ(FMBeginComposite(dc.get(), image.data(), &kImageRect, SRCCOPY, 0), 1);
    uint8_t full[] = {0x00};
    // (12, 4) lies inside kImageRect, so the 0 does not come from a glyph beside the image.
    EXPECT_EQ(FMBlitMask(dc.get(), 12, 4, 13, 5, FMCoverage{full, 1, 1, 1}), 0);
}

TEST_F(RasterBackendTest, DeviceBelowEightBitsFailsTheGlyph) {
    MemoryDc dc(1, 8, 8);
    // Here too the opening call answers 1 and the blit reports that the device cannot be blended.
    ASSERT_EQ(FMBeginComposite(dc.get(), nullptr, nullptr, SRCCOPY, RGB(0, 0, 0)), 1);
    uint8_t full[] = {0x00};
    EXPECT_EQ(FMBlitMask(dc.get(), 0, 0, 1, 1, FMCoverage{full, 1, 1, 1}), 0);
}

} // namespace

namespace {

// ---- The palette lookup ---------------------------------------------------------------------

// The walk is no exhaustive search: among many equal components (the unused black entries) it
// may settle on a colour that is only near. Greys that stand alone in each list are found.
TEST_F(RasterBackendTest, NearestPaletteColourFindsLoneGreysThroughTheVoteCycle) {
    TvxGdiUsePaletteDisplay(TRUE);
    HPALETTE greys = nullptr;
    // The DIB section takes this table too, so an index from the lookup can be checked against it
    // directly.
    std::vector<RGBQUAD> table = grey_system_palette(&greys);
    MemoryDc dc(8, 4, 4, table.data());
    ASSERT_TRUE(FMBuildPalette(dc.get()));
    // Twice over every entry: many calls of each vote step, with the counters' residue.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 256; ++i) {
            // Entries that are not grey are passed over, and so is black, which the unused entries
            // repeat.
            const RGBQUAD &e = table[i];
            if (e.rgbRed != e.rgbGreen || e.rgbGreen != e.rgbBlue || e.rgbRed == 0)
                continue;
            int got = FMNearestPaletteColor(e.rgbRed, e.rgbGreen, e.rgbBlue);
            ASSERT_GE(got, 0);
            ASSERT_LT(got, 256);
            // The colour is compared and not the index, since two entries may hold the same grey.
            EXPECT_EQ(table[got].rgbRed, e.rgbRed) << "entry " << i << " round " << round;
            EXPECT_EQ(table[got].rgbGreen, e.rgbGreen) << "entry " << i << " round " << round;
            EXPECT_EQ(table[got].rgbBlue, e.rgbBlue) << "entry " << i << " round " << round;
        }
    // Drops the palette built above although no pass was opened. The lookup then answers 0, which
    // is also the index of black, so a 0 alone does not tell that a palette exists.
    FMEndComposite(dc.get());
    EXPECT_EQ(FMNearestPaletteColor(1, 2, 3), 0); // no palette, no lookup
    DeleteObject(greys);
}

// A device whose pixels hold their colour directly gets false, so callers must be ready to go on
// without a palette.
TEST_F(RasterBackendTest, TrueColourDeviceHasNoPalette) {
    MemoryDc dc(32, 4, 4);
    EXPECT_FALSE(FMBuildPalette(dc.get()));
}

TEST_F(RasterBackendTest, RemapRewritesPixelsAndMovesTheirColours) {
    TvxGdiUsePaletteDisplay(TRUE);
    HPALETTE greys = nullptr;
    std::vector<RGBQUAD> system = grey_system_palette(&greys);
    MemoryDc dc(8, 4, 4, system.data());
    ASSERT_TRUE(FMBuildPalette(dc.get()));
    // An image whose table holds the system colours in reverse order, its pixels the greys.
    std::vector<RGBQUAD> reversed(system.rbegin(), system.rend());
    // Entry k of the image's table is the system's entry 255 - k, so pixels left as they were
    // would generally show other colours on the device. Black is kept out because it repeats.
    std::vector<Rgb> lone;
    for (const RGBQUAD &q : reversed)
        if (q.rgbRed == q.rgbGreen && q.rgbGreen == q.rgbBlue && q.rgbRed != 0)
            lone.push_back(Rgb{q.rgbRed, q.rgbGreen, q.rgbBlue});
    // Guards against an image of few colours, which would put little of the remapping to the test.
    ASSERT_GT(lone.size(), 50u);
    // The step of 8 gives the 96 pixels the positions 0 to 95 before the wrap at the list's
    // length.
    std::vector<uint8_t> image = make_image(
        8, reversed.data(), [&](int x, int y) { return lone[size_t(x * 8 + y) % lone.size()]; });
    FMPackedView view;
    ASSERT_TRUE(FMViewPackedImage(image.data(), &view));
    // The colours are recorded through the image's own table before the remap, which rewrites the
    // pixels in place.
    std::vector<Rgb> before;
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x)
            before.push_back(read_pixel(view.row(y) + x, 8, view.colours));
    FMMapColorTable(view);
    FMRemapImageToPalette(view);
    size_t k = 0;
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x, ++k) {
            // This time the pixel is looked up in the system table: it must now be a device index
            // for the colour it had. k follows the order of the recording loop.
            uint8_t index = view.row(y)[x];
            EXPECT_EQ(read_pixel(&index, 8, system.data()), before[k]) << x << ", " << y;
        }
    FMEndComposite(dc.get());
    DeleteObject(greys);
}

} // namespace

namespace {

// ---- Logical coordinates ----------------------------------------------------------------------

TEST_F(RasterBackendTest, PlacesTheGlyphThroughTheMappingAndCutsItToTheClipBox) {
    MemoryDc dc(24, kWidth, kHeight);
    // The background goes straight into the bits in device coordinates, so the mapping set below
    // has no part in it.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            write_pixel(pixel_at(dc.bits(), kWidth, kHeight, 24, x, y), 24, Rgb{x * 7, y * 15, 100},
                        nullptr);
    // Logical (0, 0) stands at device (5, 2); the clip box is logical (0, 0) to (20, 10).
    ASSERT_TRUE(CgiSetViewportOrg(dc.get(), 5, 2, nullptr));
    // The rectangle is taken in logical units at the time of the call, so the viewport origin has
    // to be set first.
    ASSERT_NE(IntersectClipRect(dc.get()->hdc, 0, 0, 20, 10), ERROR);
    const Glyph glyph = test_glyph();
    const Rgb colour{10, 220, 30};
    ASSERT_EQ(
        FMBeginComposite(dc.get(), nullptr, nullptr, SRCCOPY, RGB(colour.r, colour.g, colour.b)),
        1);
    // Logical (10, 3) lands on device (15, 5). The glyph would reach (35, 15), and the clip box
    // leaves its first 10 columns and 7 rows.
    EXPECT_GT(FMBlitMask(dc.get(), 10, 3, 10 + glyph.width, 3 + glyph.height, glyph.coverage()), 0);
    const RECT clipDevice = {5, 2, 25, 12};
    const POINT glyphDevice = {15, 5};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Rgb want{x * 7, y * 15, 100};
            int gx = x - glyphDevice.x, gy = y - glyphDevice.y;
            bool visible = x >= clipDevice.left && x < clipDevice.right && y >= clipDevice.top &&
                           y < clipDevice.bottom && gx >= 0 && gy >= 0 && gx < glyph.width &&
                           gy < glyph.height;
            if (visible) {
                int v = glyph.code(gx, gy);
                if (v == 0)
                    want = colour;
                else if (v < 15)
                    want = Rgb{blend(colour.r, want.r, v), blend(colour.g, want.g, v),
                               blend(colour.b, want.b, v)};
            }
            // Pixels outside the clip box are compared as well, so a glyph that is placed
            // correctly but not cut would fail.
            ASSERT_EQ(read_pixel(pixel_at(dc.bits(), kWidth, kHeight, 24, x, y), 24, nullptr), want)
                << "pixel " << x << ", " << y;
        }
}

} // namespace
