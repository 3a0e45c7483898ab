// Finding the PANOSE number of a font by its engine name: first the optional "panose.dat" of
// the data folder, then the built-in database, then the font's own 'OS/2' table, and failing
// all the unknown number.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fontbay/panose/panose_number.h"

// Where the last lookup step reads a font's own classification: the 'OS/2' table of the
// TrueType face that font creation selects for a face name, weight and italic flag, provided the
// selected face carries exactly that name.
class PanoseFontTableSource {
public:
    virtual ~PanoseFontTableSource() = default;
    virtual std::optional<std::vector<uint8_t>> os2_table(const char *faceName, int weight,
                                                          bool italic) = 0;
};

// The PANOSE number of an 'OS/2' table of any version: the 10 bytes at offset 32, present in
// every version once the table holds at least 42 bytes.
std::optional<PanoseNumber> PanoseFromOs2Table(std::span<const uint8_t> table);

// Locks the built-in database resource of this module and opens "panose.dat" in the suite's
// data folder when it exists and its header is sound. kPanoseFailure when the resource is
// missing; a missing or bad file is not an error.
uint16_t LoadPanoseDatabase();
// Releases the resource and closes the file.
void ReleasePanoseDatabase();
// Whether "panose.dat" is open.
bool PanoseDatabaseFileIsOpen();

// The font source of the per-font step (GDI unless set); null turns the step off. The source
// stays the caller's.
void PanoseSetFontTableSource(PanoseFontTableSource *source);
PanoseFontTableSource *PanoseGetFontTableSource();

// Stores the number of name into out (10 bytes): 1 when a source knew it, 0 when the unknown
// number (all digits 1) was stored.
int PanoseLookupByName(const char *name, uint8_t *out);
