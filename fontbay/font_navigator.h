// Fonts of the Font Navigator catalogue: installing a family (temporarily, for the session, or
// for good) and removing the temporary ones again at the last shutdown.
#pragma once

// Installs a catalogue family (as Type 1, else TrueType) and enumerates it into the catalogue;
// 1 when both went through. While a temporary installation runs, its fonts enter the catalogue
// without the permanent flag and its font-change message is taken as fontbay's own.
int FMInstallFromFontNavigator(const char *name, int temporary);
// Removes every family without the permanent flag from Windows again.
void FMRemoveTemporaryFonts();
