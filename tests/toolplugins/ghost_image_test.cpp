// The pick tools' bitmap headers and colour tables, and the XOR ghost drawn through the view's
// DC onto the display, which keeps its pixels.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bitmap_info.h"
#include "ghost_image.h"
#include "ovxrip/ovxrip.h"
#include "plugin_fixture.h"
#include "tvxplat/utl_testing.h"
#include "win32/winuser.h"

namespace toolplugins_test {
namespace {

using namespace pickwell;

// unique_ptr calls its deleter only for a non-null pointer, so these wrappers never pass null to
// FreeBitmapInfo; its answer to null is checked by a direct call in WhatHasNoHeaderGivesNull.
struct InfoDeleter {
    void operator()(BITMAPINFO *info) const { FreeBitmapInfo(info); }
};
using InfoPtr = std::unique_ptr<BITMAPINFO, InfoDeleter>;

// An image held here is destroyed at the end of its scope, so it must not also be handed to a call
// that takes ownership, such as OutlineGhostImage with true as its last argument.
struct ImageDeleter {
    void operator()(RIMAGE *image) const { RIPDestroyImage(image); }
};
using ImagePtr = std::unique_ptr<RIMAGE, ImageDeleter>;

// The arguments go red, green, blue, although RGBQUAD stores blue first. The reserved byte must be
// zero too, so an entry with the right colour but a stale fourth byte does not match.
bool same(const RGBQUAD &q, BYTE red, BYTE green, BYTE blue) {
    return q.rgbRed == red && q.rgbGreen == green && q.rgbBlue == blue && q.rgbReserved == 0;
}

// A paletted image of 4 bits over a palette of `entries` colours (entry i is i, 2i, 3i).
ImagePtr paletted(int entries) {
    // The components are cut to a byte, so 3 * i stays exact only up to entry 85. The largest
    // palette used here has 16 entries and ends at (15, 30, 45).
    RPALETTE *palette = RIPCreatePalette(RIP_PALETTE_COLOR, entries);
    for (int i = 0; i < entries; ++i)
        RIPSetPaletteEntry(palette, i, BYTE(i), BYTE(2 * i), BYTE(3 * i));
    RIMAGE *image =
        RIPCreatePalettedImageEx2(palette, 5, 3, 4, 1, 3937008, 3937008, 1, 0, nullptr, nullptr);
    // Nothing in these tests releases the palette by itself. With the shared flag cleared it
    // counts as the image's own and goes with it in ImageDeleter.
    RIPSetRIMAGEFlags(image, RIPGetRIMAGEFlags(image) & ~DWORD(RIP_RIMAGE_SHAREDPALETTE));
    return ImagePtr(image);
}

// Each row asks for a 10 x 4 bitmap, while the palette image is 5 x 3. The expected size therefore
// follows the width and height passed in, not those of the image.
TEST(BitmapInfo, EveryKindGetsItsBitsAndColours) {
    ImagePtr pal = paletted(16);
    struct Row {
        int kind;
        const RIMAGE *image;
        int bits, colours;
    };
    // An unknown number such as 99 still gets 8 bits and 256 colours, though kind 3 is refused in
    // WhatHasNoHeaderGivesNull. Kind 9 has 16 colours with or without an image, while 8 and 10
    // take theirs from the image's palette.
    const Row rows[] = {
        {1, nullptr, 24, 0},   {5, nullptr, 8, 256},   {99, nullptr, 8, 256}, {6, nullptr, 1, 2},
        {8, pal.get(), 4, 16}, {10, pal.get(), 4, 16}, {9, nullptr, 4, 16},   {9, pal.get(), 4, 16},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.kind);
        InfoPtr info(MakeBitmapInfo(r.kind, 10, 4, r.image));
        ASSERT_NE(info, nullptr);
        const BITMAPINFOHEADER &h = info->bmiHeader;
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biBitCount, r.bits);
        EXPECT_EQ(h.biClrUsed, DWORD(r.colours));
        EXPECT_EQ(h.biClrImportant, DWORD(r.colours));
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biCompression, DWORD(BI_RGB));
        // Rows are padded to whole 32-bit words. At 24 bits, 240 bits round up to 8 words or 32
        // bytes, so 4 rows take 128 bytes; at 4 bits, 40 bits need 2 words, giving 32 bytes in
        // all.
        EXPECT_EQ(h.biSizeImage, DWORD(4 * ((10 * r.bits + 31) / 32 * 4)));
    }
}

