// ovxrip images: creation, pixel data in and out, flags and palette ownership.
#include <cstring>

#include "ovxrip/live_objects.h"
#include "rip_test_support.h"
#include "tvxplat/testing.h"

namespace {

using riptest::Image;
using riptest::make;
using riptest::pixel;

TEST(RipImage, CreatesEachTypeWithItsDepthAndZeroPixels) {
    struct Case {
        int type;
        int bits;
    } cases[] = {{RIP_IMAGE_RGB24, 24}, {RIP_IMAGE_CMYK32, 32}, {RIP_IMAGE_GRAY8, 8},
                 {RIP_IMAGE_BW, 1},     {RIP_IMAGE_RGB48, 48},  {RIP_IMAGE_GRAY16, 16}};
    for (const auto &c : cases) {
        // The two resolutions differ so that a swap of horizontal and vertical would show, and the
        // flags must come back exactly as given, with no bit added by the creation.
        Image image(RIPCreateImageEx2(c.type, 5, 3, 11811023, 5905511, 1, 0x10, nullptr, nullptr));
        ASSERT_TRUE(image) << c.type;
        EXPECT_EQ(RIPGetImageType(image.get()), c.type);
        EXPECT_EQ(RIPGetBitsPerPixel(image.get()), c.bits);
        EXPECT_EQ(RIPGetImageWidth(image.get()), 5);
        EXPECT_EQ(RIPGetImageHeight(image.get()), 3);
        EXPECT_EQ(RIPGetHRes(image.get()), 11811023);
        EXPECT_EQ(RIPGetVRes(image.get()), 5905511);
        EXPECT_EQ(RIPGetRIMAGEFlags(image.get()), 0x10u);
        // This includes the padding bytes, since all_rows reads rows padded to four bytes.
        for (uint8_t b : riptest::all_rows(image.get()))
            ASSERT_EQ(b, 0);
    }
}

TEST(RipImage, RefusesArgumentsOutOfRange) {
    // Only the address matters: it gives the reserved argument a value that isn't null.
    int token = 0;
    // Each case breaks one rule. The last two are about size arithmetic: 100000 x 100000 pixels of
    // 3 bytes need 30,000,000,000 bytes, and a single row of 0x7FFFFFFF pixels at 6 bytes is
    // already about 12.9 billion. Computed in 32 bits, both would wrap round to a smaller number.
    struct Case {
        const char *what;
        int type;
        LONG width, height;
        int planes;
        LPVOID reserved;
    } cases[] = {
        {"zero width", RIP_IMAGE_RGB24, 0, 4, 1, nullptr},
        {"negative height", RIP_IMAGE_GRAY8, 4, -1, 1, nullptr},
        {"unknown type", 7, 4, 4, 1, nullptr},
        {"paletted through the plain call", RIP_IMAGE_PALETTED, 4, 4, 1, nullptr},
        {"two planes", RIP_IMAGE_BW, 4, 4, 2, nullptr},
        {"reserved set", RIP_IMAGE_BW, 4, 4, 1, &token},
        {"beyond 2 GB", RIP_IMAGE_RGB24, 100000, 100000, 1, nullptr},
        {"row beyond 2 GB", RIP_IMAGE_RGB48, 0x7FFFFFFF, 1, 1, nullptr},
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            RIPCreateImageEx2(c.type, c.width, c.height, 0, 0, c.planes, 0, nullptr, c.reserved),
            nullptr)
            << c.what;
    // The paletted calls are refused in turn for 3 bits per pixel, for 3 planes and for a missing
    // palette. A refused call doesn't take the palette over, so the test destroys it at the end.
    RPALETTE *palette = RIPCreatePalette(RIP_PALETTE_EMPTY, 0);
    EXPECT_EQ(RIPCreatePalettedImageEx2(palette, 4, 4, 3, 1, 0, 0, 1, 0, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(RIPCreatePalettedImageEx2(palette, 4, 4, 8, 3, 0, 0, 1, 0, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(RIPCreatePalettedImageEx2(nullptr, 4, 4, 8, 1, 0, 0, 1, 0, nullptr, nullptr),
              nullptr);
    RIPDestroyPalette(palette);
}

TEST(RipImage, WritesRowsBottomUpAndReadsThemBackPadded) {
    Image image = make(RIP_IMAGE_RGB24, 3, 2);
    // Two rows of 3 pixels, 10 bytes apart in the source.
    uint8_t src[20];
    // Values 1 to 20 make every source byte recognisable. A row uses 9 of its 10 bytes, so 10 and
    // 20 are stride filler and must not turn up in the image.
    for (int i = 0; i < 20; ++i)
        src[i] = uint8_t(i + 1);
    // The first source row goes to y = 0, the bottom row of the image.
    ASSERT_TRUE(RIPSetImageData(image.get(), 0, 0, 3, 2, 10, src, 0));
    std::vector<uint8_t> rows = riptest::all_rows(image.get());
    ASSERT_EQ(rows.size(), 24u); // 9 bytes padded to 12, two rows
    std::vector<uint8_t> expected = {1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0,
                                     11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0};
    EXPECT_EQ(rows, expected);
    // Pixel (2, 1) holds the bytes 17, 18, 19, that is 0x11, 0x12, 0x13; read little-endian they
    // make 0x131211.
    EXPECT_EQ(pixel(image.get(), 2, 1), 0x131211u);
}

TEST(RipImage, WritesSubBytePixelsAtAnyColumnAndInvertsOnRequest) {
    Image image = make(RIP_IMAGE_BW, 20, 1);
    // Bits are taken from the high end. The first write uses five of them, 10110, and puts them in
    // columns 3 to 7, which gives "#.##." there.
    const uint8_t bits[] = {0b10110000};
    ASSERT_TRUE(RIPSetImageData(image.get(), 3, 0, 5, 1, 1, bits, 0));
    EXPECT_EQ(riptest::picture(image.get())[0], "...#.##.............");
    // Four bits, 1011, are inverted to 0100, so of columns 14 to 17 only column 15 is on. The run
    // crosses the byte boundary at column 16, and the pixels written before must survive.
    ASSERT_TRUE(
        RIPSetImageData(image.get(), 14, 0, 4, 1, 1, bits, RIP_DATA_INVERT | RIP_DATA_ONEBIT));
    EXPECT_EQ(riptest::picture(image.get())[0], "...#.##........#....");
}

TEST(RipImage, RefusesDataOutsideTheImageAndWritesNothing) {
    Image image = make(RIP_IMAGE_GRAY8, 4, 4);
    uint8_t src[64];
    // A nonzero filler makes even one stray byte visible against the image's zero pixels.
    std::memset(src, 0xAB, sizeof src);
    // Limits are checked on start plus count, not on each alone: column 1 plus 4 pixels ends at 5
    // in an image 4 wide, and row 2 plus 3 rows ends at 5 in one 4 high.
    struct Case {
        const char *what;
        LONG x, y, width, rows, stride;
        DWORD flags;
        const void *data;
    } cases[] = {
        {"past the right edge", 1, 0, 4, 1, 4, 0, src},
        {"past the top", 0, 2, 4, 3, 4, 0, src},
        {"negative column", -1, 0, 2, 1, 4, 0, src},
        {"negative row", 0, -1, 2, 1, 4, 0, src},
        {"negative width", 0, 0, -2, 1, 4, 0, src},
        {"stride shorter than the pixels", 0, 0, 4, 2, 3, 0, src},
        {"negative stride", 0, 0, 4, 2, -4, 0, src},
        {"one-bit data for a grey image", 0, 0, 4, 1, 4, RIP_DATA_ONEBIT, src},
        {"unknown flag", 0, 0, 4, 1, 4, 0x100, src},
        {"no data", 0, 0, 4, 1, 4, 0, nullptr},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(
            RIPSetImageData(image.get(), c.x, c.y, c.width, c.rows, c.stride, c.data, c.flags))
            << c.what;
    // The image is checked once after all the refusals, so a call that wrote some rows before
    // failing would be caught here.
    for (uint8_t b : riptest::all_rows(image.get()))
        ASSERT_EQ(b, 0);
    uint8_t out[16];
    // Reading obeys the same bounds: columns 2 to 4 don't fit into a width of 4.
    EXPECT_FALSE(RIPGetImageData(image.get(), 2, 2, 3, 1, out));
}

TEST(RipImage, DestroysItsPaletteUnlessItSharesIt) {
    // The counters cover the whole process, so the test compares against their values at the start
    // and not against zero.
    size_t palettes = TvxRipLivePalettes(), images = TvxRipLiveImages();
    RPALETTE *shared = RIPCreatePalette(RIP_PALETTE_EMPTY, 0);
    // An image made on an existing palette is marked as sharing it, and the flag checked below is
    // what decides whether RIPDestroyImage destroys the palette too.
    RIMAGE *image = RIPCreatePalettedImageEx2(shared, 4, 4, 8, 1, 0, 0, 1, 0, nullptr, nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(RIPGetImageType(image), RIP_IMAGE_PALETTED);
    EXPECT_EQ(RIPGetRIMAGEFlags(image) & RIP_RIMAGE_SHAREDPALETTE, DWORD(RIP_RIMAGE_SHAREDPALETTE));
    EXPECT_EQ(RIPGetPalette(image), shared);
    RIPDestroyImage(image);
    EXPECT_EQ(TvxRipLivePalettes(), palettes + 1) << "a shared palette stays with its owner";

    image = RIPCreatePalettedImageEx2(shared, 4, 4, 4, 1, 0, 0, 1, 0, nullptr, nullptr);
    // Clearing just this bit, with the others kept, hands the palette over to the image.
    // RIPDestroyImage then destroys both, so `shared` must not be used or destroyed afterwards.
    RIPSetRIMAGEFlags(image, RIPGetRIMAGEFlags(image) & ~DWORD(RIP_RIMAGE_SHAREDPALETTE));
    RIPDestroyImage(image);
    EXPECT_EQ(TvxRipLivePalettes(), palettes);
    EXPECT_EQ(TvxRipLiveImages(), images);
}

class RipFaults : public tvx::testing::PlatformTest {};

TEST_F(RipFaults, ImageAndPaletteCreationFailWhenMemoryRunsOut) {
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
    EXPECT_EQ(RIPCreateImageEx(RIP_IMAGE_BW, 8, 8, nullptr), nullptr);
    Image image(RIPCreateImageEx(RIP_IMAGE_BW, 8, 8, nullptr));
    EXPECT_TRUE(image) << "only the first allocation fails";
    // The first fault was used up by the first image creation, so it has to be armed again for the
    // palette.
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
    EXPECT_EQ(RIPCreatePalette(RIP_PALETTE_COLOR, 2), nullptr);
}

TEST(RipImage, MemsetFillsEveryByte) {
    Image image = make(RIP_IMAGE_GRAY8, 3, 2);
    ASSERT_TRUE(RIPMemsetData(image.get(), 0x5A));
    // Column 2 of row 1 is the last pixel of the image, so the fill has to reach the end of the
    // data.
    EXPECT_EQ(pixel(image.get(), 2, 1), 0x5Au);
    EXPECT_FALSE(RIPMemsetData(nullptr, 0));
}

} // namespace
