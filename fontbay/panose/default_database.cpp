// The default "panose.dat": its rows and the writer that installs it into a data folder.
#include "fontbay/panose/default_database.h"

#include <string>

#include "fontbay/panose/file_replace.h"
#include "fontbay/panose/panose_dat.h"
#include "win32/kernel32.h"

namespace {

// Joins two included row lists into one table, builds the database bytes from it, and installs
// them in a data folder that has no database yet.
constexpr panose_db::Row kRows[] = {
#include "fontbay/panose/data/installed_fonts.inc"
#include "fontbay/panose/data/missing_fonts.inc"
};

constexpr uint16_t kBuckets = 16;

} // namespace

std::span<const panose_db::Row> PanoseDefaultDatabaseRows() {
    return kRows;
}

std::vector<uint8_t> PanoseBuildDefaultDatabaseFile() {
    return PanoseBuildDatabaseFile(kRows, kBuckets);
}

bool PanoseInstallDefaultDatabase(const char *dataFolder) {
    if (!dataFolder || !*dataFolder)
        return false;
    std::string target = PanoseDatabasePath(dataFolder);
    if (GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    auto bytes = PanoseBuildDefaultDatabaseFile();
    if (!bytes.empty())
        PanoseWriteFileThroughTemporary(target, {bytes}, PanoseReplace::IfMissing);
    // The disk gives the answer, not the write's result: if another process creates the file after
    // the first check, IfMissing makes the move fail, yet the result is true.
    return GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES;
}
