// The font manager's binding of the Type 1 type manager: the operations the catalogue and the
// life cycle call. A machine without the type manager answers "not loaded" throughout.
#pragma once

#include "win32/gdi32.h"

// Binds the type manager on first need; true while it is loaded and answers.
bool AtmLoad();
// The type manager's version (major version in the low byte), 0 when it has none.
int AtmGetVersion();
// Nonzero when the type manager has the face in that weight, slant and decoration.
int AtmFontAvailable(const char *faceName, LONG weight, BYTE italic, BYTE underline, BYTE strikeOut,
                     int *outFlags);
// Selects a font of the type manager into a DC; false when it cannot.
bool AtmSelectFont(HDC dc, HFONT font, HGDIOBJ *previous);
// Lets the type manager go (at the last shutdown).
void AtmRelease();
