// ovxrip raster images and palettes: creation, pixel data in and out, palettes, flags and the
// pixel operations (mirror, flip, rotate, stretch, affine distortion, edges, masks).
//
// An image is a grid of pixels stored bottom-up: row 0 is the bottom row and y grows upward.
// Rows hold their pixels packed (one-bit and sub-byte pixels most significant bit first) and
// every row is padded to a multiple of 4 bytes, as a device-independent bitmap's rows are.
#pragma once

#include "ovxrip/rrect.h"
#include "tvxutl/matrix.h"
#include "win32/types.h"

extern "C" {

typedef struct _rimage RIMAGE;
typedef struct _rpalette RPALETTE;
// The suite's colour record, declared by the colour headers of the hosts.
struct CLR_COLORSPEC;
class CRasterizerContext;

// ---- image types and their pixels
#define RIP_IMAGE_RGB24 1    // blue, green, red bytes
#define RIP_IMAGE_CMYK32 3   // cyan, magenta, yellow, black bytes
#define RIP_IMAGE_GRAY8 5    // one byte, 0 black
#define RIP_IMAGE_BW 6       // one bit, 0 black and 1 white
#define RIP_IMAGE_PALETTED 8 // palette indexes of 1, 2, 4 or 8 bits
#define RIP_IMAGE_RGB48 12   // blue, green, red 16-bit samples
#define RIP_IMAGE_GRAY16 14  // one 16-bit sample

// Largest pixel store of one image, in bytes.
#define RIP_MAX_IMAGE_BYTES 0x7FFFFFFF

// ---- image flags (RIPGetRIMAGEFlags)
// The palette belongs to the caller: RIPDestroyImage leaves it alone. Images made by
// RIPCreatePalettedImageEx2 start with this flag; clear it to hand the palette to the image.
#define RIP_RIMAGE_SHAREDPALETTE 0x0001

// ---- RIPSetImageData flags
#define RIP_DATA_INVERT 0x0002 // the source's bits are complemented on the way in
#define RIP_DATA_ONEBIT 0x0004 // the source is one-bit data; refused for other images

// ---- palette types
#define RIP_PALETTE_BW 1    // two entries: black, then white
#define RIP_PALETTE_GRAY 2  // every entry a grey
#define RIP_PALETTE_COLOR 4 // any colours
#define RIP_PALETTE_EMPTY 5 // no entries yet
#define RIP_MAX_PALETTE_ENTRIES 256

// ---- RIPEdgeDetectBWImage flags
#define RIP_EDGE_8CONNECTED 0x0002  // diagonal neighbours count as neighbours
#define RIP_EDGE_OUTSIDE_OFF 0x0020 // pixels beyond the image count as off

// Makes an image of `type` (one of the RIP_IMAGE_ kinds except RIP_IMAGE_PALETTED) with all
// pixels zero. Resolutions are in pixels per 1000 metres (dots per inch x 39370.07874).
// `planes` must be 1 and `reserved` null; `flags` are the image's first flags; `color` is the
// image's colour record (this layer keeps no colour management and does not read it).
// Null when an argument is out of range or the pixels cannot be had.
TVX_EXPORT RIMAGE *RIPCreateImageEx2(int type, LONG width, LONG height, LONG xResolution,
                                     LONG yResolution, int planes, DWORD flags,
                                     const CLR_COLORSPEC *color, LPVOID reserved);
// RIPCreateImageEx2 with resolutions 0, one plane and no flags.
TVX_EXPORT RIMAGE *RIPCreateImageEx(int type, LONG width, LONG height, const CLR_COLORSPEC *color);
// Makes a paletted image (RIP_IMAGE_PALETTED) of 1, 2, 4 or 8 bits per pixel and one sample
// per pixel over `palette`, which the image then shares (RIP_RIMAGE_SHAREDPALETTE is added to
// `flags`). Other arguments as RIPCreateImageEx2.
TVX_EXPORT RIMAGE *RIPCreatePalettedImageEx2(RPALETTE *palette, LONG width, LONG height,
                                             int bitsPerPixel, int samplesPerPixel,
                                             LONG xResolution, LONG yResolution, int planes,
                                             DWORD flags, const CLR_COLORSPEC *color,
                                             LPVOID reserved);
// Frees the image and, unless it shares it, its palette. Null is ignored.
TVX_EXPORT void RIPDestroyImage(RIMAGE *image);
// Gives memory that destroyed images left behind back to the system.
TVX_EXPORT void RIPCompactMemory(void);

TVX_EXPORT int RIPGetImageType(const RIMAGE *image);
TVX_EXPORT LONG RIPGetImageWidth(const RIMAGE *image);
TVX_EXPORT LONG RIPGetImageHeight(const RIMAGE *image);
TVX_EXPORT int RIPGetBitsPerPixel(const RIMAGE *image);
TVX_EXPORT LONG RIPGetHRes(const RIMAGE *image);
TVX_EXPORT LONG RIPGetVRes(const RIMAGE *image);
TVX_EXPORT DWORD RIPGetRIMAGEFlags(const RIMAGE *image);
TVX_EXPORT void RIPSetRIMAGEFlags(RIMAGE *image, DWORD flags);

// Writes `rows` rows of `width` pixels at column x, rows y, y + 1, ... from `data`, whose rows
// are `stride` bytes apart and hold pixels in the image's own format from their first bit.
// Flags are RIP_DATA_ values. FALSE (and nothing written) when the rectangle leaves the
// image, the stride is too short for `width` pixels, or the flags do not fit the image.
TVX_EXPORT BOOL RIPSetImageData(RIMAGE *image, LONG x, LONG y, LONG width, LONG rows, LONG stride,
                                const void *data, DWORD flags);
// Reads `height` rows of `width` pixels from column x, rows y, y + 1, ... into `out`, each row
// padded to a multiple of 4 bytes (device-independent bitmap rows, bottom row first).
TVX_EXPORT BOOL RIPGetImageData(const RIMAGE *image, LONG x, LONG y, LONG width, LONG height,
                                void *out);
// Sets every byte of the image's pixels to `value`.
TVX_EXPORT BOOL RIPMemsetData(RIMAGE *image, BYTE value);
// The rectangle inside which the drawing operations below and PolyFill write; the whole image
// at first. `clip` is cut to the image (null: the whole image); `previous` (may be null)
// receives the rectangle it replaces.
TVX_EXPORT BOOL RIPSetClipRect(RIMAGE *image, const RRect *clip, RRect *previous);

// ---- palettes
// A palette of `count` (0 to 256) black entries of the given RIP_PALETTE_ type.
TVX_EXPORT RPALETTE *RIPCreatePalette(int type, int count);
TVX_EXPORT void RIPDestroyPalette(RPALETTE *palette);
TVX_EXPORT int RIPGetPaletteSize(const RPALETTE *palette);
TVX_EXPORT int RIPGetPaletteType(const RPALETTE *palette);
TVX_EXPORT BOOL RIPSetPaletteEntry(RPALETTE *palette, int index, BYTE red, BYTE green, BYTE blue);
TVX_EXPORT BOOL RIPGetPaletteEntry(const RPALETTE *palette, int index, BYTE *red, BYTE *green,
                                   BYTE *blue);
// Classifies the entries (empty, black and white, grey or colour), stores and returns the type.
TVX_EXPORT int RIPDeterminePaletteType(RPALETTE *palette);
// Makes `palette` the image's palette. The previous palette is not freed: the caller that
// replaces it has taken it with RIPGetPalette.
TVX_EXPORT BOOL RIPSetPalette(RIMAGE *image, RPALETTE *palette);
TVX_EXPORT RPALETTE *RIPGetPalette(const RIMAGE *image);

// ---- pixel operations
// Mirrors the image left to right, or flips it top to bottom, in place.
TVX_EXPORT BOOL RIPMirrorImage(RIMAGE *image);
TVX_EXPORT BOOL RIPFlipImage(RIMAGE *image);
// A new image of the same type holding `source` turned counter-clockwise by `degrees` about its
// centre, as large as the turned image's bounding box; pixels outside the source are 0.
// `context` and `flags` may be 0. Null on failure.
TVX_EXPORT RIMAGE *RIPRotateImage(const CRasterizerContext *context, const RIMAGE *source,
                                  int degrees, DWORD flags);
// Scales the whole of `source` onto the whole of `target` (same type, nearest pixel), inside
// the target's clip. `context` may be null.
TVX_EXPORT BOOL RIPStretchBlitInContext(const CRasterizerContext *context, const RIMAGE *source,
                                        RIMAGE *target);

// Draws `source` into `target` (same type) through `matrix` (x' = m11 x + m21 y + dx,
// y' = m12 x + m22 y + dy) followed by the offset (dx, dy):
// every target pixel inside the clip whose inverse image falls on a source pixel takes that
// pixel. FALSE for a singular matrix. `context` and `flags` may be 0.
TVX_EXPORT BOOL RIPAffineDistort(const CRasterizerContext *context, const RIMAGE *source,
                                 RIMAGE *target, DWORD flags, const MATRIX *matrix, LONG dx,
                                 LONG dy);
// Marks in the one-bit `target` the edges of the one-bit `source`: an on pixel with an off
// neighbour (RIP_EDGE_ flags). Source pixel (x, y) lands at (x + offset.x, y + offset.y);
// `mode` 0 replaces the target's pixels inside its clip, 1 adds the edges to them.
TVX_EXPORT BOOL RIPEdgeDetectBWImage(const RIMAGE *source, RIMAGE *target, int mode, POINT offset,
                                     DWORD flags);
// Sets each pixel (i, j) of the one-bit `target` inside its clip to 1 when the mask pixel
// (x + i, y + j) of `mask` (grey or one-bit) is at least `threshold`, else to 0.
TVX_EXPORT BOOL RIPSetBWImgFromGrayImg(RIMAGE *target, const RIMAGE *mask, LONG x, LONG y,
                                       int threshold);
// TRUE when the pixel of a grey or one-bit mask is nonzero; FALSE outside the mask.
TVX_EXPORT BOOL RIPIsSoftMaskPixelON(const RIMAGE *mask, LONG x, LONG y);
}
