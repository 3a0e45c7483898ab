// Glyph bitmaps of an access: the platform's glyph images for the glyph cache (run-coded grey
// levels or monochrome bitmaps, ink 0) and the host's monochrome bitmaps of single glyphs.
#include "fontbay/glyph_bitmaps.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "fontbay/catalogue.h"
#include "fontbay/char_metrics.h"
#include "fontbay/coverage_runs.h"
#include "fontbay/face_lookup.h"
#include "fontbay/font_access.h"
#include "fontbay/glyph_images.h"
#include "fontbay/glyph_outline.h"
#include "fontbay/panose/selected_font.h"
#include "fontbay/scan_converter.h"
#include "mfc/afxwin.h"
#include "tvxutl/cgi.h"

namespace {

constexpr UINT kLastGlyphIndex = 64764; // glyph indices above are never drawn
constexpr UINT kUndrawnGlyphIndex = 3;
constexpr UINT kFirstInkCode = 33; // low bytes up to the space carry no ink
constexpr double kMat2Unit = 65536;

MATRIX identity() {
    MATRIX m;
    UTLGetIdentityMatrix(&m);
    return m;
}

// The linear part of a matrix as a MAT2, coefficients times 65536 truncated.
FIXED fixed_of(double v) {
    int32_t f = int32_t(v * kMat2Unit);
    FIXED out;
    out.fract = WORD(uint32_t(f) & 0xFFFF);
    out.value = short(f >> 16);
    return out;
}
MAT2 mat2_of(const MATRIX &m) {
    return {fixed_of(m.m11), fixed_of(m.m12), fixed_of(m.m21), fixed_of(m.m22)};
}

// The access's glyph transform: its rotation taken back out of the font, the baseline offset,
// the access transform, and the window-to-viewport ratios. The host's bitmaps keep glyph space
// y up on both sides (the ratios' sizes only); text output's images follow the device outline,
// whose y runs down, into the platform's y-up glyph space (the ratios with y negated).
enum class GlyphSpace { Host, Device };
MATRIX access_matrix(const FMAccessSlot &s, GlyphSpace space) {
    MATRIX m = identity();
    UTLRotateMatrix(&m, -FMWholeDegrees(s.escapement));
    UTLPreciseTranslateMatrix(&m, s.superSubVector.x * s.scale, s.superSubVector.y * s.scale);
    UTLTransformMatrix(&m, &s.fontMatrix);
    double sx = s.windowExt.x ? double(s.viewportExt.x) / s.windowExt.x : 1;
    double sy = s.windowExt.y ? double(s.viewportExt.y) / s.windowExt.y : 1;
    if (space == GlyphSpace::Host)
        UTLStretchMatrix(&m, std::fabs(sx), std::fabs(sy), 0, 0);
    else
        UTLStretchMatrix(&m, sx, -sy, 0, 0);
    return m;
}

// Whether a code is drawn at all: symbol faces always, other faces only codes whose low byte is
// above the space (in glyph-index mode any index up to the last but 3).
bool is_drawn(const FMAccessSlot &s, UINT code) {
    FMFaceInfo info{};
    if (!FMFillFaceInfo(s.fontId, &info))
        return false;
    if ((info.flags & kFaceSymbol) && !(info.flags & kFaceNonSymbol))
        return true;
    if (!(info.flags & kFaceNonSymbol))
        return false;
    if (FMGlyphOutputOn(s))
        return code <= kLastGlyphIndex && code != kUndrawnGlyphIndex &&
               (code & 0xFF) >= kFirstInkCode;
    return (code & 0xFF) >= kFirstInkCode;
}

// The access's font (through the type manager for its faces) selected into the screen DC, or
// into a memory DC compatible with it in MM_TEXT, as long as the holder lives.
enum class FontTarget { Screen, Memory };
class ScreenFontDC {
public:
    ScreenFontDC(const FMAccessSlot &s, FontTarget target) : dc_(CgiGetDC(nullptr)) {
        if (dc_ && target == FontTarget::Memory) {
            LPCGIDC memory = CgiCreateCompatibleDC(dc_);
            CgiReleaseDC(nullptr, dc_);
            dc_ = memory;
            memory_ = true;
            if (dc_)
                CgiSetMapMode(dc_, MM_TEXT);
        }
        if (!dc_ || !s.font)
            return;
        FMSelectAccessFont(dc_->hdc, s, &previous_);
    }
    ~ScreenFontDC() {
        if (!dc_)
            return;
        if (previous_)
            SelectObject(dc_->hdc, previous_);
        if (memory_)
            CgiDeleteDC(dc_);
        else
            CgiReleaseDC(nullptr, dc_);
    }
    ScreenFontDC(const ScreenFontDC &) = delete;
    ScreenFontDC &operator=(const ScreenFontDC &) = delete;
    bool ready() const { return previous_ != nullptr; }
    LPCGIDC get() const { return dc_; }
    HDC hdc() const { return dc_->hdc; }

private:
    LPCGIDC dc_;
    bool memory_ = false;
    HGDIOBJ previous_ = nullptr;
};

// A platform bitmap of one glyph: its metrics and rows.
struct PlatformGlyph {
    GLYPHMETRICS metrics{};
    std::vector<uint8_t> bytes; // empty for a glyph without ink
};

std::optional<PlatformGlyph> platform_glyph(HDC dc, UINT code, UINT format, const MAT2 &m) {
    PlatformGlyph g;
    DWORD size = GetGlyphOutlineA(dc, code, format, &g.metrics, 0, nullptr, &m);
    if (size == GDI_ERROR)
        return std::nullopt;
    if (size == 0)
        return g;
    g.bytes.resize(size);
    if (GetGlyphOutlineA(dc, code, format, &g.metrics, size, g.bytes.data(), &m) == GDI_ERROR)
        return std::nullopt;
    return g;
}

UINT index_flag(const FMAccessSlot &s) {
    return FMGlyphOutputOn(s) ? GGO_GLYPH_INDEX : 0;
}

FMGlyphPayload pack(const FMGlyphImageHeader &h, UINT_PTR image) {
    FMGlyphPayload p{};
    p.words[0] = UINT_PTR(h.width) | UINT_PTR(h.height) << 16;
    p.words[1] = UINT_PTR(uint16_t(h.left)) | UINT_PTR(uint16_t(h.top)) << 16;
    p.words[2] = image;
    return p;
}
FMGlyphImageHeader unpack(const FMGlyphPayload &p) {
    return {uint16_t(p.words[0] & 0xFFFF), uint16_t(p.words[0] >> 16 & 0xFFFF),
            int16_t(uint16_t(p.words[1] & 0xFFFF)), int16_t(uint16_t(p.words[1] >> 16 & 0xFFFF))};
}

// A monochrome bitmap of width rounded up to 32 pixels from rows with 1 = ink; ink becomes 0.
HBITMAP ink_zero_bitmap(std::vector<uint8_t> rows, int width, int height) {
    for (uint8_t &b : rows)
        b = uint8_t(~b);
    int padded = int(FMMonoRowBytes(width) * 8);
    return CreateBitmap(padded, height, 1, 1, rows.data());
}

// Stores a glyph image in the cache: run-coded coverage (grey) or monochrome rows with 1 = ink
// padded to 32 bits; no pixels stores a glyph without ink.
bool store_image(int slot, uint16_t code, bool grey, const FMGlyphImageHeader &h,
                 std::vector<uint8_t> pixels, FMGlyphPayload *payload) {
    int32_t kind = grey ? kGlyphGreyBitmap : kGlyphMonoBitmap;
    *payload = {};
    if (!pixels.empty()) {
        UINT_PTR image = 0;
        if (grey) {
            // The block opens with the count of code bytes, so that no reader runs past them.
            uint32_t bytes = uint32_t(pixels.size());
            auto *block = static_cast<uint8_t *>(FMCacheAlloc(sizeof bytes + bytes));
            if (!block)
                return false;
            std::memcpy(block, &bytes, sizeof bytes);
            std::memcpy(block + sizeof bytes, pixels.data(), bytes);
            image = reinterpret_cast<UINT_PTR>(block);
        } else {
            HBITMAP bitmap = ink_zero_bitmap(std::move(pixels), h.width, h.height);
            if (!bitmap)
                return false;
            image = reinterpret_cast<UINT_PTR>(bitmap);
        }
        *payload = pack(h, image);
    }
    FMGlyphCacheStore(slot, code, *payload, kind);
    return true;
}

// The platform's image of a code (grey when the slot uses grey levels and its `gasp` table asks
// for them at the access size); stored in the cache.
bool platform_glyph_image(int slot, uint16_t code, bool grey, FMGlyphPayload *payload) {
    const FMAccessSlot &s = FMSlotAt(slot);
    if (s.kind != kKindGdi)
        return false;
    if (grey) {
        FMGaspTable *gasp = FMSlotGaspTable(slot);
        if (!gasp || !gasp->WantsGray(s.effectiveSize))
            return false;
    }
    ScreenFontDC screen(s, FontTarget::Screen);
    if (!screen.ready())
        return false;
    MATRIX m = access_matrix(s, GlyphSpace::Device);
    double dx = 0, dy = 0;
    UTLGetMatrixDisplacement(&m, &dx, &dy);
    int shiftX = int(std::lround(dx)), shiftY = int(std::lround(dy));
    UINT format = (grey ? GGO_GRAY4_BITMAP : GGO_BITMAP) | index_flag(s);
    auto glyph = platform_glyph(screen.hdc(), code, format, mat2_of(m));
    if (!glyph)
        return false;
    if (glyph->bytes.empty())
        return store_image(slot, code, grey, {}, {}, payload);
    const GLYPHMETRICS &gm = glyph->metrics;
    int width = int(gm.gmBlackBoxX), height = int(gm.gmBlackBoxY);
    RECT box{gm.gmptGlyphOrigin.x + shiftX, -gm.gmptGlyphOrigin.y - shiftY, 0, 0};
    box.right = box.left + width;
    box.bottom = box.top + height;
    if (!FMGlyphImageFits(box, grey))
        return false;
    FMGlyphImageHeader h{uint16_t(width), uint16_t(height), int16_t(box.left), int16_t(box.top)};
    if (grey) {
        auto codes =
            FMCoverageFromGreyLevels(glyph->bytes.data(), glyph->bytes.size(), width, height);
        if (codes.empty())
            return false;
        return store_image(slot, code, grey, h, std::move(codes), payload);
    }
    if (glyph->bytes.size() < FMMonoRowBytes(width) * size_t(height))
        return false;
    return store_image(slot, code, grey, h, std::move(glyph->bytes), payload);
}

// The own scan converter's image of a code from its outline in device space (sixteenths of a
// pixel); a code without an outline is a glyph without ink. Stored in the cache.
bool scanned_glyph_image(int slot, uint16_t code, bool grey, FMGlyphPayload *payload) {
    auto outline = FMOutlineInDeviceSpace(slot + 1, code, true);
    if (!outline || outline->empty())
        return store_image(slot, code, grey, {}, {}, payload);
    auto image =
        FMScanConvertOutline(outline->points.data(), outline->types.data(), outline->size(), grey);
    if (!image)
        return false;
    if (image->empty())
        return store_image(slot, code, grey, {}, {}, payload);
    FMGlyphImageHeader h{uint16_t(image->width), uint16_t(image->height), int16_t(image->left),
                         int16_t(image->top)};
    if (!grey)
        return store_image(slot, code, grey, h, std::move(image->pixels), payload);
    auto codes = FMRunCodeCoverage(image->pixels.data(), image->width, image->height, image->width);
    if (codes.empty())
        return false;
    return store_image(slot, code, grey, h, std::move(codes), payload);
}

// Grey levels switched off on a slot while the holder lives.
class GreyOff {
public:
    explicit GreyOff(FMAccessSlot &s) : s_(s), flags_(s.flags & kSlotAntiAliasing) {
        s_.flags &= ~kSlotAntiAliasing;
    }
    ~GreyOff() { s_.flags |= flags_; }
    GreyOff(const GreyOff &) = delete;
    GreyOff &operator=(const GreyOff &) = delete;

private:
    FMAccessSlot &s_;
    int flags_;
};

// A locked block of the utility library, freed unless released.
class LockedBlock {
public:
    explicit LockedBlock(DWORD size) : bytes_(MEMMANAllocLock(nullptr, &block_, size)) {}
    ~LockedBlock() {
        if (!block_)
            return;
        if (bytes_)
            MEMMANUnlock(nullptr, block_);
        MEMMANFree(nullptr, block_);
    }
    LockedBlock(const LockedBlock &) = delete;
    LockedBlock &operator=(const LockedBlock &) = delete;
    uint8_t *bytes() const { return static_cast<uint8_t *>(bytes_); }
    MEMHANDLE release() {
        bytes_ = nullptr;
        return std::exchange(block_, nullptr);
    }

private:
    MEMHANDLE block_ = nullptr;
    void *bytes_;
};

// The character as the platform's text output draws it at (0, 0) into a white monochrome bitmap
// of width x height, inverted so that ink is 1, in the bitmap's rows (padded to 16 bits); empty
// on failure. A code above 255 is drawn as its two bytes, lead byte first.
std::vector<uint8_t> drawn_word_rows(const ScreenFontDC &dc, UINT character, int width,
                                     int height) {
    SelectedObject bitmap(dc.hdc(), CreateBitmap(width, height, 1, 1, nullptr));
    if (!bitmap.selected())
        return {};
    char text[2] = {};
    int count = 0;
    if (character > 0xFF)
        text[count++] = char(character >> 8 & 0xFF);
    text[count++] = char(character & 0xFF);
    if (!CgiPatBlt(dc.get(), 0, 0, width, height, WHITENESS) ||
        !CgiTextOut(dc.get(), 0, 0, text, count) ||
        !CgiPatBlt(dc.get(), 0, 0, width, height, DSTINVERT))
        return {};
    std::vector<uint8_t> rows(FMMonoWordRowBytes(width) * size_t(height));
    if (GetBitmapBits(static_cast<HBITMAP>(bitmap.get()), LONG(rows.size()), rows.data()) !=
        LONG(rows.size()))
        return {};
    return rows;
}

// Copies `height` rows of `width` pixels from rows `from` bytes apart into rows `to` bytes apart,
// the bits past the width cleared.
void copy_mono_rows(const uint8_t *source, size_t from, uint8_t *target, size_t to, int width,
                    int height) {
    size_t used = (size_t(width) + 7) / 8;
    auto lastMask = uint8_t(0xFF << ((8 - width % 8) % 8));
    for (int y = 0; y < height; ++y) {
        uint8_t *row = target + size_t(y) * to;
        std::memcpy(row, source + size_t(y) * from, used);
        row[used - 1] &= lastMask;
        std::memset(row + used, 0, to - used);
    }
}

// Where the host's bitmap goes: the export's outputs.
struct HostBitmapOut {
    RECT *rectangle;
    MEMHANDLE *block;
    void **bits;
    DWORD *size;

