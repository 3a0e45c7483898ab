// What the engine's dialogs ask of the font manager that carries the engine: its available fonts
// and the Font Navigator catalogue. The font manager hands its calls over when it opens the
// engine; until then the dialogs see no fonts and no catalogue.
#pragma once

#include "win32/types.h"

// An available font: the engine name, charset, second name and the record (16-bit typeface
// index, 16-bit weight code). 0 stops the enumeration.
typedef int(CALLBACK *PanoseAvailableFontProc)(const char *name, int charset,
                                               const char *secondName, const void *record,
                                               LPARAM user);

struct PanoseFontManagerLink {
    int (*enumAvailableFonts)(PanoseAvailableFontProc callback, LPARAM user);
    int (*catalogueAccess)();         // the Font Navigator access level (2: installation)
    LONG_PTR (*callingApplication)(); // 1: the application that keeps no temporary choices
    // 1 when the catalogue holds the family in that weight (100-900) and italic, with its
    // font file's path (260 characters with the terminator) in path.
    int (*isInCatalogue)(const char *family, int weight, int italic, char *path, int tryInstall);
    // 1 when the family was installed and entered the font manager's catalogue.
    int (*installFamily)(const char *family, int temporary);
};

void PanoseSetFontManagerLink(const PanoseFontManagerLink &link);
// The calls handed over; each one present answers "nothing" (no fonts, no catalogue, 0) until
// the font manager has set them.
const PanoseFontManagerLink &PanoseFontManager();
