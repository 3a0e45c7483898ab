// Glyph images: the platform's grey levels as coverage codes, and monochrome rows repacked to
// 16-bit padding.
#include <gtest/gtest.h>

#include <vector>

#include "fontbay/coverage_runs.h"
#include "fontbay/glyph_images.h"

namespace {

// Flattens the coded rows into one value per pixel with nothing between rows, so pixel x of row y
// is at y * width + x. A walk that fails is reported here, and the values gathered so far are
// still returned.
std::vector<int> decoded(const std::vector<uint8_t> &coded, int width, int height) {
    std::vector<int> out;
    FMCoverage c{coded.data(), coded.size(), width, height};
    EXPECT_TRUE(FMWalkCoverage(c, height, [&](const FMCoverageSpan &s) {
        out.insert(out.end(), size_t(s.count), s.value);
    }));
    return out;
}

TEST(GlyphImagesTest, GreyLevelsBecomeCodesWithTheTopTwoLevelsFullyCovered) {
    // Every level 0 to 16 in a row of 17, padded to 20 bytes, then a second row of 9 at level 0.
    const int width = 17;
    // The filler stays in the three padding bytes of each row. It is above 16, so the conversion
    // succeeds only if padding is not checked as a level.
    std::vector<uint8_t> levels(FMGreyRowBytes(width) * 2, 0xEE);
    for (int x = 0; x < width; ++x) {
        levels[size_t(x)] = uint8_t(x);
        levels[FMGreyRowBytes(width) + size_t(x)] = 0;
    }
    auto coded = FMCoverageFromGreyLevels(levels.data(), levels.size(), width, 2);
    ASSERT_FALSE(coded.empty());
    std::vector<int> want;
    // Codes run opposite to levels: level 0 gives 15, level 14 gives 1, and levels 15 and 16 both
    // give 0.
    for (int level = 0; level <= 16; ++level)
        want.push_back(level >= 15 ? 0 : 15 - level);
    // The 12 after a 4 (levels 11 and 3) is written as 11.
    for (size_t i = 1; i < want.size(); ++i)
        if (want[i] == 12 && want[i - 1] == 4)
            want[i] = 11;
    want.insert(want.end(), size_t(width), 15);
    EXPECT_EQ(decoded(coded, width, 2), want);
}

TEST(GlyphImagesTest, GreyLevelsRefuseShortBuffersAndLevelsAboveSixteen) {
    std::vector<uint8_t> levels(8, 3);
    EXPECT_TRUE(FMCoverageFromGreyLevels(levels.data(), levels.size(), 5, 2).empty()); // 16 wanted
    EXPECT_FALSE(FMCoverageFromGreyLevels(levels.data(), levels.size(), 4, 2).empty());
    // Index 5 is the second pixel of the second row at width 4, so the bad level lies in the
    // image, not in padding.
    levels[5] = 17;
    EXPECT_TRUE(FMCoverageFromGreyLevels(levels.data(), levels.size(), 4, 2).empty());
    EXPECT_TRUE(FMCoverageFromGreyLevels(levels.data(), levels.size(), 0, 2).empty());
}

TEST(GlyphImagesTest, WordRowsKeepEachRowsBits) {
    struct Case {
        int width;
        size_t wordRow;
    };
    for (Case c : {Case{1, 2}, Case{16, 2}, Case{17, 4}, Case{32, 4}, Case{33, 6}, Case{48, 6}}) {
        const int height = 3;
        size_t from = FMMonoRowBytes(c.width);
        std::vector<uint8_t> rows(from * height);
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i] = uint8_t(i * 37 + 11);
        // Repacking works in place and overwrites the source: at width 33, row 1 moves from byte 8
        // to byte 6. The comparison therefore needs this copy.
        std::vector<uint8_t> before = rows;
        EXPECT_EQ(FMMonoWordRowBytes(c.width), c.wordRow) << c.width;
        ASSERT_EQ(FMRepackToWordRows(rows.data(), c.width, height), c.wordRow * height);
        for (int y = 0; y < height; ++y)
            for (size_t b = 0; b < c.wordRow; ++b)
                ASSERT_EQ(rows[size_t(y) * c.wordRow + b], before[size_t(y) * from + b])
                    << "width " << c.width << " row " << y << " byte " << b;
    }
}

} // namespace