    int give(LockedBlock &out, const RECT &r, size_t made) const {
        *rectangle = r;
        *bits = out.bytes();
        *size = DWORD(made);
        *block = out.release();
        return 1;
    }
};

// Whether the platform served the glyph as monochrome rows padded to 32 bits.
bool serves(const PlatformGlyph &g) {
    size_t rows = FMMonoRowBytes(int(g.metrics.gmBlackBoxX)) * size_t(g.metrics.gmBlackBoxY);
    return !g.bytes.empty() && g.bytes.size() == rows;
}

// The platform's glyph bitmap as the host's, with word rows repacked in place.
int give_platform_bitmap(const PlatformGlyph &g, BOOL wordRows, const HostBitmapOut &out) {
    const GLYPHMETRICS &gm = g.metrics;
    int width = int(gm.gmBlackBoxX), height = int(gm.gmBlackBoxY);
    LockedBlock block{DWORD(g.bytes.size())};
    if (!block.bytes())
        return 0;
    std::memcpy(block.bytes(), g.bytes.data(), g.bytes.size());
    size_t made = wordRows ? FMRepackToWordRows(block.bytes(), width, height) : g.bytes.size();
    POINT o = gm.gmptGlyphOrigin;
    return out.give(block, {o.x, o.y, o.x + width, o.y - height}, made);
}

// The host's bitmap drawn by the platform's text output over the font's whole cell: maximum
// character width x height, the baseline at the ascent.
int give_drawn_bitmap(const ScreenFontDC &dc, UINT character, BOOL wordRows,
                      const HostBitmapOut &out) {
    TEXTMETRICA tm{};
    if (!GetTextMetricsA(dc.hdc(), &tm) || tm.tmMaxCharWidth <= 0 || tm.tmHeight <= 0)
        return 0;
    int width = int(tm.tmMaxCharWidth), height = int(tm.tmHeight);
    std::vector<uint8_t> rows = drawn_word_rows(dc, character, width, height);
    if (rows.empty())
        return 0;
    size_t stride = wordRows ? FMMonoWordRowBytes(width) : FMMonoRowBytes(width);
    LockedBlock block{DWORD(stride * size_t(height))};
    if (!block.bytes())
        return 0;
    copy_mono_rows(rows.data(), FMMonoWordRowBytes(width), block.bytes(), stride, width, height);
    return out.give(block, {0, tm.tmAscent, width, -tm.tmDescent}, stride * size_t(height));
}

UINT defined_code(int handle, const FMAccessSlot &s, UINT code) {
    return XFMIsCharDefined(handle, code) ? code : UINT(s.textMetrics.tmDefaultChar);
}

} // namespace

