// Font enumeration into the catalogue: every family and character set of a DC, each with the
// styles it offers, classified as TrueType, type-manager or device font.
#pragma once

#include "tvxutl/cgi.h"

// 1 when the enumeration went through; 0 without a DC or when a face could not be added.
int FMEnumerateFonts(LPCGIDC dc, int gdi, int atm, int device, int simulate);
// The same for one family on the screen DC (GDI and type-manager fonts, no device fonts, no
// simulation).
int FMEnumerateFamily(const char *name);
