// The lookup of a font's PANOSE number by name through the three sources, and the library-wide
// state that holds the locked built-in database and the open "panose.dat".
#include "fontbay/panose/panose_lookup.h"

#include <cstring>
#include <memory>
#include <string>

#include "fontbay/panose/builtin_database.h"
#include "fontbay/panose/engine_resources.h"
#include "fontbay/panose/gdi_font_tables.h"
#include "fontbay/panose/panose_dat.h"
#include "fontbay/panose/panose_result.h"
#include "tvxutl/ini.h"
#include "win32/kernel32.h"

namespace {

constexpr size_t kOs2PanoseOffset = 32;

struct DatabaseState {
    std::optional<PanoseBuiltinDatabase> builtin;
    std::unique_ptr<PanoseDatFile> file;
    PanoseFontTableSource *fonts = &PanoseGdiFontTables();

    static DatabaseState &the() {
        static DatabaseState state;
        return state;
    }
};

// The weight font creation asks for: 100 x (class - 1) for classes 2-9, 900 for 10 and 11.
int creation_weight(int weightClass) {
    if (weightClass >= 2 && weightClass <= 9)
        return 100 * (weightClass - 1);
    return weightClass == 10 || weightClass == 11 ? 900 : 0;
}

std::optional<PanoseNumber> lookup_font_tables(PanoseFontTableSource &fonts, const char *name) {
    int weightClass = kPanoseRegularClass;
    bool italic = false;
    char face[kPanoseFaceNameMax + 1];
    PanoseParseStyleSuffix(name, &weightClass, &italic, face, sizeof face, nullptr);
    auto table = fonts.os2_table(face, creation_weight(weightClass), italic);
    if (!table)
        return std::nullopt;
    return PanoseFromOs2Table(*table);
}

} // namespace

std::optional<PanoseNumber> PanoseFromOs2Table(std::span<const uint8_t> table) {
    if (table.size() < kOs2PanoseOffset + kPanoseDigits)
        return std::nullopt;
    PanoseNumber number;
    std::memcpy(number.data(), table.data() + kOs2PanoseOffset, kPanoseDigits);
    return number;
}

uint16_t LoadPanoseDatabase() {
    auto &state = DatabaseState::the();
    ReleasePanoseDatabase();
    auto bytes = PanoseLockResource(kPanoseDatabaseResourceName, kPanoseDatabaseResourceType);
    auto builtin = bytes ? PanoseBuiltinDatabase::open(*bytes) : std::nullopt;
    if (!builtin)
        return kPanoseFailure;
    state.builtin = builtin;
    char dataFolder[MAX_PATH] = "";
    if (INIGetDataDir(dataFolder, sizeof dataFolder) > 0)
        state.file = PanoseDatFile::open(PanoseFileSource(PanoseDatabasePath(dataFolder)));
    return kPanoseSuccess;
}

void ReleasePanoseDatabase() {
    auto &state = DatabaseState::the();
    state.builtin.reset();
    state.file.reset();
}

bool PanoseDatabaseFileIsOpen() {
    return DatabaseState::the().file != nullptr;
}

void PanoseSetFontTableSource(PanoseFontTableSource *source) {
    DatabaseState::the().fonts = source;
}

PanoseFontTableSource *PanoseGetFontTableSource() {
    return DatabaseState::the().fonts;
}

int PanoseLookupByName(const char *name, uint8_t *out) {
    if (!out)
        return 0;
    auto &state = DatabaseState::the();
    std::optional<PanoseNumber> found;
    if (name) {
        if (state.file)
            found = state.file->find(name);
        if (!found && state.builtin)
            found = state.builtin->find(name);
        if (!found && state.fonts)
            found = lookup_font_tables(*state.fonts, name);
    }
    const PanoseNumber &number = found ? *found : kPanoseUnknown;
    std::memcpy(out, number.data(), kPanoseDigits);
    return found ? 1 : 0;
}
