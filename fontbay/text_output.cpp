// Text output of an open access: the entry with its re-entry guard and small capitals (for text
// and for masks), the core, the colour of the run, the GDI and type-manager dispatches, and GDI
// text drawn under the world transform or run by run, batched on one baseline.
#include "fontbay/text_output.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "fontbay/access_slots.h"
#include "fontbay/catalogue.h"
#include "fontbay/char_metrics.h"
#include "fontbay/font_access.h"
#include "fontbay/font_manager_state.h"
#include "fontbay/glyph_runs.h"
#include "fontbay/native_outline.h"
#include "fontbay/outline_fill.h"
#include "mfc/afxwin.h"
#include "tvxi18n/tvxi18n.h"
#include "tvxutl/ini.h"
#include "tvxutl/utlstr.h"
#include "win32/kernel32.h"
#include "win32/winuser.h"

namespace {

// A batch holds at most this many bytes; the scratch block has room for one more entry.
constexpr int kBatchBytes = 99;
constexpr int kBatchRoom = 100;
// Small capitals: bytes per code of the larger group (code and position).
constexpr size_t kSplitBytesPerCode = 10;

// The library-wide state of text output.
struct TextOutputState {
    FMRipRasterData rip;
    int depth = 0;
    static TextOutputState &the() {
        static TextOutputState state;
        return state;
    }
};

// The re-entry guard: a text output of the library runs at most once at a time.
class DepthGuard {
public:
    DepthGuard() : entered_(TextOutputState::the().depth == 0) {
        if (entered_)
            ++TextOutputState::the().depth;
    }
    ~DepthGuard() {
        if (entered_)
            --TextOutputState::the().depth;
    }
    DepthGuard(const DepthGuard &) = delete;
    DepthGuard &operator=(const DepthGuard &) = delete;
    bool entered() const { return entered_; }

private:
    bool entered_;
};

// The scratch block of one call: widths, positions before and after the transform, and the
// converted bytes of a batch.
struct TextScratch {
    INT widths[kBatchRoom];
    POINT source[kBatchRoom];
    POINT device[kBatchRoom];
    char bytes[kBatchRoom];
};
static_assert(sizeof(TextScratch) == 2100);

// The system's font smoothing switched to the access's grey-level flag while the holder lives.
class SmoothingSwitch {
public:
    SmoothingSwitch(const FMAccessSlot &s) {
        if (s.kind != kKindGdi || !FMGlobals::the().fontSmoothing ||
            CgiGetDeviceCaps(s.dc, TECHNOLOGY) != DT_RASDISPLAY)
            return;
        BOOL current = FALSE;
        if (!SystemParametersInfoA(SPI_GETFONTSMOOTHING, 0, &current, 0))
            return;
        BOOL wanted = (s.flags & kSlotAntiAliasing) ? TRUE : FALSE;
        if (bool(current) == bool(wanted))
            return;
        saved_ = current;
        switched_ = SystemParametersInfoA(SPI_SETFONTSMOOTHING, UINT(wanted), nullptr, 0) != 0;
    }
    ~SmoothingSwitch() {
        if (switched_)
            SystemParametersInfoA(SPI_SETFONTSMOOTHING, UINT(saved_), nullptr, 0);
    }
    SmoothingSwitch(const SmoothingSwitch &) = delete;
    SmoothingSwitch &operator=(const SmoothingSwitch &) = delete;

private:
    BOOL saved_ = FALSE;
    bool switched_ = false;
};

// The DC saved for a path bracket, restored to that save on every exit.
class SavedDc {
public:
    explicit SavedDc(LPCGIDC dc) : dc_(dc), level_(CgiSaveDC(dc)) {}
    ~SavedDc() {
        if (level_)
            CgiRestoreDC(dc_, level_);
    }
    SavedDc(const SavedDc &) = delete;
    SavedDc &operator=(const SavedDc &) = delete;
    bool saved() const { return level_ != 0; }

private:
    LPCGIDC dc_;
    int level_;
};

// The mapping and text state a method changes, put back (each only when changed) when it goes.
class TextState {
public:
    TextState(HDC dc, COLORREF colour) : dc_(dc) {
        oldBkMode_ = SetBkMode(dc, TRANSPARENT);
        oldColour_ = SetTextColor(dc, colour);
        oldAlign_ = SetTextAlign(dc, TA_BASELINE);
        oldMode_ = GetMapMode(dc);
        GetWindowExtEx(dc, &windowExt_);
        GetViewportExtEx(dc, &viewportExt_);
        GetWindowOrgEx(dc, &windowOrg_);
        GetViewportOrgEx(dc, &viewportOrg_);
        oldGraphicsMode_ = GetGraphicsMode(dc);
        GetWorldTransform(dc, &oldWorld_);
    }
    ~TextState() {
        if (worldChanged_)
            SetWorldTransform(dc_, &oldWorld_);
        if (GetGraphicsMode(dc_) != oldGraphicsMode_)
            SetGraphicsMode(dc_, oldGraphicsMode_);
        if (mappingChanged_) {
            // Extents only count in the scalable modes, and only once one of them is set.
            SetMapMode(dc_, oldMode_);
            if (oldMode_ == MM_ANISOTROPIC || oldMode_ == MM_ISOTROPIC) {
                SetWindowExtEx(dc_, windowExt_.cx, windowExt_.cy, nullptr);
                SetViewportExtEx(dc_, viewportExt_.cx, viewportExt_.cy, nullptr);
            }
            SetWindowOrgEx(dc_, windowOrg_.x, windowOrg_.y, nullptr);
            SetViewportOrgEx(dc_, viewportOrg_.x, viewportOrg_.y, nullptr);
        }
        SetTextAlign(dc_, oldAlign_);
        SetTextColor(dc_, oldColour_);
        SetBkMode(dc_, oldBkMode_);
    }
    TextState(const TextState &) = delete;
    TextState &operator=(const TextState &) = delete;

