// Glyph bitmaps of an access: the host's monochrome bitmap of one glyph against FreeType's own
// monochrome render of the same outline, word rows, and the text-output image with grey levels
// switched off for the call.
#include <cstring>
#include <vector>

#include "../platform/gdi32/freetype_reference.h"
#include "access_fixture.h"
#include "fontbay/char_metrics.h"
#include "fontbay/font_access.h"
#include "fontbay/glyph_bitmaps.h"
#include "fontbay/glyph_images.h"
#include "tvxplat/root.h"
#include "tvxutl/memman.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

class GlyphBitmaps : public AccessTest {
protected:
    static std::string metric_font_path() {
        char folder[MAX_PATH] = {};
        GetWindowsDirectoryA(folder, MAX_PATH);
        return tvx::native_path(std::string(folder) + "\\Fonts\\METRIC.TTF");
    }
};

struct BitmapCase {
    const char *name;
    int size;
    WORD code;
    BOOL wordRows;
};

const BitmapCase kBitmapCases[] = {
    {"space", 40, ' ', FALSE},
    {"square", 40, 'A', FALSE},
    {"square in word rows", 40, 'A', TRUE},
    {"large square in word rows", 90, 'O', TRUE},
};

TEST_F(GlyphBitmaps, MatchFreeTypesMonochromeRender) {
    for (const BitmapCase &c : kBitmapCases) {
        int handle = dc_access(c.size);
        RECT r{1, 1, 1, 1};
        MEMHANDLE block = nullptr;
        void *bits = nullptr;
        DWORD size = 1;
        ASSERT_EQ(XFMGetFontBitmap(handle, c.code, &r, &block, &bits, &size, nullptr, c.wordRows),
                  1)
            << c.name;
        gdi_test::FreeTypeFace reference(metric_font_path(), c.size);
        ASSERT_TRUE(reference.ok());
        int width = r.right - r.left, height = r.top - r.bottom;
        if (c.code == ' ') {
            EXPECT_EQ(block, nullptr) << c.name;
            EXPECT_EQ(size, 0u) << c.name;
            EXPECT_EQ(width | height | r.left | r.top, 0) << c.name;
            continue;
        }
        ASSERT_NE(block, nullptr) << c.name;
        ASSERT_GT(width, 0) << c.name;
        size_t stride = c.wordRows ? FMMonoWordRowBytes(width) : FMMonoRowBytes(width);
        EXPECT_EQ(size, stride * size_t(height)) << c.name;
        int pitch = 0;
        auto expected =
            reference.render(c.code, true, r.left, r.bottom, UINT(width), UINT(height), &pitch);
        const auto *got = static_cast<const uint8_t *>(bits);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                bool ink = got[size_t(y) * stride + size_t(x / 8)] >> (7 - x % 8) & 1;
                bool want = expected[size_t(y) * size_t(pitch) + size_t(x / 8)] >> (7 - x % 8) & 1;
                ASSERT_EQ(ink, want) << c.name << " at " << x << "," << y;
            }
        MEMMANUnlock(nullptr, block);
        MEMMANFree(nullptr, block);
    }
}

TEST_F(GlyphBitmaps, TextOutputImageIsMonochromeAndGreyComesBack) {
    int handle = dc_access(40);
    FMAccessSlot &s = FMSlotAt(handle - 1);
    s.flags |= kSlotAntiAliasing;
    RECT r{};
    MEMHANDLE block = nullptr;
    ASSERT_EQ(XFMGetFontBitmapFromRas(handle, 'A', &r, &block), 1);
    EXPECT_EQ(s.flags & kSlotAntiAliasing, kSlotAntiAliasing);
    ASSERT_NE(block, nullptr);
    RECT host{};
    MEMHANDLE hostBlock = nullptr;
    void *hostBits = nullptr;
    DWORD hostSize = 0;
    ASSERT_EQ(
        XFMGetFontBitmap(handle, 'A', &host, &hostBlock, &hostBits, &hostSize, nullptr, FALSE), 1);
    EXPECT_EQ(r.right - r.left, host.right - host.left);
    EXPECT_EQ(r.bottom - r.top, host.top - host.bottom);
    EXPECT_EQ(r.left, host.left);
    EXPECT_EQ(r.top, -host.top);
    auto *bits = static_cast<uint8_t *>(MEMMANLock(nullptr, block));
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(std::memcmp(bits, hostBits, hostSize), 0);
    MEMMANUnlock(nullptr, block);
    MEMMANUnlockFree(nullptr, block);
    MEMMANUnlockFree(nullptr, hostBlock);
}

} // namespace