TEST(BitmapInfo, AOneBitHeaderWithoutAnImageIsBlackAndWhite) {
    InfoPtr info(MakeBitmapInfo(6, 10, 4, nullptr));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->bmiHeader.biBitCount, 1);
    EXPECT_EQ(info->bmiHeader.biClrUsed, 2u);
    // Ten pixels of 1 bit fit one 4-byte word, and there are four such rows. The resolutions below
    // are zero because there is no image to take them from.
    EXPECT_EQ(info->bmiHeader.biSizeImage, 16u);
    EXPECT_EQ(info->bmiHeader.biXPelsPerMeter, 0);
    EXPECT_EQ(info->bmiHeader.biYPelsPerMeter, 0);
    EXPECT_TRUE(same(info->bmiColors[0], 0, 0, 0));
    EXPECT_TRUE(same(info->bmiColors[1], 255, 255, 255));
}

TEST(BitmapInfo, ResolutionsAreTheImagesPerMetre) {
    ImagePtr pal = paletted(4);
    InfoPtr info(MakeBitmapInfo(8, 5, 3, pal.get()));
    ASSERT_NE(info, nullptr);
    // The image holds 3937008 pixels per 1000 m; divided by 1000 and cut to a whole number that is
    // 3937 per metre.
    EXPECT_EQ(info->bmiHeader.biXPelsPerMeter, 3937);
    EXPECT_EQ(info->bmiHeader.biYPelsPerMeter, 3937);
}

TEST(BitmapInfo, KindNineHasTheStandardPaletteWithSilverAtEight) {
    InfoPtr info(MakeBitmapInfo(9, 7, 7, nullptr));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->bmiHeader.biBitCount, 4);
    const RGBQUAD *c = info->bmiColors;
    EXPECT_TRUE(same(c[0], 0, 0, 0));
    EXPECT_TRUE(same(c[1], 128, 0, 0));
    EXPECT_TRUE(same(c[2], 0, 128, 0));
    EXPECT_TRUE(same(c[4], 0, 0, 128));
    // The two greys are easily swapped: entry 7 is the darker one at 128 and entry 8 the lighter
    // at 192, just before the bright colours start at 9.
    EXPECT_TRUE(same(c[7], 128, 128, 128));
    EXPECT_TRUE(same(c[8], 192, 192, 192));
    EXPECT_TRUE(same(c[9], 255, 0, 0));
    EXPECT_TRUE(same(c[12], 0, 0, 255));
    EXPECT_TRUE(same(c[15], 255, 255, 255));
}

// Under ASan: the colours written never pass the palette's end or the table's.
TEST(BitmapInfo, APaletteShorterThanTheCountLeavesTheRestBlack) {
    ImagePtr pal = paletted(3);
    RGBQUAD table[6];
    // Prefilling with nines, the reserved byte included, makes an entry that FillPalette merely
    // skipped differ from one it set to black.
    std::fill(std::begin(table), std::end(table), RGBQUAD{9, 9, 9, 9});
    ASSERT_EQ(FillPalette(8, table, 6, pal.get()), 1);
    EXPECT_TRUE(same(table[2], 2, 4, 6));
    for (int i = 3; i < 6; ++i)
        EXPECT_TRUE(same(table[i], 0, 0, 0)) << i;
    // The array has room for two of the sixteen colours only, so a fill that ignored the count
    // would write past it.
    RGBQUAD two[2];
    ASSERT_EQ(FillPalette(9, two, 2, nullptr), 1) << "kind 9 writes no more than asked for";
    EXPECT_TRUE(same(two[1], 128, 0, 0));
}

TEST(BitmapInfo, AGreyRampWithoutAPalette) {
    RGBQUAD table[256];
    ASSERT_EQ(FillPalette(5, table, 256, nullptr), 1);
    EXPECT_TRUE(same(table[0], 0, 0, 0));
    EXPECT_TRUE(same(table[100], 100, 100, 100));
    EXPECT_TRUE(same(table[255], 255, 255, 255));
}

