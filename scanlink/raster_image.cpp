// Image assembly: TWAIN image information and strips into an ovxrip raster image.
#include "raster_image.h"

#include <algorithm>
#include <optional>

#include "channel_swap.h"
#include "host_callbacks.h"
#include "result_codes.h"

using namespace twn;

namespace {

// Turns what a data source reports about an image, and the strips it sends, into one raster image
// for the host. SetImageInfo comes first, since CreateImage and the strip checks use the sizes,
// kind and resolution it keeps; SetPalette and AddStrip then fill the image, and DeliverImage
// passes it on. They share rip_ and handedOver_: a non-null rip_ belongs to this object until the
// host answers 0. Sizes are worked out in 64 bits and cut to a DWORD only on the way out.
constexpr uint64_t kMemoryReserve = 0x80000;
constexpr uint64_t kMaxDword = 0xFFFFFFFF;
// Pixels per 1000 metres for one dot per inch (10^6 / 25.4).
constexpr double kRipUnitsPerDpi = 39370.07874015748;

// The rendering library's image type for a pixel type and depth.
std::optional<int> image_kind(TW_INT16 pixelType, TW_INT16 bitsPerPixel) {
    struct Kind {
        TW_INT16 pixelType, bits;
        int type;
    };
    // The pair must match as a whole: gray at 4 bits finds no row, and CreateImage then answers
    // kUnsupportedImage. GetBitDepths lists the same pairs, so a new row here needs its depth
    // there too.
    static constexpr Kind kinds[] = {
        {TWPT_BW, 1, RIP_IMAGE_BW},        {TWPT_GRAY, 8, RIP_IMAGE_GRAY8},
        {TWPT_GRAY, 16, RIP_IMAGE_GRAY16}, {TWPT_RGB, 24, RIP_IMAGE_RGB24},
        {TWPT_RGB, 48, RIP_IMAGE_RGB48},   {TWPT_PALETTE, 8, RIP_IMAGE_PALETTED},
        {TWPT_CMYK, 32, RIP_IMAGE_CMYK32},
    };
    for (const Kind &k : kinds)
        if (k.pixelType == pixelType && k.bits == bitsPerPixel)
            return k.type;
    return std::nullopt;
}

LONG rip_resolution(float dpi) {
    // The fraction is dropped: 300 dpi gives 11811023.6 and so 11811023.
    return LONG(double(dpi) * kRipUnitsPerDpi);
}

float fix32_value(const TW_FIX32 &v) {
    // Frac counts 65536ths and is added even to a negative Whole: 300 and 32768 give 300.5, -1 and
    // 32768 give -0.5.
    return float(v.Whole) + float(v.Frac) / 65536.0f;
}

uint64_t saturating_product(uint64_t a, uint64_t b) {
    uint64_t product;
    // An overflow becomes the largest value instead of a small wrapped one, so GetRequiredMemory
    // still asks for its maximum.
    return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}

} // namespace

WTwnRImage::~WTwnRImage() {
    DestroyImage();
}

void WTwnRImage::SetImageInfo(const TW_IMAGEINFO &info) {
    xResolution_ = fix32_value(info.XResolution);
    yResolution_ = fix32_value(info.YResolution);
    width_ = info.ImageWidth;
    height_ = info.ImageLength;
    pixelType_ = info.PixelType;
    samplesPerPixel_ = info.SamplesPerPixel;
    std::copy_n(info.BitsPerSample, 4, bitsPerSample_);
    bitsPerPixel_ = info.BitsPerPixel;
    // A width of -1, TWAIN's mark for an unknown size, would become a huge number when cast to
    // unsigned, hence the test before the cast.
    bool sized = width_ > 0 && bitsPerPixel_ > 0;
    // Rows are padded to whole 32-bit words: 10 pixels of 24 bits are 240 bits, so 8 words or 32
    // bytes.
    bytesPerRow_ = sized ? 4 * ((uint64_t(bitsPerPixel_) * uint64_t(width_) + 31) / 32) : 0;
    imageBytes_ = saturating_product(bytesPerRow_, uint64_t(std::max<LONG>(height_, 0)));
}

DWORD WTwnRImage::GetBytesPerRow() {
    return DWORD(std::min(bytesPerRow_, kMaxDword));
}

DWORD WTwnRImage::GetRequiredMemory() {
    // Capping before the reserve is added keeps the sum from passing 0xFFFFFFFF and wrapping to a
    // small figure.
    return DWORD(std::min(imageBytes_, kMaxDword - kMemoryReserve) + kMemoryReserve);
}

LONG WTwnRImage::GetRows() {
    return height_;
}

TW_INT16 WTwnRImage::GetPixelType() {
    return pixelType_;
}

bool WTwnRImage::IsPixelTypeSupported(TW_UINT16 type) {
    return type == TWPT_BW || type == TWPT_GRAY || type == TWPT_RGB || type == TWPT_PALETTE ||
           type == TWPT_CMYK;
}

int WTwnRImage::GetBitDepths(TW_UINT16 type, TW_UINT16 depths[kMaxBitDepths]) {
    auto fill = [&](std::initializer_list<TW_UINT16> list) {
        std::copy(list.begin(), list.end(), depths);
        return int(list.size());
    };
    switch (type) {
    case TWPT_BW:
        return fill({1});
    case TWPT_GRAY:
        return fill({8, 16});
    case TWPT_RGB:
        return fill({24, 48});
    case TWPT_PALETTE:
        return fill({8});
    case TWPT_CMYK:
        return fill({32});
    default:
        return 0;
    }
}

