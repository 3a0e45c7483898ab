// Image assembly: image information, image kinds, strips into bottom-up rows with the RGB
// byte swap, one-bit flavours, palettes, tiles at an offset, strip checks and delivery.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "host_callbacks.h"
#include "ovxrip/live_objects.h"
#include "raster_image.h"
#include "result_codes.h"
#include "tvxplat/testing.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The host side of delivery: records each image and answers with `answer`.
struct Host {
    // The callback is a plain function pointer without a context argument, so its record has to be
    // static; SetUp resets it for each test. The pointers are only noted here, and a test that
    // lets the host take an image destroys it itself.
    static inline std::vector<RIMAGE *> delivered;
    static inline DWORD answer = 0;
    static DWORD deliver(RIMAGE *image) {
        delivered.push_back(image);
        return answer;
    }
};

// SamplesPerPixel is 3 for RGB and 1 for everything else, CMYK included, so the tests below rely
// on pixel type and depth to select an image kind. The default resolution is 300 with a zero
// fraction.
TW_IMAGEINFO info(TW_INT16 pixelType, TW_INT16 bitsPerPixel, TW_INT32 width, TW_INT32 height,
                  TW_FIX32 resolution = {300, 0}) {
    TW_IMAGEINFO i{};
    i.XResolution = resolution;
    i.YResolution = resolution;
    i.ImageWidth = width;
    i.ImageLength = height;
    i.PixelType = pixelType;
    i.BitsPerPixel = bitsPerPixel;
    i.SamplesPerPixel = pixelType == TWPT_RGB ? 3 : 1;
    return i;
}

// One memory-transfer strip over its own buffer: rows of `bytesPerRow` bytes.
struct Strip {
    // xfer.Memory points into this buffer, so the strip has to outlive any use of xfer.
    Bytes buffer;
    TW_IMAGEMEMXFER xfer{};

    Strip(const std::vector<Bytes> &rows, TW_UINT32 bytesPerRow, TW_UINT32 columns,
          TW_UINT32 xOffset, TW_UINT32 yOffset) {
        // Bytes not covered by a row stay 0xEE: the padding of short rows and 16 spare bytes at
        // the end. A row must not be longer than bytesPerRow, or it would run into the next one.
        buffer.assign(rows.size() * bytesPerRow + 16, 0xEE);
        for (size_t r = 0; r < rows.size(); ++r)
            std::memcpy(buffer.data() + r * bytesPerRow, rows[r].data(), rows[r].size());
        xfer.BytesPerRow = bytesPerRow;
        xfer.Columns = columns;
        xfer.Rows = TW_UINT32(rows.size());
        xfer.XOffset = xOffset;
        xfer.YOffset = yOffset;
        // BytesWritten counts the rows alone, while the memory length below includes the 16 spare
        // bytes, so a well-formed strip always claims less than its buffer holds.
        xfer.BytesWritten = TW_UINT32(rows.size() * bytesPerRow);
        xfer.Memory =
            TW_MEMORY{TWMF_APPOWNS | TWMF_POINTER, TW_UINT32(buffer.size()), buffer.data()};
    }
    int addTo(WTwnRImage &image) { return image.AddStrip(buffer.data(), xfer); }
};

// The image's rows as the rendering library hands them out: bottom row first, padded.
Bytes rows_of(const RIMAGE *image) {
    LONG w = RIPGetImageWidth(image), h = RIPGetImageHeight(image);
    // Rows are padded to 32 bits: 2 pixels of 24 bits are 48 bits, (48 + 31) / 32 gives 2 words,
    // so 8 bytes.
    size_t stride = (size_t(w) * size_t(RIPGetBitsPerPixel(image)) + 31) / 32 * 4;
    Bytes out(stride * size_t(h));
    EXPECT_TRUE(RIPGetImageData(image, 0, 0, w, h, out.data()));
    return out;
}

