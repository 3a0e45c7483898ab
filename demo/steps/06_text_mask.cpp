// Demo step of the font manager's text masks: a sentence in a TrueType face and in a Type 1 face
// (through the type manager) rendered by XFMGetTextMask into one 8-bit grey mask, each glyph at
// its advance along its baseline, and the mask written as a PNG (white where the text is).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue_font.h"
#include "demo_step.h"
#include "dib_picture.h"
#include "fontbay/char_metrics.h"
#include "fontbay/fontbay.h"
#include "fontbay/text_output.h"
#include "png_file.h"
#include "win32/windows.h"

namespace {

constexpr int kWidth = 620, kHeight = 150, kMargin = 24;
constexpr int kSize = 30; // pixels per em
constexpr char kText[] = "Grey levels of a text mask";

// The caller's mask: the header, then bottom-up 8-bit rows.
class GreyMask {
public:
    GreyMask() : block_(sizeof(BITMAPINFOHEADER) + stride() * kHeight, 0) {
        BITMAPINFOHEADER h{sizeof(BITMAPINFOHEADER), kWidth, kHeight, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
        std::memcpy(block_.data(), &h, sizeof h);
    }
    void *get() { return block_.data(); }
    static size_t stride() { return (size_t(kWidth) + 3) & ~size_t(3); }
    // The mask as RGB rows, top first.
    std::vector<uint8_t> rgb() const {
        std::vector<uint8_t> out(size_t(kWidth) * kHeight * 3);
        for (int y = 0; y < kHeight; ++y) {
            const uint8_t *row =
                block_.data() + sizeof(BITMAPINFOHEADER) + size_t(kHeight - 1 - y) * stride();
            for (int x = 0; x < kWidth; ++x)
                std::memset(&out[(size_t(y) * kWidth + x) * 3], row[x], 3);
        }
        return out;
    }

private:
    std::vector<uint8_t> block_;
};

// Adds the sentence in one face on one baseline to the mask; false when a step fails.
bool mask_sentence(const demo::DibPicture &picture, GreyMask &mask, const char *family,
                   const char *kind, int baseline) {
    FMFontId id = demo::catalogue_font(family);
    MATRIX yDown{1, 0, 0, 0, -1, 0}; // the DC's y runs down the picture
    int handle = id > 0 ? XFMBeginFontAccess(picture.layer(), id, 0x40, kSize, &yDown, 0, 0) : 0;
    if (!handle) {
        std::printf("   %-8s %s: no access\n", kind, family);
        return false;
    }
    std::vector<WORD> codes(kText, kText + std::strlen(kText));
    std::vector<int> advances(codes.size());
    bool ok = XFMGetCharWidths(handle, codes.data(), int(codes.size()), advances.data()) != 0;
    std::vector<POINT> at;
    int pen = kMargin;
    for (int advance : advances) {
        at.push_back({pen, baseline});
        pen += advance;
    }
    ok = ok && XFMGetTextMask(handle, int(codes.size()), codes.data(), at.data(), mask.get()) == 1;
    XFMEndFontAccess(handle);
    std::printf("   %-8s %-16s %zu glyphs at %d px, %d px wide%s\n", kind, family, codes.size(),
                kSize, pen - kMargin, ok ? "" : ": no mask");
    return ok;
}

bool write_text_mask(const demo::Context &context) {
    demo::FontManagerSession fontManager;
    if (!fontManager.ok())
        return false;
    bool ok = false;
    {
        demo::DibPicture picture(kWidth, kHeight); // the device the mask's pixels belong to
        GreyMask mask;
        if (picture.ok()) {
            ok = mask_sentence(picture, mask, "DejaVu Sans", "TrueType", 60);
            if (!mask_sentence(picture, mask, "URW Bookman", "Type 1", 115))
                std::printf("   the Type 1 line is left out (no type manager face)\n");
            std::string out = context.out + "/fontbay_text_mask.png";
            std::vector<uint8_t> rgb = mask.rgb();
            if (ok && demo::write_rgb_png(out, kWidth, kHeight, rgb.data()))
                std::printf("   wrote %s (%d x %d)\n", out.c_str(), kWidth, kHeight);
            else
                ok = false;
        }
    }
    return ok;
}

} // namespace

TVX_DEMO_STEP("fontbay: a sentence in a TrueType and a Type 1 face rendered into a text mask",
              write_text_mask)
