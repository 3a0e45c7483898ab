// Faces that font enumeration reports: each record joins the face of its family and charset, or
// makes the face (and the family) when the catalogue has none yet.
#pragma once

#include <memory>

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

// For the length of one enumeration pass, FMAddEnumeratedFace finds the typeface of a record
// through an index of the catalogue's names, made when the pass begins and kept as records add
// typefaces, instead of walking the whole catalogue for each record. Whatever it finds is checked
// against the catalogue; when the catalogue changed otherwise meanwhile, the walk is back.
class FMEnumerationIndex {
public:
    FMEnumerationIndex();
    ~FMEnumerationIndex();
    FMEnumerationIndex(const FMEnumerationIndex &) = delete;
    FMEnumerationIndex &operator=(const FMEnumerationIndex &) = delete;

    struct Names;

private:
    std::unique_ptr<Names> names_;
    Names *outer_; // the index of an enclosing pass, back in force when this one ends
};
// True when the upper-cased name begins with an entry of the barcode table.
bool FMIsBarcodeFontName(const char *name);
