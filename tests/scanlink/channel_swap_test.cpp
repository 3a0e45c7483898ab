// Red and blue exchange over rows of every length the fast path and its tail meet.
#include <gtest/gtest.h>

#include <vector>

#include "channel_swap.h"

namespace {

TEST(ChannelSwap, ExchangesFirstAndThirdSamplesOfEachPixelAndNothingElse) {
    // The counts sit on both sides of 16 and 32, and zero columns must leave the row alone.
    for (TW_UINT32 columns : {0u, 1u, 5u, 15u, 16u, 17u, 32u, 33u, 50u}) {
        for (int bits : {24, 48}) {
            size_t pixelBytes = size_t(bits / 8), sample = pixelBytes / 3;
            // Eight spare bytes follow the pixels, so comparing whole rows also shows a write past
            // the last pixel.
            std::vector<TW_UINT8> row(columns * pixelBytes + 8);
            for (size_t i = 0; i < row.size(); ++i)
                row[i] = TW_UINT8(i + 1);
            std::vector<TW_UINT8> expected = row;
            // The expected row is built sample by sample: at 48 bits, bytes 0 and 1 of a pixel
            // trade places with bytes 4 and 5.
            for (size_t p = 0; p < columns; ++p)
                for (size_t b = 0; b < sample; ++b)
                    std::swap(expected[p * pixelBytes + b],
                              expected[p * pixelBytes + 2 * sample + b]);
            twn::SwapRedAndBlue(row.data(), columns, bits);
            EXPECT_EQ(row, expected) << columns << " pixels of " << bits << " bits";
        }
    }
}

TEST(ChannelSwap, LeavesOtherDepthsAlone) {
    std::vector<TW_UINT8> row = {1, 2, 3, 4, 5, 6, 7, 8};
    // Both calls span all 8 bytes: 2 pixels of 32 bits, then 8 of 8 bits.
    twn::SwapRedAndBlue(row.data(), 2, 32);
    twn::SwapRedAndBlue(row.data(), 8, 8);
    EXPECT_EQ(row, (std::vector<TW_UINT8>{1, 2, 3, 4, 5, 6, 7, 8}));
}

} // namespace
