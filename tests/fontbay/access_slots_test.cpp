// The slot cache: use stamps, eviction of the least recently used idle slot, LOGFONT
// reservations, the release of idle slots and of glyph trees, the scratch buffer and the default
// grey rule of fonts without a `gasp` table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "font_manager_fixture.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

class AccessSlots : public FontManagerTest {
protected:
    FMCaches &caches = FMCaches::the();

    static LOGFONTA logfont(const char *face, LONG height) {
        LOGFONTA lf = {};
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        lf.lfHeight = height;
        return lf;
    }
    // A glyph entry of a slot's tree holding two heap blocks.
    void make_entry(int16_t index, int slot, uint16_t key, int16_t parent) {
        FMGlyphEntry &e = caches.entries[index];
        e.key = key;
        e.owner = int16_t(slot);
        e.parent = parent;
        e.kind = 4;
        e.payload[0] = 3;
        e.payload[1] = reinterpret_cast<UINT_PTR>(std::malloc(24));
        e.payload[2] = reinterpret_cast<UINT_PTR>(std::malloc(3));
    }
};

TEST_F(AccessSlots, StampsRiseWithUseAndRestartBeforeTheyWrap) {
    FMSlotTouch(2);
    uint32_t first = caches.slots[2].useStamp;
    FMSlotTouch(2); // already the latest: unchanged
    EXPECT_EQ(caches.slots[2].useStamp, first);
    FMSlotTouch(5);
    EXPECT_EQ(caches.slots[5].useStamp, first + 1);

    caches.usageCounter = 0xFFFFFFFEu;
    caches.slots[7].useStamp = 0xFFFFFFF0u;
    FMSlotTouch(3);
    EXPECT_EQ(caches.usageCounter, 1u);
    EXPECT_EQ(caches.slots[3].useStamp, 1u);
    EXPECT_EQ(caches.slots[7].useStamp, 0u);
    EXPECT_EQ(caches.slots[5].useStamp, 0u);
}

TEST_F(AccessSlots, EvictionTakesTheLeastRecentlyUsedIdleSlot) {
    for (int i = 0; i < kFMSlotCount; ++i)
        FMSlotTouch(i);
    FMSlotTouch(0); // now the most recent
    caches.slots[1].flags = kSlotInUse;
    caches.slots[2].fontId = make_font_id(1, 0);
    caches.slots[2].heapBlock = std::malloc(64);
    EXPECT_EQ(FMSlotEvict(), 2); // slot 1 is in use
    EXPECT_EQ(caches.slots[2].fontId, 0);
    EXPECT_EQ(caches.slots[2].heapBlock, nullptr);
    EXPECT_EQ(caches.slots[2].useStamp, 0u);
    EXPECT_EQ(FMSlotEvict(), 2); // a cleared slot has the smallest stamp again
    for (auto &slot : caches.slots)
        slot.flags = kSlotInUse;
    EXPECT_EQ(FMSlotEvict(), -1);
}

TEST_F(AccessSlots, LogfontReservationsAreSharedPerLogfontUntilEverySlotIsBusy) {
    LOGFONTA a = logfont("Face A", -12), b = logfont("Face A", -13);
    FMFontId tagA = FMSlotForLogfont(&a);
    EXPECT_EQ(tagA, -1); // slot 0 with every stamp equal
    EXPECT_EQ(FMSlotForLogfont(&a), tagA);
    FMFontId tagB = FMSlotForLogfont(&b);
    EXPECT_EQ(tagB, -2);
    EXPECT_EQ(std::memcmp(&caches.slots[1].logfont, &b, sizeof b), 0);
    for (auto &slot : caches.slots)
        slot.flags |= kSlotInUse;
    LOGFONTA c = logfont("Face C", -12);
    EXPECT_EQ(FMSlotForLogfont(&c), 0);
    EXPECT_EQ(FMSlotForLogfont(&a), tagA); // a reserved LOGFONT is still found
    EXPECT_EQ(FMSlotForLogfont(nullptr), 0);
}

TEST_F(AccessSlots, ReleasingIdleSlotsFreesTheirFontsAndKeepsOpenAccesses) {
    ASSERT_EQ(XFMInitFontManager(), 0); // no fonts in this root: nothing else touches the slots
    LOGFONTA lf = logfont("Anything", -20);
    caches.slots[0].font = CreateFontIndirectA(&lf);
    caches.slots[0].fontId = make_font_id(1, 0);
    caches.slots[1].font = CreateFontIndirectA(&lf);
    caches.slots[1].flags = kSlotInUse;
    caches.slots[1].fontId = make_font_id(1, 0);
    HFONT idleFont = caches.slots[0].font;
    EXPECT_EQ(FMSlotsInUse(), 1);
    EXPECT_EQ(FMReleaseIdleSlots(), 1);
    EXPECT_EQ(caches.slots[0].font, nullptr);
    EXPECT_EQ(GetObjectType(idleFont), 0u); // deleted
    EXPECT_NE(caches.slots[1].font, nullptr);
    FMFreeCaches(); // everything, in use or not
    EXPECT_EQ(caches.slots[1].font, nullptr);
    EXPECT_EQ(FMSlotsInUse(), 0);
}

