// The engine's dialogs: the matching preferences with their exceptions and alternate spellings,
// and the results of a mapping pass.
#pragma once

#include <cstdint>

#include "fontbay/panose/panose_result.h"
#include "fontbay/panose/settings_file.h"
#include "win32/windows.h"

// The preferences dialog over parent: 0 after OK or Cancel, 1 or 2 when it closed chained
// (Alt held); kPanoseFailure when the engine or its settings cannot be locked or the dialog
// cannot be made.
INT_PTR PanoseEditPrefs(HGLOBAL engine, HWND parent);
// The exceptions and alternate-spellings dialogs, which the preferences open; results as above.
INT_PTR PanoseEditExceptions(HGLOBAL engine, HWND parent);
INT_PTR PanoseEditSpellings(HGLOBAL engine, HWND parent);

// The results dialog over the lists that the engine object carries (result, available and
// missing, locked): 0 after OK, kPanoseCancelled after Cancel, kPanoseFailure when it cannot be
// shown.
uint16_t ShowMatchingResults(HWND parent, HGLOBAL engine, int ownerFlag);

// Validates an exception (names trimmed; a blank missing name, or a blank substitute of kind 2,
// is BlankFontName; another exception for the same missing name and second name is
// ExceptionConflict) and stores it: over element `editing`, or, for kGArrayNoIndex, over the
// exception of the same missing font or appended. The list's error words come back as they are.
PanoseError PanoseStoreException(GArray &exceptions, PanoseException exception, uint16_t editing);

// The pop-up that shows a shortened row of a results dialog in full, or null.
HWND PanoseResultsPopup(HWND dialog);
