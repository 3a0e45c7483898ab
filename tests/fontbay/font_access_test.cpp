// Font access: the transformed-size rule, access sequences with the slot chosen and the fonts
// created, shared information contexts, small capitals, LOGFONT accesses, the default font
// standing in, eviction order, anti-aliasing by device depth, opens and caches that fail at each
// platform operation in turn, and the size limits of glyph images.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "access_fixture.h"
#include "fontbay/char_metrics.h"
#include "fontbay/font_access.h"
#include "tvxplat/atm_testing.h"
#include "tvxplat/faults.h"
#include "tvxplat/i18n_testing.h"
#include "tvxplat/utl_testing.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

// This is a running total, so callers take it before and after a step and compare the difference.
int font_creations() {
    return TvxFaultCount(TVX_FAULT_FONT_CREATE);
}

// Handles count from 1 and slots from 0, so handle 1 is slots[0]. Handle 0, the answer of a failed
// open, would index before the array and must be ruled out first. The reference is live: after the
// access ends it shows the slot's new state, so values needed later have to be copied out.
const FMAccessSlot &slot_of(int handle) {
    return FMCaches::the().slots[handle - 1];
}

// Every access call on a handle that names no open access answers 0 and writes nothing back.
void expect_every_call_refuses(int handle) {
    // The outputs start at distinct values other than 0, so that a refused call that clears or
    // overwrites them is noticed by the comparisons at the end.
    double scale = 7;
    FMFontId id = 5;
    FMStyleWord style = 9;
    EXPECT_EQ(XFMEndFontAccess(handle), 0) << handle;
    EXPECT_EQ(XFMGetScaleUp(handle, &scale), 0) << handle;
    EXPECT_EQ(XFMGetIndexAndStyle(handle, &id, &style), 0) << handle;
    EXPECT_EQ(XFMDisableExtTextOut(handle), 0) << handle;
    EXPECT_EQ(XFMGetCgiDC(handle), nullptr) << handle;
    EXPECT_EQ(XFMSetOutputGlyphs(handle, 1), 0) << handle;
    EXPECT_EQ(XFMGetFontCharRange(handle, nullptr, nullptr, nullptr), 0) << handle;
    EXPECT_EQ(XFMGetLeadingInfo(handle, 0), 0) << handle;
    EXPECT_EQ(XFMGetFontLanguageInfo(handle), 0u) << handle;
    EXPECT_EQ(scale, 7) << handle;
    EXPECT_EQ(id, 5) << handle;
    EXPECT_EQ(style, 9u) << handle;
}

class FontAccess : public FontManagerTest {
protected:
    // The fonts must be installed before the initialisation that enumerates them, and the ids can
    // be looked up only after it. The last check pins the default font to the sans family, because
    // the tests of standing in tell the two fonts apart by id.
    void SetUp() override {
        FontManagerTest::SetUp();
        tvx::testing::use_type_manager(false);
        install_family("SANS", u"Tvx Sans");
        install_family("SERIF", u"Tvx Serif");
        ASSERT_EQ(XFMInitFontManager(), 1);
        sans = FMFindFontId("Tvx Sans", 0);
        serif = FMFindFontId("Tvx Serif", 0);
        ASSERT_GT(sans, 0);
        ASSERT_GT(serif, 0);
        ASSERT_EQ(FMGlobals::the().defaultFont, sans);
    }
    void TearDown() override {
        // A shared handle needs one end per opener, so each handle is ended until the call answers
        // 0. This comes before the base class tears the manager down, and while the DCs in dcs_
        // still exist.
        for (int h = 1; h <= kFMSlotCount; ++h)
            while (XFMEndFontAccess(h)) {
            }
        FontManagerTest::TearDown();
    }
    // A memory DC over a DIB section that outlives the accesses the test leaves open.
    LPCGIDC make_dc(int bitsPerPixel = 32) {
        // The vector holds pointers, so a MemoryDc stays where it is when the vector grows and DCs
        // handed out earlier remain valid.
        dcs_.push_back(std::make_unique<MemoryDc>(bitsPerPixel));
        return dcs_.back()->get();
    }
    static MATRIX identity() {
        MATRIX m;
        UTLGetIdentityMatrix(&m);
        return m;
    }

    FMFontId sans = 0;
    FMFontId serif = 0;

private:
    std::vector<std::unique_ptr<MemoryDc>> dcs_;
};

// ---- the transformed size

struct SizeCase {
    const char *name;
    int size;
    MATRIX matrix;
    int result;
    // In millionths of a degree: 30 degrees is 30000000.
    int rotation;
    // 1 where the matrix only turns and scales evenly, 0 where it skews.
    int rotateScale;
    double scale;
};

// A scale of -2 on both axes is a half turn with a scale of 2, hence 180000000 and 2000. The skew
// has no single scale, so the largest stretch of any direction counts: for this matrix (1 + sqrt
// 5) / 2, about 1.618, which takes 1000 to 1618. Displacements have no effect, and size 0 reports
// a scale of 1 although its matrix triples.
TEST(TransformedSize, FollowsTheMatrixWithoutADc) {
    const double c = 0.8660254037844387, s = 0.5; // 30 degrees
    const SizeCase cases[] = {
        {"identity", 1000, {1, 0, 0, 0, 1, 0}, 1000, 0, 1, 1.0},
        {"uniform 0.6", 10000, {0.6, 0, 5, 0, 0.6, 7}, 6000, 0, 1, 0.6},
        {"negative uniform scale", 1000, {-2, 0, 0, 0, -2, 0}, 2000, 180000000, 1, 2.0},
        {"rotation 30 by 1.5",
         1000,
         {1.5 * c, 1.5 * s, 0, -1.5 * s, 1.5 * c, 0},
         1500,
         30000000,
         1,
         1.5},
        {"skew: the maximum stretch", 1000, {1, 0, 0, 1, 1, 0}, 1618, 0, 0, 1.618},
        {"size 0", 0, {3, 0, 0, 0, 3, 0}, 0, 0, 1, 1.0},
    };
    for (const SizeCase &k : cases) {
        // Starting at -1 separates an output that was set to 0 from one that was not written.
        int rotation = -1, rotateScale = -1;
        double scale = 0;
        int result = FMComputeTransformedSize(k.size, &k.matrix, nullptr, &rotation, &rotateScale,
                                              nullptr, nullptr, &scale);
        EXPECT_EQ(result, k.result) << k.name;
        EXPECT_EQ(XFMGetTransformedSize(k.size, &k.matrix), k.result) << k.name;
        EXPECT_EQ(rotation, k.rotation) << k.name;
        EXPECT_EQ(rotateScale, k.rotateScale) << k.name;
        EXPECT_NEAR(scale, k.scale, 0.001) << k.name;
    }
    EXPECT_EQ(XFMGetTransformedSize(1234, nullptr), 1234); // neither matrix nor DC
}

