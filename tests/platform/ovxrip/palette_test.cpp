// ovxrip palettes: entries, classification and the palette of an image.
#include <array>

#include "rip_test_support.h"

namespace {

TEST(RipPalette, KeepsEntriesAndRefusesIndexesOutside) {
    // Three entries make 0 to 2 the valid indexes; 3 and -1 are the nearest ones outside.
    RPALETTE *palette = RIPCreatePalette(RIP_PALETTE_COLOR, 3);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(RIPGetPaletteSize(palette), 3);
    EXPECT_TRUE(RIPSetPaletteEntry(palette, 2, 10, 20, 30));
    EXPECT_FALSE(RIPSetPaletteEntry(palette, 3, 1, 1, 1));
    EXPECT_FALSE(RIPSetPaletteEntry(palette, -1, 1, 1, 1));
    BYTE r = 0, g = 0, b = 0;
    EXPECT_TRUE(RIPGetPaletteEntry(palette, 2, &r, &g, &b));
    // The components are widened to int so that gtest prints numbers and not characters. The extra
    // parentheses keep the macro from splitting its arguments at the commas.
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{10, 20, 30}));
    // r, g and b still hold 10, 20 and 30 here, so a sum of 0 proves that the call wrote all
    // three.
    EXPECT_TRUE(RIPGetPaletteEntry(palette, 0, &r, &g, &b));
    EXPECT_EQ(r + g + b, 0) << "new entries are black";
    EXPECT_FALSE(RIPGetPaletteEntry(palette, 3, &r, &g, &b));
    RIPDestroyPalette(palette);
    // A palette holds at most 256 entries, so 257 is the first size refused.
    EXPECT_EQ(RIPCreatePalette(RIP_PALETTE_COLOR, 257), nullptr);
    EXPECT_EQ(RIPCreatePalette(RIP_PALETTE_COLOR, -1), nullptr);
}

TEST(RipPalette, DeterminesItsTypeFromTheEntries) {
    // Order matters for black and white: only black at index 0 and white at index 1 count as
    // RIP_PALETTE_BW, and the reverse is merely grey. An entry is grey when its three components
    // are equal, so {7, 7, 8} is enough to make a palette coloured.
    struct Case {
        const char *what;
        std::vector<std::array<BYTE, 3>> entries;
        int type;
    } cases[] = {
        {"no entries", {}, RIP_PALETTE_EMPTY},
        {"black and white", {{0, 0, 0}, {255, 255, 255}}, RIP_PALETTE_BW},
        {"white and black", {{255, 255, 255}, {0, 0, 0}}, RIP_PALETTE_GRAY},
        {"greys", {{0, 0, 0}, {7, 7, 7}, {200, 200, 200}}, RIP_PALETTE_GRAY},
        {"a colour among greys", {{0, 0, 0}, {7, 7, 8}}, RIP_PALETTE_COLOR},
    };
    for (const auto &c : cases) {
        // Every palette is created as a colour one, so any other type found below must come from
        // the entries.
        RPALETTE *palette = RIPCreatePalette(RIP_PALETTE_COLOR, int(c.entries.size()));
        for (size_t i = 0; i < c.entries.size(); ++i)
            RIPSetPaletteEntry(palette, int(i), c.entries[i][0], c.entries[i][1], c.entries[i][2]);
        EXPECT_EQ(RIPDeterminePaletteType(palette), c.type) << c.what;
        // Determining the type also stores it in the palette, which is why the plain getter now
        // agrees.
        EXPECT_EQ(RIPGetPaletteType(palette), c.type) << c.what;
        RIPDestroyPalette(palette);
    }
}

TEST(RipPalette, SettingAPaletteLeavesTheOldOneToTheCaller) {
    riptest::Image image = riptest::make(RIP_IMAGE_GRAY8, 2, 2);
    RPALETTE *first = RIPCreatePalette(RIP_PALETTE_GRAY, 256);
    RPALETTE *second = RIPCreatePalette(RIP_PALETTE_GRAY, 2);
    // A new grey image has no palette until one is set.
    EXPECT_EQ(RIPGetPalette(image.get()), nullptr);
    ASSERT_TRUE(RIPSetPalette(image.get(), first));
    // The old palette has to be fetched before it is replaced: setting a new one neither destroys
    // nor returns it, and the image no longer leads to it afterwards.
    RPALETTE *old = RIPGetPalette(image.get());
    ASSERT_TRUE(RIPSetPalette(image.get(), second));
    EXPECT_EQ(old, first);
    RIPDestroyPalette(old); // the image owns `second` now
    EXPECT_EQ(RIPGetPalette(image.get()), second);
    // The refused call changes no ownership; `second` still goes with the image when that is
    // destroyed.
    EXPECT_FALSE(RIPSetPalette(nullptr, second));
}

} // namespace
