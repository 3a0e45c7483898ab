// Helpers of the PANOSE tests: the test binary's resource table (the font manager's own, with
// the built-in database and the engine's texts and defaults), a fixture with the databases
// loaded, and a scripted source of 'OS/2' tables.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fontbay/panose/panose_engine.h"
#include "fontbay/panose/panose_lookup.h"
#include "tvxplat/resources.h"
#include "tvxplat/testing.h"

namespace panose_test {

// A font name and the number it should have: a row of a test table.
struct NamedNumber {
    const char *name;
    PanoseNumber number;
};

// The resource table the test binary carries: the font manager's.
const TvxModuleResources &module_tables();

// An 'OS/2' table of a version whose PANOSE digits are `number`, `size` bytes long.
std::vector<uint8_t> os2_table(uint16_t version, const PanoseNumber &number, size_t size = 96);

// Answers os2_table() from a map of face names and remembers what it was asked.
class ScriptedFonts : public PanoseFontTableSource {
public:
    struct Request {
        std::string face;
        int weight;
        bool italic;
    };
    std::map<std::string, std::vector<uint8_t>> tables;
    std::vector<Request> requests;

    std::optional<std::vector<uint8_t>> os2_table(const char *faceName, int weight,
                                                  bool italic) override;
};

// The suite's data folder, where "panose.dat" is looked for.
std::string data_folder();

// A fresh platform root with the built-in database loaded and no per-font source (GDI again
// afterwards).
class PanoseDatabaseTest : public tvx::testing::PlatformTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The number PanoseLookupByName stores, and whether it reported a hit.
    static std::pair<PanoseNumber, int> lookup(const char *name);
};

// The settings file an engine opens with in these tests.
inline constexpr char kSettingsPath[] = "C:\\WINDOWS\\panose100.bin";

// A fresh platform root and an engine opened on it by the test; what the test left open is
// closed without saving, and every global block must be gone by then.
class PanoseEngineTest : public PanoseDatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens the engine (the test fails unless it opens).
    HGLOBAL open(const char *path = kSettingsPath, uint16_t openValue = 0);
    // Closes the engine the test opened.
    uint16_t close(uint16_t mode);
    // Runs fn(engine, settings) with the open engine and its settings locked.
    template <typename Fn> void with_engine(Fn &&fn) {
        PanoseEngineAccess access(engine_);
        ASSERT_TRUE(access);
        fn(access.engine(), access.settings());
    }

    HGLOBAL engine_ = nullptr;
    size_t live_ = 0; // global blocks before the test
};

} // namespace panose_test