// The extents scale the size by viewport over window: 1000 with 2:1 gives 500, with 1:2 gives
// 2000. The upper limit cuts 10000 to 6000 and reports the lost factor as a scale of 0.6, with
// rotateScale 0 although the matrix is the identity. The lower limit raises 1 x 1/100 to 1 and
// leaves rotateScale at 1.
TEST_F(FontAccess, OnADcTheSizeFollowsTheMappingModeAndIsClampedTo6000) {
    struct DcCase {
        const char *name;
        int size;
        SIZE window, viewport;
        int result;
        int rotateScale;
        double scale;
    } cases[] = {
        {"10000 at 1:1", 10000, {1, 1}, {1, 1}, 6000, 0, 0.6},
        {"extents 2:1", 1000, {2, 2}, {1, 1}, 500, 1, 0.5},
        {"extents 1:2", 1000, {1, 1}, {2, 2}, 2000, 1, 2.0},
        {"never below 1", 1, {100, 100}, {1, 1}, 1, 1, 0.0},
    };
    for (const DcCase &k : cases) {
        LPCGIDC dc = make_dc();
        // GDI takes extents from the caller only in the isotropic and anisotropic modes, so the
        // mode has to be set before them.
        CgiSetMapMode(dc, MM_ANISOTROPIC);
        CgiSetWindowExt(dc, k.window.cx, k.window.cy, nullptr);
        CgiSetViewportExt(dc, k.viewport.cx, k.viewport.cy, nullptr);
        MATRIX m = identity();
        int rotateScale = -1;
        double scale = -1;
        POINT windowExt = {}, viewportExt = {};
        int result = FMComputeTransformedSize(k.size, &m, dc, nullptr, &rotateScale, &windowExt,
                                              &viewportExt, &scale);
        EXPECT_EQ(result, k.result) << k.name;
        EXPECT_EQ(rotateScale, k.rotateScale) << k.name;
        EXPECT_NEAR(scale, k.scale, 0.001) << k.name;
        EXPECT_EQ(windowExt.x, k.window.cx) << k.name;
        EXPECT_EQ(viewportExt.y, k.viewport.cy) << k.name;
    }
}

// Three ways to a scale of 0 are tried: a factor so small that 12 becomes 0.000012, and a singular
// matrix with size 0, both without a DC and on one. The scale must still come out positive, so
// that it can be divided by, and the font size at least 1.
TEST_F(FontAccess, TheAccessScaleIsNeverZero) {
    LPCGIDC dc = make_dc();
    const MATRIX tiny = {1e-6, 0, 0, 0, 1e-6, 0};
    const MATRIX singular = {0, 0, 0, 0, 0, 0};
    struct {
        LPCGIDC dc;
        int size;
        const MATRIX *matrix;
    } cases[] = {{nullptr, 12, &tiny}, {nullptr, 0, &singular}, {dc, 0, &singular}};
    for (const auto &k : cases) {
        int h = XFMBeginFontAccess(k.dc, sans, 0x40, k.size, k.matrix, 0, 0);
        ASSERT_NE(h, 0);
        double scale = 0;
        EXPECT_EQ(XFMGetScaleUp(h, &scale), 1);
        EXPECT_GT(scale, 0.0);
        EXPECT_GE(slot_of(h).effectiveSize, 1);
        XFMEndFontAccess(h);
    }
    // A size of 0 under a singular matrix asks for 6000.
    int h = XFMBeginFontAccess(nullptr, sans, 0x40, 0, &singular, 0, 0);
    EXPECT_EQ(slot_of(h).requestedSize, 6000);
}

// ---- access sequences

TEST_F(FontAccess, ASequenceOfAccessesChoosesSlotsAndCreatesFontsOnlyWhenNeeded) {
    enum Op { Open, End };
    // The steps build on each other. Handle 2 stays with the information context throughout. While
    // DC 0 holds handle 1, DC 1 cannot borrow its font and gets handle 3 with a new one. Once both
    // have ended, the third DC takes over handle 1, which ended first, without making a font. Size
    // 30 matches nothing idle and goes to the unused slot behind handle 4.
    struct Step {
        const char *what;
        Op op;
        int dc; // index into the DCs below; -1 = no DC (information context)
        bool useSerif;
        int size;
        int handle;    // the handle expected (Open) or ended (End); 0 = the open fails
        int creations; // fonts made by the step
    } steps[] = {
        {"first open", Open, 0, true, 20, 1, 1},
        {"end", End, 0, true, 20, 1, 0},
        {"reopen on the same DC", Open, 0, true, 20, 1, 0},
        {"a second access on that DC", Open, 0, false, 20, 0, 0},
        {"an information-context open", Open, -1, true, 12, 2, 1},
        {"the same again shares it", Open, -1, true, 12, 2, 0},
        {"the font on another DC while the first is open", Open, 1, true, 20, 3, 1},
        {"end the first", End, 0, true, 20, 1, 0},
        {"end the second", End, 1, true, 20, 3, 0},
        {"a third DC finds the first idle slot", Open, 2, true, 20, 1, 0},
        {"another size is another font", Open, 1, true, 30, 4, 1},
    };
    LPCGIDC dcs[3] = {make_dc(), make_dc(), make_dc()};
    for (const Step &step : steps) {
        // Taken anew for each step, so the difference belongs to that step alone; the refused open
        // must show 0 as well.
        int before = font_creations();
        if (step.op == Open) {
            LPCGIDC dc = step.dc < 0 ? nullptr : dcs[step.dc];
            int h = XFMBeginFontAccess(dc, step.useSerif ? serif : sans, 0x40, step.size, nullptr,
                                       0, 0);
            EXPECT_EQ(h, step.handle) << step.what;
        } else {
            EXPECT_EQ(XFMEndFontAccess(step.handle), 1) << step.what;
        }
        EXPECT_EQ(font_creations() - before, step.creations) << step.what;
    }
}

TEST_F(FontAccess, ReopeningOnTheSameDcReusesTheSlotAndItsFont) {
    LPCGIDC dc = make_dc();
    MATRIX m = identity();
    int before = font_creations();
    int h = XFMBeginFontAccess(dc, serif, 0x40, 24, &m, 0, 0);
    ASSERT_NE(h, 0);
    EXPECT_EQ(font_creations() - before, 1);
    EXPECT_EQ(XFMGetCgiDC(h), dc);
    // Copied while the access is open, to compare it with the font after the reopening. Equal
    // handles and an unchanged creation count together show that the font was kept and not made
    // again.
    HFONT font = slot_of(h).font;
    EXPECT_EQ(XFMEndFontAccess(h), 1);
    EXPECT_EQ(XFMGetCgiDC(h), nullptr);
    m.dx = 300; // displacements do not matter
    int again = XFMBeginFontAccess(dc, serif, 0x40, 24, &m, 0, 0);
    EXPECT_EQ(again, h);
    EXPECT_EQ(slot_of(again).font, font);
    EXPECT_EQ(font_creations() - before, 1); // no font made
    XFMEndFontAccess(again);
    // Another size is another font in another slot.
    int other = XFMBeginFontAccess(dc, serif, 0x40, 30, &m, 0, 0);
    // The slot that holds size 24 is idle, but unused slots remain, so its cached font is left
    // alone and the new size goes elsewhere.
    EXPECT_NE(other, h);
    EXPECT_EQ(font_creations() - before, 2);
}

// An information context belongs to no caller's DC, so equal requests can be served by one slot
// with a count of its openers. The first end lowers the count from 2 to 1 and leaves the context
// open, the second closes it, and a third finds nothing to end.
TEST_F(FontAccess, InformationContextOpensShareOneCountedHandle) {
    int before = font_creations();
    int first = XFMBeginFontAccess(nullptr, serif, 0x40, 12, nullptr, 0, 0);
    int second = XFMBeginFontAccess(nullptr, serif, 0x40, 12, nullptr, 0, 0);
    ASSERT_NE(first, 0);
    EXPECT_EQ(second, first);
    EXPECT_EQ(font_creations() - before, 1);
    const FMAccessSlot &s = slot_of(first);
    EXPECT_EQ(s.nesting, 2);
    EXPECT_TRUE(s.flags & kSlotOwnsInformationContext);
    EXPECT_EQ(s.effectiveSize, 6000); // measured at full precision
    // The scale is the measured size over the requested one: 6000 / 12 = 500.
    EXPECT_NEAR(s.scale, 500.0, 1e-9);
    EXPECT_EQ(XFMEndFontAccess(first), 1);
    EXPECT_EQ(XFMGetCgiDC(first) != nullptr, true); // still open for the second opener
    EXPECT_EQ(XFMEndFontAccess(first), 1);
    EXPECT_EQ(XFMGetCgiDC(first), nullptr);
    EXPECT_EQ(XFMEndFontAccess(first), 0);
}

