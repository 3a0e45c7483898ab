// Faces that font enumeration reports: each record joins the face of its family and charset, or
// makes the face (and the family) when the catalogue has none yet.
#pragma once

#include "fontbay/catalogue.h"

// What the enumeration callbacks hand over for one family and character set.
struct FMEnumRecord {
    const LOGFONTA *logfont; // name, charset, pitch and family; a record without one is ignored
    const char *scriptName;
    int styleMask;      // the family's styles for this charset
    int symbol;         // 0/1
    int farEast;        // 0/1
    int device;         // 0/1
    int permanent;      // 0 while fonts are installed temporarily
    int simulateStyles; // add simulated bold, bold italic and italic
    int kind;           // kKindAtm or kKindGdi
    int state;          // always kFaceAvailable
};

// 1 added or merged; 0 when the record has no LOGFONT or memory ran out (nothing half-made
// stays).
int FMAddEnumeratedFace(const FMEnumRecord *record);
// True when the upper-cased name begins with an entry of the barcode table.
bool FMIsBarcodeFontName(const char *name);