TEST(BitmapInfo, WhatHasNoHeaderGivesNull) {
    RGBQUAD table[4];
    EXPECT_EQ(MakeBitmapInfo(8, 10, 4, nullptr), nullptr) << "a paletted kind without a palette";
    // This image exists but its palette has no entries, which is a different case from the null
    // image above: the lookup finds a palette and still fills nothing.
    ImagePtr empty = paletted(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(MakeBitmapInfo(8, 5, 3, empty.get()), nullptr) << "an empty palette fills nothing";
    EXPECT_EQ(MakeBitmapInfo(10, 5, 3, empty.get()), nullptr);
    EXPECT_EQ(MakeBitmapInfo(3, 10, 4, nullptr), nullptr) << "an unknown kind";
    EXPECT_EQ(MakeBitmapInfo(6, 0, 4, nullptr), nullptr);
    // The row size in bits and the total in bytes both exceed 32 bits here. The answer has to be
    // null rather than a header with a wrapped, far too small biSizeImage.
    EXPECT_EQ(MakeBitmapInfo(1, 0x7FFFFFFF, 0x7FFFFFFF, nullptr), nullptr) << "beyond 32 bits";
    EXPECT_EQ(FillPalette(6, table, 0, nullptr), 0);
    EXPECT_EQ(FillPalette(10, table, 4, nullptr), 0);
    EXPECT_EQ(FillPalette(1, table, 4, nullptr), 0);
    EXPECT_EQ(FreeBitmapInfo(nullptr), 0);
    // Freed directly and not through InfoPtr, since the deleter would discard the return value
    // being checked.
    EXPECT_EQ(FreeBitmapInfo(MakeBitmapInfo(6, 1, 1, nullptr)), 1);
}

// ---- the ghost through the editor's view
class Ghost : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ASSERT_TRUE(editor->newDocument(200, 200, 100.0));
        // Clears the recorded fatal errors, so that a test counting reports sees only its own.
        TvxUtlResetRecords();
    }
    GhostView ghostView() const {
        return GhostView{editor->viewWindow(), editor->conversionContext(), editor->services()};
    }
    static ImagePtr white(int type, LONG width, LONG height) {
        RIMAGE *image = RIPCreateImageEx(type, width, height, nullptr);
        // A failed creation is passed on as an empty pointer, which callers can assert on, instead
        // of being filled through null.
        if (image)
            RIPMemsetData(image, 0xFF);
        return ImagePtr(image);
    }
};

TEST_F(Ghost, DrawnOnceItChangesItsRectangleAndTwiceNothing) {
    ImagePtr image = white(RIP_IMAGE_BW, 10, 8);
    std::vector<COLORREF> before = screen();
    EXPECT_EQ(XorGhost(ghostView(), image.get(), 20, 30), image.get());
    std::vector<COLORREF> once = screen();
    int changed = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 120; ++x) {
            // screen() is used as rows of 120 pixels, so this index must keep the same row length
            // as the x loop.
            size_t i = size_t(y) * 120 + size_t(x);
            if (before[i] == once[i])
                continue;
            ++changed;
            // Image row 30 covers view rows from 168 on: the ghost ends above that edge.
            EXPECT_TRUE(x >= 20 && x < 30 && y >= 160 && y < 168) << x << ", " << y;
        }
    }
    // Two full rows of 10 pixels and two side columns of 6, since the corners already belong to
    // the rows: 32 pixels.
    EXPECT_EQ(changed, 2 * 10 + 2 * 6) << "the outline of the image";
    // XOR with the same image at the same place undoes itself. This works only if both calls build
    // an identical ghost, and the screen must then equal the first snapshot exactly.
    XorGhost(ghostView(), image.get(), 20, 30);
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(editor->liveBlocks(), 0);
}

TEST_F(Ghost, ASmallImageDrawsNothingAndReturnsTheImageGiven) {
    ImagePtr image = white(RIP_IMAGE_BW, 2, 3);
    std::vector<COLORREF> before = screen();
    EXPECT_EQ(XorGhost(ghostView(), image.get(), 20, 30), image.get());
    EXPECT_EQ(screen(), before);
    // No block was asked for, so the call gave up before building any bitmap.
    EXPECT_EQ(editor->trace().count("AllocBlock"), 0u);
}

TEST_F(Ghost, AtTwiceTheSizeTheGhostIsScaledToTheView) {
    editor->setZoom(2.0);
    ImagePtr image = white(RIP_IMAGE_BW, 10, 8);
    RIMAGE *scaled = ScaleGhostImage(editor->services(), editor->conversionContext(), image.get());
    // This has to stop the test on failure: the result is destroyed below, and if it were the
    // image given, ImagePtr would destroy it a second time.
    ASSERT_NE(scaled, image.get());
    EXPECT_EQ(RIPGetImageWidth(scaled), 20);
    EXPECT_EQ(RIPGetImageHeight(scaled), 16);
    RIPDestroyImage(scaled);
    EXPECT_EQ(ScaleGhostImage(editor->services(), editor->conversionContext(), nullptr), nullptr);
}

