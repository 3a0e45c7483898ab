// Runs drawn through glyph images: one compositing pass per grey run, monochrome bitmaps put on
// through a memory DC with the brush or in two blits for a colour, and grey images composed
// into a caller's mask. Each image is fetched again just before it is drawn: a payload is only
// valid until the next store into the glyph cache.
#include "fontbay/glyph_runs.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "fontbay/access_slots.h"
#include "fontbay/char_metrics.h"
#include "fontbay/coverage_composite.h"
#include "fontbay/font_access.h"
#include "fontbay/glyph_bitmaps.h"
#include "fontbay/text_output.h"
#include "tvxutl/cgi.h"
#include "tvxutl/matrix.h"
#include "tvxutl/utlstr.h"

namespace {

constexpr WORD kFirstInkCode = 33;         // codes below are never drawn
constexpr DWORD kBrushWhereInk = 0xB8074A; // the brush where the source is 0, else the device
constexpr DWORD kInvertedBrushWhereInk = 0x8B0666; // the inverted brush where the source is 0
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The codes of the access's font that a run draws: those from the first inked code to the font's
// last, or every code in glyph-index mode.
struct DrawnCodes {
    int first = 0, last = 0;
    bool glyphMode = false;
    bool drawn(WORD code) const {
        return glyphMode || (int(code) >= std::max<int>(first, kFirstInkCode) && int(code) <= last);
    }
};
std::optional<DrawnCodes> drawn_codes(int slot) {
    DrawnCodes d;
    if (!XFMGetFontCharRange(slot + 1, &d.first, &d.last, nullptr))
        return std::nullopt;
    d.glyphMode = FMGlyphOutputOn(FMSlotAt(slot));
    return d;
}

// The logical rectangle of a glyph's image drawn at a logical position: the position goes to the
// device, the image's corner and size are added there, and the box comes back.
bool image_rect(LPCGIDC dc, POINT at, const FMGlyphImageHeader &h, RECT *out) {
    if (!CgiLPtoDP(dc, &at, 1))
        return false;
    POINT corners[2] = {{at.x + h.left, at.y + h.top},
                        {at.x + h.left + h.width, at.y + h.top + h.height}};
    if (!CgiDPtoLP(dc, corners, 2))
        return false;
    *out = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    return true;
}

// The run's images made before anything is drawn, so that a glyph that cannot be had fails the
// run untouched.
bool make_images(int slot, const DrawnCodes &d, int count, const WORD *codes) {
    for (int i = 0; i < count; ++i) {
        FMGlyphImageHeader h;
        FMGlyphPayload p{};
        if (d.drawn(codes[i]) && !FMGlyphImage(slot, codes[i], &h, &p))
            return false;
    }
    return true;
}

// An open compositing pass, closed when the holder goes.
class CompositePass {
public:
    CompositePass(LPCGIDC dc, const FMTextImage &image, DWORD rop, COLORREF colour)
        : dc_(dc), open_(FMBeginComposite(dc, image ? image.image : nullptr,
                                          image ? image.rectangle : nullptr, rop, colour) != 0) {}
    ~CompositePass() {
        if (open_)
            FMEndComposite(dc_);
    }
    CompositePass(const CompositePass &) = delete;
    CompositePass &operator=(const CompositePass &) = delete;
    bool open() const { return open_; }

private:
    LPCGIDC dc_;
    bool open_;
};

RECT normalised_device(LPCGIDC dc, const RECT &r) {
    POINT p[2] = {{r.left, r.top}, {r.right, r.bottom}};
    CgiLPtoDP(dc, p, 2);
    return {std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x),
            std::max(p[0].y, p[1].y)};
}

