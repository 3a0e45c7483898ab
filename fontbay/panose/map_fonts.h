// Matching of missing fonts: for every record of a missing-font list, the available font that
// replaces it and why, after the user's alternate spellings have renamed it.
#pragma once

#include "win32/types.h"

// Spelling modes.
inline constexpr int kPanoseSpellWindowsToMacintosh = 0;
inline constexpr int kPanoseSpellMacintoshToWindows = 1; // what the font manager asks for
// Dialog modes.
inline constexpr int kPanoseResultsAlways = 0;
inline constexpr int kPanoseResultsIfWanted = 1; // when the preferences ask for the dialog
inline constexpr int kPanoseResultsNever = 2;

// A new result list, one record per missing font in the missing list's order, or null: an
// input that is missing, cannot be locked or is empty, or a result that cannot be stored. The
// missing list's names are rewritten in place by the spellings. *cancelled (when given) is
// cleared first.
//
// Per missing font, the first that applies: the font itself; a matching exception (by its
// kind: the named substitute when available, the preferences' default, the font manager's
// default); the nearest PANOSE neighbour within the preferences' tolerance; the preferences'
// default font in the font's charset; any font of that charset; the preferences' default in
// any charset; the font manager's default. A font asked in DEFAULT_CHARSET takes fonts of any
// charset wherever a step is bound to its charset.
HGLOBAL PanoseMapFonts(HGLOBAL engine, HGLOBAL availableList, HGLOBAL missingList,
                       HWND parentWindow, int spellingMode, int dialogMode, int ownerFlag,
                       int *cancelled);
