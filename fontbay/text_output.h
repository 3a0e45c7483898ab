// Text output of an open access: the run's entry with its re-entry guard and small capitals, the
// core that checks and upper-cases the codes and hands a mask's run to the text mask, the colour
// taken from the DC's brush, the choice among GDI text, the type manager's own drawing, glyph
// images and filled outlines, and GDI text drawn under the world transform (newer platform) or
// run by run (older platform).
#pragma once

#include "fontbay/fontbay.h"
#include "win32/gdi32.h"

// The raster-data values of XFMSetRipRasterData that the rendering library's mask reads.
struct FMRipRasterData {
    void *target = nullptr;
    int mode = 1;
    int flag = 0;
};
const FMRipRasterData &FMRipRaster();

// The colour of a run from the DC's current brush: 0 (not exact) without a brush, -1 for a brush
// that is not solid (the text is filled with the brush), else the brush's colour, turned for
// R2_NOTCOPYPEN, exact when the device shows it unchanged.
struct FMTextColour {
    COLORREF colour = 0;
    bool exact = false;
};
inline constexpr COLORREF kFMBrushColour = COLORREF(-1);
FMTextColour FMMatchTextColor(HDC dc);

// The run's image: a packed device-independent bitmap stretched over `rectangle`.
struct FMTextImage {
    const RECT *rectangle = nullptr;
    const void *image = nullptr;
    explicit operator bool() const { return rectangle && image; }
};
// Puts the image on its rectangle with SRCINVERT (twice around a run drawn in black shows it
// inside the glyphs only); false when the DIB is unusable.
bool FMInvertImage(HDC dc, const FMTextImage &image);
// Puts the image on its rectangle (logical coordinates of the DC) by a raster operation; false
// when the DIB is unusable.
bool FMStretchImage(HDC dc, const FMTextImage &image, DWORD rop);

// The type manager's show-text path of a run (older platform only); 1 or 0.
int FMDrawTextAtm(int slot, int count, const WORD *codes, const POINT *positions, COLORREF colour);

extern "C" {

// Draws `count` codes, each at its position (logical coordinates of the access's DC, baseline
// origin of the glyph): 1 on success, also when nothing needed drawing; 0 on failure. Codes are
// upper-cased in the caller's array in capitals modes.
TVX_EXPORT int WINAPI XFMOutputTextTrans(int handle, int count, WORD *codes, POINT *positions);
// The same; with an image (a packed DIB) over `rectangle` the image shows through the glyphs.
TVX_EXPORT int WINAPI XFMOutputTextTransEx(int handle, int count, WORD *codes, POINT *positions,
                                           const RECT *rectangle, const void *image);
// Renders the run into the caller's 8-bit mask (a BITMAPINFOHEADER followed by 8-bit rows in the
// device pixels of the access's DC, bottom-up for a positive height; 255 fully inside), adding
// to what it holds: 1, or 0 for an access without grey levels, a simulated style, or a glyph
// that cannot be had. Codes are upper-cased in the caller's array in capitals modes.
TVX_EXPORT int WINAPI XFMGetTextMask(int handle, int count, WORD *codes, POINT *positions,
                                     void *mask);
// Stores the raster data the rendering library's text mask reads (the caller removes the
// arguments); XFMClearRipRasterData restores null, 1, 0.
TVX_EXPORT void XFMSetRipRasterData(void *target, int mode, int flag);
TVX_EXPORT void WINAPI XFMClearRipRasterData(void);

} // extern "C"
