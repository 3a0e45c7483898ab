// Demo step of the font manager's text output: a line of text turned by 15 degrees, drawn by
// XFMOutputTextTrans through a font access on a memory DC of the layer over a 24-bit DIB
// section, in a TrueType face; each glyph is placed along the turned baseline by its advance.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "catalogue_font.h"
#include "demo_step.h"
#include "fontbay/char_metrics.h"
#include "fontbay/fontbay.h"
#include "fontbay/text_output.h"
#include "png_file.h"
#include "tvxutl/cgi.h"
#include "win32/windows.h"

namespace {

constexpr int kWidth = 660, kHeight = 260;
constexpr int kSize = 36;                   // pixels per em
constexpr double kDegrees = 15;             // counter-clockwise, as the eye sees it
constexpr int kAngle = int(kDegrees * 1e6); // the access's escapement, in millionths of a degree
constexpr char kText[] = "Text turned by the font manager";

// A white top-down 24-bit DIB section under a memory DC of the layer, with a dark brush (text
// output takes its colour from the DC's brush).
class TextPicture {
public:
    TextPicture() {
        dc_ = CgiCreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        void *bits = nullptr;
        bitmap_ =
            dc_ ? CreateDIBSection(dc_->hdc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
        bits_ = static_cast<uint8_t *>(bits);
        if (!bitmap_)
            return;
        previous_ = SelectObject(dc_->hdc, bitmap_);
        brush_ = CreateSolidBrush(RGB(30, 50, 120));
        oldBrush_ = SelectObject(dc_->hdc, brush_);
        std::memset(bits_, 0xFF, size_t(stride()) * kHeight);
    }
    ~TextPicture() {
        if (bitmap_) {
            SelectObject(dc_->hdc, oldBrush_);
            DeleteObject(brush_);
            SelectObject(dc_->hdc, previous_);
            DeleteObject(bitmap_);
        }
        if (dc_)
            CgiDeleteDC(dc_);
    }
    TextPicture(const TextPicture &) = delete;
    TextPicture &operator=(const TextPicture &) = delete;

    bool ok() const { return bits_ != nullptr; }
    LPCGIDC dc() const { return dc_; }
    int stride() const { return (kWidth * 3 + 3) & ~3; }
    std::vector<uint8_t> rgb() const {
        GdiFlush();
        std::vector<uint8_t> out(size_t(kWidth) * kHeight * 3);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t *p = bits_ + size_t(y) * stride() + size_t(x) * 3;
                uint8_t *q = out.data() + (size_t(y) * kWidth + x) * 3;
                q[0] = p[2], q[1] = p[1], q[2] = p[0];
            }
        return out;
    }

private:
    LPCGIDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HBRUSH brush_ = nullptr;
    HGDIOBJ previous_ = nullptr, oldBrush_ = nullptr;
    uint8_t *bits_ = nullptr;
};

// Draws the turned line; false when a step fails.
bool draw_turned_line(const TextPicture &picture, const char *family) {
    FMFontId id = demo::catalogue_font(family);
    MATRIX yDown{1, 0, 0, 0, -1, 0}; // the DC's y runs down the picture
    int handle = id > 0 ? XFMBeginFontAccess(picture.dc(), id, 0x40, kSize, &yDown, kAngle, 0) : 0;
    if (!handle) {
        std::printf("   %s: no access\n", family);
        return false;
    }
    std::vector<WORD> codes(kText, kText + std::strlen(kText));
    std::vector<int> advances(codes.size());
    bool ok = XFMGetCharWidths(handle, codes.data(), int(codes.size()), advances.data()) != 0;
    const double turn = kDegrees * std::numbers::pi / 180;
    std::vector<POINT> at;
    double pen = 0;
    for (int advance : advances) {
        at.push_back(POINT{LONG(std::lround(40 + pen * std::cos(turn))),
                           LONG(std::lround(kHeight - 50 - pen * std::sin(turn)))});
        pen += advance;
    }
    ok = ok && XFMOutputTextTrans(handle, int(codes.size()), codes.data(), at.data()) == 1;
    XFMEndFontAccess(handle);
    std::printf("   %s at %d px, turned %.0f degrees: %zu glyphs, %.0f px along the baseline\n",
                family, kSize, kDegrees, codes.size(), pen);
    return ok;
}

bool show_text_output(const demo::Context &context) {
    demo::FontManagerSession fontManager;
    if (!fontManager.ok())
        return false;
    bool ok = false;
    {
        TextPicture picture;
        if (picture.ok() && draw_turned_line(picture, "DejaVu Serif")) {
            std::string out = context.out + "/fontbay_text_output.png";
            std::vector<uint8_t> rgb = picture.rgb();
            ok = demo::write_rgb_png(out, kWidth, kHeight, rgb.data());
            if (ok)
                std::printf("   wrote %s (%d x %d)\n", out.c_str(), kWidth, kHeight);
        }
    }
    return ok;
}

} // namespace

TVX_DEMO_STEP("fontbay: a line of text turned by 15 degrees through the font manager's text output",
              show_text_output)