bool FMGlyphImage(int slot, uint16_t code, FMGlyphImageHeader *header, FMGlyphPayload *payload) {
    bool grey = (FMSlotAt(slot).flags & kSlotAntiAliasing) != 0;
    int32_t kind = grey ? kGlyphGreyBitmap : kGlyphMonoBitmap;
    if (!FMGlyphCacheFetch(slot, code, payload, kind) &&
        !platform_glyph_image(slot, code, grey, payload) &&
        !scanned_glyph_image(slot, code, grey, payload))
        return false;
    *header = unpack(*payload);
    return true;
}

FMCoverage FMGlyphCoverage(const FMGlyphImageHeader &header, const FMGlyphPayload &payload) {
    const auto *block = reinterpret_cast<const uint8_t *>(payload.words[2]);
    if (!block)
        return {};
    uint32_t bytes = 0;
    std::memcpy(&bytes, block, sizeof bytes);
    return {block + sizeof bytes, bytes, header.width, header.height};
}

extern "C" {

TVX_EXPORT int WINAPI XFMGetFontBitmap(int handle, UINT code, RECT *rectangle, MEMHANDLE *block,
                                       void **bits, DWORD *size, const MATRIX *matrix,
                                       BOOL wordRows) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    int slot = FMAccessSlotFromHandle(handle);
    if (slot < 0 || !rectangle || !block || !bits || !size)
        return 0;
    *rectangle = {};
    *block = nullptr;
    *bits = nullptr;
    *size = 0;
    const FMAccessSlot &s = FMSlotAt(slot);
    if (!is_drawn(s, code))
        return 1;
    ScreenFontDC screen(s, FontTarget::Memory);
    if (!screen.ready())
        return 0;
    UINT character = defined_code(handle, s, code);
    HostBitmapOut out{rectangle, block, bits, size};
    // The newer platform draws the type manager's faces through GDI: they take the fallback.
    if (s.kind == kKindGdi) {
        MATRIX m = access_matrix(s, GlyphSpace::Host);
        if (matrix)
            UTLTransformMatrix(&m, matrix);
        auto glyph =
            platform_glyph(screen.hdc(), character, GGO_BITMAP | index_flag(s), mat2_of(m));
        if (glyph && serves(*glyph))
            return give_platform_bitmap(*glyph, wordRows, out);
    }
    return give_drawn_bitmap(screen, character, wordRows, out);
}

TVX_EXPORT int WINAPI XFMGetFontBitmapFromRas(int handle, UINT code, RECT *rectangle,
                                              MEMHANDLE *block) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    int slot = FMAccessSlotFromHandle(handle);
    if (slot < 0 || !rectangle || !block)
        return 0;
    *rectangle = {};
    *block = nullptr;
    if (code > 0xFFFF)
        return 0;
    GreyOff monochrome(FMSlotAt(slot));
    FMGlyphImageHeader h;
    FMGlyphPayload p{};
    if (!FMGlyphImage(slot, uint16_t(code), &h, &p))
        return 0;
    if (!p.words[2])
        return 1;
    auto bitmap = reinterpret_cast<HBITMAP>(p.words[2]);
    size_t rows = FMMonoRowBytes(h.width) * h.height;
    LockedBlock out{DWORD(rows)};
    if (!out.bytes())
        return 0;
    if (GetBitmapBits(bitmap, LONG(rows), out.bytes()) != LONG(rows))
        return 0;
    for (size_t i = 0; i < rows; ++i)
        out.bytes()[i] = uint8_t(~out.bytes()[i]);
    *rectangle = {h.left, h.top, h.left + h.width, h.top + h.height};
    *block = out.release();
    return 1;
}

} // extern "C"
