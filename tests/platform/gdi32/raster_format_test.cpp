// Pixel formats: raw access for every depth in both row orders, colour packing of 5-5-5 and
// 5-6-5 and 24/32 bits, nearest colours of tables, and conversion between formats with the
// monochrome rule of the DC's text and background colours.
#include <gtest/gtest.h>

#include "raster/convert.h"
#include "raster/palette.h"

namespace {

using namespace tvx::gdi::raster;

// The test writes through `set_pixel` and reads back twice, once from a row address worked out by
// hand and once through `pixel`, so an error made alike by writer and reader would still show.
TEST(RasterFormat, PixelsLandInTheirRowsForBothRowOrders) {
    for (int bits : {1, 4, 8, 16, 24, 32})
        for (bool topDown : {true, false}) {
            OwnedSurface owned(5, 3, bits);
            // This is a copy of the surface description, not a reference, so switching `top_down`
            // changes only how `s` maps rows onto the buffer.
            Surface s = owned.surface();
            s.top_down = topDown;
            // The constant is cut to what the depth can hold, for instance 1 at 1 and 4 bits and
            // 0xE1 at 8. Its lowest bit is set, so the value is nonzero even at one bit and can't
            // be confused with the untouched zero pixels.
            uint32_t value = s.value_mask() & 0x00A5C3E1u;
            s.set_pixel(4, 0, value);
            // Row 0 is the first row in memory top-down, the last one bottom-up.
            int memoryRow = topDown ? 0 : 2;
            // `bits` is the lowest address of the buffer in both orders and the stride stays
            // positive; only the row number is flipped. With height 3, row 0 bottom-up is memory
            // row 3 - 1 - 0 = 2.
            const uint8_t *row = s.bits + memoryRow * s.stride;
            EXPECT_EQ(s.read_pixel(row, 4), value) << bits << " bits";
            EXPECT_EQ(s.pixel(4, 0), value);
            EXPECT_EQ(s.pixel(3, 0), 0u) << "neighbour untouched at " << bits << " bits";
            EXPECT_EQ(s.pixel(4, 1), 0u);
        }
}

TEST(RasterFormat, SubBytePixelsKeepTheirNeighbours) {
    OwnedSurface one(16, 1, 1);
    Surface &s = one.surface();
    s.set_pixel(0, 0, 1);
    s.set_pixel(9, 0, 1);
    // The leftmost pixel is the highest bit of its byte. Pixel 9 falls in byte 9 / 8 = 1 at bit
    // position 9 % 8 = 1 from the top, which is 0x80 >> 1 = 0x40.
    EXPECT_EQ(s.bits[0], 0x80);
    EXPECT_EQ(s.bits[1], 0x40);
    // Writing zero has to clear the old bit, so a writer that only ORs values in would leave 0x80
    // here.
    s.set_pixel(0, 0, 0);
    EXPECT_EQ(s.bits[0], 0x00);
    OwnedSurface four(4, 1, 4);
    Surface &f = four.surface();
    f.set_pixel(0, 0, 0xA);
    f.set_pixel(1, 0, 0x5);
    f.set_pixel(3, 0, 0xF);
    // Even pixels take the high half of a byte and odd ones the low half: 0xA and 0x5 share byte
    // 0, and pixel 3 fills the low half of byte 1 while pixel 2 stays 0.
    EXPECT_EQ(f.bits[0], 0xA5);
    EXPECT_EQ(f.bits[1], 0x0F);
}

TEST(RasterFormat, StridesPadDibRowsTo32AndDeviceRowsTo16Bits) {
    // The row's bits are rounded up to whole 32-bit units: 17 bits give 4 bytes, 33 give 8, 3 * 24
    // = 72 give 96 bits or 12 bytes, and 5 * 16 = 80 also give 12.
    EXPECT_EQ(dib_stride(17, 1), 4);
    EXPECT_EQ(dib_stride(33, 1), 8);
    EXPECT_EQ(dib_stride(3, 24), 12);
    EXPECT_EQ(dib_stride(5, 16), 12);
    // Here the unit is 16 bits: 17 bits need two words, 16 bits exactly one, and 3 * 8 = 24 bits
    // two.
    EXPECT_EQ(ddb_stride(17, 1), 4);
    EXPECT_EQ(ddb_stride(16, 1), 2);
    EXPECT_EQ(ddb_stride(3, 8), 4);
}

// `value` is what `color` packs to, and `back` is what that value widens to again, which differs
// from `color` when low bits were lost.
struct PackCase {
    int bits;
    ChannelMasks masks;
    COLORREF color;
    uint32_t value;
    COLORREF back;
};

TEST(RasterFormat, DirectFormatsPackAndWidenChannels) {
    // Packing drops low bits instead of rounding, so 7 becomes 0 in five bits. Widening repeats
    // the high bits below: 128 packs to 16 in five bits and returns as (16 << 3) | (16 >> 2) =
    // 132, while in the six green bits of 5-6-5 it packs to 32 and returns as (32 << 2) | (32 >>
    // 4) = 130. Full intensity therefore comes back as 255, not 248.
    const PackCase cases[] = {
        {16, kMasks555, rgb(255, 255, 255), 0x7FFF, rgb(255, 255, 255)},
        {16, kMasks555, rgb(255, 128, 8), (31u << 10) | (16u << 5) | 1u, rgb(255, 132, 8)},
        {16, kMasks555, rgb(7, 7, 7), 0, rgb(0, 0, 0)},
        {16, kMasks565, rgb(255, 128, 8), (31u << 11) | (32u << 5) | 1u, rgb(255, 130, 8)},
        {24, kMasks888, rgb(1, 2, 3), 0x010203, rgb(1, 2, 3)},
        {32, kMasks888, rgb(200, 100, 50), 0xC86432, rgb(200, 100, 50)},
    };
    for (const auto &c : cases) {
        OwnedSurface owned(1, 1, c.bits);
        Surface &s = owned.surface();
        s.masks = c.masks;
        EXPECT_EQ(s.value_of(c.color), c.value) << c.bits;
        EXPECT_EQ(s.color_of(c.value), c.back) << c.bits;
    }
}

TEST(RasterFormat, TwentyFourBitPixelsAreBlueGreenRedBytes) {
    OwnedSurface owned(1, 1, 24);
    Surface &s = owned.surface();
    // The packed value is 0x112233 with red on top; stored lowest byte first, blue comes at the
    // lowest address.
    s.set_pixel(0, 0, s.value_of(rgb(0x11, 0x22, 0x33)));
    EXPECT_EQ(s.bits[0], 0x33);
    EXPECT_EQ(s.bits[1], 0x22);
    EXPECT_EQ(s.bits[2], 0x11);
}

TEST(RasterFormat, IndexedFormatsTakeTheNearestTableEntry) {
    OwnedSurface owned(1, 1, 8);
    Surface &s = owned.surface();
    // Entries 1 and 3 are close reds, so a near miss must be settled by distance: (252, 10, 0) is
    // 3 away from 250 but 3 from 255 as well only if red were 252.5; with 252 it is 2 against 3,
    // and entry 3 wins. Blue 100 is 100 from black and 155 from full blue, so it gives 0.
    s.colors = {rgb(0, 0, 0), rgb(255, 0, 0), rgb(0, 0, 255), rgb(250, 0, 0)};
    EXPECT_EQ(s.value_of(rgb(255, 0, 0)), 1u);
    EXPECT_EQ(s.value_of(rgb(252, 10, 0)), 3u);
    EXPECT_EQ(s.value_of(rgb(0, 0, 100)), 0u);
    EXPECT_EQ(s.color_of(2), rgb(0, 0, 255));
}

TEST(RasterFormat, MonochromeDeviceBitmapsAreBlackAndWhite) {
    // The fourth argument is the stride in bytes, here the 16-bit row of a device bitmap instead
    // of the padded DIB row.
    OwnedSurface owned(8, 1, 1, 2);
    Surface &s = owned.surface();
    s.monochrome_device = true;
    EXPECT_EQ(s.color_of(0), rgb(0, 0, 0));
    EXPECT_EQ(s.color_of(1), rgb(255, 255, 255));
    // Greys go to the nearer end: 200 is 55 away from white, and 40 is 40 away from black.
    EXPECT_EQ(s.value_of(rgb(200, 200, 200)), 1u);
    EXPECT_EQ(s.value_of(rgb(40, 40, 40)), 0u);
}

// Builds a one-bit device bitmap with word-aligned rows and a two-colour table. The tests set only
// the one bits and rely on the others starting as 0.
OwnedSurface mono_device(int width, int height) {
    OwnedSurface owned(width, height, 1, ddb_stride(width, 1));
    owned.surface().monochrome_device = true;
    owned.surface().colors = monochrome_colors();
    return owned;
}

TEST(RasterFormat, MonochromeSourceTakesTextColourForZeroAndBackgroundForOne) {
    auto mono = mono_device(2, 1);
    mono.surface().set_pixel(1, 0, 1);
    OwnedSurface colour(2, 1, 24);
    MonoColors dc{rgb(10, 20, 30), rgb(200, 150, 100)};
    // The source bits pick colours from `dc`, not from the source's own black and white table;
    // neither colour here is black or white, so a mix-up would show.
    convert_area(mono.surface(), 0, 0, colour.surface(), 0, 0, 2, 1, dc);
    EXPECT_EQ(colour.surface().color_of(colour.surface().pixel(0, 0)), dc.text);
    EXPECT_EQ(colour.surface().color_of(colour.surface().pixel(1, 0)), dc.background);
}

TEST(RasterFormat, ColourSourceBecomesOneOnlyWhereItShowsTheBackgroundColour) {
    for (int bits : {16, 24, 32}) {
        OwnedSurface colour(3, 1, bits);
        Surface &c = colour.surface();
        MonoColors dc{rgb(0, 0, 0), rgb(200, 150, 100)};
        // In 5-5-5 the background (200, 150, 100) is stored as 25, 18, 12 and widens to (206, 148,
        // 99). The match must therefore allow for the source's precision, since comparing the
        // widened pixel with the exact colour would fail at 16 bits.
        c.set_pixel(0, 0, c.value_of(dc.background));
        c.set_pixel(1, 0, c.value_of(rgb(255, 255, 255)));
        c.set_pixel(2, 0, c.value_of(rgb(0, 0, 0)));
        auto mono = mono_device(3, 1);
        convert_area(c, 0, 0, mono.surface(), 0, 0, 3, 1, dc);
        EXPECT_EQ(mono.surface().pixel(0, 0), 1u) << bits;
        // White gives 0 although it is the brightest pixel, because equality with the background
        // decides and not brightness.
        EXPECT_EQ(mono.surface().pixel(1, 0), 0u) << bits;
        EXPECT_EQ(mono.surface().pixel(2, 0), 0u) << bits;
    }
}

TEST(RasterFormat, WithoutDcColoursMonochromeIsBlackAndWhite) {
    auto mono = mono_device(2, 1);
    mono.surface().set_pixel(1, 0, 1);
    OwnedSurface colour(2, 1, 32);
    // Without the last argument 0 stands for black and 1 for white, and the unused top byte of the
    // 32-bit value stays 0.
    convert_area(mono.surface(), 0, 0, colour.surface(), 0, 0, 2, 1);
    EXPECT_EQ(colour.surface().pixel(0, 0), 0u);
    EXPECT_EQ(colour.surface().pixel(1, 0), 0xFFFFFFu);
}

TEST(RasterFormat, ConvertsBetweenDepthsAndRowOrders) {
    OwnedSurface src(4, 2, 24);
    Surface &s = src.surface();
    const COLORREF colours[8] = {rgb(255, 0, 0),     rgb(0, 255, 0), rgb(0, 0, 255),
                                 rgb(255, 255, 255), rgb(0, 0, 0),   rgb(128, 128, 128),
                                 rgb(255, 255, 0),   rgb(8, 16, 24)};
    for (int i = 0; i < 8; ++i)
        s.set_pixel(i % 4, i / 4, s.value_of(colours[i]));
    // The pixels pass through two conversions, 24 bits to bottom-up 5-5-5 and from there to an
    // 8-bit table, so a row flip or a lost channel in the first also shows in the second.
    OwnedSurface dst16(4, 2, 16);
    dst16.surface().top_down = false;
    convert_area(s, 0, 0, dst16.surface(), 0, 0, 4, 2);
    OwnedSurface dst8(4, 2, 8);
    dst8.surface().colors = {rgb(0, 0, 0),    rgb(255, 0, 0),     rgb(0, 255, 0),
                             rgb(0, 0, 255),  rgb(255, 255, 255), rgb(128, 128, 128),
                             rgb(255, 255, 0)};
    convert_area(dst16.surface(), 0, 0, dst8.surface(), 0, 0, 4, 2);
    // Colours map to positions in the table above, not to their own order. Grey 128 arrives as 132
    // and still finds entry 5; (8, 16, 24) has no entry and falls to black, index 0.
    const uint32_t expected8[8] = {1, 2, 3, 4, 0, 5, 6, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(dst8.surface().pixel(i % 4, i / 4), expected8[i]) << i;
        COLORREF c = dst16.surface().color_of(dst16.surface().pixel(i % 4, i / 4));
        // Only the five high bits of a channel survive 16 bits, so the rest is masked off on both
        // sides: 132 and 128 both leave 128.
        EXPECT_EQ(c & 0xF8F8F8, colours[i] & 0xF8F8F8) << i;
    }
    // The first row of a bottom-up surface is its last row in memory.
    EXPECT_EQ(dst16.surface().read_pixel(dst16.surface().bits + dst16.surface().stride, 0),
              0x7C00u);
}

TEST(RasterPalette, NearestIndexPrefersTheFirstOfEquallyNearEntries) {
    const COLORREF table[] = {rgb(10, 0, 0), rgb(0, 0, 0), rgb(20, 0, 0), rgb(0, 0, 0)};
    // Black stands at 1 and 3, and the lower index wins. Red 15 is 5 away from both 10 and 20, so
    // entry 0 wins the tie; 16 is 6 and 4 away, giving entry 2.
    EXPECT_EQ(nearest_index(table, rgb(0, 0, 0)), 1);
    EXPECT_EQ(nearest_index(table, rgb(15, 0, 0)), 0);
    EXPECT_EQ(nearest_index(table, rgb(16, 0, 0)), 2);
    // An empty table yields 0, the same answer as a match at entry 0, so a caller has to check for
    // emptiness itself.
    EXPECT_EQ(nearest_index({}, rgb(16, 0, 0)), 0);
}

TEST(RasterPalette, SystemPaletteHasBlackFirstWhiteLastAndStaticColoursAtBothEnds) {
    auto palette = initial_system_palette(256);
    ASSERT_EQ(palette.size(), 256u);
    EXPECT_EQ(palette[0], rgb(0, 0, 0));
    EXPECT_EQ(palette[255], rgb(255, 255, 255));
    EXPECT_EQ(palette[7], rgb(192, 192, 192));
    EXPECT_EQ(palette[249], rgb(255, 0, 0));
    // The static entries are 0 to 9 and 246 to 255, both ranges checked at their inner edge. The
    // 236 entries between them start black.
    EXPECT_TRUE(is_static_entry(9, 256));
    EXPECT_FALSE(is_static_entry(10, 256));
    EXPECT_FALSE(is_static_entry(245, 256));
    EXPECT_TRUE(is_static_entry(246, 256));
    for (int i = 10; i < 246; ++i)
        EXPECT_EQ(palette[size_t(i)], rgb(0, 0, 0));
}

} // namespace