TEST_F(FontAccess, ASecondAccessOnOneDcGivesZero) {
    LPCGIDC dc = make_dc();
    int h = XFMBeginFontAccess(dc, sans, 0x40, 20, nullptr, 0, 0);
    ASSERT_NE(h, 0);
    // The refusal does not depend on the font: a DC has one selected font at a time, so a DC with
    // an open access accepts no other. The count below shows that the failed open took no slot.
    EXPECT_EQ(XFMBeginFontAccess(dc, serif, 0x40, 20, nullptr, 0, 0), 0);
    EXPECT_EQ(FMSlotsInUse(), 1);
}

TEST_F(FontAccess, The21stSimultaneousAccessGivesZeroAndMarksNothing) {
    // Each access has its own DC and its own size, so none is refused for its DC and the slots
    // fill up one by one.
    for (int i = 0; i < kFMSlotCount; ++i) {
        ASSERT_NE(XFMBeginFontAccess(make_dc(), sans, 0x40, 10 + i, nullptr, 0, 0), 0);
    }
    LPCGIDC last = make_dc();
    EXPECT_EQ(XFMBeginFontAccess(last, serif, 0x40, 12, nullptr, 0, 0), 0);
    EXPECT_EQ(XFMBeginFontAccess(nullptr, serif, 0x40, 12, nullptr, 0, 0), 0);
    // Running out of slots is not a failure of the font. Marking the face here would record the
    // default font as its substitute, as happens when a font cannot be made, so the flag must stay
    // clear and the link at -1.
    const PHYSFACEDATA *face = FMFaceFromId(serif);
    EXPECT_FALSE(face->flags & kFaceStoodIn);
    EXPECT_EQ(face->linkId, -1);
    EXPECT_EQ(FMSlotsInUse(), kFMSlotCount);
}

// The caller sets bit 29 only; the open slot has bits 29 and 30 both set. The companion is an
// access in a slot of its own at 80 percent, 50 x 0.8 = 40, and has no companion itself, so the
// chain ends after one step. Ending the main handle ends the companion too; the caller never does
// that itself.
TEST_F(FontAccess, SmallCapitalsOpenAndCloseTheirCompanionAt80Percent) {
    LPCGIDC dc = make_dc();
    FMStyleWord smallCaps = 0x40 | (1u << 29);
    int h = XFMBeginFontAccess(dc, serif, smallCaps, 50, nullptr, 0, 0);
    ASSERT_NE(h, 0);
    const FMAccessSlot &main = slot_of(h);
    EXPECT_EQ(main.style >> 29 & 3, 3u);
    int companion = main.chainedHandle;
    ASSERT_NE(companion, 0);
    ASSERT_NE(companion, h);
    EXPECT_EQ(slot_of(companion).requestedSize, 40);
    EXPECT_EQ(slot_of(companion).chainedHandle, 0);
    EXPECT_EQ(FMSlotsInUse(), 2);
    EXPECT_EQ(XFMIsCharDefined(h, 'a'), 1); // measured as 'A'
    XFMEndFontAccess(h);
    EXPECT_EQ(FMSlotsInUse(), 0);
    EXPECT_EQ(FMAccessSlotFromHandle(companion), -1);
}

// Without a DC both opens get the same handle and raise its count, yet there is only one
// companion. It must outlive the first end, since the remaining opener still measures small
// letters with it, and must go with the second, or its slot would stay taken.
TEST_F(FontAccess, ASharedSmallCapitalsPairEndsItsCompanionWithItsLastUser) {
    enum Op { Open, End };
    struct Step {
        const char *what;
        Op op;
        int slotsInUse;
        bool companionOpen;
    } steps[] = {
        {"the first open makes the pair", Open, 2, true},
        {"a second open shares it", Open, 2, true},
        {"the first end keeps both for the second opener", End, 2, true},
        {"the second end closes both", End, 0, false},
    };
    const FMStyleWord smallCaps = 0x40 | (1u << 29);
    int pair = 0, companion = 0;
    for (const Step &step : steps) {
        if (step.op == Open) {
            int h = XFMBeginFontAccess(nullptr, serif, smallCaps, 30, nullptr, 0, 0);
            ASSERT_NE(h, 0) << step.what;
            // Only the first step sets these; later opens are checked against them, and the
            // companion's number is kept to be looked up after the pair has closed.
            if (!pair) {
                pair = h;
                companion = slot_of(h).chainedHandle;
                ASSERT_NE(companion, 0) << step.what;
            }
            EXPECT_EQ(h, pair) << step.what;
        } else {
            EXPECT_EQ(XFMEndFontAccess(pair), 1) << step.what;
        }
        EXPECT_EQ(FMSlotsInUse(), step.slotsInUse) << step.what;
        EXPECT_EQ(FMAccessSlotFromHandle(companion) >= 0, step.companionOpen) << step.what;
    }
    EXPECT_EQ(XFMWndFontMessage(), 1); // as with no access open
}

// Size 0 stands for the size that the matrix takes to 6000: 6000 without a matrix, 6000 / 2 = 3000
// doubled, 6000 / 4 = 1500 quadrupled. The companion must take its 80 percent from that resolved
// size, giving 4800, 2400 and 1200. Taken from the 0 itself, it would again be a size 0, resolve
// to 6000 and come out as large as the main font.
TEST_F(FontAccess, SmallCapitalsAtSizeZeroTakeTheirCompanionFromTheSizeZeroStandsFor) {
    const MATRIX doubled = {2, 0, 0, 0, 2, 0};
    const MATRIX quadrupled = {4, 0, 0, 0, 4, 0};
    struct {
        const char *name;
        const MATRIX *matrix;
        int resolved; // the requested size that 0 stands for
    } cases[] = {
        {"no matrix", nullptr, 6000},
        {"doubled", &doubled, 3000},
        {"quadrupled", &quadrupled, 1500},
    };
    const FMStyleWord smallCaps = 0x40 | (1u << 29);
    for (const auto &k : cases) {
        int zero = XFMBeginFontAccess(make_dc(), serif, smallCaps, 0, k.matrix, 0, 0);
        int asked = XFMBeginFontAccess(make_dc(), serif, smallCaps, k.resolved, k.matrix, 0, 0);
        ASSERT_NE(zero, 0) << k.name;
        ASSERT_NE(asked, 0) << k.name;
        ASSERT_NE(slot_of(zero).chainedHandle, 0) << k.name;
        ASSERT_NE(slot_of(asked).chainedHandle, 0) << k.name;
        const FMAccessSlot &zeroCompanion = slot_of(slot_of(zero).chainedHandle);
        const FMAccessSlot &askedCompanion = slot_of(slot_of(asked).chainedHandle);
        EXPECT_EQ(slot_of(zero).requestedSize, k.resolved) << k.name;
        EXPECT_EQ(zeroCompanion.requestedSize, k.resolved * 8 / 10) << k.name;
        EXPECT_EQ(zeroCompanion.requestedSize, askedCompanion.requestedSize) << k.name;
        EXPECT_EQ(zeroCompanion.effectiveSize, askedCompanion.effectiveSize) << k.name;
        EXPECT_DOUBLE_EQ(zeroCompanion.scale, askedCompanion.scale) << k.name;
        // This comparison catches a companion that is consistent in both opens but not reduced at
        // all.
        EXPECT_LT(zeroCompanion.effectiveSize, slot_of(zero).effectiveSize) << k.name;
        XFMEndFontAccess(zero);
        XFMEndFontAccess(asked);
    }
}