    // MM_TEXT with both origins at 0.
    void use_device_mapping() {
        mappingChanged_ = true;
        SetMapMode(dc_, MM_TEXT);
        SetWindowOrgEx(dc_, 0, 0, nullptr);
        SetViewportOrgEx(dc_, 0, 0, nullptr);
    }
    // GM_ADVANCED with `transform` left-multiplied onto the world transform.
    bool multiply_world(const XFORM &transform) {
        if (!SetGraphicsMode(dc_, GM_ADVANCED))
            return false;
        worldChanged_ = true;
        return ModifyWorldTransform(dc_, &transform, MWT_LEFTMULTIPLY) != 0;
    }

private:
    HDC dc_;
    int oldBkMode_, oldMode_, oldGraphicsMode_;
    COLORREF oldColour_;
    UINT oldAlign_;
    SIZE windowExt_{1, 1}, viewportExt_{1, 1};
    POINT windowOrg_{0, 0}, viewportOrg_{0, 0};
    XFORM oldWorld_{1, 0, 0, 1, 0, 0};
    bool mappingChanged_ = false;
    bool worldChanged_ = false;
};

// One run handed to a drawing path.
struct TextRun {
    int count;
    const WORD *codes;
    const POINT *positions;
};

struct CharRange {
    int first = 0, last = 0;
    bool holds(WORD code) const { return int(code) >= first && int(code) <= last; }
};

int clamp_to_int(double v) {
    if (!(v == v))
        return 0;
    return int(std::lround(std::clamp(v, -2147483647.0, 2147483647.0)));
}

// The extent ratios of the access's mapping when it was opened.
void extent_ratios(const FMAccessSlot &s, double &sx, double &sy) {
    sx = s.windowExt.x ? double(s.viewportExt.x) / s.windowExt.x : 1;
    sy = s.windowExt.y ? double(s.viewportExt.y) / s.windowExt.y : 1;
}

// The device offset of the access's baseline (superscript or subscript), rotated with the font.
void baseline_offset(const FMAccessSlot &s, double &dx, double &dy) {
    double sx, sy;
    extent_ratios(s, sx, sy);
    double x = s.superSubVector.x * s.scale, y = s.superSubVector.y * s.scale;
    const MATRIX &m = s.fontMatrix;
    dx = (m.m11 * x + m.m21 * y) * sx;
    dy = (m.m12 * x + m.m22 * y) * sy;
}

// The world transform that turns GDI's rendering of the access's font (y down, turned by its
// escapement) into the access's device outline: glyph space flipped back to y up, the font's
// escapement undone, then the access's angle, the caller's matrix and the extent ratios.
XFORM device_transform(const FMAccessSlot &s) {
    MATRIX m;
    UTLGetIdentityMatrix(&m);
    UTLStretchMatrix(&m, 1, -1, 0, 0);
    UTLRotateMatrix(&m, -LONG(s.escapement));
    UTLTransformMatrix(&m, &s.fontMatrix);
    double sx, sy;
    extent_ratios(s, sx, sy);
    UTLStretchMatrix(&m, sx * s.scale, sy * s.scale, 0, 0);
    return XFORM{float(m.m11), float(m.m12), float(m.m21), float(m.m22), 0, 0};
}

// The bytes of one code: the 16-bit code itself in glyph-index mode (two bytes, one entry),
// else one or two bytes of the font's code page. 0 when it cannot be converted.
int code_bytes(WORD code, bool glyphMode, UINT codePage, char out[2]) {
    if (glyphMode) {
        std::memcpy(out, &code, 2);
        return 1;
    }
    WCHAR wide = WCHAR(code);
    char buffer[4] = {};
    int n = UTLwstrtostrEx(&wide, 1, buffer, int(sizeof buffer), codePage);
    if (n < 1 || n > 2)
        return 0;
    std::memcpy(out, buffer, size_t(n));
    return n;
}

// Gathers a run's drawable codes into batches on one baseline and hands each to `write`
// (entries, their positions, and the bytes). False when a write fails: later batches are not
// drawn.
class Batcher {
public:
    Batcher(TextScratch &scratch, bool glyphMode, UINT codePage, bool rotated)
        : scratch_(scratch), glyphMode_(glyphMode), codePage_(codePage), rotated_(rotated) {}

