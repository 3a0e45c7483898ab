// The test binary's module resources: the built-in PANOSE database, as fontbay carries it.
#include "fontbay/panose/builtin_database.h"
#include "fontbay/panose/gdi_font_tables.h"
#include "tests/fontbay/panose/panose_test_support.h"

#include <cstring>

#include "tvxutl/ini.h"

namespace panose_test {
namespace {

const TvxModuleResources kTables = {nullptr, 0, &PanoseBuiltinDatabaseResource(), 1, nullptr, 0};

} // namespace

const TvxModuleResources &module_tables() {
    return kTables;
}

std::string data_folder() {
    char folder[MAX_PATH] = "";
    INIGetDataDir(folder, sizeof folder);
    return folder;
}

std::vector<uint8_t> os2_table(uint16_t version, const PanoseNumber &number, size_t size) {
    std::vector<uint8_t> table(size, 0);
    if (size >= 2) {
        table[0] = uint8_t(version >> 8); // big-endian, as in the font file
        table[1] = uint8_t(version);
    }
    for (size_t i = 0; i < kPanoseDigits && 32 + i < size; ++i)
        table[32 + i] = number[i];
    return table;
}

std::optional<std::vector<uint8_t>> ScriptedFonts::os2_table(const char *faceName, int weight,
                                                             bool italic) {
    requests.push_back({faceName, weight, italic});
    auto it = tables.find(faceName);
    if (it == tables.end())
        return std::nullopt;
    return it->second;
}

void PanoseDatabaseTest::SetUp() {
    PlatformTest::SetUp();
    PanoseSetFontTableSource(nullptr);
    ASSERT_EQ(LoadPanoseDatabase(), 0);
}

void PanoseDatabaseTest::TearDown() {
    ReleasePanoseDatabase();
    PanoseSetFontTableSource(&PanoseGdiFontTables());
    PlatformTest::TearDown();
}

std::pair<PanoseNumber, int> PanoseDatabaseTest::lookup(const char *name) {
    PanoseNumber number;
    number.fill(0xEE);
    int hit = PanoseLookupByName(name, number.data());
    return {number, hit};
}

} // namespace panose_test

TVX_MODULE_RESOURCES(panose_test::kTables)
