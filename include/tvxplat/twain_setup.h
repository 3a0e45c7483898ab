// Installation of the TWAIN source manager into the platform root, as the suite expects to find
// it: "TWAIN_32.DLL" (the manager itself) and "TWUNK_32.EXE" in C:\WINDOWS, and the data source
// file "twain_32\sane\sane.ds" below it. Exported by the manager's own library.
#pragma once

#include "win32/types.h"

extern "C" {
// Places the three files in the current root's Windows folder; "TWAIN_32.DLL" is a link to
// the manager's library file (a copy where links cannot be made), so that LoadLibraryA of
// "C:\WINDOWS\TWAIN_32.DLL" loads the manager. FALSE when a file cannot be made.
TVX_EXPORT BOOL TvxTwainInstall(void);
}
