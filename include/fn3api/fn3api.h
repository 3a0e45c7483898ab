// fn3api, the client library of the font catalogue: families kept in a catalogue outside
// Windows that can be installed into Windows and removed again. Every call reports success as 0.
//
// The catalogue lives in the folder C:\FONTNAV: its file FONTNAV.INI lists in section [Families]
// one family a line as "<family>=<type>,<font file>" (type 16 Type 1, 32 TrueType; a file without
// a folder lies in C:\FONTNAV). Installing a family adds its file to the font set and tells every
// top-level window with WM_FONTCHANGE; removing it takes the file out again and tells them too.
#pragma once

#include "win32/types.h"

#define FN_FONT_TYPE1 16
#define FN_FONT_TRUETYPE 32

// A family of the catalogue.
typedef struct tagFNFONTINFO {
    int type;                // FN_FONT_TYPE1 or FN_FONT_TRUETYPE
    char filePath[MAX_PATH]; // the font file (Windows path)
} FNFONTINFO;

extern "C" {

// 1 when the catalogue can be read, 0 when there is none.
TVX_EXPORT int WINAPI fnGetCapabilities(void);
// The catalogue's entry for a family of a type; `value1`, `value2` and `flags` are kept for the
// caller and do not change the answer. Nonzero when the catalogue lacks it or `info` is null.
TVX_EXPORT int WINAPI fnGetFontInfo(LPCSTR family, int type, int value1, int value2, int flags,
                                    FNFONTINFO *info);
// Installs a family of the catalogue; `flags` and `group` are the caller's and kept only.
// Nonzero when the catalogue lacks the family with that type or its file cannot be added.
TVX_EXPORT int WINAPI fnInstallFontFamily(LPCSTR family, int type, int flags, int group);
// Removes a family installed from the catalogue. Nonzero when the catalogue lacks it or its
// file is not in the font set.
TVX_EXPORT int WINAPI fnRemoveFontFamily(LPCSTR family, int type, int flags);

} // extern "C"
