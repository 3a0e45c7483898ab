// Helpers of the PANOSE tests. The test binary carries the font manager's own resource table
// (fontbay/resources.cpp is compiled into it), so the engine finds its texts, its built-in
// database and its settings defaults here as it does in the library.
#include "fontbay/panose/engine_resources.h"
#include "fontbay/panose/gdi_font_tables.h"
#include "tests/fontbay/panose/panose_test_support.h"

#include <cstring>
#include <utility>

#include "tvxplat/memory.h"
#include "tvxutl/ini.h"

namespace panose_test {

const TvxModuleResources &module_tables() {
    return *TvxModuleResourcesOf(PanoseResourceModule(), 0);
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

void PanoseEngineTest::SetUp() {
    PanoseDatabaseTest::SetUp();
    ReleasePanoseDatabase(); // the engine loads the databases itself
    live_ = TvxGlobalLiveBlocks();
}

void PanoseEngineTest::TearDown() {
    if (engine_)
        PanoseEngineClose(engine_, 0);
    EXPECT_EQ(TvxGlobalLiveBlocks(), live_) << "every block is freed";
    PanoseDatabaseTest::TearDown();
}

HGLOBAL PanoseEngineTest::open(const char *path, uint16_t openValue) {
    EXPECT_EQ(PanoseEngineOpen(&engine_, path, openValue), kPanoseSuccess);
    return engine_;
}

uint16_t PanoseEngineTest::close(uint16_t mode) {
    return PanoseEngineClose(std::exchange(engine_, nullptr), mode);
}

} // namespace panose_test