class ImageAssembly : public tvx::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        Host::delivered.clear();
        Host::answer = 0;
        // Only the delivery callback is set, under the null key; TearDown removes the same key so
        // that no callback outlasts its test.
        twn::SetHostCallbacks(nullptr, {&Host::deliver, nullptr, nullptr});
        // The library's counters cover the whole process, so the counts at the start are the
        // baseline that extraImages and extraPalettes subtract.
        liveImages_ = TvxRipLiveImages();
        livePalettes_ = TvxRipLivePalettes();
    }
    void TearDown() override {
        twn::RemoveHostCallbacks(nullptr);
        PlatformTest::TearDown();
    }
    // Images and palettes alive beyond those before the test.
    size_t extraImages() const { return TvxRipLiveImages() - liveImages_; }
    size_t extraPalettes() const { return TvxRipLivePalettes() - livePalettes_; }

    // A target with an image made for `i`.
    void make(const TW_IMAGEINFO &i, TW_UINT16 flavor = TWPF_CHOCOLATE) {
        // The information and the flavour go in before CreateImage, which picks the image kind
        // from them. Calling make again on the same target replaces its image.
        target.SetImageInfo(i);
        target.SetPixelFlavor(flavor);
        ASSERT_EQ(target.CreateImage(), twn::kSuccess);
    }

    // The target is a member of the fixture, so it is destroyed only after TearDown has run.
    WTwnRImage target;

private:
    size_t liveImages_ = 0, livePalettes_ = 0;
};

