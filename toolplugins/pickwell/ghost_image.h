// The XOR ghost of a pick gesture: a one-bit raster image turned into its edges and drawn onto
// the view's window with XOR, so that drawing it again at the same place erases it.
#pragma once

#include "win32/gdi32.h"

class CRasterizerContext;
class IBzlAppServices;
typedef struct _rimage RIMAGE;

namespace pickwell {

// Reports a fatal failure at `line` of the module's source `unit` in the host's message box.
void ReportFatal(const char *unit, int line);

// Where ghosts are drawn: the view's window and conversion context, and the host's services.
struct GhostView {
    HWND window = nullptr;
    const CRasterizerContext *context = nullptr;
    IBzlAppServices *services = nullptr;
};

// XOR-draws the edges of `image` with its left and bottom edges at the image point (x, y), in
// one BitBlt; images whose edge image is below 3 x 3 pixels draw nothing. Returns `image`.
RIMAGE *XorGhost(const GhostView &view, RIMAGE *image, LONG x, LONG y);
// XorGhost's drawing: true when the blit reached the view, false when nothing was drawn (no
// image or DC, an edge image below 3 x 3, or no edge image, block or bitmap).
bool DrawXorGhost(const GhostView &view, RIMAGE *image, LONG x, LONG y);
// `image` itself at actual size (or for view sizes of 1 or less, or when the host cannot make a
// copy), else a new copy scaled to the view's size. Null for null.
RIMAGE *ScaleGhostImage(IBzlAppServices *services, const CRasterizerContext *context,
                        RIMAGE *image);
// A new image of the edges of `image`, or null (null image, a side of 1 or less, or the host
// cannot make one). With destroyInput the input is destroyed whatever the result.
RIMAGE *OutlineGhostImage(IBzlAppServices *services, const CRasterizerContext *context,
                          RIMAGE *image, bool destroyInput);
// A bitmap compatible with the screen holding the image's pixels, or null (null image, an image
// kind without a header, no block or no bitmap).
HBITMAP MakeGhostBitmap(IBzlAppServices *services, const RIMAGE *image);

} // namespace pickwell
