// Test switches of the internationalisation stand-in. Every switch goes back to its default
// (English Windows, right-to-left support off, the language's character set, the language's
// default Far East text font) when the platform root changes.
#pragma once

#include "win32/types.h"

extern "C" {
TVX_EXPORT void TvxI18nSetWindowsLanguage(LANGID primaryLanguage);
TVX_EXPORT void TvxI18nSetRightToLeftSupport(BOOL on);
// A charset of 0xFFFF goes back to the one of the Windows language.
TVX_EXPORT void TvxI18nSetCurrentCharset(UINT charset);
// The default Far East text font's name ("" for none); null goes back to the language's default.
TVX_EXPORT void TvxI18nSetDefaultFarEastFontName(LPCSTR name);
}