TEST_F(FontAccess, AnInvalidIdOpensTheDefaultInTheNearestStyleUnmarked) {
    LPCGIDC dc = make_dc();
    // No typeface has index 77, so the id cannot be resolved and the request falls to the default
    // family. Bold italic (0x2000) is not among its styles, and italic (0x80) is preferred to bold
    // (0x1000). The default is not marked as standing in, because no catalogued face failed.
    int h = XFMBeginFontAccess(dc, make_font_id(77, 0), 0x2000, 20, nullptr, 0, 0);
    ASSERT_NE(h, 0);
    FMFontId id = 0;
    FMStyleWord style = 0;
    EXPECT_EQ(XFMGetIndexAndStyle(h, &id, &style), 1);
    EXPECT_EQ(id, sans);
    EXPECT_EQ(style & kStyleBits, 0x80u); // no bold italic: the same slant comes first
    EXPECT_FALSE(FMFaceFromId(sans)->flags & kFaceStoodIn);
}

TEST_F(FontAccess, AFaceWhoseFontCannotBeMadeIsStoodInForByTheDefault) {
    LPCGIDC dc = make_dc();
    // Only the next font creation fails. The serif font uses it up, and the second attempt, with
    // the default font, succeeds. The open therefore still returns a handle, and the serif face is
    // marked and linked to the font that replaces it.
    TvxFaultFailNth(TVX_FAULT_FONT_CREATE, 1, FALSE);
    int h = XFMBeginFontAccess(dc, serif, 0x40, 20, nullptr, 0, 0);
    ASSERT_NE(h, 0);
    FMFontId id = 0;
    FMStyleWord style = 0;
    XFMGetIndexAndStyle(h, &id, &style);
    EXPECT_EQ(id, sans);
    const PHYSFACEDATA *face = FMFaceFromId(serif);
    EXPECT_TRUE(face->flags & kFaceStoodIn);
    EXPECT_EQ(face->linkId, sans);
    EXPECT_EQ(FMSlotsInUse(), 1); // the failed attempt left no slot behind
}

TEST_F(FontAccess, EvictionTakesTheSlotWhoseAccessEndedFirst) {
    std::vector<int> handles;
    for (int i = 0; i < kFMSlotCount; ++i) {
        handles.push_back(XFMBeginFontAccess(make_dc(), sans, 0x40, 10 + i, nullptr, 0, 0));
        ASSERT_EQ(handles.back(), i + 1);
    }
    // These are slot indices; the handles are one higher, so index 7 is handle 8. The order is
    // neither rising nor falling and includes the first and last slot, so a choice by slot number
    // or by size could not pass for one by time of ending.
    const int endOrder[] = {7, 3, 15, 0, 19};
    for (int i : endOrder)
        XFMEndFontAccess(handles[i]);
    // New fonts take the idle slots, least recently ended first.
    for (int n = 0; n < 5; ++n) {
        LPCGIDC dc = make_dc();
        int h = XFMBeginFontAccess(dc, serif, 0x40, 100 + n, nullptr, 0, 0);
        EXPECT_EQ(h, endOrder[n] + 1) << n;
        XFMEndFontAccess(h);                              // now the most recently used
        // The flag is set by hand on a slot whose access has ended. Without it the check would
        // also depend on how the slots just reused rank against those still waiting. The loop
        // below clears the flags, so that the slots count as idle again when the fixture tears
        // down.
        FMCaches::the().slots[h - 1].flags |= kSlotInUse; // keep it out of the next choice
    }
    for (int i : endOrder)
        FMCaches::the().slots[i].flags &= ~kSlotInUse;
}

TEST_F(FontAccess, ALogfontReservationOpensAnAccessOnItsLogfont) {
    LOGFONTA lf = {};
    std::strcpy(lf.lfFaceName, "Nowhere Grotesk");
    lf.lfHeight = -18;
    lf.lfWeight = 700;
    lf.lfUnderline = 1;
    FMFontId tag = 0;
    FMStyleWord style = 0;
    ASSERT_EQ(XFMGetIndexStyleFromLogFont(nullptr, &lf, 1, &tag, &style, nullptr), 1);
    // Ids of catalogued faces are positive here, while a LOGFONT whose face is not in the
    // catalogue is reserved under a negative tag. The tag is later passed in place of a font id,
    // and the access reports the same tag back.
    ASSERT_LT(tag, 0);
    LPCGIDC dc = make_dc();
    int h = XFMBeginFontAccess(dc, tag, style, 18, nullptr, 0, 0);
    ASSERT_NE(h, 0);
    const FMAccessSlot &s = slot_of(h);
    EXPECT_TRUE(s.flags & kSlotFromLogfont);
    EXPECT_STREQ(s.logfont.lfFaceName, "Nowhere Grotesk");
    FMFontId id = 0;
    FMStyleWord accessStyle = 0;
    XFMGetIndexAndStyle(h, &id, &accessStyle);
    EXPECT_EQ(id, tag);
    // The style word is built from the LOGFONT: weight 700 gives 0x1000 and the underline bit 18.
    EXPECT_EQ(accessStyle, 0x1000u | 1u << 18); // bold, underlined
    EXPECT_EQ(XFMIsDeviceFont(h), 1);
    XFMEndFontAccess(h);
    // A tag that names no reservation is an invalid id: the default, as a plain access.
    int stray = XFMBeginFontAccess(dc, -20, 0x40, 18, nullptr, 0, 0);
    ASSERT_NE(stray, 0);
    EXPECT_FALSE(slot_of(stray).flags & kSlotFromLogfont);
    EXPECT_EQ(XFMIsDeviceFont(stray), 0);
}

// A LOGFONT that names a catalogued face resolves to that face's ordinary id and needs no
// reservation. A negative lfHeight is GDI's way to give the character height without internal
// leading, so -32 asks for size 32.
TEST_F(FontAccess, AnAccessFromALogfontTakesItsHeightAndFace) {
    LPCGIDC dc = make_dc();
    LOGFONTA lf = {};
    std::strcpy(lf.lfFaceName, "Tvx Serif");
    lf.lfHeight = -32;
    int h = XFMBeginFontAccessFromLogfont(dc, &lf, 0);
    ASSERT_NE(h, 0);
    FMFontId id = 0;
    FMStyleWord style = 0;
    XFMGetIndexAndStyle(h, &id, &style);
    EXPECT_EQ(id, serif);
    EXPECT_EQ(slot_of(h).requestedSize, 32);
}

