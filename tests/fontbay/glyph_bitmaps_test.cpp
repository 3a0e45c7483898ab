// Glyph bitmaps of an access: the host's monochrome bitmap of one glyph against FreeType's own
// monochrome render of the same outline (word rows, a caller's matrix, an escapement), and the
// text-output image, made with grey levels switched off for the call, as the device sees it; and
// the host's bitmaps of glyphs the platform's rasteriser does not serve, drawn over the cell.
#include <cstring>
#include <string>
#include <vector>

#include "../platform/gdi32/freetype_reference.h"
#include "access_fixture.h"
#include "fontbay/char_metrics.h"
#include "fontbay/font_access.h"
#include "fontbay/glyph_bitmaps.h"
#include "fontbay/glyph_images.h"
#include "freetype_runs.h"
#include "tvxutl/matrix.h"
#include "tvxutl/memman.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

// A locked block of the utility library, freed with the holder.
class Block {
public:
    ~Block() {
        if (handle)
            MEMMANUnlockFree(nullptr, handle);
    }
    MEMHANDLE handle = nullptr;
};

struct BitmapCase {
    const char *name;
    int size;
    WORD code;
    BOOL wordRows;
    int angle;       // escapement, millionths of a degree
    bool stretch;    // the caller's matrix doubles x
    int width;       // black-box width the case is about; 0: any
    size_t rowBytes; // 0: as the padding says
};

const BitmapCase kBitmapCases[] = {
    {"space", 40, ' ', FALSE, 0, false, 0, 0},
    {"triangle", 40, 'A', FALSE, 0, false, 0, 0},
    {"17 pixels in word rows", 42, 'a', TRUE, 0, false, 17, 4},
    {"33 pixels in word rows", 82, 'a', TRUE, 0, false, 33, 6},
    {"17 pixels in 32-bit rows", 42, 'a', FALSE, 0, false, 17, 4},
    {"33 pixels in 32-bit rows", 82, 'a', FALSE, 0, false, 33, 8},
    {"caller's matrix doubling x", 30, 'A', FALSE, 0, true, 0, 0},
    {"escapement of a quarter turn", 40, 'V', FALSE, 90000000, false, 0, 0},
};

// The access's linear transform of the case as FreeType takes it (16.16).
FT_Matrix case_matrix(const BitmapCase &c) {
    MATRIX m;
    UTLGetIdentityMatrix(&m);
    UTLRotateMatrix(&m, c.angle);
    if (c.stretch)
        UTLStretchMatrix(&m, 2, 1, 0, 0);
    auto fixed = [](double v) { return FT_Fixed(v * 65536 + (v < 0 ? -0.5 : 0.5)); };
    return FT_Matrix{fixed(m.m11), fixed(m.m21), fixed(m.m12), fixed(m.m22)};
}

bool bit(const uint8_t *rows, size_t stride, int x, int y) {
    return rows[size_t(y) * stride + size_t(x / 8)] >> (7 - x % 8) & 1;
}

class GlyphBitmaps : public AccessTest {
protected:
    int access(const BitmapCase &c) {
        LPCGIDC dc = CgiCreateCompatibleDC(nullptr);
        dcs.push_back(dc);
        int handle = XFMBeginFontAccess(dc, font, kRegular, c.size, nullptr, c.angle, 0);
        EXPECT_GT(handle, 0) << c.name;
        opened.push_back(handle);
        return handle;
    }
    // Nimbus Sans installed and the font manager started afresh with it: its id, 0 on failure.
    FMFontId nimbus_sans() {
        if (!install_urw("NimbusSans-Regular"))
            return 0;
        reset_font_manager();
        if (XFMInitFontManager() != 1)
            return 0;
        return FMFindFontId("Nimbus Sans", ANSI_CHARSET);
    }
    static std::string nimbus_sans_path() {
        return std::string(kUrwFolder) + "NimbusSans-Regular.t1";
    }
};

