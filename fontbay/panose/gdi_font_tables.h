// The per-font source of the PANOSE lookup that reads a font's own 'OS/2' table through GDI.
#pragma once

#include "fontbay/panose/panose_lookup.h"

// The GDI source, the lookup's default.
PanoseFontTableSource &PanoseGdiFontTables();