TEST_F(AccessSlots, ReleasedGlyphTreeEntriesAreReusedFirst) {
    // Slot 4 holds a tree of three entries: 10 at the root with 5 and 20 below it.
    make_entry(100, 4, 10, -1);
    make_entry(101, 4, 5, 100);
    make_entry(102, 4, 20, 100);
    caches.entries[100].left = 101;
    caches.entries[100].right = 102;
    caches.slots[4].glyphRoot = 101;
    caches.lastMiss = {4, 7, 100};
    FMReleaseIdleSlots();
    EXPECT_EQ(caches.slots[4].glyphRoot, 0);
    EXPECT_EQ(caches.lastMiss.slot, -1);
    // Post order: 101, 102, then 100, each to the least recently used end.
    EXPECT_EQ(caches.leastRecent, 100);
    EXPECT_EQ(caches.entries[100].newer, 102);
    EXPECT_EQ(caches.entries[102].newer, 101);
    EXPECT_EQ(caches.entries[101].newer, 0);
    for (int16_t i : {100, 101, 102}) {
        const FMGlyphEntry &e = caches.entries[i];
        EXPECT_EQ(e.kind, 0);
        EXPECT_EQ(e.owner, -1);
        EXPECT_EQ(e.left, -1);
        EXPECT_EQ(e.right, -1);
        EXPECT_EQ(e.parent, -1);
        EXPECT_EQ(e.payload[1], 0u);
        EXPECT_EQ(e.payload[2], 0u);
    }
    // The list still holds all 400 entries, from the least to the most recently used.
    int count = 0;
    for (int16_t i = caches.leastRecent; i >= 0; i = caches.entries[i].newer)
        ++count;
    EXPECT_EQ(count, kFMGlyphEntries);
    EXPECT_EQ(caches.mostRecent, kFMGlyphEntries - 1);
}

TEST_F(AccessSlots, InitialisationEmptiesTheSlotsButKeepsTheUsageCounter) {
    FMSlotTouch(0);
    FMSlotTouch(1);
    uint32_t counter = caches.usageCounter;
    caches.slots[6].fontId = -7;
    FMInitCaches();
    EXPECT_EQ(caches.slots[6].fontId, 0);
    EXPECT_EQ(caches.slots[1].useStamp, 0u);
    EXPECT_EQ(caches.usageCounter, counter);
    EXPECT_EQ(caches.leastRecent, 0);
    EXPECT_EQ(caches.entries[0].older, -1);
    EXPECT_EQ(caches.entries[399].newer, -1);
}

TEST_F(AccessSlots, ScratchBufferIsLentOnceAndKeptForTheNextCaller) {
    void *scratch = FMScratchAlloc(1000, 0);
    ASSERT_NE(scratch, nullptr);
    void *second = FMScratchAlloc(10, 0); // busy: a block of its own
    EXPECT_NE(second, scratch);
    FMScratchFree(second);
    FMScratchFree(scratch);
    EXPECT_EQ(caches.scratchCapacity, 1000u);
    EXPECT_EQ(FMScratchAlloc(500, 0), scratch);
    FMScratchFree(scratch);
    void *own = FMScratchAlloc(100, 1);
    EXPECT_NE(own, scratch);
    FMScratchFree(own);
    void *bigger = FMScratchAlloc(5000, 0);
    EXPECT_EQ(caches.scratchCapacity, 5000u);
    FMScratchFree(bigger);
    FMFreeCaches();
    EXPECT_EQ(caches.scratch, nullptr);
    EXPECT_EQ(caches.scratchCapacity, 0u);
}

TEST_F(AccessSlots, FontWithoutGaspTableUsesTheDefaultGreyRule) {
    install("SANS.TTF", {u"Tvx Sans"});
    LPCGIDC ic = CgiCreateIC("DISPLAY", NULL, NULL, NULL);
    LOGFONTA lf = logfont("Tvx Sans", -20);
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ previous = SelectObject(ic->hdc, font);
    auto *gasp = new FMGaspTable(ic->hdc);
    EXPECT_EQ(gasp->range_count(), 0);
    for (int size : {1, 8, 14, 100})
        EXPECT_TRUE(gasp->WantsGray(size)) << size;
    for (int size : {9, 11, 13})
        EXPECT_FALSE(gasp->WantsGray(size)) << size;
    gasp->AddRef();
    gasp->Release();
    gasp->Release(); // the last reference frees it
    SelectObject(ic->hdc, previous);
    DeleteObject(font);
    CgiDeleteDC(ic);
}

} // namespace