    template <class Write> bool add(WORD code, POINT at, Write &write) {
        char bytes[2];
        int n = code_bytes(code, glyphMode_, codePage_, bytes);
        if (n == 0)
            return true;
        if (held_ > 0 && (at.y != scratch_.source[0].y || held_ + n > kBatchBytes || rotated_))
            if (!flush(write))
                return false;
        if (glyphMode_) {
            std::memcpy(glyphs_ + held_, bytes, 2);
            scratch_.source[held_] = at;
            ++held_;
            return true;
        }
        for (int i = 0; i < n; ++i) {
            scratch_.bytes[held_] = bytes[i];
            scratch_.source[held_] = at;
            leads_[held_] = n == 2 && i == 0;
            ++held_;
        }
        return true;
    }
    // Whether a byte of the batch being written is the first of a double-byte character.
    bool lead(int i) const { return leads_[i]; }
    template <class Write> bool flush(Write &write) {
        if (held_ == 0)
            return true;
        for (int i = 0; i < held_; ++i)
            scratch_.widths[i] =
                i + 1 < held_ ? scratch_.source[i + 1].x - scratch_.source[i].x : 1;
        const char *text = glyphMode_ ? reinterpret_cast<const char *>(glyphs_) : scratch_.bytes;
        int n = std::exchange(held_, 0);
        return write(text, n);
    }

private:
    TextScratch &scratch_;
    bool glyphMode_;
    UINT codePage_;
    bool rotated_;
    int held_ = 0;
    WORD glyphs_[kBatchRoom] = {};
    bool leads_[kBatchRoom] = {};
};

bool rotated_access(const FMAccessSlot &s) {
    return s.angle != 0 || s.escapement != 0;
}

// GDI text under the world transform (newer platform): positions go to device space, the
// access's transform is put on the world transform, and each batch is drawn at its first
// position brought back through the combined transform.
bool draw_world_transform(const FMAccessSlot &s, const TextRun &run, const CharRange &range,
                          COLORREF colour, TextScratch &scratch) {
    HDC dc = s.dc->hdc;
    bool glyphMode = FMGlyphOutputOn(s);
    double ox, oy;
    baseline_offset(s, ox, oy);
    std::vector<POINT> device(run.positions, run.positions + run.count);
    if (!LPtoDP(dc, device.data(), run.count))
        return false;

    TextState state(dc, colour);
    state.use_device_mapping();
    if (!state.multiply_world(device_transform(s)))
        return false;
    XFORM world{};
    GetWorldTransform(dc, &world);
    double det = double(world.eM11) * world.eM22 - double(world.eM12) * world.eM21;
    if (det == 0)
        return false;
    auto to_world = [&](POINT d) {
        double x = d.x + ox - world.eDx, y = d.y + oy - world.eDy;
        return POINT{clamp_to_int((x * world.eM22 - y * world.eM21) / det),
                     clamp_to_int((y * world.eM11 - x * world.eM12) / det)};
    };
    UINT options = glyphMode ? ETO_GLYPH_INDEX : 0;
    auto write = [&](const char *text, int n) {
        const INT *widths = n > 1 ? scratch.widths : nullptr;
        return ExtTextOutA(dc, scratch.source[0].x, scratch.source[0].y, options, nullptr, text,
                           UINT(n), widths) != 0;
    };
    Batcher batcher(scratch, glyphMode, fontbay::FMCodePageOfCharset(s.textMetrics.tmCharSet),
                    rotated_access(s));
    for (int i = 0; i < run.count; ++i) {
        if (!glyphMode && !range.holds(run.codes[i]))
            continue;
        if (!batcher.add(run.codes[i], to_world(device[size_t(i)]), write))
            return false;
    }
    return batcher.flush(write);
}

// GDI text run by run (older platform): each batch is drawn in the DC's own logical coordinates,
// the baseline offset brought back through the extent ratios.
bool draw_run_by_run(const FMAccessSlot &s, const TextRun &run, const CharRange &range,
                     COLORREF colour, TextScratch &scratch) {
    HDC dc = s.dc->hdc;
    bool glyphMode = FMGlyphOutputOn(s);
    double ox, oy, sx, sy;
    baseline_offset(s, ox, oy);
    extent_ratios(s, sx, sy);
    const PHYSFACEDATA *face = FMFaceFromId(s.fontId, nullptr);
    bool bytesAsThey = glyphMode || (face && (face->flags & kFaceSymbol)) || I18NIsFarEastWindows();
    UINT codePage = fontbay::FMCodePageOfCharset(s.textMetrics.tmCharSet);

    TextState state(dc, colour);
    Batcher batcher(scratch, glyphMode, codePage, rotated_access(s));
    auto write = [&](const char *text, int n) {
        POINT at = scratch.source[0];
        if (glyphMode)
            return CgiTavExtTextOut(s.dc, at.x, at.y, ETO_GLYPH_INDEX, nullptr, text, UINT(n),
                                    n > 1 ? scratch.widths : nullptr) != 0;
        if (bytesAsThey)
            return CgiTavExtTextOut(s.dc, at.x, at.y, 0, nullptr, text, UINT(n),
                                    n > 1 ? scratch.widths : nullptr) != 0;
        WCHAR wide[kBatchRoom];
        INT widths[kBatchRoom];
        int w = 0;
        for (int i = 0; i < n;) {
            int length = batcher.lead(i) && i + 1 < n ? 2 : 1;
            if (MultiByteToWideChar(codePage, MB_USEGLYPHCHARS, text + i, length, wide + w, 1) != 1)
                return false;
            // A double-byte character spans the positions of both its bytes.
            widths[w] = scratch.widths[i] + (length == 2 ? scratch.widths[i + 1] : 0);
            ++w;
            i += length;
        }
        return CgiTavExtTextOutW(s.dc, at.x, at.y, 0, nullptr, wide, UINT(w),
                                 w > 1 ? widths : nullptr) != 0;
    };
    POINT offset{clamp_to_int(ox / sx), clamp_to_int(oy / sy)};
    for (int i = 0; i < run.count; ++i) {
        if (!glyphMode && !range.holds(run.codes[i]))
            continue;
        POINT at{run.positions[i].x + offset.x, run.positions[i].y + offset.y};
        if (!batcher.add(run.codes[i], at, write))
            return false;
    }
    return batcher.flush(write);
}

// Path text: the run drawn as GDI text in a colour, with an image showing through it, or as a
// path filled with the brush (colour -1).
int draw_text_path(int slot, const TextRun &run, const CharRange &range, COLORREF colour,
                   const FMTextImage &image) {
    const FMAccessSlot &s = FMSlotAt(slot);
    if (image) {
        if (!FMInvertImage(s.dc->hdc, image))
            return 0;
        int ok = draw_text_path(slot, run, range, 0, FMTextImage{});
        FMInvertImage(s.dc->hdc, image);
        return ok;
    }
    bool path = colour == kFMBrushColour;
    std::optional<SavedDc> saved;
    if (path) {
        saved.emplace(s.dc);
        if (!saved->saved() || !BeginPath(s.dc->hdc))
            return 0;
    }
    SmoothingSwitch smoothing(s);
    bool ok = false;
    {
        FMScratchHold hold(sizeof(TextScratch));
        if (auto *scratch = static_cast<TextScratch *>(hold.get())) {
            COLORREF text = path ? 0 : colour;
            ok = UTLIsPlatformNT() ? draw_world_transform(s, run, range, text, *scratch)
                                   : draw_run_by_run(s, run, range, text, *scratch);
        }
    }
    GdiFlush();
    if (path) {
        HDC dc = s.dc->hdc;
        if (!EndPath(dc) || !ok)
            return 0;
        SetPolyFillMode(dc, ALTERNATE);
        SelectObject(dc, GetStockObject(NULL_PEN));
        ok = FillPath(dc) != 0;
    }
    return ok ? 1 : 0;
}

int draw_outlines(int slot, const TextRun &run, const FMTextImage &image, COLORREF colour) {
    return FMDrawOutlineText(slot, run.count, run.codes, run.positions, image.rectangle,
                             image.image, colour);
}

int draw_glyph_images(int slot, const TextRun &run, const FMTextImage &image, COLORREF colour) {
    return FMDrawTextGlyphs(slot, run.count, run.codes, run.positions, image.rectangle, image.image,
                            colour);
}

int gdi_dispatch(int slot, const TextRun &run, const CharRange &range, const FMTextColour &c,
                 const FMTextImage &image) {
    const FMAccessSlot &s = FMSlotAt(slot);
    bool pathAllowed = (s.flags & kSlotExtTextOut) != 0;
    bool grey = (s.flags & kSlotAntiAliasing) != 0;
    bool bitmaps = (s.flags & kSlotBitmapOutput) != 0;
    COLORREF passed = c.exact ? c.colour : kFMBrushColour;
    auto images_or_outlines = [&] {
        return bitmaps ? draw_glyph_images(slot, run, image, passed)
                       : draw_outlines(slot, run, image, passed);
    };
    auto fallback = [&] {
        return bitmaps ? draw_glyph_images(slot, run, image, passed)
                       : draw_text_path(slot, run, range, kFMBrushColour, image);
    };
    if (!pathAllowed)
        return images_or_outlines();
    bool printer = CgiGetDeviceCaps(s.dc, TECHNOLOGY) == DT_RASPRINTER;
    if (INIGetUseColorExtTextOut(1) || image || !printer) {
        if (c.exact)
            return draw_text_path(slot, run, range, c.colour, image);
        if (image && !grey)
            return draw_text_path(slot, run, range, 0, image);
        return fallback();
    }
    if (c.exact)
        return draw_text_path(slot, run, range, c.colour, image);
    if (c.colour != 0)
        return images_or_outlines();
    return fallback();
}

int atm_dispatch(int slot, const TextRun &run, const CharRange &range, const FMTextColour &c,
                 const FMTextImage &image) {
    const FMAccessSlot &s = FMSlotAt(slot);
    bool grey = (s.flags & kSlotAntiAliasing) != 0;
    bool bitmaps = (s.flags & kSlotBitmapOutput) != 0;
    if (s.flags & kSlotExtTextOut) {
        if (c.exact)
            return draw_text_path(slot, run, range, c.colour, image);
        if (image && !(grey && bitmaps))
            return draw_text_path(slot, run, range, 0, image);
    }
    if ((s.flags & kSlotAtmWithinLimits) && !image && c.colour != kFMBrushColour &&
        !UTLIsPlatformNT())
        return FMDrawTextAtm(slot, run.count, run.codes, run.positions, c.colour);
    COLORREF passed = c.exact ? c.colour : kFMBrushColour;
    return bitmaps ? draw_glyph_images(slot, run, image, passed)
                   : draw_outlines(slot, run, image, passed);
}

// The core: checks, the font's range, capitals, and the mask or the dispatch by font source.
int output_core(int handle, int count, WORD *codes, POINT *positions, const FMTextImage &image,
                void *mask) {
    int slot = FMAccessSlotFromHandle(handle);
    if (slot < 0 || !codes || !positions || count < 0)
        return 0;
    FMAccessSlot &s = FMSlotAt(slot);
    if (!s.dc || (s.flags & kSlotOwnsInformationContext) || !FMGetAccessMetrics(slot))
        return 0;
    CharRange range;
    if (!XFMGetFontCharRange(handle, &range.first, &range.last, nullptr))
        return 1;
    bool glyphMode = FMGlyphOutputOn(s);
    if (!glyphMode && FMCapsMode(s) != 0)
        for (int i = 0; i < count; ++i)
            codes[i] = WORD(FMToUpper(codes[i], s.textMetrics.tmCharSet));
    bool any = glyphMode
                   ? count > 0
                   : std::any_of(codes, codes + count, [&](WORD c) { return range.holds(c); });
    if (!any)
        return 1;
    if (mask)
        return FMTextMask(slot, count, codes, positions, mask);
    TextRun run{count, codes, positions};
    FMTextColour colour = image ? FMTextColour{} : FMMatchTextColor(s.dc->hdc);
    if (s.kind == kKindAtm)
        return atm_dispatch(slot, run, range, colour, image);
    if (s.kind == kKindGdi)
        return gdi_dispatch(slot, run, range, colour, image);
    return 1;
}

// The selection of a companion's font into its DC for a call, this access's put back after.
class CompanionSelection {
public:
    CompanionSelection(const FMAccessSlot &companion, const FMAccessSlot &main)
        : dc_(companion.dc ? companion.dc->hdc : nullptr), mainFont_(main.font) {
        if (dc_ && companion.font)
            SelectObject(dc_, companion.font);
    }
    ~CompanionSelection() {
        if (dc_ && mainFont_)
            SelectObject(dc_, mainFont_);
    }
    CompanionSelection(const CompanionSelection &) = delete;
    CompanionSelection &operator=(const CompanionSelection &) = delete;

private:
    HDC dc_;
    HFONT mainFont_;
};

// Small capitals: lower-case ASCII letters through the companion as capitals, then the rest.
int output_small_capitals(int handle, int count, WORD *codes, POINT *positions,
                          const FMTextImage &image, void *mask) {
    const FMAccessSlot &s = FMSlotAt(handle - 1);
    int companion = s.chainedHandle;
    if (FMAccessSlotFromHandle(companion) < 0)
        return output_core(handle, count, codes, positions, image, mask);
    const FMAccessSlot &c = FMSlotAt(companion - 1);
    BYTE charset = s.textMetrics.tmCharSet;
    int lower = int(std::count_if(codes, codes + count,
                                  [&](WORD code) { return FMIsAsciiLower(code, charset); }));
    size_t larger = size_t(std::max(lower, count - lower));
    void *block = FMCacheAlloc(larger * kSplitBytesPerCode * 2);
    if (!block)
        return 0;
    FMCacheBlock<void> hold(block);
    // Positions first, so that every point stays aligned.
    auto *letterAt = static_cast<POINT *>(block);
    auto *otherAt = letterAt + larger;
    auto *letters = reinterpret_cast<WORD *>(otherAt + larger);
    auto *others = letters + larger;
    int nl = 0, no = 0;
    for (int i = 0; i < count; ++i) {
        if (FMIsAsciiLower(codes[i], charset)) {
            letters[nl] = WORD(FMToUpper(codes[i], c.textMetrics.tmCharSet));
            letterAt[nl++] = positions[i];
        } else {
            others[no] = WORD(FMToUpper(codes[i], charset));
            otherAt[no++] = positions[i];
        }
    }
    if (nl > 0) {
        CompanionSelection selection(c, s);
        if (!output_core(companion, nl, letters, letterAt, image, mask))
            return 0;
    }
    return no > 0 ? output_core(handle, no, others, otherAt, image, mask) : 1;
}

int output_entry(int handle, int count, WORD *codes, POINT *positions, const FMTextImage &image,
                 void *mask = nullptr) {
    DepthGuard depth;
    if (!depth.entered())
        return 0;
    const FMAccessSlot *s = FMAccessFromHandle(handle);
    if (s && codes && positions && count > 0 && FMCapsMode(*s) == kFMCapsPairMain)
        return output_small_capitals(handle, count, codes, positions, image, mask);
    return output_core(handle, count, codes, positions, image, mask);
}

} // namespace

