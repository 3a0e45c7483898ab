// The "panose.dat" a fresh platform root gets: the numbers of the installed families that carry
// no usable number of their own (the URW base-35 families, DejaVu Math TeX Gyre), built from
// data/installed_fonts.inc, and the families documents often name that this machine lacks, from
// data/missing_fonts.inc.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "fontbay/panose/database_format.h"

// The rows of the default file.
std::span<const panose_db::Row> PanoseDefaultDatabaseRows();
// The bytes of the default file.
std::vector<uint8_t> PanoseBuildDefaultDatabaseFile();
// Writes the default "panose.dat" into dataFolder (a Windows or native path) unless the folder
// already holds one, through a temporary file so that no half-written file is ever in place.
// Returns whether the folder holds a "panose.dat" afterwards.
bool PanoseInstallDefaultDatabase(const char *dataFolder);