TEST_F(FontAccess, AntiAliasingNeedsAGreyCapableDepthAndTheSwitch) {
    BOOL smoothing = FALSE;
    SystemParametersInfoA(SPI_GETFONTSMOOTHING, 0, &smoothing, 0);
    // The setting is forced on, so that the depth and the switch alone decide the cases below; the
    // value read from the system is put back at the end.
    FMGlobals::the().fontSmoothing = true;
    struct {
        int depth;
        int enable;
        bool grey;
    } cases[] = {{32, 1, true}, {24, 1, true}, {8, 1, false}, {1, 1, false}, {32, 0, false}};
    for (const auto &k : cases) {
        // The call returns the state it replaces. The second call in this round puts the old state
        // back and, by returning k.enable, also shows that the first one took effect.
        int previous = XFMEnableAntiAliasing(k.enable);
        LPCGIDC dc = make_dc(k.depth);
        int h = XFMBeginFontAccess(dc, sans, 0x40, 20, nullptr, 0, 0);
        ASSERT_NE(h, 0);
        EXPECT_EQ((slot_of(h).flags & kSlotAntiAliasing) != 0, k.grey) << k.depth << k.enable;
        EXPECT_TRUE(slot_of(h).flags & kSlotBitmapOutput) << k.depth;
        XFMEndFontAccess(h);
        EXPECT_EQ(XFMEnableAntiAliasing(previous), k.enable);
    }
    // Without system font smoothing a GDI font cannot be drawn grey: grey levels are switched off.
    FMGlobals::the().fontSmoothing = false;
    LPCGIDC dc = make_dc(32);
    // Size 21 was not used above, so no slot made while smoothing was on can answer this open.
    int h = XFMBeginFontAccess(dc, sans, 0x40, 21, nullptr, 0, 0);
    EXPECT_FALSE(slot_of(h).flags & kSlotAntiAliasing);
    XFMEndFontAccess(h);
    int creations = font_creations();
    // The slot was asked for with grey levels and then lost its flag. The repeated request must
    // still match it; comparing the wish for grey with the cleared flag would make a new font on
    // every open.
    EXPECT_EQ(XFMBeginFontAccess(dc, sans, 0x40, 21, nullptr, 0, 0), h); // the same request
    EXPECT_EQ(font_creations(), creations);
    FMGlobals::the().fontSmoothing = smoothing != 0;
}

TEST_F(FontAccess, HugeSizesLeaveBitmapAndTextOutput) {
    LPCGIDC dc = make_dc();
    // 5000 is still below the 6000 at which sizes are clamped, so the font is made as asked and
    // only the output by glyph images is ruled out.
    int h = XFMBeginFontAccess(dc, sans, 0x40, 5000, nullptr, 0, 0);
    ASSERT_NE(h, 0);
    EXPECT_FALSE(slot_of(h).flags & kSlotBitmapOutput); // beyond the glyph image limits
    XFMEndFontAccess(h);
    int small = XFMBeginFontAccess(dc, sans, 0x40, 20, nullptr, 0, 0);
    EXPECT_TRUE(slot_of(small).flags & kSlotBitmapOutput);
    EXPECT_TRUE(slot_of(small).flags & kSlotExtTextOut);
    EXPECT_EQ(XFMDisableExtTextOut(small), 1);
    EXPECT_FALSE(slot_of(small).flags & kSlotExtTextOut);
}

TEST_F(FontAccess, TheSmallExportsAnswerForOpenAccessesOnly) {
    LPCGIDC dc = make_dc();
    int h = XFMBeginFontAccess(dc, sans, 0x40, 20, nullptr, 0, 0);
    ASSERT_NE(h, 0);
    int first = -1, last = -1, fallback = -1;
    EXPECT_EQ(XFMGetFontCharRange(h, &first, &last, &fallback), 1);
    EXPECT_EQ(first, slot_of(h).textMetrics.tmFirstChar);
    EXPECT_EQ(last, slot_of(h).textMetrics.tmLastChar);
    EXPECT_EQ(fallback, slot_of(h).textMetrics.tmDefaultChar);
    EXPECT_EQ(XFMIsCharDefined(h, UINT(first)), 1);
    EXPECT_EQ(XFMIsCharDefined(h, UINT(last)), 1);
    EXPECT_EQ(XFMIsCharDefined(h, 0xFFF0), 0);
    EXPECT_EQ(XFMGetLeadingInfo(h, 1), slot_of(h).textMetrics.tmInternalLeading);
    EXPECT_EQ(XFMGetOutputGlyphs(h), 0);
    XFMEndFontAccess(h);
    // The ended handle, 0, a negative number and 21, one beyond the last slot, must all be turned
    // away by the same check before a slot is indexed.
    for (int handle : {h, 0, -1, 21})
        expect_every_call_refuses(handle);
}

// The access is left open on purpose when the caches go. The slot owns its information context, so
// freeing must delete the context first and then the font, since GDI does not delete a font that
// is still selected. Reinitialisation runs first because the last shutdown ends the manager for
// good.
TEST_F(FontAccess, FreeingTheCachesDeletesTheInformationContextOfAnOpenAccess) {
    struct {
        const char *name;
        int (*freeCaches)();
    } cases[] = {
        {"reinitialisation",
         [] {
             // The screen DC is taken and given back inside the call, so it does not disturb the
             // count of live DCs around it.
             LPCGIDC screen = CgiGetDC(nullptr);
             int result = XFMReinitDevFontManager(screen);
             CgiReleaseDC(nullptr, screen);
             return result;
         }},
        {"the last shutdown", [] { return XFMShutdownFontManager(); }},
    };
    for (const auto &k : cases) {
        size_t live = TvxCgiLiveDCs();
        int h = XFMBeginFontAccess(nullptr, serif, 0x40, 12, nullptr, 0, 0);
        ASSERT_NE(h, 0) << k.name;
        EXPECT_EQ(TvxCgiLiveDCs(), live + 1) << k.name;
        // Both handles are copied out now, because the slot can no longer be asked for them once
        // the caches are freed.
        HDC ic = XFMGetCgiDC(h)->hdc;
        HFONT font = slot_of(h).font;
        EXPECT_EQ(k.freeCaches(), 1) << k.name;
        EXPECT_EQ(TvxCgiLiveDCs(), live) << k.name;
        EXPECT_EQ(GetObjectType(ic), 0u) << k.name;
        EXPECT_EQ(GetObjectType(font), 0u) << k.name; // no longer held by the context
        expect_every_call_refuses(h);
        // Refused calls on the old handle must not delete the context a second time or make a new
        // one.
        EXPECT_EQ(TvxCgiLiveDCs(), live) << k.name;
    }
}

TEST_F(FontAccess, RightToLeftGlyphOutputNeedsTheSupportAndAFontThatShapes) {
    install("NASKH.TTF", {u"Tvx Naskh", u"Regular", 400, 0x40, 1u | 1u << 6}); // Latin, Arabic
    // The font was installed after the initialisation, so the catalogue has to be refreshed before
    // the lookup can find it.
    XFMWndFontMessage();
    FMFontId arabic = FMFindFontId("Tvx Naskh", ARABIC_CHARSET);
    ASSERT_GT(arabic, 0);
    LPCGIDC dc = make_dc();
    struct {
        bool support;
        FMFontId id;
        // -1 is expected only where both conditions hold; without the support, or with a font
        // lacking Arabic, glyph output stays at 0.
        int output;
    } cases[] = {{true, arabic, -1}, {false, arabic, 0}, {true, sans, 0}};
    for (const auto &k : cases) {
        TvxI18nSetRightToLeftSupport(k.support);
        int h = XFMBeginFontAccess(dc, k.id, 0x40, 20, nullptr, 0, 0);
        ASSERT_NE(h, 0);
        EXPECT_EQ(XFMGetOutputGlyphs(h), k.output) << k.support << " " << k.id;
        int first = -1, last = -1;
        XFMGetFontCharRange(h, &first, &last, nullptr);
        // Under glyph output the character range is the fixed 0 to 64764 instead of the font's
        // own. Comparing the two truth values checks both directions: the wide range appears with
        // -1 and never without it.
        EXPECT_EQ(last == 64764 && first == 0, k.output == -1) << k.support << " " << k.id;
        EXPECT_EQ(XFMSetOutputGlyphs(h, 0), 1);
        EXPECT_EQ(XFMGetOutputGlyphs(h), 0);
        XFMEndFontAccess(h);
    }
    // The support is a setting of the platform and not of an access, so it is switched off again
    // for the tests that follow.
    TvxI18nSetRightToLeftSupport(FALSE);
}