const FMRipRasterData &FMRipRaster() {
    return TextOutputState::the().rip;
}

FMTextColour FMMatchTextColor(HDC dc) {
    HGDIOBJ brush = GetCurrentObject(dc, OBJ_BRUSH);
    LOGBRUSH lb{};
    if (!brush || !GetObjectA(brush, sizeof lb, &lb))
        return {};
    if (lb.lbStyle != BS_SOLID)
        return {kFMBrushColour, false};
    COLORREF colour = lb.lbColor & 0x00FFFFFF;
    if (GetROP2(dc) == R2_NOTCOPYPEN) {
        if (GetDeviceCaps(dc, NUMCOLORS) != -1) {
            // The mirrored index goes to the device as a palette index, so a palette shorter
            // than 256 entries still gives the device's colour for it.
            auto palette = static_cast<HPALETTE>(GetCurrentObject(dc, OBJ_PAL));
            UINT index = GetNearestPaletteIndex(palette, colour);
            if (index > 255)
                return {};
            return {GetNearestColor(dc, PALETTEINDEX(255 - index)), true};
        }
        colour = ~colour & 0x00FFFFFF;
    }
    return {colour, GetNearestColor(dc, colour) == colour};
}

bool FMInvertImage(HDC dc, const FMTextImage &image) {
    return FMStretchImage(dc, image, SRCINVERT);
}

