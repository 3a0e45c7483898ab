// The slot cache: use stamps, eviction of the least recently used idle slot, LOGFONT
// reservations, the release of idle slots and of glyph trees, the scratch buffer, and the grey
// levels a `gasp` table gives (the default rule without one or without memory for it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "font_manager_fixture.h"
#include "tvxplat/faults.h"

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
    // A font of the root selected into an information context of the display, given back with
    // the object.
    class SelectedFont {
    public:
        explicit SelectedFont(const char *face) : ic_(CgiCreateIC("DISPLAY", NULL, NULL, NULL)) {
            LOGFONTA lf = logfont(face, -20);
            font_ = CreateFontIndirectA(&lf);
            previous_ = SelectObject(ic_->hdc, font_);
        }
        ~SelectedFont() {
            SelectObject(ic_->hdc, previous_);
            DeleteObject(font_);
            CgiDeleteDC(ic_);
        }
        SelectedFont(const SelectedFont &) = delete;
        SelectedFont &operator=(const SelectedFont &) = delete;
        HDC hdc() const { return ic_->hdc; }

    private:
        LPCGIDC ic_;
        HFONT font_;
        HGDIOBJ previous_;
    };
    // Installs a font whose `gasp` table makes sizes up to 8 grey and larger ones not.
    static void install_gasp_font() {
        tvx::testing::TtfDescription d = tvx::testing::sample_ttf(u"Tvx Gasp Sans");
        d.gasp = {{8, 0x0002}, {0xFFFF, 0}};
        tvx::testing::install_font("GASP.TTF", tvx::testing::build_ttf(d));
    }
    // Stores an outline payload owning two heap blocks under a code of a slot.
    static void store_outline(int slot, uint16_t code) {
        FMGlyphPayload p{{3, reinterpret_cast<UINT_PTR>(std::malloc(24)),
                          reinterpret_cast<UINT_PTR>(std::malloc(3))}};
        FMGlyphCacheStore(slot, code, p, kGlyphOutline);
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
    caches.slots[2].heapBlock = FMCacheAlloc(64);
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

TEST_F(AccessSlots, IdenticalLogfontsAgreeInTheirFieldsAndTheNameUpToItsEnd) {
    LOGFONTA a = logfont("Face A", -12);
    LOGFONTA junk = a;
    std::memset(junk.lfFaceName + 7, 'x', LF_FACESIZE - 7); // bytes after the name's end
    EXPECT_TRUE(FMSameLogfont(a, junk));
    EXPECT_EQ(FMSlotForLogfont(&junk), FMSlotForLogfont(&a));
    LOGFONTA unterminated = a;
    std::memset(unterminated.lfFaceName, 'y', LF_FACESIZE); // no NUL within the 32 bytes
    EXPECT_TRUE(FMSameLogfont(unterminated, unterminated));
    EXPECT_FALSE(FMSameLogfont(a, unterminated));
    struct {
        const char *field;
        void (*change)(LOGFONTA &);
    } fields[] = {
        {"height", [](LOGFONTA &l) { l.lfHeight = 1; }},
        {"escapement", [](LOGFONTA &l) { l.lfEscapement = 900; }},
        {"weight", [](LOGFONTA &l) { l.lfWeight = 700; }},
        {"italic", [](LOGFONTA &l) { l.lfItalic = 1; }},
        {"charset", [](LOGFONTA &l) { l.lfCharSet = 2; }},
        {"pitch and family", [](LOGFONTA &l) { l.lfPitchAndFamily = FF_ROMAN; }},
        {"name", [](LOGFONTA &l) { l.lfFaceName[0] = 'f'; }},
    };
    for (const auto &f : fields) {
        LOGFONTA changed = a;
        f.change(changed);
        EXPECT_FALSE(FMSameLogfont(a, changed)) << f.field;
    }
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

TEST_F(AccessSlots, ReleasingAnIdleSlotReleasesItsGlyphTreeAndTheLookupMemory) {
    FMGlyphPool &pool = FMGlyphPool::the();
    for (uint16_t code : {10, 5, 20})
        store_outline(4, code);
    store_outline(6, 65);
    caches.slots[6].flags = kSlotInUse;
    FMGlyphPayload p{};
    EXPECT_EQ(FMGlyphCacheFetch(4, 7, &p, kGlyphOutline), 0); // remembered as a miss
    EXPECT_EQ(FMReleaseIdleSlots(), 1);
    EXPECT_EQ(pool.root(4), -1);
    EXPECT_GE(pool.root(6), 0); // an open access keeps its glyphs
    // The three released entries are the next to be reused.
    for (int i = 0, at = pool.least_recent(); i < 3; ++i, at = pool.entry(at).newer) {
        EXPECT_EQ(pool.entry(at).owner, -1);
        EXPECT_EQ(pool.entry(at).kind, kGlyphNone);
    }
    store_outline(4, 7); // the store after the flush searches the (now empty) tree afresh
    EXPECT_EQ(FMGlyphCacheFetch(4, 7, &p, kGlyphOutline), 1);
    caches.slots[6].flags = 0;
    FMFreeCaches();
    EXPECT_EQ(pool.root(4), -1);
    EXPECT_EQ(pool.root(6), -1);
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
    EXPECT_EQ(FMGlyphPool::the().least_recent(), 0);
    EXPECT_EQ(FMGlyphPool::the().entry(0).older, -1);
    EXPECT_EQ(FMGlyphPool::the().entry(399).newer, -1);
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
    SelectedFont selected("Tvx Sans");
    auto *gasp = new FMGaspTable(selected.hdc());
    ASSERT_NE(gasp, nullptr);
    EXPECT_EQ(gasp->range_count(), 0);
    for (int size : {1, 8, 14, 100})
        EXPECT_TRUE(gasp->WantsGray(size)) << size;
    for (int size : {9, 11, 13})
        EXPECT_FALSE(gasp->WantsGray(size)) << size;
    gasp->AddRef();
    gasp->Release();
    gasp->Release(); // the last reference frees it
}

TEST_F(AccessSlots, TheFirstGaspRangeThatCoversASizeDecidesItsGreyLevels) {
    install_gasp_font();
    SelectedFont selected("Tvx Gasp Sans");
    auto *gasp = new FMGaspTable(selected.hdc());
    ASSERT_NE(gasp, nullptr);
    EXPECT_EQ(gasp->range_count(), 2);
    const struct {
        int size;
        bool grey;
    } cases[] = {{1, true}, {8, true}, {9, false}, {14, false}, {100, false}};
    for (const auto &k : cases)
        EXPECT_EQ(gasp->WantsGray(k.size), k.grey) << k.size;
    gasp->Release();
}

TEST_F(AccessSlots, AGaspTableWithoutMemoryIsNoneOrAnswersByTheDefaultRule) {
    install_gasp_font();
    SelectedFont selected("Tvx Gasp Sans");
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE); // the object itself
    EXPECT_EQ(new FMGaspTable(selected.hdc()), nullptr);
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 2, FALSE); // its ranges
    auto *gasp = new FMGaspTable(selected.hdc());
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 0, FALSE);
    ASSERT_NE(gasp, nullptr);
    EXPECT_EQ(gasp->range_count(), 0);
    EXPECT_TRUE(gasp->WantsGray(14)); // the default rule, not the table's
    EXPECT_FALSE(gasp->WantsGray(9));
    gasp->Release();
}

} // namespace
