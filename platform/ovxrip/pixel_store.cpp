// Pixel store helpers shared by every ovxrip operation.
#include "pixel_store.h"

#include <atomic>
#include <cstring>
#include <new>

#include "ovxrip/live_objects.h"
#include "tvxplat/faults.h"

namespace ovxrip {

namespace {
std::atomic<size_t> liveImages{0};
std::atomic<size_t> livePalettes{0};
} // namespace

int bits_of_type(int type) {
    switch (type) {
    case RIP_IMAGE_RGB24:
        return 24;
    case RIP_IMAGE_CMYK32:
        return 32;
    case RIP_IMAGE_GRAY8:
        return 8;
    case RIP_IMAGE_BW:
        return 1;
    case RIP_IMAGE_RGB48:
        return 48;
    case RIP_IMAGE_GRAY16:
        return 16;
    default:
        return 0;
    }
}

uint64_t packed_row_bytes(int64_t width, int bitsPerPixel) {
    return (uint64_t(width) * uint64_t(bitsPerPixel) + 7) / 8;
}

uint64_t padded_row_bytes(int64_t width, int bitsPerPixel) {
    if (width <= 0 || bitsPerPixel <= 0 || width > RIP_MAX_IMAGE_BYTES)
        return 0;
    uint64_t bytes = (uint64_t(width) * uint64_t(bitsPerPixel) + 31) / 32 * 4;
    return bytes > RIP_MAX_IMAGE_BYTES ? 0 : bytes;
}

RIMAGE *make_image(int type, LONG width, LONG height, int bitsPerPixel) {
    uint64_t stride = padded_row_bytes(width, bitsPerPixel);
    if (stride == 0 || height <= 0 || uint64_t(height) > RIP_MAX_IMAGE_BYTES / stride)
        return nullptr;
    if (TvxFaultShouldFail(TVX_FAULT_HEAP_ALLOC))
        return nullptr;
    auto *image = new (std::nothrow) RIMAGE;
    if (!image)
        return nullptr;
    try {
        image->pixels.assign(size_t(stride * uint64_t(height)), 0);
    } catch (const std::bad_alloc &) {
        delete image;
        return nullptr;
    }
    image->type = type;
    image->width = width;
    image->height = height;
    image->bitsPerPixel = bitsPerPixel;
    image->stride = size_t(stride);
    image->clip = RRect{0, height - 1, width - 1, 0};
    ++liveImages;
    return image;
}

void free_image(RIMAGE *image) {
    if (!image)
        return;
    --liveImages;
    delete image;
}

RPALETTE *make_palette(int type, int count) {
    if (count < 0 || count > RIP_MAX_PALETTE_ENTRIES || TvxFaultShouldFail(TVX_FAULT_HEAP_ALLOC))
        return nullptr;
    auto *palette = new (std::nothrow) RPALETTE;
    if (!palette)
        return nullptr;
    palette->type = type;
    palette->entries.assign(size_t(count), {0, 0, 0});
    ++livePalettes;
    return palette;
}

void free_palette(RPALETTE *palette) {
    if (!palette)
        return;
    --livePalettes;
    delete palette;
}

uint64_t get_pixel(const RIMAGE &image, LONG x, LONG y) {
    const uint8_t *r = row(image, y);
    int bits = image.bitsPerPixel;
    if (bits < 8) {
        size_t bit = size_t(x) * size_t(bits);
        unsigned shift = unsigned(8 - bits - int(bit % 8));
        return (r[bit / 8] >> shift) & ((1u << bits) - 1);
    }
    const uint8_t *p = r + size_t(x) * size_t(bits / 8);
    uint64_t value = 0;
    for (int i = bits / 8 - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

void set_pixel(RIMAGE &image, LONG x, LONG y, uint64_t value) {
    uint8_t *r = row(image, y);
    int bits = image.bitsPerPixel;
    if (bits < 8) {
        size_t bit = size_t(x) * size_t(bits);
        unsigned shift = unsigned(8 - bits - int(bit % 8));
        unsigned mask = ((1u << bits) - 1) << shift;
        r[bit / 8] = uint8_t((r[bit / 8] & ~mask) | ((unsigned(value) << shift) & mask));
        return;
    }
    uint8_t *p = r + size_t(x) * size_t(bits / 8);
    for (int i = 0; i < bits / 8; ++i, value >>= 8)
        p[i] = uint8_t(value);
}

void copy_bits(uint8_t *dst, size_t dstBit, const uint8_t *src, size_t srcBit, size_t count,
               bool invert) {
    if (dstBit % 8 == 0 && srcBit % 8 == 0) {
        dst += dstBit / 8;
        src += srcBit / 8;
        size_t whole = count / 8;
        if (invert)
            for (size_t i = 0; i < whole; ++i)
                dst[i] = uint8_t(~src[i]);
        else
            std::memcpy(dst, src, whole);
        if (size_t rest = count % 8) {
            uint8_t mask = uint8_t(0xFF << (8 - rest));
            uint8_t bits = invert ? uint8_t(~src[whole]) : src[whole];
            dst[whole] = uint8_t((dst[whole] & ~mask) | (bits & mask));
        }
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        size_t s = srcBit + i, d = dstBit + i;
        unsigned bit = ((src[s / 8] >> (7 - s % 8)) & 1u) ^ (invert ? 1u : 0u);
        uint8_t mask = uint8_t(0x80u >> (d % 8));
        dst[d / 8] = uint8_t(bit ? dst[d / 8] | mask : dst[d / 8] & ~mask);
    }
}

} // namespace ovxrip

extern "C" {
TVX_EXPORT size_t TvxRipLiveImages(void) {
    return ovxrip::liveImages;
}
TVX_EXPORT size_t TvxRipLivePalettes(void) {
    return ovxrip::livePalettes;
}
}