// Rows are rounded up to 32 bits: 3 pixels of 48 bits are 144 bits, which take 5 words or 20
// bytes. The required memory is that times the height plus 524288. A negative width or depth gives
// rows of 0 bytes; a negative height keeps the row size of 12 but adds nothing to the 524288.
// Results too large for 32 bits stop at 0xFFFFFFFF instead of wrapping.
TEST_F(ImageAssembly, ComputesRowBytesAndRequiredMemoryFromTheInfo) {
    struct Case {
        const char *what;
        TW_INT16 bits;
        TW_INT32 width, height;
        DWORD bytesPerRow, required;
    } cases[] = {
        {"1-bit, 100 wide", 1, 100, 7, 16, 16 * 7 + 524288},
        {"24-bit letter page", 24, 5100, 6600, 15300, 15300u * 6600 + 524288},
        {"48-bit, odd width", 48, 3, 2, 20, 40 + 524288},
        {"negative width", 24, -5, 10, 0, 524288},
        {"negative height", 8, 10, -3, 12, 524288},
        {"negative depth", -8, 10, 10, 0, 524288},
        {"beyond 32 bits", 48, 0x7FFFFFFF, 0x7FFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const auto &c : cases) {
        target.SetImageInfo(info(TWPT_RGB, c.bits, c.width, c.height));
        EXPECT_EQ(target.GetBytesPerRow(), c.bytesPerRow) << c.what;
        EXPECT_EQ(target.GetRequiredMemory(), c.required) << c.what;
        // GetRows hands back the height as the source gave it, even a negative one.
        EXPECT_EQ(target.GetRows(), c.height) << c.what;
    }
    EXPECT_EQ(target.GetPixelType(), TWPT_RGB);
}

TEST_F(ImageAssembly, HandsTheResolutionToTheLibraryInItsUnits) {
    make(info(TWPT_GRAY, 8, 2, 2, TW_FIX32{300, 0}));
    // The expected value is pixels per metre times 1000, cut off and not rounded: 300 / 0.0254 is
    // 11811.0236, which gives 11811023.
    EXPECT_EQ(RIPGetHRes(target.Image()), 11811023);
    // The fraction of a TW_FIX32 counts in 65536ths, so 32768 adds one half. The two axes differ
    // here to show that neither is used for the other.
    TW_IMAGEINFO half = info(TWPT_GRAY, 8, 2, 2, TW_FIX32{150, 32768});
    half.YResolution = TW_FIX32{72, 0};
    make(half);
    EXPECT_EQ(RIPGetHRes(target.Image()), 5925196); // 150.5 dpi
    EXPECT_EQ(RIPGetVRes(target.Image()), 2834645);
}

TEST_F(ImageAssembly, ChoosesTheImageKindByPixelTypeAndDepth) {
    // The accepted kinds come first and the refused ones last, so the first refusal meets a target
    // that still holds the CMYK image.
    struct Case {
        TW_INT16 pixelType, bits;
        TW_INT32 width, height;
        int expected; // a rendering-library type, or -25 for code 25
    } cases[] = {
        {TWPT_BW, 1, 8, 2, RIP_IMAGE_BW},
        {TWPT_GRAY, 8, 8, 2, RIP_IMAGE_GRAY8},
        {TWPT_GRAY, 16, 8, 2, RIP_IMAGE_GRAY16},
        {TWPT_RGB, 24, 8, 2, RIP_IMAGE_RGB24},
        {TWPT_RGB, 48, 8, 2, RIP_IMAGE_RGB48},
        {TWPT_PALETTE, 8, 8, 2, RIP_IMAGE_PALETTED},
        {TWPT_CMYK, 32, 8, 2, RIP_IMAGE_CMYK32},
        {TWPT_GRAY, 4, 8, 2, -25},
        {TWPT_BW, 8, 8, 2, -25},
        {TWPT_RGB, 32, 8, 2, -25},
        {TWPT_CMY, 24, 8, 2, -25},
        {TWPT_PALETTE, 4, 8, 2, -25},
        {TWPT_YUV, 24, 8, 2, -25},
        {TWPT_RGB, 24, 0, 2, -25},
        {TWPT_RGB, 24, 8, -1, -25},
    };
    for (const auto &c : cases) {
        target.SetImageInfo(info(c.pixelType, c.bits, c.width, c.height));
        int code = target.CreateImage();
        if (c.expected == -25) {
            EXPECT_EQ(code, twn::kUnsupportedImage) << c.pixelType << "/" << c.bits;
            // A refused CreateImage leaves the target empty; it does not keep the image of the
            // case before.
            EXPECT_EQ(target.Image(), nullptr);
        } else {
            ASSERT_EQ(code, twn::kSuccess) << c.pixelType << "/" << c.bits;
            EXPECT_EQ(RIPGetImageType(target.Image()), c.expected);
        }
    }
    // The table ends with refusals, so the count expected is zero, not one.
    EXPECT_EQ(extraImages(), 0u) << "each new image replaced the previous one";
}

TEST_F(ImageAssembly, ReportsSupportedPixelTypesAndTheirDepths) {
    struct Case {
        TW_UINT16 type;
        bool supported;
        std::vector<TW_UINT16> depths;
    } cases[] = {
        {TWPT_BW, true, {1}},      {TWPT_GRAY, true, {8, 16}}, {TWPT_RGB, true, {24, 48}},
        {TWPT_PALETTE, true, {8}}, {TWPT_CMY, false, {}},      {TWPT_CMYK, true, {32}},
        {TWPT_YUV, false, {}},     {TWPT_CIEXYZ, false, {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(target.IsPixelTypeSupported(c.type), c.supported) << c.type;
        TW_UINT16 depths[WTwnImage::kMaxBitDepths] = {};
        // Only the first n entries are compared; an unsupported type returns 0 and so gives an
        // empty list.
        int n = target.GetBitDepths(c.type, depths);
        EXPECT_EQ(std::vector<TW_UINT16>(depths, depths + n), c.depths) << c.type;
    }
}

TEST_F(ImageAssembly, Rgb24StripsLandBottomUpWithRedAndBlueExchanged) {
    make(info(TWPT_RGB, 24, 2, 3));
    // The two strips cover source rows 0 to 1 and row 2. In an image of 3 rows, source row y lands
    // in image row 2 - y, so the last strip fills image row 0, and its first pixel 13, 14, 15
    // arrives as 15, 14, 13. Two zero bytes pad each row of 6 to 8.
    Strip top({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}, 6, 2, 0, 0);
    Strip last({{13, 14, 15, 16, 17, 18}}, 6, 2, 0, 2);
    ASSERT_EQ(top.addTo(target), twn::kSuccess);
    ASSERT_EQ(last.addTo(target), twn::kSuccess);
    Bytes expected = {15, 14, 13, 18, 17, 16, 0, 0, // image row 0: the source's last row
                      9,  8,  7,  12, 11, 10, 0, 0, //
                      3,  2,  1,  6,  5,  4,  0, 0};
    EXPECT_EQ(rows_of(target.Image()), expected);
}

TEST_F(ImageAssembly, Rgb48StripsExchangeTheSixteenBitSamples) {
    make(info(TWPT_RGB, 48, 1, 2));
    // The samples trade places as pairs of bytes and each pair keeps its own order: 22 11, 44 33,
    // 66 55 becomes 66 55, 44 33, 22 11.
    Strip strip({{0x22, 0x11, 0x44, 0x33, 0x66, 0x55}, {1, 2, 3, 4, 5, 6}}, 6, 1, 0, 0);
    ASSERT_EQ(strip.addTo(target), twn::kSuccess);
    Bytes expected = {5, 6, 3, 4, 1, 2, 0, 0, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0, 0};
    EXPECT_EQ(rows_of(target.Image()), expected);
}

TEST_F(ImageAssembly, GrayTilesLandAtTheirColumnOffset) {
    make(info(TWPT_GRAY, 8, 5, 2));
    // The left tile has 3 columns in rows of 4 bytes, so its second row is found by BytesPerRow
    // and not by the column count. The right tile starts at column 3 and has rows of exactly 2
    // bytes.
    Strip left({{1, 2, 3, 0xEE}, {4, 5, 6, 0xEE}}, 4, 3, 0, 0);
    Strip right({{7, 8}, {9, 10}}, 2, 2, 3, 0);
    ASSERT_EQ(left.addTo(target), twn::kSuccess);
    ASSERT_EQ(right.addTo(target), twn::kSuccess);
    Bytes expected = {4, 5, 6, 9, 10, 0, 0, 0, //
                      1, 2, 3, 7, 8,  0, 0, 0};
    EXPECT_EQ(rows_of(target.Image()), expected);
}

TEST_F(ImageAssembly, ThreeRowsAtTheTopFillTheLastThreeImageRows) {
    make(info(TWPT_GRAY, 8, 1, 10));
    Strip strip({{1}, {2}, {3}}, 1, 1, 0, 0);
    ASSERT_EQ(strip.addTo(target), twn::kSuccess);
    Bytes rows = rows_of(target.Image()); // 4 bytes per row
    // Source row r lands in image row 9 - r, so the values 1, 2 and 3 are in rows 9, 8 and 7,
    // which is 10 - y. The seven rows below them stay zero.
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(rows[size_t(y) * 4], y >= 7 ? 10 - y : 0) << "image row " << y;
}

TEST_F(ImageAssembly, OneBitTilesFollowThePixelFlavour) {
    // Two tiles: five columns, then seven from column 5; bits past the columns are set and
    // must not leak into the image.
    struct Case {
        TW_UINT16 flavor;
        Bytes expected;
    } cases[] = {
        {TWPF_VANILLA, {0xBF, 0xF0, 0, 0, 0x48, 0x00, 0, 0}},   // zero is white: inverted
        {TWPF_CHOCOLATE, {0x40, 0x00, 0, 0, 0xB7, 0xF0, 0, 0}}, // zero is black: as sent
    };
    for (const auto &c : cases) {
        make(info(TWPT_BW, 1, 12, 2), c.flavor);
        Strip left({{0b10110111}, {0b01000111}}, 1, 5, 0, 0);
        Strip right({{0b11111111}, {0b00000001}}, 1, 7, 5, 0);
        ASSERT_EQ(left.addTo(target), twn::kSuccess);
        ASSERT_EQ(right.addTo(target), twn::kSuccess);
        EXPECT_EQ(rows_of(target.Image()), c.expected) << "flavor " << c.flavor;
    }
}

TEST_F(ImageAssembly, PalettedImagesOwnThePaletteTheSourceSends) {
    make(info(TWPT_PALETTE, 8, 2, 1));
    RIMAGE *image = target.Image();
    // The shared flag is clear, so the palette belongs to the image and goes away with it. It
    // starts empty because the source sends the colours separately.
    EXPECT_EQ(RIPGetRIMAGEFlags(image) & RIP_RIMAGE_SHAREDPALETTE, 0u);
    EXPECT_EQ(RIPGetPaletteSize(RIPGetPalette(image)), 0);
    EXPECT_EQ(RIPGetPaletteType(RIPGetPalette(image)), RIP_PALETTE_EMPTY);

    TW_PALETTE8 palette{};
    palette.NumColors = 3;
    palette.Colors[0] = TW_ELEMENT8{0, 10, 20, 30};
    palette.Colors[1] = TW_ELEMENT8{1, 40, 50, 60};
    palette.Colors[2] = TW_ELEMENT8{2, 70, 80, 90};
    ASSERT_EQ(target.SetPalette(palette), twn::kSuccess);
    // SetPalette puts a new palette object into the image, so the pointer is fetched again after
    // each call.
    RPALETTE *p = RIPGetPalette(image);
    ASSERT_EQ(RIPGetPaletteSize(p), 3);
    BYTE r, g, b;
    RIPGetPaletteEntry(p, 1, &r, &g, &b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{40, 50, 60}));
    EXPECT_EQ(RIPGetPaletteType(p), RIP_PALETTE_COLOR);

    // Paletted pixels are indices into the colours and arrive unchanged, padded to 4 bytes.
    Strip strip({{2, 1}}, 2, 2, 0, 0);
    ASSERT_EQ(strip.addTo(target), twn::kSuccess);
    EXPECT_EQ(rows_of(image), (Bytes{2, 1, 0, 0}));

    // Colors has 256 elements, so the count is cut to 256 before the copy; going by 300 would read
    // past the array.
    palette.NumColors = 300; // more than a palette of 8 bits holds
    ASSERT_EQ(target.SetPalette(palette), twn::kSuccess);
    EXPECT_EQ(RIPGetPaletteSize(RIPGetPalette(image)), 256);
    EXPECT_EQ(extraPalettes(), 1u) << "the replaced palettes are freed";
    target.DestroyImage();
    // Destroying the image frees the palette it owns.
    EXPECT_EQ(extraPalettes(), 0u);
    EXPECT_EQ(extraImages(), 0u);
}

// ---- strips that do not fit

struct BadStrip {
    const char *what;
    // The length is the buffer size the strip claims, which may differ from the 64 bytes the test
    // really provides.
    TW_UINT32 bytesPerRow, columns, rows, xOffset, yOffset, bytesWritten, length;
};
// GoogleTest finds this by its name and prints the description in place of the raw bytes of the
// struct.
void PrintTo(const BadStrip &s, std::ostream *os) {
    *os << s.what;
}

class RefusedStrip : public ImageAssembly, public ::testing::WithParamInterface<BadStrip> {};

TEST_P(RefusedStrip, IsRefusedWith27AndWritesNothing) {
    const BadStrip &s = GetParam();
    // Each row of this image takes 12 bytes, 4 pixels of 3, without padding; the cases are built
    // around that size.
    make(info(TWPT_RGB, 24, 4, 4));
    Bytes buffer(64, 0xAB);
    TW_IMAGEMEMXFER xfer{};
    xfer.BytesPerRow = s.bytesPerRow;
    xfer.Columns = s.columns;
    xfer.Rows = s.rows;
    xfer.XOffset = s.xOffset;
    xfer.YOffset = s.yOffset;
    xfer.BytesWritten = s.bytesWritten;
    xfer.Memory = TW_MEMORY{TWMF_APPOWNS | TWMF_POINTER, s.length, buffer.data()};
    EXPECT_EQ(target.AddStrip(buffer.data(), xfer), twn::kRowsRefused);
    // A new image reads as zeros and the buffer holds 0xAB throughout, so a single copied byte
    // would show.
    for (uint8_t byte : rows_of(target.Image()))
        ASSERT_EQ(byte, 0);
    EXPECT_EQ(buffer, Bytes(64, 0xAB)) << "the buffer is left as it came";
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, so descriptions must still differ after the replacement: "row bytes near 4 GB" becomes
// row_bytes_near_4_GB.
std::string strip_name(const ::testing::TestParamInfo<BadStrip> &p) {
    std::string name;
    // The cast keeps isalnum defined where char is signed and holds a negative value.
    for (const char *c = p.param.what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// The first five cases miss by little: 4 rows of 12 bytes need 48, not 36; 48 bytes do not fit in
// 40; 1 + 4 is beyond 4 rows or columns; 11 bytes cannot hold 12. The wrapping cases would pass a
// check made in 32 bits: 0xFFFFFFFF + 2 becomes 1, and 0x80000000 rows of 2 bytes become 0, equal
// to the bytes written. The sums and products therefore need a wider type.
INSTANTIATE_TEST_SUITE_P(
    FromTheSource, RefusedStrip,
    ::testing::Values(BadStrip{"rows beyond the bytes written", 12, 4, 4, 0, 0, 36, 64},
                      BadStrip{"bytes written beyond the buffer", 12, 4, 4, 0, 0, 48, 40},
                      BadStrip{"rows beyond the image", 12, 4, 4, 0, 1, 48, 64},
                      BadStrip{"columns beyond the image", 12, 4, 1, 1, 0, 12, 64},
                      BadStrip{"row shorter than its pixels", 11, 4, 1, 0, 0, 11, 64},
                      BadStrip{"column offset wrapping 32 bits", 12, 2, 1, 0xFFFFFFFF, 0, 12, 64},
                      BadStrip{"row offset wrapping 32 bits", 12, 4, 2, 0, 0xFFFFFFFF, 24, 64},
                      BadStrip{"rows times row bytes wrapping 32 bits", 2, 0, 0x80000000, 0, 0, 0,
                               64},
                      BadStrip{"row bytes near 4 GB", 0xFFFFFFFF, 4, 1, 0, 0, 0xFFFFFFFF, 64}),
    strip_name);

TEST_F(ImageAssembly, StripsNeedAnImageAndData) {
    Strip strip({{1, 2, 3}}, 3, 1, 0, 0);
    EXPECT_EQ(strip.addTo(target), twn::kRowsRefused) << "no image yet";
    make(info(TWPT_RGB, 24, 1, 1));
    EXPECT_EQ(target.AddStrip(nullptr, strip.xfer), twn::kRowsRefused);
    // Even without rows the strip's buffer has its 16 spare bytes, so the data pointer is not null
    // and the row count alone decides.
    Strip empty({}, 3, 1, 0, 0);
    EXPECT_EQ(empty.addTo(target), twn::kSuccess) << "a strip of no rows adds nothing";
}

// ---- delivery

TEST_F(ImageAssembly, TheHostOwnsAnImageItTook) {
    make(info(TWPT_GRAY, 8, 2, 2));
    RIMAGE *image = target.Image();
    // An answer of 0 means that the host took the image. The target then drops its pointer, so the
    // DestroyImage below cannot free what the host holds.
    EXPECT_EQ(target.DeliverImage(), 0u);
    ASSERT_EQ(Host::delivered, std::vector<RIMAGE *>{image});
    EXPECT_TRUE(target.HandedOver());
    EXPECT_EQ(target.Image(), nullptr) << "scanlink forgets the image";
    target.DestroyImage();
    // With no image the result is also 0 and the callback is not called, so 0 alone does not prove
    // that something was delivered.
    EXPECT_EQ(target.DeliverImage(), 0u) << "nothing left to deliver";
    EXPECT_EQ(Host::delivered.size(), 1u);
    EXPECT_EQ(extraImages(), 1u) << "the host's image lives on";
    // The test stands in for the host as owner, so it has to free the image.
    RIPDestroyImage(image);
}

TEST_F(ImageAssembly, AnImageTheHostRefusedIsDestroyedByTheNextCreate) {
    Host::answer = 5;
    make(info(TWPT_GRAY, 8, 2, 2));
    // A nonzero answer comes back unchanged, and the target remains the owner of the image.
    EXPECT_EQ(target.DeliverImage(), 5u);
    EXPECT_FALSE(target.HandedOver());
    EXPECT_NE(target.Image(), nullptr);
    ASSERT_EQ(target.CreateImage(), twn::kSuccess);
    // The one image left is the new one; the refused image was freed on the way.
    EXPECT_EQ(extraImages(), 1u);
}

TEST_F(ImageAssembly, DeliveryWithoutAHostCallbackIsAnError) {
    twn::RemoveHostCallbacks(nullptr);
    make(info(TWPT_GRAY, 8, 2, 2));
    // DeliverImage returns a DWORD, as the host's answer is one, so the code is cast for the
    // comparison.
    EXPECT_EQ(target.DeliverImage(), DWORD(twn::kUnexpected));
    EXPECT_NE(target.Image(), nullptr);
}

TEST_F(ImageAssembly, LibraryFailuresGiveOutOfMemoryAndLeakNothing) {
    target.SetImageInfo(info(TWPT_RGB, 24, 4, 4));
    // The fault hits the first heap allocation from here on and only that one, as the CreateImage
    // further down succeeds without a reset.
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
    EXPECT_EQ(target.CreateImage(), twn::kOutOfMemory);
    EXPECT_EQ(target.Image(), nullptr);

    target.SetImageInfo(info(TWPT_PALETTE, 8, 4, 4));
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 2, FALSE); // the palette is made, the image is not
    EXPECT_EQ(target.CreateImage(), twn::kOutOfMemory);
    // The palette already made has no image to own it, so CreateImage must free it before
    // returning.
    EXPECT_EQ(extraPalettes(), 0u);

    ASSERT_EQ(target.CreateImage(), twn::kSuccess);
    RPALETTE *before = RIPGetPalette(target.Image());
    TW_PALETTE8 palette{};
    palette.NumColors = 2;
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
    // The new palette has to exist before the old one is given up; freeing first would leave the
    // image without a palette after this failure.
    EXPECT_EQ(target.SetPalette(palette), twn::kOutOfMemory);
    EXPECT_EQ(RIPGetPalette(target.Image()), before) << "the image keeps its palette";
}

} // namespace
