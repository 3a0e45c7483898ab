// The raster back end of grey-level text: run-coded coverage blended into a device through a
// capture of the area under each glyph (fill by solid colour, the DC's brush pattern or a
// caller's image), the palette lookup of palette devices, and coverage composed into an 8-bit
// grey mask.
#pragma once

#include <cstdint>
#include <vector>

#include "fontbay/coverage_runs.h"
#include "tvxutl/cgi.h"
#include "win32/gdi32.h"

// The fill of a compositing pass; 0 while no pass is open.
enum FMFillMode : int {
    kFMFillNone = 0,
    kFMFillImage = 1,
    kFMFillColour = 2,
    kFMFillPattern = 3,
};

// A packed device-independent bitmap as the blends read it: header, colour table (8 bits only),
// rows padded to 4 bytes, top-down or bottom-up by the sign of the height.
struct FMPackedView {
    BITMAPINFOHEADER *header = nullptr;
    RGBQUAD *colours = nullptr; // 256 entries at 8 bits, else null
    uint8_t *bits = nullptr;
    int width = 0;
    int height = 0;
    int depth = 0;
    size_t stride = 0;
    bool top_down = false;
    uint8_t *row(int y) const { return bits + size_t(top_down ? y : height - 1 - y) * stride; }
};
// The view of a caller's packed DIB of 8, 16 or 24 bits, BI_RGB; false for anything else. The
// caller vouches that the rows its header describes are there.
bool FMViewPackedImage(const void *image, FMPackedView *view);

// A packed image owned here: the captures and the brush pattern.
class FMPackedImage {
public:
    FMPackedImage() = default;
    FMPackedImage(int width, int height, int depth);
    explicit operator bool() const { return !block_.empty(); }
    const FMPackedView &view() const { return view_; }
    const BITMAPINFO *info() const { return reinterpret_cast<const BITMAPINFO *>(block_.data()); }
    void reset() { *this = FMPackedImage(); }

private:
    std::vector<uint8_t> block_;
    FMPackedView view_;
};
// The pixels of a bitmap as a packed image: 8 bits (256 colours) from an 8-bit bitmap, 16 bits
// (5-5-5) from 9 to 16, 24 from deeper ones, read through a screen DC with `palette` (may be
// null) selected; empty below 8 bits or when the pixels cannot be read.
FMPackedImage FMPackedImageFromBitmap(HBITMAP bitmap, HPALETTE palette);

// A logical palette copied from the system palette of a palette device (SIZEPALETTE from 1 to
// 256), with its entries when asked; null on other devices. The caller deletes it.
HPALETTE FMCopySystemPalette(LPCGIDC dc, std::vector<PALETTEENTRY> *entries = nullptr);
// The palette of the device (SIZEPALETTE from 1 to 256) copied from the system palette, with
// the sorted component lists of the nearest-colour search; false (no palette) otherwise.
bool FMBuildPalette(LPCGIDC dc);
// The palette index nearest a colour by the voting walk over the three sorted lists; black and
// white give 0 and 255 at once. Needs the pass's palette (0 without one).
int FMNearestPaletteColor(int red, int green, int blue);
// Maps each colour-table entry of an 8-bit image to its nearest palette index (the image's
// colour lookup of the pass). Nothing without a palette or for another depth.
void FMMapColorTable(const FMPackedView &image);
// Rewrites the pixels of an 8-bit image through the colour lookup and rebuilds its table so
// that entry map[i] holds the old entry i.
void FMRemapImageToPalette(const FMPackedView &image);

// Opens the compositing pass of one text run: with `image` (a packed DIB over `imageRect`,
// logical) mode 1; without one and a fill of -1, mode 3 with the DC's brush as an 8 x 8 pattern
// (PATCOPY for SRCCOPY, else PATINVERT); otherwise mode 2 in the colour `fill`. 1, or 0 when the
// pattern cannot be made.
int FMBeginComposite(LPCGIDC dc, const void *image, const RECT *imageRect, DWORD rop,
                     COLORREF fill);
// Blends one glyph, its rectangle in logical coordinates, into the device: the rows that went
// back to the device, 1 when nothing is visible, 0 on failure (no pass, a device below 8 bits,
// damaged coverage, an unusable fill image); on failure the device is unchanged.
int FMBlitMask(LPCGIDC dc, int left, int top, int right, int bottom, const FMCoverage &coverage);
// Closes the pass: the palette, its lookup and the pattern go.
void FMEndComposite(LPCGIDC dc);
// The fill mode of the open pass (0 without one).
int FMCompositeMode();

// Composes one glyph into a caller's mask (a BITMAPINFOHEADER followed by 8-bit rows): 255 where
// covered, (14 - v) x 16 for partial codes, taken as is with SRCCOPY or where larger with SRCAND.
// 0 for another raster operation, a mask that is not 8 bits or damaged coverage (the mask
// unchanged), else 1.
int FMComposeMask8(LPCGIDC dc, int left, int top, int right, int bottom, const FMCoverage &coverage,
                   DWORD rop, void *mask);
