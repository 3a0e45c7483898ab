// Shared pieces of the GDI drawing tests: a memory DC over a DIB section whose pixels the test
// reads and writes directly, and the pixel formulas the tests check against.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tvxplat/testing.h"
#include "win32/windows.h"

namespace raster_test {

// A memory DC with a DIB section of `bits` per pixel selected; released at the end of the scope.
class Canvas {
public:
    Canvas(int width, int height, int bits, bool topDown = true, std::vector<COLORREF> colors = {})
        : width_(width), height_(height), bits_(bits), top_down_(topDown) {
        std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        auto *bmi = reinterpret_cast<BITMAPINFO *>(info.data());
        bmi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi->bmiHeader.biWidth = width;
        bmi->bmiHeader.biHeight = topDown ? -height : height;
        bmi->bmiHeader.biPlanes = 1;
        bmi->bmiHeader.biBitCount = WORD(bits);
        bmi->bmiHeader.biCompression = BI_RGB;
        if (bits <= 8 && colors.empty())
            for (int i = 0; i < (1 << bits); ++i)
                colors.push_back(bits == 1 ? (i ? RGB(255, 255, 255) : 0)
                                           : RGB(i * 255 / ((1 << bits) - 1), (i * 37) & 255,
                                                 255 - i * 255 / ((1 << bits) - 1)));
        bmi->bmiHeader.biClrUsed = DWORD(colors.size());
        for (size_t i = 0; i < colors.size(); ++i)
            bmi->bmiColors[i] = {GetBValue(colors[i]), GetGValue(colors[i]), GetRValue(colors[i]),
                                 0};
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, bmi, DIB_RGB_COLORS, reinterpret_cast<void **>(&pixels_),
                                   nullptr, 0);
        EXPECT_NE(bitmap_, nullptr);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    uint8_t *pixels() const { return pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return ((width_ * bits_ + 31) / 32) * 4; }
    uint8_t *row(int y) const {
        return pixels_ + size_t(top_down_ ? y : height_ - 1 - y) * stride();
    }

    // The raw pixel value as memory holds it (24 bits: blue | green << 8 | red << 16).
    uint32_t raw(int x, int y) const {
        const uint8_t *r = row(y);
        switch (bits_) {
        case 1:
            return (r[x / 8] >> (7 - x % 8)) & 1;
        case 4:
            return x % 2 ? r[x / 2] & 15 : r[x / 2] >> 4;
        case 8:
            return r[x];
        case 16:
            return uint32_t(r[2 * x]) | uint32_t(r[2 * x + 1]) << 8;
        case 24:
            return uint32_t(r[3 * x]) | uint32_t(r[3 * x + 1]) << 8 | uint32_t(r[3 * x + 2]) << 16;
        default: {
            uint32_t v;
            std::memcpy(&v, r + 4 * x, 4);
            return v;
        }
        }
    }
    void set_raw(int x, int y, uint32_t v) {
        uint8_t *r = row(y);
        switch (bits_) {
        case 1:
            r[x / 8] = uint8_t((r[x / 8] & ~(0x80 >> (x % 8))) | ((v & 1) << (7 - x % 8)));
            break;
        case 8:
            r[x] = uint8_t(v);
            break;
        case 16:
            r[2 * x] = uint8_t(v);
            r[2 * x + 1] = uint8_t(v >> 8);
            break;
        case 24:
            r[3 * x] = uint8_t(v);
            r[3 * x + 1] = uint8_t(v >> 8);
            r[3 * x + 2] = uint8_t(v >> 16);
            break;
        case 32:
            std::memcpy(r + 4 * x, &v, 4);
            break;
        default:
            break;
        }
    }
    void fill(uint32_t v) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                set_raw(x, y, v);
    }
    // Pixels whose raw value differs from `background`, as (x, y) pairs.
    std::vector<std::pair<int, int>> changed(uint32_t background) const {
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (raw(x, y) != background)
                    out.push_back({x, y});
        return out;
    }

private:
    int width_, height_, bits_;
    bool top_down_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    uint8_t *pixels_ = nullptr;
};

// Bit i of a ternary code for pattern, source and destination bits p, s, d: i = 4p + 2s + d,
// computed bit by bit over the low `bits` bits.
inline uint32_t ternary(uint8_t code, uint32_t d, uint32_t s, uint32_t p, int bits = 24) {
    uint32_t r = 0;
    for (int bit = 0; bit < bits; ++bit) {
        int i = 4 * ((p >> bit) & 1) + 2 * ((s >> bit) & 1) + ((d >> bit) & 1);
        r |= uint32_t((code >> i) & 1) << bit;
    }
    return r;
}

// A 24-bit raw value of a colour.
inline uint32_t raw24(COLORREF c) {
    return uint32_t(GetBValue(c)) | uint32_t(GetGValue(c)) << 8 | uint32_t(GetRValue(c)) << 16;
}

using RasterTest = tvx::testing::PlatformTest;

} // namespace raster_test
