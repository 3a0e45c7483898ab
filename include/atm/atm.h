// The type manager's 32-bit client library "ATMLIB": the entries the font manager binds by name
// at run time (LoadLibrary + GetProcAddress) to reach the Type 1 fonts of the machine. Nothing
// links against it; the typedefs give the entries' types for GetProcAddress.
#pragma once

#include "win32/gdi32.h"
#include "win32/types.h"

// 16.16 fixed-point value.
typedef LONG ATMFixed;

typedef struct tagATMFixedPoint {
    ATMFixed x;
    ATMFixed y;
} ATMFixedPoint;

// x' = a x + c y + tx, y' = b x + d y + ty, every field 16.16.
typedef struct tagATMFixedMatrix {
    ATMFixed a;
    ATMFixed b;
    ATMFixed c;
    ATMFixed d;
    ATMFixed tx;
    ATMFixed ty;
} ATMFixedMatrix;

// Result codes.
#define ATM_NOERR 0
#define ATM_INVALIDFONT (-1)  // the DC's font is none of the type manager's Type 1 fonts
#define ATM_BADPARAMETER (-2) // a required pointer or handle is missing
#define ATM_CANCELLED (-3)    // an outline callback returned 0
#define ATM_NOTUP (-7)        // the type manager is not installed
#define ATM_SELECTED (-200)   // ATMSelectObject: the font was selected
#define ATM_SELECTERROR (-204)
#define ATM_BUSY (-227) // ATMFinish: the type manager cannot let its client go now

// Capability bits of ATMVERSIONINFOA.
#define ATM_CAPS_ANTIALIAS 0x0001 // grey-level rendering

// Flag bits of ATMBBoxBaseXYShowTextA.
#define ATM_SHOW_BBOX 0x0002 // measure only: the run's box, nothing drawn
#define ATM_SHOW_DRAW 0x0100 // draw the run in the DC's text colour

// Flag bits of ATMSetFlags.
#define ATM_FLAG_ANTIALIAS 0x0001

typedef struct tagATMVERSIONINFOA {
    DWORD size; // the caller sets sizeof(ATMVERSIONINFOA)
    WORD version;
    DWORD capabilities; // ATM_CAPS_...
    CHAR build[32];
} ATMVERSIONINFOA;

// Outline callbacks: points in device pixels (16.16); a callback returning 0 ends the walk.
typedef BOOL(WINAPI *ATMMoveToProc)(const ATMFixedPoint *point, LPVOID data);
typedef BOOL(WINAPI *ATMLineToProc)(const ATMFixedPoint *point, LPVOID data);
typedef BOOL(WINAPI *ATMCurveToProc)(const ATMFixedPoint *control1, const ATMFixedPoint *control2,
                                     const ATMFixedPoint *end, LPVOID data);
typedef BOOL(WINAPI *ATMClosePathProc)(LPVOID data);

extern "C" {

// 1 when the type manager is installed and running; opens the caller's session, during which
// GDI enumerates and selects the Type 1 fonts.
TVX_EXPORT BOOL WINAPI ATMProperlyLoaded(void);
// Ends the caller's session: ATM_NOERR, or ATM_BUSY (the session stays open).
TVX_EXPORT int WINAPI ATMFinish(void);

// The version: major in the low byte, minor in the high byte.
TVX_EXPORT WORD WINAPI ATMGetVersion(void);
// The version, the capabilities and the build string; ATM_NOERR, or ATM_BADPARAMETER for a null
// record or one whose size is smaller than the record.
TVX_EXPORT int WINAPI ATMGetVersionExA(ATMVERSIONINFOA *info);

// TRUE when the type manager has the family `faceName` (at most 31 characters, any case).
// `*exactStyle` (when given) is 1 when a face of exactly that weight class and slant exists, 0
// when the family's nearest face stands in. Underline and strike-out do not matter.
TVX_EXPORT BOOL WINAPI ATMFontAvailableA(LPCSTR faceName, int weight, BYTE italic, BYTE underline,
                                         BYTE strikeOut, BOOL *exactStyle);

// Selects `font` into the DC: ATM_SELECTED with `*previous` (when given) the object it
// replaced, or ATM_SELECTERROR.
TVX_EXPORT int WINAPI ATMSelectObject(HDC dc, HGDIOBJ font, WORD options, HGDIOBJ *previous);

// Sets the bits of `mask` to those of `flags`; the previous flags.
TVX_EXPORT WORD WINAPI ATMSetFlags(WORD flags, WORD mask);

// Walks the outline of one character of the Type 1 font selected into the DC: at its device
// size under the DC's mapping mode (not its world transform nor the font's escapement), in
// device pixels with y growing downward from the glyph origin, transformed by `matrix` (null =
// identity). Codes up to 255 are bytes of the font's encoding (Windows ANSI for text fonts),
// higher codes UTF-16; a code the font lacks gives its .notdef glyph. Each contour is a move,
// lines and curves, and a close. ATM_NOERR, ATM_CANCELLED, ATM_INVALIDFONT, ATM_BADPARAMETER
// or ATM_NOTUP.
TVX_EXPORT int WINAPI ATMGetOutlineA(HDC dc, WORD character, const ATMFixedMatrix *matrix,
                                     ATMMoveToProc moveTo, ATMLineToProc lineTo,
                                     ATMCurveToProc curveTo, ATMClosePathProc closePath,
                                     LPVOID data);

// Draws or measures a run of `count` bytes of the Type 1 font selected into the DC, each glyph
// as ATMGetOutlineA gives it (device size under the mapping mode, then `matrix`), filled through
// GDI in the DC's text colour. The first glyph origin is the logical point (x, y); each entry of
// `deltas` (16.16 device pixels, one per byte, the first not used; null = the glyphs' advances
// under the matrix) is the step from the previous origin. `box` (may be null) receives the
// device box of the run's outlines, `next` (may be null) the device origin after the last glyph
// in 16.16. ATM_NOERR, ATM_INVALIDFONT, ATM_BADPARAMETER or ATM_NOTUP.
TVX_EXPORT int WINAPI ATMBBoxBaseXYShowTextA(HDC dc, int x, int y, LPCSTR text, int count,
                                             const ATMFixedPoint *deltas,
                                             const ATMFixedMatrix *matrix, WORD flags, RECT *box,
                                             ATMFixedPoint *next);

} // extern "C"
