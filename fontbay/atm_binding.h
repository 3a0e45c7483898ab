// The font manager's binding of the Type 1 type manager: its client library "ATMLIB" found by
// name on first need, its entries resolved into one table, and the few operations the rest of
// the font manager calls. A machine without the type manager answers "not loaded" throughout.
#pragma once

#include "atm/atm.h"
#include "fontbay/fontbay.h"
#include "win32/gdi32.h"

// Codes of the binding besides the type manager's own.
inline constexpr int kAtmThunkFailure = -4;   // the older platform's bridge failed
inline constexpr int kAtmEntryMissing = -5;   // bound, but the entry is not there
inline constexpr int kAtmNotBound = -6;       // the type manager is not bound
inline constexpr int kAtmSelectFailed = -102; // a selection the type manager refused
inline constexpr int kAtmBusy = ATM_BUSY;     // -227: the type manager cannot let go now

// Binds the type manager when it is not bound yet; true while it is bound. On the older
// platform it is reached only through a 16-bit bridge that this build does not have, so binding
// fails there.
bool AtmLoad();
// Lets the type manager go: 0, kAtmBusy (the binding stays) or kAtmNotBound when its finish
// entry is missing; the entry table is cleared and the library freed unless busy.
int AtmUnload();
// True while bound (no attempt to bind).
bool AtmIsLoaded();
// The type manager's version (major version in the low byte), 0 when it has none.
int AtmGetVersion();
// True when the bound type manager can render with grey levels.
bool AtmHasAntiAliasing();
// The type manager's font-available answer for a face in that weight, slant and decoration;
// `outFlags` (may be null) receives its output word. 0 when not bound.
int AtmFontAvailable(const char *faceName, LONG weight, BYTE italic, BYTE underline, BYTE strikeOut,
                     int *outFlags);
// Selects a font of the type manager into a DC; true with the object it replaced.
bool AtmSelectFont(HDC dc, HFONT font, HGDIOBJ *previous);
// The outline of a character of the Type 1 font selected into the DC, reported through the four
// callbacks: the type manager's code, kAtmNotBound or kAtmEntryMissing.
int AtmGetOutline(HDC dc, WORD character, const ATMFixedMatrix *matrix, ATMMoveToProc moveTo,
                  ATMLineToProc lineTo, ATMCurveToProc curveTo, ATMClosePathProc closePath,
                  void *data);
// The type manager's flags; on the platforms this build serves its flags are not called and the
// result is 0.
int AtmSetFlags(WORD flags, WORD mask);

// The type manager's show-text call with box and baseline: its twelve arguments are the DC, the
// start point, the bytes and their count, the 16.16 deltas, the text matrix, the flags, the box
// and next-origin outputs, a reserved word and the answer to give where the call is not made.
// On the newer platform the call is not made and `result` is returned; 0 when the entry is
// missing.
int AtmShowText(HDC dc, int x, int y, LPCSTR text, int count, const ATMFixedPoint *deltas,
                const ATMFixedMatrix *matrix, WORD flags, RECT *box, ATMFixedPoint *next,
                DWORD reserved, int result);

// 1 when the type manager is bound and has the family in the weight class and slant of the
// style's one-hot bit (weight 400 upright for no or several bits); else 0.
int FMAtmHasFont(const char *name, FMStyleWord style);