bool FMStretchImage(HDC dc, const FMTextImage &image, DWORD rop) {
    const auto *info = static_cast<const BITMAPINFO *>(image.image);
    const BITMAPINFOHEADER &h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0)
        return false;
    DWORD colours = h.biClrUsed ? h.biClrUsed : (h.biBitCount <= 8 ? 1u << h.biBitCount : 0);
    size_t masks = h.biCompression == BI_BITFIELDS ? 3 * sizeof(DWORD) : 0;
    const BYTE *bits =
        reinterpret_cast<const BYTE *>(info) + h.biSize + masks + colours * sizeof(RGBQUAD);
    const RECT &r = *image.rectangle;
    int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    return StretchDIBits(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, h.biWidth,
                         height, bits, info, DIB_RGB_COLORS, rop) != 0;
}

extern "C" {

TVX_EXPORT int WINAPI XFMOutputTextTrans(int handle, int count, WORD *codes, POINT *positions) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return output_entry(handle, count, codes, positions, FMTextImage{});
}

TVX_EXPORT int WINAPI XFMOutputTextTransEx(int handle, int count, WORD *codes, POINT *positions,
                                           const RECT *rectangle, const void *image) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return output_entry(handle, count, codes, positions, FMTextImage{rectangle, image});
}

TVX_EXPORT int WINAPI XFMGetTextMask(int handle, int count, WORD *codes, POINT *positions,
                                     void *mask) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!mask)
        return 0;
    return output_entry(handle, count, codes, positions, FMTextImage{}, mask);
}

TVX_EXPORT void XFMSetRipRasterData(void *target, int mode, int flag) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    TextOutputState::the().rip = {target, mode, flag};
}

TVX_EXPORT void WINAPI XFMClearRipRasterData(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    TextOutputState::the().rip = {};
}

} // extern "C"
