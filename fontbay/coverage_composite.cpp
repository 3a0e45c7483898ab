// The raster back end: compositing passes, the capture and write-back of each glyph's area, the
// blends by depth and fill mode, the palette lookup and the 8-bit mask.
#include "fontbay/coverage_composite.h"

#include <algorithm>
#include <cstring>

#include "fontbay/access_slots.h"

namespace {

// Layout of the lookup block: bytes 0 to 255 map an image's colour index to a palette index, then
// come three lists of 256 two-byte pairs (red from 256, green from 768, blue from 1280), and the
// last 256 bytes, from 1792, hold one vote counter per palette index. The regions touch, so no
// size or offset can change alone.
constexpr size_t kLookupBytes = 2048;
constexpr size_t kListOffset[3] = {256, 768, 1280}; // red, green, blue: (component, index) pairs
constexpr size_t kVoteOffset = 1792;
constexpr int kPatternSize = 8;
constexpr int kMaskFull = 255;

// What FMBeginComposite prepares and FMBlitMask reads for each glyph. While `mode` is kFMFillNone
// no pass is open and the colour, image and clip must not be relied on. The palette fields can be
// filled without a pass, because FMBuildPalette also works alone.
struct CompositeState {
    int mode = kFMFillNone;
    COLORREF colour = 0;
    FMPackedView image; // mode 1: the caller's image
    FMPackedImage pattern;
    RECT clip{};       // logical
    RECT clipDevice{}; // its device form; the origin of the fill image
    HPALETTE palette = nullptr;
    int paletteSize = 0;
    RGBQUAD paletteColours[256] = {}; // the palette's entries as a colour table, 0 past its size
    // Scratch block owned by this state. Null means there is no palette, and then 8-bit captures
    // cannot be filled.
    uint8_t *lookup = nullptr;
    uint8_t voteStep = 1;
};

// There is a single state, so only one pass can be open at a time, and opening another ends the
// first.
CompositeState &state() {
    static CompositeState s;
    return s;
}

RECT normalised(RECT r) {
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

bool empty(const RECT &r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// Disjoint rectangles give an inverted result (left beyond right or top beyond bottom), which
// empty() recognises. Normalising such a result would make it look like a real area.
RECT intersection(const RECT &a, const RECT &b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// Without a DC the coordinates are taken as device units already. The corners are put in order
// afterwards, since a mapping with an upward y axis swaps top and bottom.
RECT to_device(LPCGIDC dc, const RECT &r) {
    POINT p[2] = {{r.left, r.top}, {r.right, r.bottom}};
    if (dc)
        CgiLPtoDP(dc, p, 2);
    return normalised(RECT{p[0].x, p[0].y, p[1].x, p[1].y});
}

// The logical rectangle whose device form is `d`, corner to corner (its extents may be negative
// under a mapping that turns an axis).
RECT to_logical(LPCGIDC dc, const RECT &d) {
    POINT p[2] = {{d.left, d.top}, {d.right, d.bottom}};
    CgiDPtoLP(dc, p, 2);
    return RECT{p[0].x, p[0].y, p[1].x, p[1].y};
}

// Bytes in a bitmap row, rounded up to a multiple of four: 5 pixels at 24 bits are 120 bits, so
// (120 + 31) / 32 = 4 words, or 16 bytes.
size_t padded_row(int width, int depth) {
    return (size_t(width) * size_t(depth) + 31) / 32 * 4;
}

// ---- Palette lookup ---------------------------------------------------------------------------

uint8_t *list_of(int c) {
    return state().lookup + kListOffset[c];
}

void sort_list(int c) {
    struct Pair {
        uint8_t component, index;
    };
    Pair pairs[256];
    uint8_t *list = list_of(c);
    int n = state().paletteSize;
    for (int i = 0; i < n; ++i)
        pairs[i] = Pair{list[2 * i], list[2 * i + 1]};
    // Entries with equal components keep their palette order. The pairs are copied out and back
    // because component and index must move together.
    std::stable_sort(pairs, pairs + n,
                     [](const Pair &a, const Pair &b) { return a.component < b.component; });
    for (int i = 0; i < n; ++i) {
        list[2 * i] = pairs[i].component;
        list[2 * i + 1] = pairs[i].index;
    }
}

// Two cursors in one sorted list, moving away from the place of the wanted component.
struct ListWalk {
    const uint8_t *list;
    int want;
    int down;
    int up;
    int count;

    // A binary search for the first entry not below the wanted component. `up` starts there and
    // `down` just before it, so `up` may be the count and `down` may be -1 from the outset.
    ListWalk(const uint8_t *l, int n, int wanted) : list(l), want(wanted), count(n) {
        int lo = 0, hi = n;
        while (lo < hi) {
            int mid = (lo + hi) / 2;
            if (list[2 * mid] < want)
                lo = mid + 1;
            else
                hi = mid;
        }
        up = lo;
        down = lo - 1;
    }
    // The palette index of the nearer next entry (the upper on a tie); -1 when both ends are met.
    int step() {
        bool canDown = down >= 0, canUp = up < count;
        if (!canDown && !canUp)
            return -1;
        // With components 10, 20, 30 and 25 wanted, both neighbours are 5 away, so 30 is given
        // first, then 20, then 10. Each entry is given once, which limits an index to one vote per
        // list.
        bool takeUp = canUp && (!canDown || list[2 * up] - want <= want - list[2 * down]);
        int at = takeUp ? up++ : down--;
        return list[2 * at + 1];
    }
};

// Moves the vote weight through 1, 4, 16, 64 and back to 1 (256 % 255), so the counters need
// clearing only after every fourth search. Old votes cannot fake a win: the first three searches
// leave at most 3 + 12 + 48 = 63 on an index, two votes of 64 make 191, below the threshold of
// 192, and a third reaches at most 255, which still fits a byte.
void end_vote() {
    CompositeState &s = state();
    s.voteStep = uint8_t(s.voteStep * 4 % 255);
    if (s.voteStep == 1)
        std::memset(s.lookup + kVoteOffset, 0, 256);
}

int palette_colour_index(const RGBQUAD &q) {
    return FMNearestPaletteColor(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// Can be called with nothing held. The palette must not be selected into a DC at this point, which
// is why its users here select the old one back before they return.
void release_palette() {
    CompositeState &s = state();
    if (s.palette)
        DeleteObject(s.palette);
    if (s.lookup)
        FMScratchFree(s.lookup);
    s.palette = nullptr;
    s.lookup = nullptr;
    s.paletteSize = 0;
    // adopt_palette compares all 256 entries, so the ones past the next palette's size have to be
    // zero again.
    std::memset(s.paletteColours, 0, sizeof s.paletteColours);
}

// ---- Pixels -----------------------------------------------------------------------------------

struct Rgb {
    int r, g, b;
};

// A pixel of the capture's format with the components the blend mixes (8-bit components at 8
// and 24 bits, 5-bit ones at 16).
struct FillPixel {
    uint32_t raw;
    Rgb mix;
};

uint32_t pack555(const Rgb &c) {
    return uint32_t(c.r << 10 | c.g << 5 | c.b);
}
Rgb unpack555(uint32_t v) {
    return Rgb{int(v >> 10 & 31), int(v >> 5 & 31), int(v & 31)};
}
Rgb of_quad(const RGBQUAD &q) {
    return Rgb{q.rgbRed, q.rgbGreen, q.rgbBlue};
}

// Pixels are stored low byte first. At 24 bits that is blue, green, red, so red ends up in bits 16
// to 23, as mix_of and raw_of expect.
uint32_t read_raw(const uint8_t *row, int x, int depth) {
    switch (depth) {
    case 8:
        return row[x];
    case 16:
        return uint32_t(row[2 * x] | row[2 * x + 1] << 8);
    default:
        return uint32_t(row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16);
    }
}

void write_raw(uint8_t *row, int x, int depth, uint32_t v) {
    switch (depth) {
    case 8:
        row[x] = uint8_t(v);
        return;
    case 16:
        row[2 * x] = uint8_t(v);
        row[2 * x + 1] = uint8_t(v >> 8);
        return;
    default:
        row[3 * x] = uint8_t(v);
        row[3 * x + 1] = uint8_t(v >> 8);
        row[3 * x + 2] = uint8_t(v >> 16);
    }
}

// The components a raw pixel of `view` mixes with.
Rgb mix_of(const FMPackedView &view, uint32_t raw) {
    switch (view.depth) {
    case 8:
        return of_quad(view.colours[raw & 0xFF]);
    case 16:
        return unpack555(raw);
    default:
        return Rgb{int(raw >> 16 & 0xFF), int(raw >> 8 & 0xFF), int(raw & 0xFF)};
    }
}

// At 8 bits this runs a palette search, so the result is an index into the pass's palette and not
// into any other colour table.
uint32_t raw_of(int depth, const Rgb &mix) {
    switch (depth) {
    case 8:
        return uint32_t(FMNearestPaletteColor(mix.r, mix.g, mix.b));
    case 16:
        return pack555(mix);
    default:
        return uint32_t(mix.r << 16 | mix.g << 8 | mix.b);
    }
}

// The fill of a colour (8-bit components) in the capture's format.
FillPixel fill_of_colour(const FMPackedView &capture, const Rgb &c) {
    // The 8-bit components drop to 5 bits before mixing, because the capture's pixels unpack to
    // 5-bit values: 200 becomes 25.
    if (capture.depth == 16) {
        Rgb reduced{c.r >> 3, c.g >> 3, c.b >> 3};
        return FillPixel{pack555(reduced), reduced};
    }
    uint32_t raw = raw_of(capture.depth, c);
    // At 8 bits the mix is the palette colour actually found, not the one asked for, so partly
    // covered edges shade towards the same colour that fully covered pixels get.
    return FillPixel{raw, capture.depth == 8 ? mix_of(capture, raw) : c};
}

// Where the fill of a device pixel comes from in the open pass; false for a pixel without fill
// (outside the caller's image).
class FillSource {
public:
    // False when the pass cannot fill this capture.
    bool prepare(const FMPackedView &capture) {
        const CompositeState &s = state();
        capture_ = capture;
        // Blended 8-bit pixels are turned back into indices by the palette search, which answers 0
        // for everything when there is no lookup.
        if (capture.depth == 8 && !s.lookup)
            return false;
        switch (s.mode) {
        case kFMFillColour:
            // Worked out once per glyph, so a solid colour costs one palette search here and not
            // one per pixel.
            solid_ = fill_of_colour(
                capture, Rgb{GetRValue(s.colour), GetGValue(s.colour), GetBValue(s.colour)});
            return true;
        case kFMFillPattern:
            return s.pattern && s.pattern.view().depth == capture.depth;
        case kFMFillImage:
            // An 8-bit image can fill a capture of any depth through its colour table. A deeper
            // image is not converted and must match the capture.
            return s.image.bits && (s.image.depth == 8 || s.image.depth == capture.depth);
        default:
            return false;
        }
    }

    bool at(int deviceX, int deviceY, FillPixel *fill) const {
        const CompositeState &s = state();
        if (s.mode == kFMFillColour) {
            *fill = solid_;
            return true;
        }
        if (s.mode == kFMFillPattern) {
            const FMPackedView &p = s.pattern.view();
            // The remainder of a negative coordinate is negative, so the height or width is added
            // and the remainder taken again: -3 in a tile of 8 gives -3 + 8 = 5. The tile
            // therefore repeats without a seam across the device origin.
            int x = ((deviceX % p.width) + p.width) % p.width;
            int y = ((deviceY % p.height) + p.height) % p.height;
            uint32_t raw = read_raw(p.row(y), x, p.depth);
            *fill = FillPixel{raw, mix_of(capture_.depth == 8 ? capture_ : p, raw)};
            return true;
        }
        const FMPackedView &image = s.image;
        // The image is neither stretched nor tiled: its pixel (0, 0) lies on the corner of the
        // device clip, and device pixels beyond its edges keep what the target shows.
        int x = deviceX - s.clipDevice.left, y = deviceY - s.clipDevice.top;
        if (x < 0 || y < 0 || x >= image.width || y >= image.height)
            return false;
        uint32_t raw = read_raw(image.row(y), x, image.depth);
        if (image.depth != 8 || capture_.depth == 24 || capture_.depth == 16) {
            if (image.depth == capture_.depth) {
                *fill = FillPixel{raw, mix_of(image, raw)};
                return true;
            }
            *fill = fill_of_colour(capture_, of_quad(image.colours[raw]));
            return true;
        }
        // Both 8 bits: the image's colour lookup gives the palette index, its own table the mix.
        *fill = FillPixel{s.lookup[raw], of_quad(image.colours[raw])};
        return true;
    }

private:
    FMPackedView capture_;
    FillPixel solid_{};
};

// Blends the visible part of a glyph into the capture. The glyph's pixel (0, 0) stands at device
// (origin.x, origin.y); the capture covers `cut` (device).
bool blend(const FMCoverage &coverage, POINT origin, const RECT &cut, const FMPackedView &capture,
           const FillSource &source) {
    // The visible part in glyph coordinates: with the glyph at device x 100 and the cut starting
    // at 105, x0 is 5.
    int x0 = std::max(0, int(cut.left - origin.x));
    int x1 = std::min(coverage.width, int(cut.right - origin.x));
    int y0 = std::max(0, int(cut.top - origin.y));
    int y1 = std::min(coverage.height, int(cut.bottom - origin.y));
    int depth = capture.depth;
    auto visit = [&](const FMCoverageSpan &span) {
        // Only the top edge is tested here. The bottom edge y1 is handed to the walk, and a span
        // at or below it would address a row outside the capture.
        if (span.y < y0 || span.value == kCoverageNone)
            return;
        int from = std::max(span.x, x0), to = std::min(span.x + span.count, x1);
        int deviceY = origin.y + span.y;
        uint8_t *row = capture.row(deviceY - cut.top);
        for (int gx = from; gx < to; ++gx) {
            int deviceX = origin.x + gx;
            FillPixel fill;
            if (!source.at(deviceX, deviceY, &fill))
                continue;
            int cx = deviceX - cut.left;
            // Full coverage stores the fill's raw value unmixed, so the inside of a glyph carries
            // exactly the fill's pixel and needs no palette search.
            if (span.value == kCoverageFull) {
                write_raw(row, cx, depth, fill.raw);
                continue;
            }
            Rgb d = mix_of(capture, read_raw(row, cx, depth));
            Rgb m{FMBlendComponent(fill.mix.r, d.r, span.value),
                  FMBlendComponent(fill.mix.g, d.g, span.value),
                  FMBlendComponent(fill.mix.b, d.b, span.value)};
            write_raw(row, cx, depth, raw_of(depth, m));
        }
    };
    return FMWalkCoverage(coverage, y1, visit);
}

// The device area `cut` (device) as a packed image of the pass's palette.
FMPackedImage capture_area(LPCGIDC dc, const RECT &cut) {
    int w = cut.right - cut.left, h = cut.bottom - cut.top;
    LPCGIDC mem = CgiCreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc->hdc, w, h);
    FMPackedImage image;
    if (mem && bitmap) {
        HGDIOBJ old = SelectObject(mem->hdc, bitmap);
        // The source DC takes logical coordinates, so the device area is converted back. Its
        // extents keep their sign, so that a turned axis is not mirrored in the capture.
        RECT from = to_logical(dc, cut);
        bool copied = CgiStretchBlt(mem, 0, 0, w, h, dc, from.left, from.top,
                                    from.right - from.left, from.bottom - from.top, SRCCOPY);
        // GetDIBits needs a bitmap that is not selected into a DC, so this must come before the
        // conversion below.
        SelectObject(mem->hdc, old);
        if (copied)
            image = FMPackedImageFromBitmap(bitmap, state().palette);
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (mem)
        CgiDeleteDC(mem);
    return image;
}

// An 8-bit capture holds the target's own colour table, which is the palette's on a palette
// display but not on a DIB section with a table of its own (a grey image, say). Blended pixels
// are palette indices, so such a capture is first brought into the palette: each pixel becomes
// the palette index nearest its colour and the table becomes the palette's. The write-back then
// maps the colours onto the target's table.
void adopt_palette(const FMPackedView &capture) {
    const CompositeState &s = state();
    if (capture.depth != 8 || !s.lookup || !capture.colours ||
        std::memcmp(capture.colours, s.paletteColours, sizeof s.paletteColours) == 0)
        return;
    // A map of its own, because the first 256 bytes of the shared lookup may hold the fill image's
    // map, which FillSource still reads for this glyph.
    uint8_t map[256];
    for (int i = 0; i < 256; ++i)
        map[i] = uint8_t(palette_colour_index(capture.colours[i]));
    for (int y = 0; y < capture.height; ++y) {
        uint8_t *row = capture.row(y);
        for (int x = 0; x < capture.width; ++x)
            row[x] = map[row[x]];
    }
    std::memcpy(capture.colours, s.paletteColours, sizeof s.paletteColours);
}

// Returns the row count of the stretch call, which becomes FMBlitMask's result. The pass's palette
// is selected only for the call and the old one put back, because FMEndComposite deletes it.
int write_back(LPCGIDC dc, const RECT &cut, const FMPackedImage &image) {
    HPALETTE palette = state().palette;
    HPALETTE old = nullptr;
    if (palette) {
        old = SelectPalette(dc->hdc, palette, TRUE);
        RealizePalette(dc->hdc);
    }
    RECT to = to_logical(dc, cut);
    const FMPackedView &v = image.view();
    int rows = CgiStretchDIBits(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, 0, 0,
                                v.width, v.height, v.bits, image.info(), DIB_RGB_COLORS, SRCCOPY);
    if (palette) {
        SelectPalette(dc->hdc, old, TRUE);
        RealizePalette(dc->hdc);
    }
    return rows;
}

// Paints the DC's current brush into an 8 by 8 tile that FillSource repeats over the device. An
// empty image means failure.
FMPackedImage make_pattern(LPCGIDC dc, DWORD rop) {
    HPALETTE palette = state().palette;
    LPCGIDC mem = CgiCreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc->hdc, kPatternSize, kPatternSize);
    FMPackedImage image;
    if (mem && bitmap) {
        HGDIOBJ oldBitmap = SelectObject(mem->hdc, bitmap);
        HPALETTE oldPalette = nullptr;
        if (palette) {
            oldPalette = SelectPalette(mem->hdc, palette, FALSE);
            RealizePalette(mem->hdc);
        }
        HGDIOBJ oldBrush = SelectObject(mem->hdc, GetCurrentObject(dc->hdc, OBJ_BRUSH));
        POINT origin{};
        // The brush origin is copied along with the brush, so the tile starts at the same phase as
        // a fill made directly on the DC.
        GetBrushOrgEx(dc->hdc, &origin);
        SetBrushOrgEx(mem->hdc, origin.x, origin.y, nullptr);
        bool filled = PatBlt(mem->hdc, 0, 0, kPatternSize, kPatternSize,
                             rop == SRCCOPY ? PATCOPY : PATINVERT);
        SelectObject(mem->hdc, oldBrush);
        if (palette)
            SelectPalette(mem->hdc, oldPalette, FALSE);
        SelectObject(mem->hdc, oldBitmap);
        if (filled)
            image = FMPackedImageFromBitmap(bitmap, palette);
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (mem)
        CgiDeleteDC(mem);
    // The mapping has to come first, as the remap reads the lookup it fills. Afterwards the tile's
    // pixels are palette indices, which FillSource writes into an 8-bit capture unchanged.
    if (image && palette && image.view().depth == 8) {
        FMMapColorTable(image.view());
        FMRemapImageToPalette(image.view());
    }
    return image;
}

} // namespace

// ---- Packed images ----------------------------------------------------------------------------

bool FMViewPackedImage(const void *image, FMPackedView *view) {
    if (!image || !view)
        return false;
    auto *h = static_cast<BITMAPINFOHEADER *>(const_cast<void *>(image));
    int depth = h->biBitCount;
    // Only uncompressed images are accepted, for which 16 bits means 5-5-5, the layout pack555 and
    // unpack555 use. A height of INT32_MIN is refused because it cannot be negated below.
    if (h->biSize < sizeof(BITMAPINFOHEADER) || h->biCompression != BI_RGB || h->biWidth <= 0 ||
        h->biHeight == 0 || h->biHeight == INT32_MIN || (depth != 8 && depth != 16 && depth != 24))
        return false;
    auto *base = reinterpret_cast<uint8_t *>(h) + h->biSize;
    // A colour count of 0 or of 256 and more stands for a full table. With 16 colours the pixels
    // begin 64 bytes after the header.
    size_t colours = depth == 8 ? (h->biClrUsed && h->biClrUsed < 256 ? h->biClrUsed : 256) : 0;
    view->header = h;
    view->colours = depth == 8 ? reinterpret_cast<RGBQUAD *>(base) : nullptr;
    view->bits = base + colours * sizeof(RGBQUAD);
    view->width = h->biWidth;
    view->height = h->biHeight < 0 ? -h->biHeight : h->biHeight;
    view->depth = depth;
    view->stride = padded_row(view->width, depth);
    view->top_down = h->biHeight < 0;
    return true;
}

FMPackedImage::FMPackedImage(int width, int height, int depth) {
    size_t table = depth == 8 ? 256 * sizeof(RGBQUAD) : 0;
    size_t rows = padded_row(width, depth) * size_t(height);
    block_.assign(sizeof(BITMAPINFOHEADER) + table + rows, 0);
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    // A negative height makes the rows run from the top down.
    h.biHeight = -height;
    h.biPlanes = 1;
    h.biBitCount = WORD(depth);
    h.biCompression = BI_RGB;
    h.biSizeImage = DWORD(rows);
    std::memcpy(block_.data(), &h, sizeof h);
    // The view points into `block_`, so the block must not be resized once this is done.
    FMViewPackedImage(block_.data(), &view_);
}

FMPackedImage FMPackedImageFromBitmap(HBITMAP bitmap, HPALETTE palette) {
    BITMAP b{};
    if (!GetObjectA(bitmap, sizeof b, &b) || b.bmWidth <= 0 || b.bmHeight <= 0)
        return {};
    // Depths below 8 are refused. 15 and 16 bits are read as 16, anything deeper as 24, so a
    // 32-bit display gives 24-bit captures.
    int bits = b.bmBitsPixel * b.bmPlanes;
    if (bits < 8)
        return {};
    int depth = bits == 8 ? 8 : bits <= 16 ? 16 : 24;
    FMPackedImage image(b.bmWidth, b.bmHeight, depth);
    LPCGIDC screen = CgiGetDC(nullptr);
    if (!screen)
        return {};
    HPALETTE old = nullptr;
    // GetDIBits takes the colours of a palette bitmap from the palette selected into the DC it is
    // given, so the pass's palette has to be in place during the call.
    if (palette) {
        old = SelectPalette(screen->hdc, palette, FALSE);
        RealizePalette(screen->hdc);
    }
    const FMPackedView &v = image.view();
    int rows = GetDIBits(screen->hdc, bitmap, 0, UINT(v.height), v.bits,
                         reinterpret_cast<BITMAPINFO *>(v.header), DIB_RGB_COLORS);
    if (palette) {
        SelectPalette(screen->hdc, old, FALSE);
        RealizePalette(screen->hdc);
    }
    CgiReleaseDC(nullptr, screen);
    // A partial read counts as failure, since the missing rows would later be written to the
    // target as zeros.
    if (rows != v.height)
        return {};
    return image;
}

// ---- Palette ------------------------------------------------------------------------------------

HPALETTE FMCopySystemPalette(LPCGIDC dc, std::vector<PALETTEENTRY> *entries) {
    // The caller owns the returned palette. Null also covers a device that reports no palette
    // entries.
    if (!dc)
        return nullptr;
    int size = CgiGetDeviceCaps(dc, SIZEPALETTE);
    if (size < 1 || size > 256)
        return nullptr;
    std::vector<uint8_t> block(sizeof(LOGPALETTE) + size_t(size) * sizeof(PALETTEENTRY), 0);
    auto *logical = reinterpret_cast<LOGPALETTE *>(block.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = WORD(size);
    GetSystemPaletteEntries(dc->hdc, 0, UINT(size), logical->palPalEntry);
    if (entries)
        entries->assign(logical->palPalEntry, logical->palPalEntry + size);
    return CreatePalette(logical);
}

bool FMBuildPalette(LPCGIDC dc) {
    release_palette();
    if (!dc)
        return false;
    std::vector<PALETTEENTRY> entries;
    HPALETTE palette = FMCopySystemPalette(dc, &entries);
    if (!palette)
        return false;
    int size = int(entries.size());
    auto *lookup = static_cast<uint8_t *>(FMScratchAlloc(kLookupBytes, 0));
    if (!lookup) {
        // The palette is not yet in the state here, so release_palette would not find it.
        DeleteObject(palette);
        return false;
    }
    CompositeState &s = state();
    s.palette = palette;
    s.paletteSize = size;
    s.lookup = lookup;
    std::memset(lookup, 0, kLookupBytes);
    for (int i = 0; i < size; ++i) {
        const PALETTEENTRY &e = entries[size_t(i)];
        s.paletteColours[i] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
        const uint8_t components[3] = {e.peRed, e.peGreen, e.peBlue};
        for (int c = 0; c < 3; ++c) {
            list_of(c)[2 * i] = components[c];
            list_of(c)[2 * i + 1] = uint8_t(i);
        }
    }
    // Sorting relies on `paletteSize` and `lookup`, which were stored in the state above.
    for (int c = 0; c < 3; ++c)
        sort_list(c);
    s.voteStep = 1;
    return true;
}

// Walks the three sorted lists in turn, each outwards from its wanted component, and answers with
// the first index met in all three. With entries 0 (0,0,0), 1 (100,100,100) and 2 (200,0,0), a
// search for (190,10,10) meets index 2 first in every list and ends after one round. This
// approximates the nearest colour and is not a least-distance search.
int FMNearestPaletteColor(int red, int green, int blue) {
    CompositeState &s = state();
    if (!s.lookup)
        return 0;
    // Black and, in a full palette, white are answered at once. These returns cast no votes, so
    // they also leave the vote step alone.
    if (red == 0 && green == 0 && blue == 0)
        return 0;
    if (red == 255 && green == 255 && blue == 255 && s.paletteSize == 256)
        return 255;
    ListWalk walks[3] = {ListWalk(list_of(0), s.paletteSize, red),
                         ListWalk(list_of(1), s.paletteSize, green),
                         ListWalk(list_of(2), s.paletteSize, blue)};
    uint8_t *votes = s.lookup + kVoteOffset;
    int threshold = 3 * s.voteStep;
    int answer = 0;
    for (bool found = false; !found;) {
        bool moved = false;
        for (int c = 0; c < 3 && !found; ++c) {
            int index = walks[c].step();
            if (index < 0)
                continue;
            moved = true;
            votes[index] = uint8_t(votes[index] + s.voteStep);
            if (votes[index] >= threshold) {
                answer = index;
                found = true;
            }
        }
        if (!moved)
            break;
    }
    end_vote();
    return answer;
}

// Overwrites the single shared map, so only the image mapped last can be looked up. Does nothing
// without a palette.
void FMMapColorTable(const FMPackedView &image) {
    if (!state().lookup || image.depth != 8 || !image.colours)
        return;
    for (int i = 0; i < 256; ++i)
        state().lookup[i] = uint8_t(palette_colour_index(image.colours[i]));
}

void FMRemapImageToPalette(const FMPackedView &image) {
    const uint8_t *map = state().lookup;
    if (!map || image.depth != 8 || !image.colours)
        return;
    for (int y = 0; y < image.height; ++y) {
        uint8_t *row = image.row(y);
        for (int x = 0; x < image.width; ++x)
            row[x] = map[row[x]];
    }
    // The table is rebuilt from a copy, since entries move to places not yet read. When two old
    // entries map to one index the later one stays: with 3 and 7 both mapped to 12, entry 12 gets
    // the colour of 7.
    RGBQUAD old[256];
    std::memcpy(old, image.colours, sizeof old);
    std::memset(image.colours, 0, sizeof old);
    for (int i = 0; i < 256; ++i)
        image.colours[map[i]] = old[i];
}

// ---- The pass -----------------------------------------------------------------------------------

int FMBeginComposite(LPCGIDC dc, const void *image, const RECT *imageRect, DWORD rop,
                     COLORREF fill) {
    FMEndComposite(dc);
    if (!dc)
        return 0;
    CompositeState &s = state();
    // The result is ignored on purpose of the flow: without a palette, 16-bit and 24-bit captures
    // still work, and FillSource refuses 8-bit ones.
    FMBuildPalette(dc);
    RECT clip{};
    if (CgiGetClipBox(dc, &clip) == ERROR) {
        FMEndComposite(dc);
        return 0;
    }
    clip = normalised(clip);
    if (image) {
        // The state keeps a view and no copy, so the caller's image must stay in place until
        // FMEndComposite.
        if (!imageRect || !FMViewPackedImage(image, &s.image)) {
            FMEndComposite(dc);
            return 0;
        }
        clip = intersection(clip, normalised(*imageRect));
        // Needs the palette built above. The map it leaves is read for each pixel when both image
        // and capture have 8 bits.
        FMMapColorTable(s.image);
        s.mode = kFMFillImage;
    } else if (fill == COLORREF(-1)) {
        s.pattern = make_pattern(dc, rop);
        if (!s.pattern) {
            FMEndComposite(dc);
            return 0;
        }
        s.mode = kFMFillPattern;
    } else {
        s.colour = fill;
        s.mode = kFMFillColour;
    }
    // The clip may be empty. The pass still opens, and each glyph then returns 1 with nothing
    // drawn.
    s.clip = clip;
    s.clipDevice = to_device(dc, clip);
    return 1;
}

// Returns 0 on failure, 1 when nothing of the glyph is visible, and otherwise the rows written
// back. The target changes only in the last step, so a failure before it leaves the target as it
// was.
int FMBlitMask(LPCGIDC dc, int left, int top, int right, int bottom, const FMCoverage &coverage) {
    const CompositeState &s = state();
    if (!dc || s.mode == kFMFillNone || !FMCheckCoverage(coverage))
        return 0;
    RECT glyph = normalised(RECT{left, top, right, bottom});
    RECT cut = to_device(dc, intersection(glyph, s.clip));
    // The logical rectangle is tested as well because to_device puts corners in order: a glyph at
    // 0 to 10 and a clip at 20 to 30 intersect as 20 to 10, which would come back as a valid 10 to
    // 20.
    if (empty(intersection(glyph, s.clip)) || empty(cut))
        return 1;
    RECT glyphDevice = to_device(dc, glyph);
    FMPackedImage capture = capture_area(dc, cut);
    if (!capture)
        return 0;
    // Has to run before prepare and blend, which read the capture's colour table as the palette's.
    adopt_palette(capture.view());
    FillSource source;
    if (!source.prepare(capture.view()))
        return 0;
    // The origin is the corner of the whole glyph and not of the visible part. Coverage pixels map
    // one to one to device pixels from here.
    POINT origin{glyphDevice.left, glyphDevice.top};
    if (!blend(coverage, origin, cut, capture.view(), source))
        return 0;
    return write_back(dc, cut, capture);
}

// Works with no pass open too, as FMBeginComposite relies on when it calls this first.
void FMEndComposite(LPCGIDC) {
    CompositeState &s = state();
    release_palette();
    s.pattern.reset();
    s.image = FMPackedView{};
    s.mode = kFMFillNone;
}

int FMCompositeMode() {
    return state().mode;
}

// ---- The 8-bit mask -----------------------------------------------------------------------------

int FMComposeMask8(LPCGIDC dc, int left, int top, int right, int bottom, const FMCoverage &coverage,
                   DWORD rop, void *mask) {
    if ((rop != SRCCOPY && rop != SRCAND) || !mask)
        return 0;
    auto *h = static_cast<BITMAPINFOHEADER *>(mask);
    if (h->biSize < sizeof(BITMAPINFOHEADER) || h->biBitCount != 8 || h->biWidth <= 0 ||
        h->biHeight == 0 || h->biHeight == INT32_MIN || !FMCheckCoverage(coverage))
        return 0;
    FMPackedView view;
    view.width = h->biWidth;
    view.height = h->biHeight < 0 ? -h->biHeight : h->biHeight;
    view.top_down = h->biHeight < 0;
    view.stride = padded_row(view.width, 8);
    // The mask's rows are taken to start right after the header, with no colour table between.
    view.bits = reinterpret_cast<uint8_t *>(h) + h->biSize;
    RECT glyph = to_device(dc, RECT{left, top, right, bottom});
    RECT cut = intersection(glyph, RECT{0, 0, view.width, view.height});
    if (empty(cut))
        return 1;
    // For a glyph whose left edge is at -3, x0 is 3, so the first byte written is at 0 and never
    // before the row.
    int x0 = int(cut.left - glyph.left), x1 = int(cut.right - glyph.left);
    int y0 = int(cut.top - glyph.top), y1 = std::min(coverage.height, int(cut.bottom - glyph.top));
    auto visit = [&](const FMCoverageSpan &span) {
        if (span.y < y0 || span.value == kCoverageNone)
            return;
        uint8_t *row = view.row(int(glyph.top) + span.y);
        int from = std::max(span.x, x0), to = std::min(span.x + span.count, x1);
        // Smaller span values mean heavier coverage: 4 gives (14 - 4) * 16 = 160 and 13 gives 16,
        // while full coverage is set to 255.
        int level = span.value == kCoverageFull ? kMaskFull : (14 - span.value) * 16;
        for (int gx = from; gx < to; ++gx) {
            uint8_t &b = row[glyph.left + gx];
            // SRCAND keeps the larger level, so overlapping glyphs do not erase each other.
            // SRCCOPY replaces it, but only under spans with some coverage, as the others were
            // skipped above.
            b = uint8_t(rop == SRCAND ? std::max<int>(b, level) : level);
        }
    };
    FMWalkCoverage(coverage, y1, visit);
    return 1;
}