TEST_F(GlyphBitmaps, HostBitmapsMatchFreeTypesMonochromeRender) {
    for (const BitmapCase &c : kBitmapCases) {
        int handle = access(c);
        MATRIX stretch{2, 0, 0, 0, 1, 0};
        RECT r{1, 1, 1, 1};
        Block block;
        void *bits = nullptr;
        DWORD size = 1;
        ASSERT_EQ(XFMGetFontBitmap(handle, c.code, &r, &block.handle, &bits, &size,
                                   c.stretch ? &stretch : nullptr, c.wordRows),
                  1)
            << c.name;
        int width = r.right - r.left, height = r.top - r.bottom;
        if (c.code == ' ') {
            EXPECT_EQ(block.handle, nullptr) << c.name;
            EXPECT_EQ(size, 0u) << c.name;
            EXPECT_EQ(width | height | r.left | r.top, 0) << c.name;
            continue;
        }
        ASSERT_NE(block.handle, nullptr) << c.name;
        ASSERT_GT(width, 0) << c.name;
        if (c.width) {
            ASSERT_EQ(width, c.width) << c.name << ": the size chosen for the width";
        }
        size_t stride = c.wordRows ? FMMonoWordRowBytes(width) : FMMonoRowBytes(width);
        if (c.rowBytes) {
            EXPECT_EQ(stride, c.rowBytes) << c.name;
        }
        EXPECT_EQ(size, stride * size_t(height)) << c.name;

        gdi_test::FreeTypeFace reference(metric_font_path(), c.size);
        ASSERT_TRUE(reference.ok());
        FT_Matrix m = case_matrix(c);
        int pitch = 0;
        auto expected =
            reference.render(c.code, true, r.left, r.bottom, UINT(width), UINT(height), &pitch, &m);
        const auto *got = static_cast<const uint8_t *>(bits);
        int inked = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(bit(got, stride, x, y), bit(expected.data(), size_t(pitch), x, y))
                    << c.name << " at " << x << "," << y;
                inked += bit(got, stride, x, y);
            }
        EXPECT_GT(inked, width) << c.name;
    }
}

// With the identity matrix the host's glyph space and the device are mirrored in y: the device
// image is the host's bitmap upside down, its top row at the host's bottom.
TEST_F(GlyphBitmaps, TextOutputImageIsTheDevicesViewAndGreyComesBack) {
    for (const BitmapCase &c : kBitmapCases) {
        if (c.stretch || c.wordRows)
            continue; // the text-output image has the access's transform and 32-bit rows
        int handle = access(c);
        FMAccessSlot &s = FMSlotAt(handle - 1);
        s.flags |= kSlotAntiAliasing;
        RECT r{1, 1, 1, 1};
        Block device;
        ASSERT_EQ(XFMGetFontBitmapFromRas(handle, c.code, &r, &device.handle), 1) << c.name;
        EXPECT_EQ(s.flags & kSlotAntiAliasing, kSlotAntiAliasing) << c.name << ": grey is back";
        RECT host{};
        Block hostBlock;
        void *hostBits = nullptr;
        DWORD hostSize = 0;
        ASSERT_EQ(XFMGetFontBitmap(handle, c.code, &host, &hostBlock.handle, &hostBits, &hostSize,
                                   nullptr, FALSE),
                  1);
        if (c.code == ' ') {
            EXPECT_EQ(device.handle, nullptr) << c.name;
            EXPECT_EQ(r.left | r.top | r.right | r.bottom, 0) << c.name;
            continue;
        }
        ASSERT_NE(device.handle, nullptr) << c.name;
        EXPECT_EQ(r.left, host.left) << c.name;
        EXPECT_EQ(r.right, host.right) << c.name;
        EXPECT_EQ(r.top, host.bottom) << c.name;
        EXPECT_EQ(r.bottom, host.top) << c.name;
        int width = r.right - r.left, height = r.bottom - r.top;
        size_t stride = FMMonoRowBytes(width);
        auto *bits = static_cast<uint8_t *>(MEMMANLock(nullptr, device.handle));
        ASSERT_NE(bits, nullptr);
        MEMMANUnlock(nullptr, device.handle);
        const auto *hostRows = static_cast<const uint8_t *>(hostBits);
        for (int y = 0; y < height; ++y)
            ASSERT_EQ(std::memcmp(bits + size_t(y) * stride,
                                  hostRows + size_t(height - 1 - y) * stride, stride),
                      0)
                << c.name << " row " << y;
    }
}

TEST_F(GlyphBitmaps, Type1TextOutputImageComesFromTheOwnConverterAsFreeTypeRendersIt) {
    // The platform makes no images of the type manager's faces: the own scan converter fills the
    // glyph's outline, which differs from FreeType's render only along the edges.
    FMFontId id = nimbus_sans();
    ASSERT_GT(id, 0);
    gdi_test::FreeTypeFace reference(nimbus_sans_path(), 40);
    ASSERT_TRUE(reference.ok());
    for (WORD code : {WORD('A'), WORD('g'), WORD('&')}) {
        LPCGIDC dc = CgiCreateCompatibleDC(nullptr);
        dcs.push_back(dc);
        MATRIX yDown{1, 0, 0, 0, -1, 0};
        int handle = XFMBeginFontAccess(dc, id, kRegular, 40, &yDown, 0, 0);
        ASSERT_GT(handle, 0);
        opened.push_back(handle);
        ASSERT_EQ(FMAccessFromHandle(handle)->kind, kKindAtm);
        RECT r{};
        Block block;
        ASSERT_EQ(XFMGetFontBitmapFromRas(handle, code, &r, &block.handle), 1) << code;
        ASSERT_NE(block.handle, nullptr) << code;
        int width = r.right - r.left, height = r.bottom - r.top;
        auto *bits = static_cast<const uint8_t *>(MEMMANLock(nullptr, block.handle));
        ASSERT_NE(bits, nullptr);
        MEMMANUnlock(nullptr, block.handle);
        size_t stride = FMMonoRowBytes(width);
        auto coverage =
            freetype_coverage(reference, {{code, {-r.left, -r.top}}}, width, height, false);
        int inked = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                inked += bit(bits, stride, x, y);
        EXPECT_GT(inked, 100) << code;
        EXPECT_EQ(far_differences(coverage, width, height,
                                  [&](int x, int y) { return bit(bits, stride, x, y); }),
                  0)
            << code;
    }
}

