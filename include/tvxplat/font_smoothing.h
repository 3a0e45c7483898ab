// The system's font smoothing switch, kept by gdi32 because its text output reads it; user32's
// SystemParametersInfo (SPI_GETFONTSMOOTHING, SPI_SETFONTSMOOTHING) reaches it here. A new
// platform root is a fresh machine, with smoothing on.
#pragma once

#include "win32/types.h"

extern "C" {
TVX_EXPORT BOOL TvxGdiGetFontSmoothing(void);
TVX_EXPORT void TvxGdiSetFontSmoothing(BOOL on);
}
