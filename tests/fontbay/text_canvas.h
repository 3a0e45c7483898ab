// A white top-down 24-bit DIB section under a memory DC of the layer for text output to draw
// into, read back pixel by pixel; shared by the text output tests and benchmark.
#pragma once

#include <cstdint>
#include <cstring>

#include "fontbay/access_slots.h"
#include "fontbay/fontbay.h"
#include "tvxutl/cgi.h"
#include "win32/gdi32.h"

namespace fontbay::testing {

// A white top-down 24-bit DIB section under a memory DC of the layer, with the black brush.
class TextCanvas {
public:
    TextCanvas(int width, int height) : width_(width), height_(height) {
        dc_ = CgiCreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        void *bits = nullptr;
        bitmap_ = CreateDIBSection(dc_->hdc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<uint8_t *>(bits);
        previous_ = SelectObject(dc_->hdc, bitmap_);
        // Text takes its colour from the brush: black, where a new DC has white.
        SelectObject(dc_->hdc, GetStockObject(BLACK_BRUSH));
        std::memset(bits_, 0xFF, size_t(stride()) * height);
    }
    ~TextCanvas() {
        // An access on the canvas ends before its DC goes.
        for (int h = 1; h <= kFMSlotCount; ++h)
            while (XFMGetCgiDC(h) == dc_ && XFMEndFontAccess(h)) {
            }
        SelectObject(dc_->hdc, previous_);
        DeleteObject(bitmap_);
        CgiDeleteDC(dc_);
    }
    TextCanvas(const TextCanvas &) = delete;
    TextCanvas &operator=(const TextCanvas &) = delete;

    LPCGIDC dc() const { return dc_; }
    int stride() const { return (width_ * 3 + 3) & ~3; }
    // Blue, green, red of a pixel as one value.
    uint32_t at(int x, int y) const {
        const uint8_t *p = bits_ + size_t(y) * stride() + size_t(x) * 3;
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
    int grey(int x, int y) const { return bits_[size_t(y) * stride() + size_t(x) * 3 + 1]; }
    int inked() const {
        int n = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                n += at(x, y) != 0xFFFFFF;
        return n;
    }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    LPCGIDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    uint8_t *bits_ = nullptr;
};

} // namespace fontbay::testing