TEST_F(Ghost, AnImageTheHostCannotMakeIsReported) {
    editor->setZoom(2.0);
    ImagePtr image = white(RIP_IMAGE_BW, 10, 8);
    // The script answers 0 for one call, so it is set again before the outline. Scaling falls back
    // to the image given, whereas outlining has no fallback and returns null; reports come in that
    // call order.
    editor->script().set("CreateImageLike", 0, 1);
    EXPECT_EQ(ScaleGhostImage(editor->services(), editor->conversionContext(), image.get()),
              image.get());
    editor->script().set("CreateImageLike", 0, 1);
    EXPECT_EQ(
        OutlineGhostImage(editor->services(), editor->conversionContext(), image.get(), false),
        nullptr);
    auto reports = tvx::utl::fatal_errors();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].line, 4130);
    EXPECT_EQ(reports[1].line, 4237);
    EXPECT_EQ(reports[1].unit, "Pickwell");
    EXPECT_EQ(reports[1].moduleText, "Pickwell DLL");
    EXPECT_EQ(reports[1].code, 1000);
    EXPECT_EQ(reports[1].flags, 1);
}

// A copy handed over for outlining is destroyed also when the outline cannot be made (the leak
// checker of the sanitizer build sees it otherwise).
TEST_F(Ghost, AFailedOutlineStillDestroysTheCopyItWasGiven) {
    // A raw pointer on purpose: true as the last argument hands the copy over, and an ImagePtr
    // would free it again.
    RIMAGE *copy = RIPCreateImageEx(RIP_IMAGE_BW, 10, 8, nullptr);
    ASSERT_NE(copy, nullptr);
    editor->script().set("CreateImageLike", 0, 1);
    EXPECT_EQ(OutlineGhostImage(editor->services(), editor->conversionContext(), copy, true),
              nullptr);
    // The script was used up by the call above, so this null comes from the image itself, which is
    // 1 pixel wide.
    RIMAGE *thin = RIPCreateImageEx(RIP_IMAGE_BW, 1, 8, nullptr);
    EXPECT_EQ(OutlineGhostImage(editor->services(), editor->conversionContext(), thin, true),
              nullptr);
}

// Under ASan: the block holds the rows RIPGetImageData writes, whatever the image's type.
TEST_F(Ghost, BitmapsOfEveryImageTypeFitTheirBlocks) {
    struct Row {
        int type;
        bool made;
    };
    const Row rows[] = {{RIP_IMAGE_BW, true},
                        {RIP_IMAGE_GRAY8, true},
                        {RIP_IMAGE_RGB24, true},
                        {RIP_IMAGE_CMYK32, false}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.type);
        // A width of 33 leaves padding in every row: 5 bytes become 8 at 1 bit, 33 become 36 at 8
        // bits and 99 become 100 at 24 bits. A block sized without padding would be overrun.
        ImagePtr image = white(r.type, 33, 5);
        ASSERT_NE(image, nullptr);
        HBITMAP bitmap = MakeGhostBitmap(editor->services(), image.get());
        EXPECT_EQ(bitmap != nullptr, r.made);
        if (bitmap)
            DeleteObject(bitmap);
        EXPECT_EQ(editor->liveBlocks(), 0);
    }
    ImagePtr pal = paletted(16);
    HBITMAP bitmap = MakeGhostBitmap(editor->services(), pal.get());
    EXPECT_NE(bitmap, nullptr);
    DeleteObject(bitmap);
    EXPECT_EQ(MakeGhostBitmap(editor->services(), nullptr), nullptr);
    // Under ASan: a header claiming a full colour table it does not hold is never drawn from.
    ImagePtr empty = paletted(0);
    EXPECT_EQ(MakeGhostBitmap(editor->services(), empty.get()), nullptr);
    // Scripted last, because the bitmaps made above need their blocks.
    editor->script().set("AllocBlock", 0, 1);
    ImagePtr bw = white(RIP_IMAGE_BW, 8, 8);
    EXPECT_EQ(MakeGhostBitmap(editor->services(), bw.get()), nullptr) << "no block, no bitmap";
}

} // namespace
} // namespace toolplugins_test
