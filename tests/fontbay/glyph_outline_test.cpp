// Glyph outlines through an access: the memory block and heap exports, exact nodes in
// requested-size units, the slot's cache, magnification of small sizes, small capitals, and a
// Type 1 face through the type manager.
#include <cstring>

#include "access_fixture.h"
#include "fontbay/face_lookup.h"
#include "fontbay/glyph_cache.h"
#include "fontbay/glyph_outline.h"
#include "tvxplat/utl_testing.h"
#include "tvxutl/memman.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

using Points = std::vector<std::pair<LONG, LONG>>;
using Types = std::vector<BYTE>;

struct BlockOutline {
    size_t bytes = 0;
    Points points;
    Types types;
};

// Reads an outline memory block: 16-bit count, padding, points, types.
BlockOutline read_block(const uint8_t *p, size_t count) {
    // The block's own count drives the reading, and a mismatch with the expected count is reported
    // without stopping. Points start at byte 4 with eight bytes each, and the types follow
    // directly: for five nodes, points fill bytes 4 to 43 and types 44 to 48.
    BlockOutline out;
    uint16_t n;
    std::memcpy(&n, p, 2);
    EXPECT_EQ(n, count);
    for (size_t i = 0; i < n; ++i) {
        int32_t xy[2];
        std::memcpy(xy, p + 4 + 8 * i, 8);
        out.points.push_back({xy[0], xy[1]});
    }
    out.types.assign(p + 4 + 8 * n, p + 4 + 8 * n + n);
    return out;
}

Points points_of(const POINT *p, size_t n) {
    Points out;
    for (size_t i = 0; i < n; ++i)
        out.push_back({p[i].x, p[i].y});
    return out;
}

class GlyphOutlines : public AccessTest {};

// Four corners make five nodes, because the contour returns to its first point explicitly.
const Points kSquare = {{50, 0}, {50, 500}, {450, 500}, {450, 0}, {50, 0}};
const Types kSquareTypes = {0x0A, 0x44, 0x44, 0x44, 0x48}; // the first marked as the list's

TEST_F(GlyphOutlines, TheMemoryBlockHoldsCountPointsAndTypes) {
    int handle = information_access(1000); // scale 6: the font's units
    // Counted after the access is open, so that the later comparison covers just the outline's
    // block.
    size_t live = TvxMemmanLiveBlocks();
    MEMHANDLE block = nullptr;
    ASSERT_EQ(XFMGetCharOutline(handle, 'a', nullptr, &block), 1);
    ASSERT_NE(block, nullptr);
    auto *bytes = static_cast<const uint8_t *>(MEMMANLock(nullptr, block));
    ASSERT_NE(bytes, nullptr);
    BlockOutline outline = read_block(bytes, 5);
    EXPECT_EQ(outline.points, kSquare);
    EXPECT_EQ(outline.types, kSquareTypes);
    MEMMANUnlock(nullptr, block);
    // Nine bytes a node, eight for the point and one for the type, plus a fixed 12: 57 here, of
    // which read_block uses the first 49.
    EXPECT_EQ(GlobalSize(block), SIZE_T(5 * 9 + 12));
    EXPECT_TRUE(MEMMANUnlockFree(nullptr, block));
    EXPECT_EQ(TvxMemmanLiveBlocks(), live);

    // The variable still names the freed block, so it is cleared before the next call. A glyph
    // without nodes succeeds and gives a block with count 0, which the caller must still free; a
    // code outside the font returns 0 instead.
    block = nullptr;
    ASSERT_EQ(XFMGetCharOutline(handle, ' ', nullptr, &block), 1); // a space: no nodes
    bytes = static_cast<const uint8_t *>(MEMMANLock(nullptr, block));
    read_block(bytes, 0);
    MEMMANUnlock(nullptr, block);
    MEMMANUnlockFree(nullptr, block);
    EXPECT_EQ(XFMGetCharOutline(handle, 'q', nullptr, &block), 0); // not in the font's range
    EXPECT_EQ(XFMGetCharOutline(0, 'a', nullptr, &block), 0);
}

TEST_F(GlyphOutlines, HeapCopiesComeFromTheSlotsCache) {
    int handle = information_access(1000);
    int slot = handle - 1;
    // A negative root means an empty tree: opening the access caches no glyph by itself. The slot
    // index is the handle less one.
    EXPECT_LT(FMGlyphPool::the().root(slot), 0);
    POINT *points = nullptr;
    BYTE *types = nullptr;
    unsigned count = 0;
    ASSERT_EQ(XFMGetCharOutlineQuickly(handle, 'a', &points, &types, &count), 1);
    EXPECT_GE(FMGlyphPool::the().root(slot), 0); // stored on the miss
    ASSERT_EQ(count, 5u);
    EXPECT_EQ(points_of(points, count), kSquare);
    EXPECT_EQ(Types(types, types + count), kSquareTypes);
    std::free(points);
    std::free(types);
    // The caller has freed its arrays by now, yet the slot still has the glyph, with the node
    // count in word 0.
    FMGlyphPayload payload{};
    ASSERT_TRUE(FMGlyphCacheFetch(slot, 'a', &payload, kGlyphOutline));
    EXPECT_EQ(payload.words[0], 5u);

    // Both pointers still hold the freed addresses of the first call, so the nulls below show that
    // the call writes them even when there are no nodes.
    ASSERT_EQ(XFMGetCharOutlineQuickly(handle, ' ', &points, &types, &count), 1);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(points, nullptr);
    EXPECT_EQ(types, nullptr);
}