// Glyphs the platform's rasteriser does not serve: the type manager's faces (the newer platform
// draws them through GDI) and a GDI glyph whose bitmap under the caller's matrix is beyond the
// rasteriser's limit. The platform's text output draws them over the font's whole cell.
struct FallbackCase {
    const char *name;
    bool type1; // Nimbus Sans; else the generated font
    int size;
    WORD code;
    BOOL wordRows;
    double stretch; // the caller's matrix stretches both ways by this
};

const FallbackCase kFallbackCases[] = {
    {"Type 1 in 32-bit rows", true, 40, 'A', FALSE, 1},
    {"Type 1 in word rows", true, 40, 'g', TRUE, 1},
    {"Type 1 under a caller's matrix", true, 30, '&', FALSE, 3},
    {"GDI glyph too large for the rasteriser, 32-bit rows", false, 200, 'A', FALSE, 300},
    {"GDI glyph too large for the rasteriser, word rows", false, 200, 'V', TRUE, 300},
};

TEST_F(GlyphBitmaps, GlyphsThePlatformCannotServeAreDrawnOverTheFontsCell) {
    FMFontId type1 = nimbus_sans();
    ASSERT_GT(type1, 0);
    FMFontId generated = FMFindFontId("Tvx Metric Sans", 0);
    ASSERT_GT(generated, 0);
    for (const FallbackCase &c : kFallbackCases) {
        LPCGIDC dc = CgiCreateCompatibleDC(nullptr);
        dcs.push_back(dc);
        int handle =
            XFMBeginFontAccess(dc, c.type1 ? type1 : generated, kRegular, c.size, nullptr, 0, 0);
        ASSERT_GT(handle, 0) << c.name;
        opened.push_back(handle);
        const FMAccessSlot &s = *FMAccessFromHandle(handle);
        ASSERT_EQ(s.kind, c.type1 ? kKindAtm : kKindGdi) << c.name;
        MATRIX stretch{c.stretch, 0, 0, 0, c.stretch, 0};
        RECT r{};
        Block block;
        void *bits = nullptr;
        DWORD size = 0;
        ASSERT_EQ(
            XFMGetFontBitmap(handle, c.code, &r, &block.handle, &bits, &size, &stretch, c.wordRows),
            1)
            << c.name;
        ASSERT_NE(block.handle, nullptr) << c.name;
        const TEXTMETRICA &tm = s.textMetrics;
        EXPECT_EQ(r.left, 0) << c.name;
        EXPECT_EQ(r.top, tm.tmAscent) << c.name;
        EXPECT_EQ(r.right, tm.tmMaxCharWidth) << c.name;
        EXPECT_EQ(r.bottom, -tm.tmDescent) << c.name;
        int width = r.right - r.left, height = r.top - r.bottom;
        ASSERT_GT(width, 0) << c.name;
        ASSERT_EQ(height, tm.tmHeight) << c.name;
        size_t stride = c.wordRows ? FMMonoWordRowBytes(width) : FMMonoRowBytes(width);
        EXPECT_EQ(size, stride * size_t(height)) << c.name;

        // The glyph at its own size, origin at the cell's left and baseline at the ascent.
        std::string path =
            c.type1 ? std::string(kUrwFolder) + "NimbusSans-Regular.t1" : metric_font_path();
        gdi_test::FreeTypeFace reference(path, c.size);
        ASSERT_TRUE(reference.ok());
        auto coverage =
            freetype_coverage(reference, {{c.code, {0, tm.tmAscent}}}, width, height, false);
        const auto *got = static_cast<const uint8_t *>(bits);
        int inked = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < int(stride * 8); ++x) {
                bool ink = bit(got, stride, x, y);
                if (x >= width) {
                    ASSERT_FALSE(ink) << c.name << ": padding at " << x << "," << y;
                }
                inked += ink;
            }
        EXPECT_GT(inked, 4 * c.size) << c.name;
        EXPECT_EQ(far_differences(coverage, width, height,
                                  [&](int x, int y) { return bit(got, stride, x, y); }),
                  0)
            << c.name;
    }
}

} // namespace
