// tvxi18n, the suite's internationalisation library: the kind of Windows in use (Western, Far
// East or right-to-left, by the language it is set up for), whether the suite's right-to-left text
// support is on, the current character set, character-set queries and the default Far East text
// font.
#pragma once

#include "win32/types.h"

// Window kinds of I18NGetWindowKind.
#define I18N_WINDOWS_WESTERN 0
#define I18N_WINDOWS_FAR_EAST 1
#define I18N_WINDOWS_RIGHT_TO_LEFT 2

// Primary languages that decide the window kind (the platform's LANG_ values).
#define I18N_LANG_ARABIC 0x01
#define I18N_LANG_CHINESE 0x04
#define I18N_LANG_ENGLISH 0x09
#define I18N_LANG_HEBREW 0x0d
#define I18N_LANG_JAPANESE 0x11
#define I18N_LANG_KOREAN 0x12

extern "C" {

// The primary language the Windows in use is set up for.
TVX_EXPORT LANGID WINAPI I18NGetWindowsLanguage(void);
// Far East for Japanese, Korean and Chinese, right-to-left for Hebrew and Arabic, else Western.
TVX_EXPORT int WINAPI I18NGetWindowKind(void);
TVX_EXPORT BOOL WINAPI I18NIsFarEastWindows(void);
TVX_EXPORT BOOL WINAPI I18NIsRightToLeftWindows(void);
// Whether right-to-left text is laid out and shaped by the suite (off unless switched on).
TVX_EXPORT BOOL WINAPI I18NIsRightToLeftSupportOn(void);
// The character set of the current input language; that of the Windows language unless set.
TVX_EXPORT UINT WINAPI I18NGetCurrentCharset(void);
// Double-byte character sets: SHIFTJIS (128), HANGEUL (129), JOHAB (130), GB2312 (134) and
// CHINESEBIG5 (136).
TVX_EXPORT BOOL WINAPI I18NIsFarEastCharset(UINT charset);
// The family name of the default Far East text font of the Windows in use, into buffer: at most
// size - 1 characters and a NUL. Returns the number of characters copied; 0, with an empty
// buffer, when that Windows has none (Western and right-to-left Windows).
TVX_EXPORT int WINAPI I18NGetDefaultFarEastFontName(LPSTR buffer, int size);

} // extern "C"
