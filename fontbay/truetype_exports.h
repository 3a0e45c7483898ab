// fontbay's TrueType installation exports: win.ini's TrueType switch, the file names of an
// installed or a new TrueType font, and registering one.
#pragma once

#include "win32/types.h"

extern "C" {

// [TrueType] TTEnable of win.ini (1 when unset).
TVX_EXPORT int WINAPI XFMIsTrueTypeEnabled(void);

// The files of the TrueType face `faceName`. When win.ini's [fonts] has "<face> (TrueType)", its
// resource file (a bare name is in the system folder) goes to fotPath and the font file it names
// to ttfPath: 2, or 3 when the resource file cannot be loaded or names no font file. Otherwise
// new names are proposed: ttfPath in the suite's fonts folder, fotPath in the system folder,
// each the face name without blanks and dots (at most 20 characters), numbered 00 to 99 while
// the name is taken: 0, or 1 without either folder, or 3 when every name is taken or a path
// would not fit its 260 characters. Both buffers hold 260 characters.
TVX_EXPORT int WINAPI XFMGetTTFResourceFileNames(LPCSTR faceName, LPSTR fotPath, LPSTR ttfPath);

// Registers a TrueType font: writes the resource file `fotPath` for `ttfFile` in folder
// `ttfPath` (hidden as given), enters it in win.ini's [fonts] as "<face> (TrueType)" unless
// `alreadyRegistered`, adds it to the fonts and tells every top-level window (WM_FONTCHANGE).
// 1 when each of these steps succeeded, else 0 (at once when the entry's name would not fit).
TVX_EXPORT int WINAPI XFMChangeTTFResource(int alreadyRegistered, int hidden, LPCSTR faceName,
                                           LPCSTR fotPath, LPCSTR ttfFile, LPCSTR ttfPath);

} // extern "C"
