// The demo's pictures: a top-down 24-bit DIB section selected into a memory DC of the utility
// library's DC layer, read back as RGB rows for the PNG writer.
#pragma once

#include <cstdint>
#include <vector>

#include "tvxutl/cgi.h"
#include "win32/windows.h"

namespace demo {

// A top-down 24-bit DIB section selected into a memory DC of the layer (a font access takes the
// layer's DC; GDI calls take its HDC).
class DibPicture {
public:
    DibPicture(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        layer_ = CgiCreateCompatibleDC(nullptr);
        dc_ = layer_ ? layer_->hdc : nullptr;
        bitmap_ = dc_ ? CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0) : nullptr;
        if (bitmap_)
            old_ = SelectObject(dc_, bitmap_);
    }
    ~DibPicture() {
        if (bitmap_) {
            SelectObject(dc_, old_);
            DeleteObject(bitmap_);
        }
        if (layer_)
            CgiDeleteDC(layer_);
    }
    DibPicture(const DibPicture &) = delete;
    DibPicture &operator=(const DibPicture &) = delete;

    bool ok() const { return bitmap_ && bits_; }
    HDC dc() const { return dc_; }
    LPCGIDC layer() const { return layer_; }

    // The pixels as RGB rows, top first.
    std::vector<uint8_t> rgb() const {
        GdiFlush();
        size_t stride = (size_t(width_) * 3 + 3) & ~size_t(3);
        std::vector<uint8_t> out(size_t(width_) * height_ * 3);
        const auto *src = static_cast<const uint8_t *>(bits_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const uint8_t *p = src + y * stride + x * 3;
                uint8_t *q = &out[(size_t(y) * width_ + x) * 3];
                q[0] = p[2], q[1] = p[1], q[2] = p[0];
            }
        return out;
    }

private:
    int width_, height_;
    LPCGIDC layer_ = nullptr;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void *bits_ = nullptr;
};

} // namespace demo
