// scanlink: a page sent by memory transfer, strip by strip as a scanner sends it (rows top
// first, R, G, B), assembled into a raster image, handed to this host and saved as a BMP.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "demo_step.h"
#include "host_callbacks.h"
#include "raster_image.h"
#include "result_codes.h"
#include "win32/bytes.h"

namespace {

constexpr TW_INT32 kWidth = 850, kHeight = 1100; // a letter page at 100 dpi
constexpr TW_UINT32 kBytesPerRow = 4 * ((24 * kWidth + 31) / 32);
constexpr TW_UINT32 kStripBytes = 64 * 1024;

RIMAGE *received = nullptr;

DWORD take_image(RIMAGE *image) {
    received = image;
    return 0;
}

// What the scanner sees at (x, y), y from the top: a colour wash with a dark ring.
void scanned_pixel(int x, int y, uint8_t *rgb) {
    double dx = x - kWidth / 2.0, dy = y - kHeight / 2.0;
    bool ring = std::fabs(std::hypot(dx, dy) - 300) < 12;
    rgb[0] = ring ? 40 : uint8_t(255 * x / kWidth);
    rgb[1] = ring ? 40 : uint8_t(255 * y / kHeight);
    rgb[2] = ring ? 90 : 200;
}

// A 24-bit BMP: the image's rows are already bottom-up and padded as BMP rows are.
bool save_bmp(const RIMAGE *image, const std::string &path) {
    LONG w = RIPGetImageWidth(image), h = RIPGetImageHeight(image);
    size_t stride = (size_t(w) * 24 + 31) / 32 * 4, pixels = stride * size_t(h);
    std::vector<uint8_t> file(54 + pixels);
    uint8_t *p = file.data();
    p[0] = 'B';
    p[1] = 'M';
    tvx::bytes::put_u32(p + 2, uint32_t(file.size()));
    tvx::bytes::put_u32(p + 10, 54);
    tvx::bytes::put_u32(p + 14, 40);
    tvx::bytes::put_u32(p + 18, uint32_t(w));
    tvx::bytes::put_u32(p + 22, uint32_t(h));
    tvx::bytes::put_u16(p + 26, 1);
    tvx::bytes::put_u16(p + 28, 24);
    tvx::bytes::put_u32(p + 34, uint32_t(pixels));
    tvx::bytes::put_u32(p + 38, uint32_t(RIPGetHRes(image) / 1000));
    tvx::bytes::put_u32(p + 42, uint32_t(RIPGetVRes(image) / 1000));
    if (!RIPGetImageData(image, 0, 0, w, h, p + 54))
        return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(file.data()), std::streamsize(file.size()));
    return bool(out);
}

bool assemble_page(const demo::Context &context) {
    twn::SetHostCallbacks(&received, {&take_image, nullptr, nullptr});
    WTwnRImage target(&received);
    TW_IMAGEINFO info{};
    info.XResolution = info.YResolution = TW_FIX32{100, 0};
    info.ImageWidth = kWidth;
    info.ImageLength = kHeight;
    info.SamplesPerPixel = 3;
    info.BitsPerPixel = 24;
    info.PixelType = TWPT_RGB;
    target.SetImageInfo(info);
    if (int code = target.CreateImage()) {
        std::printf("   CreateImage gave %d\n", code);
        return false;
    }
    std::vector<uint8_t> buffer(kStripBytes);
    TW_UINT32 rowsPerStrip = kStripBytes / kBytesPerRow, strips = 0;
    for (TW_UINT32 y = 0; y < TW_UINT32(kHeight); y += rowsPerStrip, ++strips) {
        TW_IMAGEMEMXFER strip{};
        strip.BytesPerRow = kBytesPerRow;
        strip.Columns = kWidth;
        strip.Rows = std::min(rowsPerStrip, TW_UINT32(kHeight) - y);
        strip.YOffset = y;
        strip.BytesWritten = strip.Rows * kBytesPerRow;
        strip.Memory = TW_MEMORY{TWMF_APPOWNS | TWMF_POINTER, kStripBytes, buffer.data()};
        for (TW_UINT32 r = 0; r < strip.Rows; ++r)
            for (int x = 0; x < kWidth; ++x)
                scanned_pixel(x, int(y + r), buffer.data() + r * kBytesPerRow + 3 * x);
        if (int code = target.AddStrip(buffer.data(), strip)) {
            std::printf("   AddStrip gave %d\n", code);
            return false;
        }
    }
    if (target.DeliverImage() != 0 || !received)
        return false;
    std::string path = context.out + "/scanlink_page.bmp";
    bool saved = save_bmp(received, path);
    std::printf("   %d x %d RGB page from %u strips of 64 KB, %u bytes per row -> %s\n", kWidth,
                kHeight, strips, kBytesPerRow, saved ? path.c_str() : "(not saved)");
    RIPDestroyImage(received); // the host's image
    received = nullptr;
    twn::RemoveHostCallbacks(&received);
    return saved;
}

} // namespace

TVX_DEMO_STEP("scanlink: a page assembled from memory-transfer strips", assemble_page)
