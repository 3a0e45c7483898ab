// Run-coded coverage: what the writer makes of rows of codes, what the reader makes of codes,
// and how the reader refuses damaged codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fontbay/coverage_runs.h"

namespace {

// The 4-bit codes of a coded block, one per entry.
std::vector<int> nibbles(const std::vector<uint8_t> &bytes) {
    std::vector<int> out;
    for (uint8_t b : bytes) {
        // The high half comes first, so 0x4C reads as 4 and then 12.
        out.push_back(b >> 4);
        out.push_back(b & 0x0F);
    }
    return out;
}

std::vector<uint8_t> pack(const std::vector<int> &codes) {
    // Rounding up gives an odd last code a byte whose low half stays 0: {1, 2, 3} becomes 0x12,
    // 0x30.
    std::vector<uint8_t> out((codes.size() + 1) / 2, 0);
    for (size_t i = 0; i < codes.size(); ++i)
        out[i / 2] |= uint8_t(i % 2 ? codes[i] : codes[i] << 4);
    return out;
}

// Every pixel the reader produces, row after row.
std::vector<int> decode(const std::vector<uint8_t> &bytes, int width, int height, bool *ok) {
    std::vector<int> pixels;
    FMCoverage c{bytes.data(), bytes.size(), width, height};
    *ok = FMWalkCoverage(c, height, [&](const FMCoverageSpan &s) {
        // The expected position follows from the pixels gathered so far, so spans must arrive in
        // row order without gaps or overlaps. The width must not be 0, since it divides here.
        EXPECT_EQ(s.x, int(pixels.size() % size_t(width)));
        EXPECT_EQ(s.y, int(pixels.size() / size_t(width)));
        pixels.insert(pixels.end(), size_t(s.count), s.value);
    });
    return pixels;
}

std::vector<uint8_t> repeat(uint8_t code, int n) {
    return std::vector<uint8_t>(size_t(n), code);
}

struct EncodeCase {
    const char *name;
    std::vector<uint8_t> pixels; // one row
    std::vector<int> codes;      // the codes written, the padding half included
};

TEST(CoverageRunsTest, WritesRunsOnlyWhereTheRulesAllow) {
    auto cat = [](std::vector<uint8_t> a, const std::vector<uint8_t> &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // A run is five codes: 4, 12, the high and low halves of its length, then its value. Codes 0
    // and 15 run from 7 pixels on and a length ends at 255, so 262 pixels split into 255 (15, 15)
    // and 7 (0, 7), while 256 leaves one single code. Because 4 then 12 opens a run, a 12 after a
    // single 4 is lowered to 11. An odd number of codes gets a final 0 to fill its byte.
    const EncodeCase cases[] = {
        {"six covered stay single", repeat(0, 6), {0, 0, 0, 0, 0, 0}},
        {"seven covered make a run", repeat(0, 7), {4, 12, 0, 7, 0, 0}},
        {"uncovered run", repeat(15, 9), {4, 12, 0, 9, 15, 0}},
        {"partial codes never run", repeat(8, 7), {8, 8, 8, 8, 8, 8, 8, 0}},
        {"255 in one run", repeat(15, 255), {4, 12, 15, 15, 15, 0}},
        {"256 is a run and a single", repeat(0, 256), {4, 12, 15, 15, 0, 0}},
        {"262 is two runs", repeat(0, 262), {4, 12, 15, 15, 0, 4, 12, 0, 7, 0}},
        {"12 after a single 4 becomes 11", {4, 12, 3}, {4, 11, 3, 0}},
        {"12 after a run stays", cat(repeat(0, 7), {12}), {4, 12, 0, 7, 0, 12}},
        {"run after a single 4", cat({4}, repeat(15, 7)), {4, 4, 12, 0, 7, 15}},
    };
    for (const EncodeCase &c : cases) {
        std::vector<uint8_t> coded =
            FMRunCodeCoverage(c.pixels.data(), int(c.pixels.size()), 1, int(c.pixels.size()));
        EXPECT_EQ(nibbles(coded), c.codes) << c.name;
    }
}

TEST(CoverageRunsTest, RunsNeverContinueIntoTheNextRow) {
    // Two rows of 5 uncovered pixels: 10 in a row, but no row holds 7.
    std::vector<uint8_t> pixels = repeat(15, 10);
    auto coded = FMRunCodeCoverage(pixels.data(), 5, 2, 5);
    EXPECT_EQ(nibbles(coded), std::vector<int>(10, 15));
    // Rows of 8 and a stride wider than the row: one run per row, padding unread.
    std::vector<uint8_t> padded = {0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9};
    // The first row takes five codes, so the second run starts in the low half of the third byte:
    // rows are not aligned to bytes.
    EXPECT_EQ(nibbles(FMRunCodeCoverage(padded.data(), 8, 2, 10)),
              (std::vector<int>{4, 12, 0, 8, 0, 4, 12, 0, 8, 0}));
}

TEST(CoverageRunsTest, ReaderTakesFourThenElevenAsTwoPixels) {
    bool ok = false;
    // Followed by 11, the 4 is an ordinary pixel. In the second block 12 follows it, so 0 and 7
    // give the length, 15 the value, and the 3 is a single pixel again.
    EXPECT_EQ(decode(pack({4, 11}), 2, 1, &ok), (std::vector<int>{4, 11}));
    EXPECT_TRUE(ok);
    EXPECT_EQ(decode(pack({4, 12, 0, 7, 15, 3}), 8, 1, &ok),
              (std::vector<int>{15, 15, 15, 15, 15, 15, 15, 3}));
    EXPECT_TRUE(ok);
}

TEST(CoverageRunsTest, RoundTripKeepsEveryCodeButATwelveAfterAFour) {
    // Rows of every code, runs of 1 to 300 and the 4-12 pair, over several widths.
    std::vector<uint8_t> pixels;
    // The fixed seed gives the same pixels each time. Kinds 0 and 1 make stretches of 0 and 15,
    // which can run, kind 2 a stretch of one arbitrary code, and kind 3 the pair 4, 12.
    uint32_t seed = 7;
    while (pixels.size() < 4000) {
        seed = seed * 1103515245u + 12345u;
        int kind = int(seed >> 16) % 4;
        int n = 1 + int(seed >> 8) % 300;
        uint8_t code = kind == 0 ? 0 : kind == 1 ? 15 : uint8_t((seed >> 4) % 16);
        if (kind == 3) {
            pixels.push_back(4);
            pixels.push_back(12);
            continue;
        }
        pixels.insert(pixels.end(), size_t(n), code);
    }
    for (int width : {1, 7, 33, 255, 400}) {
        // The division drops an incomplete last row, so the comparison below goes by the decoded
        // size.
        int height = int(pixels.size()) / width;
        auto coded = FMRunCodeCoverage(pixels.data(), width, height, width);
        bool ok = false;
        std::vector<int> back = decode(coded, width, height, &ok);
        ASSERT_TRUE(ok) << width;
        ASSERT_EQ(back.size(), size_t(width) * size_t(height));
        for (size_t i = 0; i < back.size(); ++i) {
            // Also across rows: a 4 that ends a row is followed by the next row's first code.
            bool turned = pixels[i] == 12 && i > 0 && pixels[i - 1] == 4;
            // Looking one pixel back is enough: a 4 never runs, so the one before this 12 was
            // written as a single code.
            int want = turned ? 11 : pixels[i];
            ASSERT_EQ(back[i], want) << "width " << width << " pixel " << i;
        }
    }
}

struct DamageCase {
    const char *name;
    std::vector<int> codes;
    int width, height;
};

TEST(CoverageRunsTest, RefusesDamagedCodes) {
    // The run of 9 would fit the 16 pixels of its block but not its row of 8. After the run of
    // length 0 come two valid codes that would fill the row, so the length itself is what gets
    // refused.
    const DamageCase cases[] = {
        {"codes end early", {1, 2}, 2, 2},
        {"run cut after its length", {4, 12, 0, 7}, 7, 1},
        {"run cut inside its length", {4, 12, 0}, 7, 1},
        {"run past the end of its row", {4, 12, 0, 9, 0, 0}, 8, 2},
        {"run of length 0", {4, 12, 0, 0, 0, 1, 1}, 2, 1},
        {"negative width", {1, 1}, -1, 1},
    };
    for (const DamageCase &c : cases) {
        auto bytes = pack(c.codes);
        FMCoverage coverage{bytes.data(), bytes.size(), c.width, c.height};
        EXPECT_FALSE(FMCheckCoverage(coverage)) << c.name;
    }
    // A block without pixels needs no codes, so null data of size 0 passes.
    EXPECT_TRUE(FMCheckCoverage(FMCoverage{nullptr, 0, 0, 5}));
}

TEST(CoverageRunsTest, WriterRefusesCodesAboveFifteen) {
    uint8_t pixels[] = {3, 16};
    // An empty result is the sign of failure, for a code that does not fit 4 bits as for a
    // negative width.
    EXPECT_TRUE(FMRunCodeCoverage(pixels, 2, 1, 2).empty());
    EXPECT_TRUE(FMRunCodeCoverage(pixels, -2, 1, 2).empty());
}

} // namespace
