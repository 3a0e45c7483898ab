// tvxutl settings and folders: the suite's folders, its switches, and the font ini entries.
//
// Folder getters write a path into the caller's buffer: at most size - 1 characters and never
// more than 259, always terminated, no trailing backslash except on a drive root. They return
// the number of characters written, 0 (and an empty buffer when there is one) when the suite has
// no such folder or the buffer is missing. The folder is made when it does not exist yet.
#pragma once

#include "win32/types.h"

extern "C" {

// The folder of the suite's program modules.
TVX_EXPORT int WINAPI INIGetProgramsDir(LPSTR buffer, int size);
// The configuration folder (the suite's ini files).
TVX_EXPORT int WINAPI INIGetConfigDir(LPSTR buffer, int size);
// The folder of the user's customised files.
TVX_EXPORT int WINAPI INIGetCustomDir(LPSTR buffer, int size);
// The folder of the suite's data files.
TVX_EXPORT int WINAPI INIGetDataDir(LPSTR buffer, int size);
// The folder fonts are installed into.
TVX_EXPORT int WINAPI INIGetFontsDir(LPSTR buffer, int size);
// The path of the font ini file, as the folder getters write it; 0 when the file does not exist.
TVX_EXPORT int WINAPI INIGetFntIniFile(LPSTR buffer, int size);

// The dialogs' 3D look (nonzero = on).
TVX_EXPORT int WINAPI INIGet3DLook(void);
// Whether coloured text may be drawn as GDI text on raster printers; `defaultValue` when unset.
TVX_EXPORT int WINAPI INIGetUseColorExtTextOut(int defaultValue);
// Whether an acquisition ends (and the scanner's dialog closes) after a completed transfer.
TVX_EXPORT int WINAPI INIGetScanCloseDlgFlag(void);

// Entries of the font ini (`iniFile`; null means the suite's font ini): the version-2.0 font map
// and the PostScript resident fonts. Each copies the entry for `key` into the buffer (at most
// size - 1 characters, terminated) and returns its length; 0 and an empty buffer when absent.
TVX_EXPORT int WINAPI FNTINIGetEntryFontMapV20(LPCSTR iniFile, LPCSTR key, LPSTR buffer, int size);
TVX_EXPORT int WINAPI FNTINIGetEntryPSResidentFonts(LPCSTR iniFile, LPCSTR key, LPSTR buffer,
                                                    int size);

} // extern "C"
