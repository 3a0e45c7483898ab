// The texture catalogue through the engine entry: result codes, untouched ids, determinism,
// the golden table of rendered pixels, and a sweep over edge sizes and parameter words.
//
// The golden table (tests/data/texmill_golden.txt) holds, for every rendering id at two
// sizes, the parameter words and the SHA-256 of the whole block after rendering. After a
// deliberate change to a recipe, regenerate it with
//   TEXMILL_WRITE_GOLDEN=1 ./build/bin/texmill_tests --gtest_filter='Catalogue.MatchesGoldenTable'
// and review the diff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "render_fixture.h"
#include "sha256.h"
#include "texmill/engine.h"
#include "texmill/random.h"
#include "texmill/recipes.h"
#include "tvxplat/memory.h"
#include "tvxplat/testing.h"

namespace texmill {
namespace {

using testing::catalogue_words;
using testing::render;
using testing::Rendered;
using testing::row_stride;

bool untouched_id(uint32_t id) {
    return !HasRecipe(id) || id == 0 || id == 12 || id == 20 || id == 34 || (id >= 50 && id <= 52);
}

class Catalogue : public tvx::testing::PlatformTest {};

TEST_F(Catalogue, EveryIdGivesItsResultAndRendersDeterministically) {
    const int w = 37, h = 23;
    const auto blank = testing::fresh_dib_bytes(w, h, 0x40);
    std::map<uint32_t, std::vector<uint8_t>> first;
    for (uint32_t id = 0; id < 224; ++id) {
        SeedRandom(7);
        Rendered r = render(catalogue_words(id), w, h);
        ASSERT_FALSE(r.freed) << id;
        EXPECT_EQ(r.locks, 0u) << id;
        EXPECT_EQ(r.result, HasRecipe(id) ? 1 : 0) << id;
        EXPECT_EQ(r.bytes.size(), 40u + row_stride(w) * h) << id;
        if (untouched_id(id))
            EXPECT_EQ(r.bytes, blank) << id << " leaves the pixels";
        else
            EXPECT_NE(r.bytes, blank) << id << " renders";
        if (id == 12 || id == 34) {
            int32_t next = NextRandom();
            SeedRandom(1000 + id);
            EXPECT_EQ(next, NextRandom()) << id << " leaves the generator seeded by word 1";
        }
        first[id] = r.bytes;
    }
    // Again in reverse order, from a different generator state: the same pixels.
    for (uint32_t id = 224; id-- > 0;) {
        SeedRandom(id * 31);
        EXPECT_EQ(render(catalogue_words(id), w, h).bytes, first[id]) << id;
    }
}

TEST_F(Catalogue, IdsOutsideTheCatalogueReturnZero) {
    for (uint32_t id : {224u, 1000u, 0x3FFFu, 0x4002u, 0x10000u}) {
        Rendered r = render({id, 1, 50, 50, 50}, 8, 8);
        EXPECT_EQ(r.result, 0) << id;
        EXPECT_EQ(r.bytes, testing::fresh_dib_bytes(8, 8, 0x40)) << id;
    }
}

TEST_F(Catalogue, FamiliesDifferOnlyInTheirPalette) {
    // 13, 27 and 28 share one field: their brightness words are 10, 13 and 19.
    std::vector<uint32_t> q(26, 0);
    q[1] = 77, q[2] = 10, q[3] = 50;
    for (int k = 4; k < 26; ++k)
        q[k] = 50;
    std::vector<std::vector<uint8_t>> out;
    for (uint32_t id : {13u, 27u, 28u}) {
        q[0] = id;
        out.push_back(render(q, 20, 20).bytes);
    }
    // With every colour word equal, the stop count makes no difference.
    EXPECT_EQ(out[0], out[1]);
    EXPECT_EQ(out[0], out[2]);
    q[0] = 28;
    q[19] = 20;
    EXPECT_NE(render(q, 20, 20).bytes, out[2]) << "28 reads its brightness from word 19";
    q[0] = 13;
    EXPECT_EQ(render(q, 20, 20).bytes, out[0]) << "13 does not read word 19";
}

TEST_F(Catalogue, QuirksThatStoredDocumentsShowAreKept) {
    auto words = [](uint32_t id) {
        std::vector<uint32_t> q = catalogue_words(id);
        return q;
    };
    // Id 15 reads no word 8; word 11 is both a colour's blue and the brightness.
    auto q = words(15);
    auto base = render(q, 16, 16).bytes;
    q[8] = 99;
    EXPECT_EQ(render(q, 16, 16).bytes, base);
    q[11] = 0;
    EXPECT_NE(render(q, 16, 16).bytes, base);
    // Id 14's high red is word 16, so word 17 is not read.
    q = words(14);
    base = render(q, 64, 64).bytes;
    q[17] = 99;
    EXPECT_EQ(render(q, 64, 64).bytes, base);
    // Id 190 takes its wave from constants where 188 reads words 4 and 5 (u 12, g 0); its
    // relief reads words 4 to 6 where 188 reads 6 to 8. With every colour word and the
    // brightness equal, the stop counts make no difference.
    std::vector<uint32_t> q190(26, 50), q188(26, 50);
    q190[0] = 190, q188[0] = 188;
    q190[1] = q188[1] = 9;
    q190[2] = q188[2] = 20;
    q190[3] = q188[3] = 40;
    q188[4] = 12, q188[5] = 0;
    const uint32_t light[3] = {30, 0xFFFFFFF6u, 60}; // 30, -10, 60
    for (int i = 0; i < 3; ++i)
        q190[4 + i] = q188[6 + i] = light[i];
    EXPECT_EQ(render(q190, 16, 16).bytes, render(q188, 16, 16).bytes);
    // Id 26 with word 3 = 0 uses one fractal: words 4 and 6 play no part.
    q = words(26);
    q[3] = 0;
    base = render(q, 16, 16).bytes;
    q[4] = 5, q[6] = 70;
    EXPECT_EQ(render(q, 16, 16).bytes, base);
    // Shape scatters exchange sizes given the wrong way round.
    q = words(160);
    auto swapped = q;
    std::swap(swapped[3], swapped[4]);
    EXPECT_EQ(render(q, 30, 30).bytes, render(swapped, 30, 30).bytes);
}

TEST_F(Catalogue, ReadsWord25ForFiveStopsFromWord10) {
    std::vector<uint32_t> q = catalogue_words(211);
    auto with25 = q;
    with25[25] = 90;
    EXPECT_NE(render(q, 24, 24).bytes, render(with25, 24, 24).bytes);
    // The internal entry reads the words it is given: beyond them, 0.
    auto short_words = std::vector<uint32_t>(q.begin(), q.begin() + 25);
    auto zero25 = q;
    zero25[25] = 0;
    EXPECT_EQ(render(short_words, 24, 24).bytes, render(zero25, 24, 24).bytes);
}

TEST_F(Catalogue, GradientStrokesRenderOnTheirOwnAreaAtAnySize) {
    for (auto [w, h] : {std::pair{64, 64}, std::pair{300, 200}, std::pair{129, 129}}) {
        Rendered r = render(catalogue_words(14), w, h);
        EXPECT_EQ(r.result, 1) << w << "x" << h;
        EXPECT_EQ(r.bytes.size(), 40u + row_stride(w) * h) << w << "x" << h;
    }
    // A failed reallocation to the 129 x 129 area (the call after the bitmap's own
    // allocation) frees the block.
    TvxFaultFailNth(TVX_FAULT_GLOBAL_ALLOC, 2, FALSE);
    Rendered r = render(catalogue_words(14), 64, 64);
    TvxFaultFailNth(TVX_FAULT_GLOBAL_ALLOC, 0, FALSE);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.freed);
}

// ---- golden table

struct GoldenCase {
    uint32_t id;
    int w, h;
    std::vector<uint32_t> words;
};

std::vector<GoldenCase> golden_cases() {
    std::vector<GoldenCase> cases;
    for (uint32_t id = 0; id < 224; ++id) {
        if (untouched_id(id))
            continue;
        cases.push_back({id, 37, 23, catalogue_words(id)});
        cases.push_back({id, 24, 24, catalogue_words(id)});
    }
    return cases;
}

std::string case_key(const GoldenCase &c) {
    std::ostringstream s;
    s << c.id << ' ' << c.w << 'x' << c.h << ' ';
    for (size_t k = 0; k < c.words.size(); ++k)
        s << (k ? "," : "") << c.words[k];
    return s.str();
}

TEST_F(Catalogue, MatchesGoldenTable) {
    const std::string path = TEXMILL_GOLDEN_FILE;
    std::vector<std::pair<std::string, std::string>> rendered;
    for (const auto &c : golden_cases()) {
        Rendered r = render(c.words, c.w, c.h);
        ASSERT_EQ(r.result, 1) << c.id;
        rendered.push_back({case_key(c), testing::sha256_hex(r.bytes)});
    }
    if (std::getenv("TEXMILL_WRITE_GOLDEN")) {
        std::ofstream out(path);
        out << "# id size words -> SHA-256 of the block after rendering; regenerate with\n"
               "# TEXMILL_WRITE_GOLDEN=1 ./build/bin/texmill_tests "
               "--gtest_filter='Catalogue.MatchesGoldenTable'\n";
        for (const auto &[key, hash] : rendered)
            out << key << ' ' << hash << '\n';
        GTEST_SKIP() << "golden table written to " << path;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << "missing " << path;
    std::map<std::string, std::string> golden;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        auto cut = line.rfind(' ');
        golden[line.substr(0, cut)] = line.substr(cut + 1);
    }
    EXPECT_EQ(golden.size(), rendered.size());
    for (const auto &[key, hash] : rendered) {
        auto it = golden.find(key);
        ASSERT_NE(it, golden.end()) << "no golden entry for " << key;
        EXPECT_EQ(hash, it->second) << key;
    }
}

// ---- sanitizer sweep

TEST_F(Catalogue, SweepsEdgeSizesAndExtremeWords) {
    const std::pair<int, int> sizes[] = {{1, 1},  {2, 5},     {3, 3},  {1, 40},
                                         {40, 1}, {129, 129}, {257, 3}};
    const uint32_t values[] = {0, 1, 100, 101, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    const uint32_t counts[] = {0, 1, 100, 1000};
    for (uint32_t id = 0; id < 224; ++id)
        for (auto [w, h] : sizes)
            for (size_t v = 0; v < std::size(values); ++v) {
                std::vector<uint32_t> q(26, values[v]);
                q[0] = id;
                for (uint32_t k = 1; k < 26; ++k)
                    if (IsCountWord(id, k))
                        q[k] = counts[(v + k) % std::size(counts)];
                Rendered r = render(q, w, h);
                ASSERT_FALSE(r.freed) << id << " " << w << "x" << h;
                ASSERT_EQ(r.result, HasRecipe(id) ? 1 : 0) << id;
                ASSERT_EQ(r.locks, 0u) << id;
                ASSERT_EQ(r.bytes.size(), 40u + row_stride(w) * h) << id;
            }
}

} // namespace
} // namespace texmill
