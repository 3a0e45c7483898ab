// Creating the Windows font of a catalogue face, or of a LOGFONT, and selecting it into a DC.
#pragma once

#include "fontbay/style_word.h"
#include "tvxutl/cgi.h"

// Creates the font of face `id` in `style` at `size` (device units; -size as lfHeight) with the
// escapement `angle` (millionths of a degree), or from `given` when that is not null, and
// selects it into the DC. 1 with the font and the object it replaced; 0 with nothing made or
// left selected when the face is invalid or the font cannot be created, selected or measured.
int FMCreateFontForId(LPCGIDC dc, FMFontId id, FMStyleWord style, int size, int angle, HFONT *font,
                      HGDIOBJ *previous, const LOGFONTA *given);
