// The default "panose.dat": its rows and the writer that installs it into a data folder.
#include "fontbay/panose/default_database.h"

#include <string>

#include "fontbay/panose/panose_dat.h"
#include "win32/kernel32.h"

namespace {

constexpr panose_db::Row kRows[] = {
#include "fontbay/panose/data/installed_fonts.inc"
};

constexpr uint16_t kBuckets = 16;

bool write_whole_file(const std::string &path, const std::vector<uint8_t> &bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    return CloseHandle(file) && ok;
}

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
    std::string temporary = target + ".new";
    auto bytes = PanoseBuildDefaultDatabaseFile();
    bool placed = !bytes.empty() && write_whole_file(temporary, bytes) &&
                  MoveFileA(temporary.c_str(), target.c_str());
    if (!placed)
        DeleteFileA(temporary.c_str());
    return GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES;
}
