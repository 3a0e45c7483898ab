// The glue between the font manager and its one PANOSE engine: the engine opened on first need,
// the catalogue's faces as the engine's available fonts, the font manager's default as the
// engine's fallback, and the missing-font and result lists of a mapping pass.
#pragma once

#include <cstdint>

#include "fontbay/style_word.h"

// ---- what the font manager tells the engine when its picture of the fonts changes

// The catalogue's faces or subset flags changed: the engine drops its list of available fonts.
void PanoseFreeAvailableFonts();
// The default font changed: the engine takes the font manager's current default as its own.
void PanoseSeedDefaultFont();
// The last shutdown: the engine closes (and saves its settings when they changed); 1.
int PanoseShutdown();

// ---- the engine for a mapping pass

// 1 when the engine is open or could be opened now.
int PanoseEnsureEngine();
// The preferences' allow-font-matching flag; 0 when the engine cannot be opened.
int PanoseIsMappingAllowed();
// 1 when the list of available fonts exists or was built now (from the subset's faces only when
// `subset` is set); 0 otherwise.
int PanoseEnsureAvailableFonts(int subset);
// Adds a font to the pass's missing-font list (the PANOSE number only when given); 1 when added.
int PanoseAddMissingFont(const char *name, BYTE charset, const char *secondName,
                         const uint8_t *panose, int index);
// Maps the missing-font list against the available fonts (the results dialog only when not
// quiet and the preferences ask for it): 0 with a result list, -1 without one, -2 when the user
// cancelled the dialog.
int PanoseMapMissingFonts(HWND parentWindow, int quiet, int ownerFlag);

// One row of the result list as the mapping session takes it.
struct PanoseMappedFont {
    int index;       // the session entry the row answers
    FMFontId fontId; // the catalogue font, or the font manager's default
    FMStyleWord style;
    int kind;      // 1 substituted, 2 font manager's default, 3 preferences' default
    int permanent; // the row's result flag: 0 for a choice made for this document only
};
// Reads the next row of the result list; false at the end. The row's font is checked against
// the catalogue: an invalid one becomes the default font (kind 2), a valid one gets the nearest
// style its face offers.
bool PanoseGetMappedFont(PanoseMappedFont *row);
// Frees the missing-font and result lists of the last pass.
void PanoseFreeMappingLists();