// The caller's image stretched over its rectangle in the device's own pixel format, cut to the
// DC's clip box, and the logical rectangle it covers: the fill of a grey run, which the blends
// read pixel for pixel from the corner of that rectangle.
struct DeviceImage {
    FMPackedImage pixels;
    RECT rect{};
};
std::optional<DeviceImage> device_image(LPCGIDC dc, const FMTextImage &image) {
    RECT clip{};
    if (CgiGetClipBox(dc, &clip) == ERROR)
        return std::nullopt;
    RECT whole = normalised_device(dc, *image.rectangle);
    RECT box = normalised_device(dc, clip);
    RECT cut{std::max(box.left, whole.left), std::max(box.top, whole.top),
             std::min(box.right, whole.right), std::min(box.bottom, whole.bottom)};
    DeviceImage out;
    if (cut.left >= cut.right || cut.top >= cut.bottom)
        return out;
    int w = cut.right - cut.left, h = cut.bottom - cut.top;
    LPCGIDC mem = CgiCreateCompatibleDC(dc);
    HBITMAP bitmap = mem ? CreateCompatibleBitmap(dc->hdc, w, h) : nullptr;
    if (bitmap) {
        HGDIOBJ old = SelectObject(mem->hdc, bitmap);
        RECT at{whole.left - cut.left, whole.top - cut.top, whole.right - cut.left,
                whole.bottom - cut.top};
        bool put = FMStretchImage(mem->hdc, FMTextImage{&at, image.image}, SRCCOPY);
        SelectObject(mem->hdc, old);
        // Read as the pass reads its captures: through the system palette on palette devices.
        HPALETTE palette = FMCopySystemPalette(dc);
        if (put)
            out.pixels = FMPackedImageFromBitmap(bitmap, palette);
        if (palette)
            DeleteObject(palette);
        DeleteObject(bitmap);
    }
    if (mem)
        CgiDeleteDC(mem);
    if (!out.pixels)
        return std::nullopt;
    POINT corners[2] = {{cut.left, cut.top}, {cut.right, cut.bottom}};
    CgiDPtoLP(dc, corners, 2);
    out.rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    return out;
}

int draw_grey(int slot, const DrawnCodes &d, int count, const WORD *codes, const POINT *positions,
              const FMTextImage &image, COLORREF colour, DWORD rop) {
    LPCGIDC dc = FMSlotAt(slot).dc;
    std::optional<DeviceImage> fill;
    if (image) {
        fill = device_image(dc, image);
        if (!fill)
            return 0;
        if (!fill->pixels)
            return 1; // the image lies outside the clip box: nothing shows
    }
    FMTextImage shown = fill ? FMTextImage{&fill->rect, fill->pixels.info()} : FMTextImage{};
    CompositePass pass(dc, shown, rop, colour);
    if (!pass.open())
        return 0;
    for (int i = 0; i < count; ++i) {
        if (!d.drawn(codes[i]))
            continue;
        FMGlyphImageHeader h;
        FMGlyphPayload p{};
        if (!FMGlyphImage(slot, codes[i], &h, &p))
            return 0;
        if (!p.words[2])
            continue;
        RECT r;
        if (!image_rect(dc, positions[i], h, &r) ||
            !FMBlitMask(dc, r.left, r.top, r.right, r.bottom, FMGlyphCoverage(h, p)))
            return 0;
    }
    return 1;
}

// The DC state that monochrome blits change (stretch mode, text and background colours), put
// back when the holder goes.
class MonoBlitState {
public:
    explicit MonoBlitState(HDC dc)
        : dc_(dc), stretch_(SetStretchBltMode(dc, COLORONCOLOR)), text_(SetTextColor(dc, kBlack)),
          background_(SetBkColor(dc, kWhite)) {}
    ~MonoBlitState() {
        SetBkColor(dc_, background_);
        SetTextColor(dc_, text_);
        if (stretch_)
            SetStretchBltMode(dc_, stretch_);
    }
    MonoBlitState(const MonoBlitState &) = delete;
    MonoBlitState &operator=(const MonoBlitState &) = delete;
    // The colours that a monochrome source's 0 bits (ink) and 1 bits take.
    void colours(COLORREF ink, COLORREF paper) {
        SetTextColor(dc_, ink);
        SetBkColor(dc_, paper);
    }

private:
    HDC dc_;
    int stretch_;
    COLORREF text_, background_;
};

// A memory DC compatible with the access's DC, for the glyph bitmaps to be selected into.
class GlyphDc {
public:
    explicit GlyphDc(LPCGIDC dc) : dc_(CgiCreateCompatibleDC(dc)) {}
    ~GlyphDc() {
        if (!dc_)
            return;
        if (previous_)
            SelectObject(dc_->hdc, previous_);
        CgiDeleteDC(dc_);
    }
    GlyphDc(const GlyphDc &) = delete;
    GlyphDc &operator=(const GlyphDc &) = delete;
    LPCGIDC get() const { return dc_; }
    bool select(HBITMAP bitmap) {
        HGDIOBJ old = SelectObject(dc_->hdc, bitmap);
        if (!old || old == HGDI_ERROR)
            return false;
        if (!previous_)
            previous_ = old;
        return true;
    }

private:
    LPCGIDC dc_;
    HGDIOBJ previous_ = nullptr;
};

bool draws_on_dib_section(HDC dc) {
    HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    DIBSECTION section{};
    return bitmap && GetObjectA(bitmap, sizeof section, &section) == int(sizeof section);
}