TEST_F(GlyphOutlines, SmallSizesAreReadMagnifiedAndBroughtBack) {
    int handle = dc_access(100); // 100 pixels per em: tenths of the font's units
    POINT *points = nullptr;
    BYTE *types = nullptr;
    unsigned count = 0;
    ASSERT_EQ(XFMGetCharOutlineQuickly(handle, 'O', &points, &types, &count), 1);
    ASSERT_EQ(count, 26u);
    // Read at 6000 pixels and divided by 60: the controls keep their thirds (117 -> 11.7).
    EXPECT_EQ(points_of(points, 4), (Points{{35, 0}, {15, 0}, {5, 12}, {5, 35}}));
    std::free(points);
    std::free(types);
    int scaledCount = 0;
    // The square's 50, 450 and 500 become 5, 45 and 50 with no remainder, so this check does not
    // depend on rounding. This call returns its count as a signed int.
    ASSERT_EQ(XFMGetCharOutlineScaled(handle, 'a', &points, &types, &scaledCount), 1);
    EXPECT_EQ(points_of(points, size_t(scaledCount)),
              (Points{{5, 0}, {5, 50}, {45, 50}, {45, 0}, {5, 0}}));
    std::free(points);
    std::free(types);
}

TEST_F(GlyphOutlines, SmallCapitalsTakeTheCompanionsCapital) {
    // Bit 29 on top of the regular style selects small capitals. The code 'a' then gives the
    // outline of 'A' times 0.8: 300, 700 and 600 become 240, 560 and 480.
    int handle = information_access(1000, kRegular | (1u << 29));
    POINT *points = nullptr;
    BYTE *types = nullptr;
    unsigned count = 0;
    ASSERT_EQ(XFMGetCharOutlineQuickly(handle, 'a', &points, &types, &count), 1);
    // At least three nodes must exist before points_of reads three; a smaller count would run past
    // the array.
    ASSERT_GE(count, 3u);
    EXPECT_EQ(points_of(points, 3), (Points{{0, 0}, {240, 560}, {480, 0}})); // A at 80 %
    std::free(points);
    std::free(types);
    // A code that is already a capital keeps its full size under the same access.
    ASSERT_EQ(XFMGetCharOutlineQuickly(handle, 'A', &points, &types, &count), 1);
    EXPECT_EQ(points_of(points, 3), (Points{{0, 0}, {300, 700}, {600, 0}}));
    std::free(points);
    std::free(types);
}

class Type1Outlines : public AccessTest {
protected:
    // Calls FontManagerTest's set-up by name, which bypasses any in AccessTest. Fontconfig is
    // switched on before the font manager starts, since the test then looks up an installed face
    // by name. A failed assertion here keeps the test body from running.
    void SetUp() override {
        FontManagerTest::SetUp();
        tvx::testing::use_fontconfig(true);
        ASSERT_EQ(XFMInitFontManager(), 1);
    }
};

TEST_F(Type1Outlines, AUrwFaceThroughTheTypeManagerGivesClosedContours) {
    // Replaces the fixture's font before information_access, which takes no font argument.
    font = FMFindFontId("Nimbus Sans", 0);
    ASSERT_GT(font, 0);
    FMFaceInfo info{};
    ASSERT_EQ(FMFillFaceInfo(font, &info), 1);
    int handle = information_access(1000);
    // Expected contours are the outer edge plus the holes: 'O' has one hole, 'B' two and 'l' none.
    struct Row {
        char c;
        size_t contours;
    } rows[] = {{'O', 2}, {'B', 3}, {'l', 1}};
    for (const auto &r : rows) {
        POINT *points = nullptr;
        BYTE *types = nullptr;
        unsigned count = 0;
        ASSERT_EQ(XFMGetCharOutlineQuickly(handle, BYTE(r.c), &points, &types, &count), 1) << r.c;
        ASSERT_GT(count, 0u) << r.c;
        // The smooth flag may or may not be set on the starting node, so it is masked out; what
        // remains must be exactly a move marked as first of the list.
        EXPECT_EQ(types[0] & ~kNodeSmooth, kAtmMoveCode | kNodeFirstOfList) << r.c;
        size_t moves = 0;
        LONG top = INT32_MIN, bottom = INT32_MAX;
        for (unsigned i = 0; i < count; ++i) {
            if (node_kind(types[i]) == kNodeKindMove)
                ++moves;
            // Curves are cubic, so each end node follows its two controls: an end at index 7 needs
            // controls at 5 and 6.
            if (node_kind(types[i]) == kNodeKindCurveEnd) {
                EXPECT_EQ(node_kind(types[i - 1]), kNodeKindControl);
                EXPECT_EQ(node_kind(types[i - 2]), kNodeKindControl);
            }
            // Control points count towards the extremes too, so these bound the node list and not
            // strictly the drawn curve.
            top = std::max(top, points[i].y);
            bottom = std::min(bottom, points[i].y);
        }
        // Each contour opens with one move, so counting moves counts contours.
        EXPECT_EQ(moves, r.contours) << r.c;
        EXPECT_TRUE(types[count - 1] & kNodeClosed) << r.c;
        // y grows upward: the letter stands on the baseline, about cap height tall.
        EXPECT_GT(top, 650) << r.c;
        EXPECT_LT(top, 780) << r.c;
        EXPECT_GE(bottom, -30) << r.c; // round letters overshoot a little
        std::free(points);
        std::free(types);
    }
}

} // namespace