void WTwnRImage::SetPixelFlavor(TW_UINT16 flavor) {
    flavor_ = flavor;
}

int WTwnRImage::CreateImage() {
    // Once the old image is gone rip_ is null, so after a failure below AddStrip refuses rows and
    // DeliverImage does not call the host.
    DestroyImage();
    auto kind = image_kind(pixelType_, bitsPerPixel_);
    if (!kind || width_ <= 0 || height_ <= 0)
        return kUnsupportedImage;
    LONG xRes = rip_resolution(xResolution_), yRes = rip_resolution(yResolution_);
    if (*kind == RIP_IMAGE_PALETTED) {
        RPALETTE *palette = RIPCreatePalette(RIP_PALETTE_EMPTY, 0);
        if (!palette)
            return kOutOfMemory;
        rip_ = RIPCreatePalettedImageEx2(palette, width_, height_, bitsPerPixel_, samplesPerPixel_,
                                         xRes, yRes, 1, 0, nullptr, nullptr);
        if (!rip_) {
            RIPDestroyPalette(palette);
            return kOutOfMemory;
        }
        // From here on the image owns its palette.
        RIPSetRIMAGEFlags(rip_, RIPGetRIMAGEFlags(rip_) & ~DWORD(RIP_RIMAGE_SHAREDPALETTE));
    } else {
        rip_ = RIPCreateImageEx2(*kind, width_, height_, xRes, yRes, 1, 0, nullptr, nullptr);
        if (!rip_)
            return kOutOfMemory;
    }
    // Left true from an earlier delivery, this would make DestroyImage skip the new image and leak
    // it.
    handedOver_ = false;
    return kSuccess;
}

int WTwnRImage::DestroyImage() {
    if (rip_ && !handedOver_) {
        RIPDestroyImage(rip_);
        rip_ = nullptr;
        RIPCompactMemory();
    }
    return kSuccess;
}

int WTwnRImage::AddStrip(TW_UINT8 *data, const TW_IMAGEMEMXFER &strip) {
    if (!rip_ || !data)
        return kRowsRefused;
    uint64_t rows = strip.Rows, stride = strip.BytesPerRow;
    uint64_t pixelBytes = (uint64_t(strip.Columns) * uint64_t(bitsPerPixel_) + 7) / 8;
    bool fitsBuffer =
        rows * stride <= strip.BytesWritten && strip.BytesWritten <= strip.Memory.Length;
    bool fitsImage = uint64_t(strip.YOffset) + rows <= uint64_t(height_) &&
                     uint64_t(strip.XOffset) + strip.Columns <= uint64_t(width_);
    // Tested before the loop, so a strip that does not fit changes no row.
    if (!fitsBuffer || !fitsImage || stride < pixelBytes)
        return kRowsRefused;
    DWORD flags =
        pixelType_ == TWPT_BW && flavor_ == TWPF_VANILLA ? RIP_DATA_INVERT | RIP_DATA_ONEBIT : 0;
    // Each row goes alone, so the stride only has to pass the library's length check.
    LONG rowStride = LONG(std::min<uint64_t>(stride, INT32_MAX));
    for (uint64_t i = 0; i < rows; ++i, data += stride) {
        // The source sends R, G, B; the image keeps B, G, R.
        SwapRedAndBlue(data, strip.Columns, bitsPerPixel_);
        // TWAIN counts rows from the top, the image from the bottom: with 100 rows, the first row
        // of a strip at YOffset 10 lands in row 89.
        LONG target = height_ - 1 - LONG(strip.YOffset + i);
        if (!RIPSetImageData(rip_, LONG(strip.XOffset), target, LONG(strip.Columns), 1, rowStride,
                             data, flags))
            return kRowsRefused;
    }
    return kSuccess;
}

DWORD WTwnRImage::DeliverImage() {
    if (!rip_)
        return kSuccess;
    // The lookup returns a copy and has released its lock by now, so the host may change its
    // callbacks from inside the call.
    TwnDeliverImageProc deliver = GetHostCallbacks(owner_).deliver;
    if (!deliver)
        return kUnexpected;
    // On a non-zero code the image stays ours, and the next CreateImage or the destructor frees
    // it.
    DWORD code = deliver(rip_);
    if (code == 0) {
        handedOver_ = true;
        rip_ = nullptr;
    }
    return code;
}

int WTwnRImage::SetPalette(const TW_PALETTE8 &source) {
    if (!rip_)
        return kSuccess;
    int count = std::min<int>(source.NumColors, RIP_MAX_PALETTE_ENTRIES);
    RPALETTE *palette = RIPCreatePalette(RIP_PALETTE_COLOR, count);
    if (!palette)
        return kOutOfMemory;
    for (int i = 0; i < count; ++i) {
        const TW_ELEMENT8 &e = source.Colors[i];
        RIPSetPaletteEntry(palette, i, e.Channel1, e.Channel2, e.Channel3);
    }
    RIPDeterminePaletteType(palette);
    // The old palette goes only once the new one is in place, so the image never points at a
    // freed palette.
    RPALETTE *old = RIPGetPalette(rip_);
    if (!RIPSetPalette(rip_, palette)) {
        RIPDestroyPalette(palette);
        return kOutOfMemory;
    }
    // A palette flagged as shared may have other users, so it is left alone.
    if (old && !(RIPGetRIMAGEFlags(rip_) & RIP_RIMAGE_SHAREDPALETTE))
        RIPDestroyPalette(old);
    return kSuccess;
}