// A colour other than black becomes the brush where the device would not take the two blits
// faithfully: a memory DC over a DIB section on the older platform, and any device that is not
// a raster display.
COLORREF mono_colour(LPCGIDC dc, COLORREF colour) {
    if (colour == kFMBrushColour || colour == kBlack)
        return colour;
    if ((!UTLIsPlatformNT() && draws_on_dib_section(dc->hdc)) ||
        CgiGetDeviceCaps(dc, TECHNOLOGY) != DT_RASDISPLAY)
        return kFMBrushColour;
    return colour;
}

bool blit_glyph(LPCGIDC dc, GlyphDc &glyphs, MonoBlitState &state, const RECT &r,
                const FMGlyphImageHeader &h, COLORREF colour, DWORD rop) {
    auto put = [&](DWORD code) {
        return CgiStretchBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, glyphs.get(), 0,
                             0, h.width, h.height, code) != 0;
    };
    state.colours(kBlack, kWhite);
    if (colour == kFMBrushColour)
        return put(rop == NOTSRCCOPY ? kInvertedBrushWhereInk : kBrushWhereInk);
    if (!put(SRCAND))
        return false;
    if (colour == kBlack)
        return true;
    state.colours(colour, kBlack);
    return put(SRCPAINT);
}

int draw_mono(int slot, const DrawnCodes &d, int count, const WORD *codes, const POINT *positions,
              const FMTextImage &image, COLORREF colour, DWORD rop) {
    LPCGIDC dc = FMSlotAt(slot).dc;
    HDC hdc = dc->hdc;
    if (image) {
        if (!FMInvertImage(hdc, image))
            return 0;
        colour = kBlack;
    }
    colour = mono_colour(dc, colour);
    int ok = 1;
    {
        GlyphDc glyphs(dc);
        MonoBlitState state(hdc);
        if (!glyphs.get())
            ok = 0;
        for (int i = 0; i < count && ok; ++i) {
            if (!d.drawn(codes[i]))
                continue;
            FMGlyphImageHeader h;
            FMGlyphPayload p{};
            if (!FMGlyphImage(slot, codes[i], &h, &p)) {
                ok = 0;
                break;
            }
            if (!p.words[2])
                continue;
            RECT r;
            ok = image_rect(dc, positions[i], h, &r) &&
                 glyphs.select(reinterpret_cast<HBITMAP>(p.words[2])) &&
                 blit_glyph(dc, glyphs, state, r, h, colour, rop);
        }
    }
    if (image)
        FMInvertImage(hdc, image);
    return ok;
}

} // namespace

int FMDrawTextGlyphs(int slot, int count, const WORD *codes, const POINT *positions,
                     const RECT *rectangle, const void *image, COLORREF colour) {
    if (slot < 0 || slot >= kFMSlotCount || !codes || !positions || count < 0)
        return 0;
    const FMAccessSlot &s = FMSlotAt(slot);
    if (!s.dc)
        return 0;
    auto d = drawn_codes(slot);
    if (!d)
        return 0;
    if (!make_images(slot, *d, count, codes))
        return 0;
    DWORD rop = GetROP2(s.dc->hdc) == R2_COPYPEN ? SRCCOPY : NOTSRCCOPY;
    FMTextImage picture{rectangle, image};
    if (s.flags & kSlotAntiAliasing)
        return draw_grey(slot, *d, count, codes, positions, picture, colour, rop);
    return draw_mono(slot, *d, count, codes, positions, picture, colour, rop);
}

int FMTextMask(int slot, int count, const WORD *codes, const POINT *positions, void *mask) {
    if (slot < 0 || slot >= kFMSlotCount || !codes || !positions || !mask || count < 0)
        return 0;
    const FMAccessSlot &s = FMSlotAt(slot);
    if (!s.dc || !(s.flags & kSlotAntiAliasing) || !(s.flags & kSlotBitmapOutput) ||
        s.styleSimulated)
        return 0;
    auto d = drawn_codes(slot);
    if (!d)
        return 0;
    // The mask is in device pixels: the positions go there once, and each glyph's box is placed
    // in the mask directly.
    std::vector<POINT> device(positions, positions + count);
    if (count > 0 && !CgiLPtoDP(s.dc, device.data(), count))
        return 0;
    int result = 1;
    for (int i = 0; i < count; ++i) {
        if (!d->drawn(codes[i]))
            continue;
        FMGlyphImageHeader h;
        FMGlyphPayload p{};
        if (!FMGlyphImage(slot, codes[i], &h, &p)) {
            result = 0;
            continue;
        }
        POINT at = device[size_t(i)];
        if (p.words[2] &&
            !FMComposeMask8(nullptr, at.x + h.left, at.y + h.top, at.x + h.left + h.width,
                            at.y + h.top + h.height, FMGlyphCoverage(h, p), SRCAND, mask))
            result = 0;
    }
    return result;
}
