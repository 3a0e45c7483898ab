// Demo step of the font manager's outlines: the glyph outlines of "Fontbay" in a TrueType face
// and in a Type 1 face (through the type manager), taken as curve nodes in the utility library's
// memory blocks through a font access, kerned, and filled as paths into a 24-bit DIB section that
// is written as a PNG.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catalogue_font.h"
#include "demo_step.h"
#include "dib_picture.h"
#include "fontbay/char_metrics.h"
#include "fontbay/fontbay.h"
#include "fontbay/glyph_outline.h"
#include "png_file.h"
#include "tvxutl/memman.h"
#include "win32/windows.h"

namespace {

constexpr int kWidth = 560, kHeight = 330, kMargin = 30;
constexpr int kRequestedSize = 1000; // outlines in thousandths of the em
constexpr double kPixelsPerUnit = 0.12;
constexpr char kText[] = "Fontbay";

// Adds one outline memory block (count, padding, points, node types; y up) to the DC's path at
// the pen position; the number of nodes.
int add_outline(HDC dc, const uint8_t *block, int penX, int baseline) {
    uint16_t n;
    std::memcpy(&n, block, 2);
    const uint8_t *types = block + 4 + 8 * size_t(n);
    auto device = [&](int i) {
        int32_t xy[2];
        std::memcpy(xy, block + 4 + 8 * size_t(i), 8);
        return POINT{LONG(penX + std::lround(xy[0] * kPixelsPerUnit)),
                     LONG(baseline - std::lround(xy[1] * kPixelsPerUnit))};
    };
    for (int i = 0; i < n;) {
        BYTE kind = types[i] & 0xC0;
        POINT p = device(i);
        if (kind == 0x00) {
            if (i > 0)
                CloseFigure(dc);
            MoveToEx(dc, p.x, p.y, nullptr);
            ++i;
        } else if (kind == 0x40) {
            LineTo(dc, p.x, p.y);
            ++i;
        } else if (kind == 0xC0 && i + 2 < n) {
            POINT curve[3] = {p, device(i + 1), device(i + 2)};
            PolyBezierTo(dc, curve, 3);
            i += 3;
        } else {
            ++i;
        }
    }
    if (n)
        CloseFigure(dc);
    return n;
}

// Fills the outlines of the text in one face at the baseline; false when a step fails.
bool draw_word(HDC dc, const char *family, const char *kind, int baseline, COLORREF colour) {
    FMFontId id = demo::catalogue_font(family);
    int handle = id > 0 ? XFMBeginFontAccess(nullptr, id, 0x40, kRequestedSize, nullptr, 0, 0) : 0;
    if (!handle) {
        std::printf("   %-8s %s: no access\n", kind, family);
        return false;
    }
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    SetPolyFillMode(dc, WINDING);
    int penUnits = 0, nodes = 0;
    bool ok = BeginPath(dc) != FALSE;
    for (size_t i = 0; ok && i < std::strlen(kText); ++i) {
        MEMHANDLE block = nullptr;
        UINT c = BYTE(kText[i]);
        if (!XFMGetCharOutline(handle, c, nullptr, &block)) {
            ok = false;
            break;
        }
        auto *bytes = static_cast<const uint8_t *>(MEMMANLock(nullptr, block));
        nodes +=
            add_outline(dc, bytes, kMargin + int(std::lround(penUnits * kPixelsPerUnit)), baseline);
        MEMMANUnlock(nullptr, block);
        MEMMANUnlockFree(nullptr, block); // the locked block the export handed over
        // The advance, kerned with the next letter.
        int advance = 0;
        WORD code = WORD(c);
        ok = (i + 1 < std::strlen(kText)
                  ? XFMGetNormalCharSpacing(handle, c, BYTE(kText[i + 1]), &advance)
                  : XFMGetCharWidths(handle, &code, 1, &advance)) &&
             ok;
        penUnits += advance;
    }
    ok = EndPath(dc) && ok;
    ok = FillPath(dc) && ok;
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    XFMEndFontAccess(handle);
    std::printf("   %-8s %-16s %d nodes, %d units wide at size %d\n", kind, family, nodes, penUnits,
                kRequestedSize);
    return ok;
}

bool fill_outlines(const demo::Context &context) {
    demo::FontManagerSession fontManager;
    if (!fontManager.ok())
        return false;
    bool ok = false;
    {
        demo::DibPicture picture(kWidth, kHeight);
        if (picture.ok()) {
            HDC dc = picture.dc();
            PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
            ok = draw_word(dc, "DejaVu Serif", "TrueType", kMargin + 110, RGB(20, 40, 110));
            bool type1 = draw_word(dc, "URW Bookman", "Type 1", kMargin + 260, RGB(120, 30, 20));
            if (!type1)
                std::printf("   the Type 1 word is left out (no type manager face)\n");
            std::string out = context.out + "/fontbay_outlines.png";
            std::vector<uint8_t> rgb = picture.rgb();
            if (demo::write_rgb_png(out, kWidth, kHeight, rgb.data()))
                std::printf("   filled outlines of \"%s\": %s (%d x %d)\n", kText, out.c_str(),
                            kWidth, kHeight);
            else
                ok = false;
        }
    }
    return ok;
}

} // namespace

TVX_DEMO_STEP("fontbay: the outlines of a word in a TrueType and a Type 1 face, filled",
              fill_outlines)