TEST_F(FontAccess, AWindowsFontIsACopyLeftSelectedInTheDc) {
    LPCGIDC dc = make_dc();
    // The caller owns the font that is returned. No slot refers to it, so closing accesses or
    // freeing the caches would not delete it.
    HFONT font = XFMCreateWindowsFont(dc, serif, 0x1000, 30, 0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(GetCurrentObject(dc->hdc, OBJ_FONT), font);
    LOGFONTA lf = {};
    GetObjectA(font, sizeof lf, &lf);
    EXPECT_STREQ(lf.lfFaceName, "Tvx Serif");
    EXPECT_EQ(lf.lfHeight, -30);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_NE(lf.lfWidth, 0); // made as at start-up, with its measured width
    EXPECT_EQ(FMSlotsInUse(), 0);
    EXPECT_EQ(FMGlobals::the().fontsCreatedAfterStartUp, 1);
    // A font that is selected in a DC cannot be deleted, so a stock font takes its place first.
    SelectObject(dc->hdc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(FontAccess, AnglesAreReducedToOneTurn) {
    struct {
        int angle;
        int reduced;
    } cases[] = {{-90000000, 270000000},
                 {450000000, 90000000},
                 {360000000, 0},
                 {INT32_MIN, int((int64_t(INT32_MIN) % 360000000 + 360000000) % 360000000)}};
    // The remainder in C++ keeps the sign, so a negative angle needs a full turn added after it:
    // -90000000 becomes 270000000. The lowest int leaves -347483648 and so becomes 12516352; its
    // expected value is worked out in 64 bits. An angle given without an escapement also sets the
    // escapement, as the second check shows.
    for (const auto &k : cases) {
        int h = XFMBeginFontAccess(nullptr, sans, 0x40, 20, nullptr, k.angle, 0);
        ASSERT_NE(h, 0);
        EXPECT_EQ(slot_of(h).angle, k.reduced) << k.angle;
        EXPECT_EQ(slot_of(h).escapement, k.reduced) << k.angle;
        XFMEndFontAccess(h);
    }
}

TEST_F(FontAccess, ANewSlotOfAFontSharesTheGaspTableOfAnotherSlotOfIt) {
    LPCGIDC dc = make_dc();
    int first = XFMBeginFontAccess(dc, serif, 0x40, 20, nullptr, 0, 0);
    ASSERT_NE(first, 0);
    // The function takes the slot index, one less than the handle. The table is made at the first
    // request and not at the open, which is why the slot of the other font further down still has
    // none.
    FMGaspTable *gasp = FMSlotGaspTable(first - 1);
    ASSERT_NE(gasp, nullptr);
    EXPECT_EQ(FMSlotGaspTable(first - 1), gasp); // made once
    XFMEndFontAccess(first);
    int second = XFMBeginFontAccess(dc, serif, 0x40, 30, nullptr, 0, 0);
    ASSERT_NE(second, first);
    // Nobody asked for the table on this slot: the open itself found it on the idle slot of the
    // same font, although the size differs.
    EXPECT_EQ(slot_of(second).gasp, gasp);
    XFMEndFontAccess(second);
    int other = XFMBeginFontAccess(dc, sans, 0x40, 30, nullptr, 0, 0);
    EXPECT_EQ(slot_of(other).gasp, nullptr); // another font has its own table
    XFMEndFontAccess(other);
    // Releasing the slot that made the table must drop only that slot's share. If it deleted the
    // table, the pointer read below would be left dangling.
    FMSlotRelease(first - 1); // the second slot keeps the table alive
    EXPECT_EQ(slot_of(second).gasp, gasp);
    EXPECT_FALSE(gasp->WantsGray(11)); // the default rule of a font without a table
}

TEST_F(FontAccess, PointsAreScaledByTheExtentsAndMappedThroughTheCallersMatrix) {
    LPCGIDC dc = make_dc();
    CgiSetMapMode(dc, MM_ANISOTROPIC);
    // The extents give factors of 1/2 across and -1/2 down. The point (3, 4) becomes (1.5, -2) and
    // (-5, 7) becomes (-2.5, -3.5), with halves rounded away from zero. The window origin and the
    // caller's shift do not enter this scaling; they appear only in the mapping matrix.
    CgiSetWindowExt(dc, 2, 2, nullptr);
    CgiSetViewportExt(dc, 1, -1, nullptr);
    CgiSetWindowOrg(dc, 10, 0, nullptr);
    MATRIX shift = identity();
    shift.dx = 100;
    int h = XFMBeginFontAccess(dc, sans, 0x40, 20, &shift, 0, 0);
    ASSERT_NE(h, 0);
    POINT scaled[2] = {{3, 4}, {-5, 7}};
    ASSERT_TRUE(FMScaleSlotPoints(h - 1, scaled, 2, true));
    EXPECT_EQ(scaled[0].x, 2); // 1.5 rounded away from zero
    EXPECT_EQ(scaled[0].y, -2);
    EXPECT_EQ(scaled[1].x, -3);
    EXPECT_EQ(scaled[1].y, -4); // -3.5
    MATRIX m;
    ASSERT_TRUE(FMSlotMappingMatrix(h - 1, &m));
    // Stretch by (1 / 0.5, -1 / 0.5), the caller's shift, then the origins: -10 x 0.5.
    EXPECT_DOUBLE_EQ(m.m11, 2);
    EXPECT_DOUBLE_EQ(m.m22, -2);
    EXPECT_DOUBLE_EQ(m.dx, 95);
    // With false as the last argument the points also go through the mapping matrix: (4, 4) is
    // scaled to (2, -2) and then mapped to (2 x 2 + 95, -2 x -2) = (99, 4).
    POINT mapped[1] = {{4, 4}};
    FMScaleSlotPoints(h - 1, mapped, 1, false);
    EXPECT_EQ(mapped[0].x, 2 * 2 + 95);
    EXPECT_EQ(mapped[0].y, (-2) * -2);
    XFMEndFontAccess(h);
    EXPECT_FALSE(FMSlotMappingMatrix(h - 1, &m));
}

// ---- failures on the way: each platform operation of a good run failed in turn

// The GDI objects made since the watch began that are still alive. The platform numbers its
// handles upwards, so whatever is made in between lies between two probe brushes.
class NewGdiObjects {
public:
    NewGdiObjects() : first_(CreateSolidBrush(0)) {}
    ~NewGdiObjects() { DeleteObject(first_); }
    // A copy would delete the probe brush a second time.
    NewGdiObjects(const NewGdiObjects &) = delete;
    NewGdiObjects &operator=(const NewGdiObjects &) = delete;

    // A second probe is made for each call, so the range always reaches up to the present and the
    // count can be taken repeatedly. GetObjectType gives 0 for a handle that is no longer alive,
    // which matches none of the wanted types.
    int alive(std::initializer_list<DWORD> types) const {
        HBRUSH last = CreateSolidBrush(0);
        int count = 0;
        for (uintptr_t h = uintptr_t(first_) + 1; h < uintptr_t(last); ++h) {
            DWORD type = GetObjectType(reinterpret_cast<HGDIOBJ>(h));
            count += std::find(types.begin(), types.end(), type) != types.end() ? 1 : 0;
        }
        DeleteObject(last);
        return count;
    }

private:
    HBRUSH first_;
};

// Slots that hold something without being an open access or a cached font whose access ended:
// what a failed open must never leave behind.
int half_made_slots() {
    int count = 0;
    for (const FMAccessSlot &s : FMCaches::the().slots) {
        // A slot that is not in use may keep a font as cache, but then without a DC, a companion
        // or a count of openers. For example, a slot with a font and a leftover DC counts as half
        // made, while one with a font and its shared table does not.
        bool holds = s.fontId > 0 || s.font || s.gasp || s.heapBlock || s.dc || s.chainedHandle;
        bool cached = s.font && !s.dc && !s.chainedHandle && s.nesting == 0;
        if (!(s.flags & kSlotInUse) && holds && !cached)
            ++count;
    }
    return count;
}

// The platform operations that a font access makes and that can be made to fail.
struct Operation {
    int kind;
    const char *name;
};
constexpr Operation kOperations[] = {
    {TVX_FAULT_DC_CREATE, "DC or information context"},
    {TVX_FAULT_FONT_CREATE, "font"},
    {TVX_FAULT_HEAP_ALLOC, "allocation"},
};
// How many operations of each kind, by fault kind.
using OperationCounts = std::array<int, TVX_FAULT_KIND_COUNT>;

// Kinds that are not in kOperations keep a count of 0, so no failures are tried for them.
OperationCounts operations_so_far() {
    OperationCounts counts{};
    for (const Operation &op : kOperations)
        counts[op.kind] = TvxFaultCount(op.kind);
    return counts;
}

// The operations a call makes in a good run.
template <class Call> OperationCounts operations_of(Call call) {
    OperationCounts before = operations_so_far();
    call();
    OperationCounts after = operations_so_far();
    for (size_t kind = 0; kind < after.size(); ++kind)
        after[kind] -= before[kind];
    return after;
}

// Runs `body` once for every operation of `counts` with that operation made to fail, naming the
// step.
template <class Body> void fail_each_in_turn(const OperationCounts &counts, Body body) {
    for (const Operation &op : kOperations)
        for (int nth = 1; nth <= counts[op.kind]; ++nth) {
            // The count starts anew here: with two font creations in a good run, the body runs
            // once with the first failing and once with the second. Setting 0 afterwards disarms a
            // failure that the body did not reach, so it cannot strike in the next round.
            TvxFaultFailNth(op.kind, nth, FALSE);
            body(std::string(op.name) + " " + std::to_string(nth));
            TvxFaultFailNth(op.kind, 0, FALSE);
        }
}

TEST_F(FontAccess, AnOpenThatFailsAnywhereLeavesNoSlotTakenAndNoDcOrFontAlive) {
    LOGFONTA lf = {};
    std::strcpy(lf.lfFaceName, "Tvx Serif");
    lf.lfHeight = -30;
    const FMStyleWord smallCaps = 0x40 | 1u << 29;
    // The DC is made before counting begins, so it does not appear among the operations of the
    // open.
    LPCGIDC dc = make_dc();
    struct {
        const char *name;
        bool onDc;
        FMStyleWord style;
        const LOGFONTA *logfont;
        bool startUp; // fonts made as while the first initialisation runs: measured on the display
        // Small capitals need everything twice: without a DC the main access and its companion
        // each make a context and a font, so 2 and 2. On the caller's DC only the two fonts
        // remain.
        int dcs;      // DCs and information contexts a good run makes
        int fonts;    // fonts a good run makes
    } cases[] = {
        {"small capitals on the information context", false, smallCaps, nullptr, false, 2, 2},
        {"small capitals on a DC", true, smallCaps, nullptr, false, 0, 2},
        {"a LOGFONT on the information context", false, 0x40, &lf, false, 1, 1},
        {"a font measured as at start-up", true, 0x40, nullptr, true, 1, 2},
    };
    for (const auto &k : cases) {
        auto open = [&](FMOpenFailure *why) {
            // A count of 0 makes the open behave as during start-up, where the font is measured on
            // the display. It is set to 1 right after the open, whether that succeeded or not, so
            // the other cases do not inherit it.
            FMGlobals::the().fontsCreatedAfterStartUp = k.startUp ? 0 : 1;
            int h = FMOpenFontAccess(k.onDc ? dc : nullptr, serif, k.style, 24, nullptr, 0, 0,
                                     k.logfont, false, why);
            FMGlobals::the().fontsCreatedAfterStartUp = 1;
            return h;
        };
        int good = 0;
        OperationCounts counts = operations_of([&] { good = open(nullptr); });
        ASSERT_NE(good, 0) << k.name;
        EXPECT_EQ(counts[TVX_FAULT_DC_CREATE], k.dcs) << k.name;
        EXPECT_EQ(counts[TVX_FAULT_FONT_CREATE], k.fonts) << k.name;
        XFMEndFontAccess(good);
        // The cached fonts must go before the failing runs. Otherwise those runs would reuse them,
        // make fewer operations than were counted, and never reach the one that is to fail.
        FMReleaseIdleSlots();

        fail_each_in_turn(counts, [&](const std::string &step) {
            std::string what = std::string(k.name) + ", failed " + step;
            size_t records = TvxCgiLiveDCs();
            NewGdiObjects made;
            FMOpenFailure why = FMOpenFailure::None;
            int h = open(&why);
            EXPECT_EQ(h, 0) << what;
            EXPECT_NE(why, FMOpenFailure::None) << what;
            EXPECT_EQ(FMSlotsInUse(), 0) << what;
            EXPECT_EQ(half_made_slots(), 0) << what;
            EXPECT_EQ(TvxCgiLiveDCs(), records) << what;
            // DCs are checked before the idle slots are released, since even a cached slot may not
            // keep one; fonts can be checked only after it.
            EXPECT_EQ(made.alive({OBJ_DC, OBJ_MEMDC}), 0) << what;
            FMReleaseIdleSlots(); // a companion that opened keeps its font as a cached one
            EXPECT_EQ(made.alive({OBJ_FONT}), 0) << what;
            if (h)
                XFMEndFontAccess(h);
        });
        // Nothing was spoilt: the same open succeeds afterwards.
        int again = open(nullptr);
        EXPECT_NE(again, 0) << k.name;
        XFMEndFontAccess(again);
        FMReleaseIdleSlots();
    }
}

TEST_F(FontAccess, WithoutMemoryForItsCachesAnAccessAnswersFailureAndLeavesNothingBehind) {
    // A font with kerning pairs and a `gasp` table that makes every size grey.
    tvx::testing::TtfDescription d = metric_font_description();
    d.family = u"Tvx Cached Sans";
    d.gasp = {{0xFFFF, 0x0002}};
    tvx::testing::install_font("CACHED.TTF", tvx::testing::build_ttf(d));
    XFMWndFontMessage();
    FMFontId font = FMFindFontId("Tvx Cached Sans", 0);
    ASSERT_GT(font, 0);
    LPCGIDC first = make_dc(), second = make_dc();
    // What two accesses of the font answer from their caches: widths, a kerned pair, the grey
    // decision of a size that the default rule would not draw grey, and the shared table.
    struct Answers {
        // -1 marks an answer that never came, so a call that writes 0 and a call that writes
        // nothing give different results.
        int widthsRead = -1, widthA = -1, widthV = -1;
        int spacingRead = -1, spacingAV = -1;
        int gaspRanges = -1, greyAt11 = -1;
        bool gaspShared = false;
        bool operator==(const Answers &) const = default;
    };
    auto answers = [&] {
        Answers a;
        // In a failing run this may be 0. The calls below then refuse the handle and leave the -1
        // values in place; only the table lookup needs its own test, because it takes an index.
        int h = XFMBeginFontAccess(first, font, 0x40, 24, nullptr, 0, 0);
        const WORD chars[] = {'A', 'V'};
        int widths[2] = {-1, -1};
        a.widthsRead = XFMGetCharWidths(h, chars, 2, widths);
        a.widthA = widths[0];
        a.widthV = widths[1];
        a.spacingRead = XFMGetNormalCharSpacing(h, 'A', 'V', &a.spacingAV);
        FMGaspTable *gasp = h ? FMSlotGaspTable(h - 1) : nullptr;
        if (gasp) {
            a.gaspRanges = gasp->range_count();
            a.greyAt11 = gasp->WantsGray(11);
        }
        XFMEndFontAccess(h);
        // Another DC and another size force a second slot, so equal pointers mean that the table
        // was shared and not merely found in the same slot. The first access has ended by then;
        // its idle slot still holds the table.
        int other = XFMBeginFontAccess(second, font, 0x40, 36, nullptr, 0, 0);
        a.gaspShared = other && gasp && slot_of(other).gasp == gasp;
        XFMEndFontAccess(other);
        return a;
    };
    Answers good;
    OperationCounts counts = operations_of([&] { good = answers(); });
    // The width table, its growth for the kerning pairs, the table object and its ranges.
    ASSERT_GE(counts[TVX_FAULT_HEAP_ALLOC], 4);
    EXPECT_EQ(good.widthsRead, 1);
    EXPECT_EQ(good.spacingRead, 1);
    EXPECT_LT(good.spacingAV, good.widthA); // A V is kerned
    EXPECT_EQ(good.gaspRanges, 1);
    EXPECT_EQ(good.greyAt11, 1);
    EXPECT_TRUE(good.gaspShared);
    FMReleaseIdleSlots();

    // The allocations only: a font that cannot be made is stood in for by the default font, which
    // marks its face (above).
    OperationCounts allocations{};
    // All other kinds stay at 0, so only allocations are failed.
    allocations[TVX_FAULT_HEAP_ALLOC] = counts[TVX_FAULT_HEAP_ALLOC];
    size_t records = TvxCgiLiveDCs();
    fail_each_in_turn(allocations, [&](const std::string &step) {
        NewGdiObjects made;
        EXPECT_NE(answers(), good) << step; // the failure shows in some answer
        EXPECT_EQ(FMSlotsInUse(), 0) << step;
        EXPECT_EQ(TvxCgiLiveDCs(), records) << step;
        FMReleaseIdleSlots();
        EXPECT_EQ(made.alive({OBJ_FONT, OBJ_DC, OBJ_MEMDC}), 0) << step;
        // The failure is used up by the first call in this body, so this run is undisturbed. The
        // release after it empties the caches again, so that the next round makes the same
        // allocations and its number refers to the same step.
        EXPECT_EQ(answers(), good) << step << ": the next good run answers as the first";
        FMReleaseIdleSlots();
    });
}

// ---- the glyph cache behind the accesses

// The native outline of a code in the access's font, as the platform gives it now.
std::vector<uint8_t> fresh_outline(int handle, UINT code) {
    HDC dc = XFMGetCgiDC(handle)->hdc;
    GLYPHMETRICS gm = {};
    // The identity as GDI's fixed-point numbers, whose fraction comes before the whole part.
    MAT2 m = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    DWORD size = GetGlyphOutlineA(dc, code, GGO_NATIVE, &gm, 0, nullptr, &m);
    if (size == GDI_ERROR)
        return {};
    // The first call only asked for the size. A blank glyph has an outline of 0 bytes, so an empty
    // result can mean either that or an error.
    std::vector<uint8_t> bytes(size);
    if (size && GetGlyphOutlineA(dc, code, GGO_NATIVE, &gm, size, bytes.data(), &m) != size)
        return {};
    return bytes;
}

TEST_F(FontAccess, CachedGlyphsEqualAFreshLoadThroughEvictions) {
    std::vector<int> handles;
    for (int i = 0; i < kFMSlotCount; ++i) {
        handles.push_back(
            XFMBeginFontAccess(make_dc(), i % 2 ? serif : sans, 0x40, 12 + 3 * i, nullptr, 0, 0));
        ASSERT_NE(handles.back(), 0);
    }
    int first = 0, last = 0;
    ASSERT_EQ(XFMGetFontCharRange(handles[0], &first, &last, nullptr), 1);
    ASSERT_GT(last - first, 20);
    // The fixed seed gives the same sequence of slots and codes on every run, so a mismatch can be
    // reproduced.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pickSlot(0, kFMSlotCount - 1), pickCode(first, last);
    int hits = 0, misses = 0;
    for (int step = 0; step < 4000; ++step) {
        int h = handles[size_t(pickSlot(rng))];
        UINT code = UINT(pickCode(rng));
        std::vector<uint8_t> fresh = fresh_outline(h, code);
        FMGlyphPayload p = {};
        // Each draw is checked against the platform: a hit must give the size in the first word
        // and the same bytes behind the second. A miss is filled from the fresh outline, so a
        // later hit compares what was stored then with what the platform says now. A wrong slot or
        // code in the cache's lookup would show as differing bytes.
        if (FMGlyphCacheFetch(h - 1, uint16_t(code), &p, kGlyphOutline)) {
            ++hits;
            ASSERT_EQ(p.words[0], fresh.size()) << h << " " << code;
            if (!fresh.empty()) {
                ASSERT_EQ(
                    std::memcmp(reinterpret_cast<void *>(p.words[1]), fresh.data(), fresh.size()),
                    0)
                    << h << " " << code;
            }
            continue;
        }
        ++misses;
        // One byte more than needed, so that a blank glyph also gets a block of its own. Both
        // blocks are passed on to the cache and are not freed here.
        void *block = std::malloc(fresh.size() + 1);
        if (!fresh.empty())
            std::memcpy(block, fresh.data(), fresh.size());
        FMGlyphCacheStore(h - 1, uint16_t(code),
                          {{fresh.size(), reinterpret_cast<UINT_PTR>(block),
                            reinterpret_cast<UINT_PTR>(std::malloc(1))}},
                          kGlyphOutline);
    }
    // These bounds keep the test from passing without exercising both paths. More misses than the
    // cache has entries means that entries must have been replaced.
    EXPECT_GT(hits, 1000);
    EXPECT_GT(misses, kFMGlyphEntries); // entries were reused across slots
}

// ---- glyph image limits

TEST(GlyphImageFits, HoldsTheCoordinateAndBufferLimits) {
    // The pairs sit on both sides of a limit: a right edge of 1996 fits and 1997 does not, a top
    // of -1999 fits and a left edge of -2000 does not. The buffer limit depends on the mode: 600 x
    // 500 fits in monochrome but not in grey, where 300 x 400 still does, and 1000 x 1000 is too
    // large even in monochrome.
    struct {
        RECT box;
        bool grey;
        bool fits;
    } cases[] = {
        {{0, 0, 1996, 10}, false, true},    {{0, 0, 1997, 10}, false, false},
        {{-2000, 0, 10, 10}, false, false}, {{0, -1999, 10, -1000}, false, true},
        {{0, 0, 300, 400}, true, true},     {{0, 0, 600, 500}, true, false},
        {{0, 0, 1000, 1000}, false, false}, {{0, 0, 600, 500}, false, true},
    };
    for (const auto &k : cases)
        EXPECT_EQ(FMGlyphImageFits(k.box, k.grey), k.fits)
            << k.box.left << "," << k.box.top << "," << k.box.right << "," << k.box.bottom;
}

} // namespace
