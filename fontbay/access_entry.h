// The font-access core's entry as the LOGFONT entry reaches it.
#pragma once

#include "fontbay/style_word.h"
#include "tvxutl/cgi.h"
#include "tvxutl/matrix.h"

// Opens an access on a catalogue font; its handle (1 to 20), or 0.
int FMBeginFontAccess(LPCGIDC dc, FMFontId id, FMStyleWord style, int size, const MATRIX *matrix,
                      int angle, int reserved);
