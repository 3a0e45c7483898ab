// Capability negotiation with the SANE test scanner and the scripted source: what MSG_GET
// answers, what MSG_SET takes, inexact sets, constraints, units, and refused values.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/twain/cap_container.h"
#include "platform/twain/units.h"
#include "sane_harness.h"
#include "win32/kernel32.h"

namespace {

using tvx::testing::TwainTest;
using tvx::twain::CapContainer;
using tvx::twain_client::Application;
namespace tw = tvx::twain;

// Runs each test as one session of an application with a source, held in app and source. A test
// first writes its script or scanner configuration, then calls open, and TearDown closes the
// session. Capabilities travel as containers in global memory: get turns an answer into a
// CapContainer and frees the block, and set_enumeration builds a block, sends it and frees it.
// After a set, the tests look at the return code, at the condition when it is a failure, and often
// at a new get to see what the source now holds.
class Capabilities : public TwainTest {
protected:
    // Returns void because the ASSERT_ macros need it. Scripts and configurations are written
    // before this call, so that the source meets them when it opens.
    void open(const std::string &product) {
        ASSERT_EQ(app.open_manager(), TWRC_SUCCESS);
        ASSERT_EQ(app.open_source(source, product), TWRC_SUCCESS);
    }
    // gtest runs this even after a failed ASSERT_, so the tests need not close the fixture's
    // session. It closes before the base class undoes its own set-up.
    void TearDown() override {
        app.close_all(source);
        TwainTest::TearDown();
    }
    // Uses EXPECT_ since a function with a result cannot use ASSERT_; on an unreadable container
    // it records the failure and returns an empty one. The message may also be MSG_GETCURRENT or
    // MSG_GETDEFAULT.
    CapContainer get(TW_UINT16 cap, TW_UINT16 message = MSG_GET) {
        TW_CAPABILITY c;
        EXPECT_EQ(app.get(source, cap, c, message), TWRC_SUCCESS);
        // The container is read into a value first, because the block belongs to the application
        // and is freed on the next line.
        auto value = tw::read_container(c.ConType, c.hContainer);
        GlobalFree(c.hContainer);
        EXPECT_TRUE(value);
        return value.value_or(CapContainer{});
    }
    std::vector<int64_t> items(const CapContainer &c) {
        std::vector<int64_t> v;
        for (const auto &i : c.items)
            v.push_back(tw::item_integer(i, c.itemType));
        return v;
    }
    // Here current is an index into values, not a value, and is passed on unchecked so that a test
    // can send one past the end.
    TW_UINT16 set_enumeration(TW_UINT16 cap, std::vector<int64_t> values, TW_UINT32 current) {
        CapContainer c;
        c.conType = TWON_ENUMERATION;
        c.itemType = TWTY_UINT16;
        for (int64_t v : values)
            c.items.push_back(tw::integer_item(v));
        c.currentIndex = current;
        HGLOBAL block = tw::write_container(c);
        TW_UINT16 rc = app.set_container(source, cap, TWON_ENUMERATION, block);
        // The block stays the application's after a set, whether the source took it or not.
        GlobalFree(block);
        return rc;
    }
    // Converts integer items too, as its use with ICAP_UNITS shows; at() throws if the container
    // came back empty.
    double real(const CapContainer &c) { return tw::item_real(c.items.at(0), c.itemType); }

    Application app{DSM_Entry};
    TW_IDENTITY source{};
};

TEST_F(Capabilities, PixelTypesAreTheScanModesAnsweredAsAnEnumeration) {
    open("test:0");
    CapContainer types = get(ICAP_PIXELTYPE);
    EXPECT_EQ(types.conType, TWON_ENUMERATION);
    EXPECT_EQ(types.itemType, TWTY_UINT16);
    EXPECT_EQ(items(types), (std::vector<int64_t>{TWPT_BW, TWPT_GRAY, TWPT_RGB}))
        << "black and white is the gray mode at one bit";
    // An index into the list above, so 1 is TWPT_GRAY.
    EXPECT_EQ(types.currentIndex, 1u);
    EXPECT_EQ(types.defaultIndex, 1u);
    // The depths follow the current pixel type. Gray offers 8 and 16; one bit is missing because
    // it is offered as TWPT_BW.
    EXPECT_EQ(items(get(ICAP_BITDEPTH)), (std::vector<int64_t>{8, 16}));

    ASSERT_EQ(app.set_integer(source, ICAP_PIXELTYPE, TWTY_UINT16, TWPT_RGB), TWRC_SUCCESS);
    EXPECT_EQ(app.current(source, ICAP_PIXELTYPE), TWPT_RGB);
    CapContainer depths = get(ICAP_BITDEPTH);
    EXPECT_EQ(items(depths), (std::vector<int64_t>{24, 48}));
    // Changing the type also moves the depth to one the new type has, here the first, 24.
    EXPECT_EQ(depths.currentIndex, 0u);

    ASSERT_EQ(app.set_integer(source, ICAP_PIXELTYPE, TWTY_UINT16, TWPT_BW), TWRC_SUCCESS);
    EXPECT_EQ(items(get(ICAP_BITDEPTH)), (std::vector<int64_t>{1}));
    EXPECT_EQ(app.set_integer(source, ICAP_PIXELTYPE, TWTY_UINT16, TWPT_CMYK), TWRC_FAILURE);
    EXPECT_EQ(app.condition(&source), TWCC_BADVALUE);
    EXPECT_EQ(app.current(source, ICAP_PIXELTYPE), TWPT_BW) << "a refused set changes nothing";
}

TEST_F(Capabilities, AnEnumerationConstrainsThePixelTypesAndAWrongIndexIsInexact) {
    use_script("[Image]\nPixelTypes=TWPT_RGB,TWPT_CMY\nPixelType=TWPT_CMY\n");
    open("");
    CapContainer offered = get(ICAP_PIXELTYPE);
    EXPECT_EQ(items(offered), (std::vector<int64_t>{TWPT_RGB, TWPT_CMY}));
    EXPECT_EQ(offered.currentIndex, 1u);

    // What an application that supports RGB only sends: the item, then an index past it.
    EXPECT_EQ(set_enumeration(ICAP_PIXELTYPE, {TWPT_RGB}, 0), TWRC_SUCCESS);
    // Index 2 in a list of one item is inexact, not refused: the constraint holds and the current
    // index reads back as 0.
    EXPECT_EQ(set_enumeration(ICAP_PIXELTYPE, {TWPT_RGB}, 2), TWRC_CHECKSTATUS);
    CapContainer left = get(ICAP_PIXELTYPE);
    EXPECT_EQ(items(left), (std::vector<int64_t>{TWPT_RGB}));
    EXPECT_EQ(left.currentIndex, 0u);
    EXPECT_EQ(app.set_integer(source, ICAP_PIXELTYPE, TWTY_UINT16, TWPT_CMY), TWRC_FAILURE)
        << "outside the constraint";

    // TWPT_CMY was outside the previous constraint, yet it is taken: a new enumeration is measured
    // against what the source supports and replaces the old constraint.
    EXPECT_EQ(set_enumeration(ICAP_PIXELTYPE, {TWPT_CMY, TWPT_YUV}, 0), TWRC_CHECKSTATUS)
        << "an item the source lacks is dropped";
    EXPECT_EQ(items(get(ICAP_PIXELTYPE)), (std::vector<int64_t>{TWPT_CMY}));
    // With its one unsupported item dropped nothing would remain, so this set fails instead of
    // answering TWRC_CHECKSTATUS.
    EXPECT_EQ(set_enumeration(ICAP_PIXELTYPE, {TWPT_YUV}, 0), TWRC_FAILURE);
    EXPECT_EQ(app.condition(&source), TWCC_BADVALUE);

    TW_CAPABILITY reset;
    ASSERT_EQ(app.get(source, ICAP_PIXELTYPE, reset, MSG_RESET), TWRC_SUCCESS);
    // MSG_RESET answers with a container as well, and the application has to free it.
    GlobalFree(reset.hContainer);
    CapContainer again = get(ICAP_PIXELTYPE);
    EXPECT_EQ(items(again), (std::vector<int64_t>{TWPT_RGB, TWPT_CMY}));
    EXPECT_EQ(again.currentIndex, 1u) << "back to the power-on type";
}

TEST_F(Capabilities, AResolutionOffTheDevicesStepAnswersCheckStatus) {
    open("test:0");
    CapContainer range = get(ICAP_XRESOLUTION);
    ASSERT_EQ(range.conType, TWON_RANGE);
    EXPECT_EQ(range.itemType, TWTY_FIX32);
    // The members of a range are plain 32-bit words; for TWTY_FIX32 each one packs a whole part
    // and a fraction, which word_fix32 unpacks.
    auto fix = [](TW_UINT32 word) { return tw::fix32_to_double(tw::word_fix32(word)); };
    EXPECT_EQ(fix(range.range.minValue), 1.0);
    EXPECT_EQ(fix(range.range.maxValue), 1200.0);
    EXPECT_EQ(fix(range.range.stepSize), 1.0);
    EXPECT_EQ(fix(range.range.defaultValue), 50.0);

    // The step is 1, so 150.5 lies halfway between two values; the source takes 151 and says so
    // with TWRC_CHECKSTATUS.
    EXPECT_EQ(app.set_real(source, ICAP_XRESOLUTION, 150.5), TWRC_CHECKSTATUS);
    EXPECT_EQ(app.current(source, ICAP_XRESOLUTION), 151.0);
    EXPECT_EQ(app.set_real(source, ICAP_XRESOLUTION, 150), TWRC_SUCCESS);
    // Reads the other axis than the one just set.
    EXPECT_EQ(app.current(source, ICAP_YRESOLUTION), 150.0) << "one resolution for both axes";
    EXPECT_EQ(app.set_integer(source, ICAP_XRESOLUTION, TWTY_UINT16, 300), TWRC_SUCCESS)
        << "an integer is taken as well";
    EXPECT_EQ(app.current(source, ICAP_XRESOLUTION), 300.0);
}

TEST_F(Capabilities, ResolutionsAndFramesAreInTheUnitsSet) {
    open("test:0");
    // 100 dots per inch keeps the expected values below easy to derive.
    ASSERT_EQ(app.set_real(source, ICAP_XRESOLUTION, 100), TWRC_SUCCESS);
    CapContainer inches = get(ICAP_FRAMES, MSG_GETCURRENT);
    ASSERT_EQ(inches.itemType, TWTY_FRAME);
    // The default area is 80 by 100 mm, so in inches its right edge is 80 / 25.4 = 3.1496 and its
    // bottom 3.9370.
    EXPECT_NEAR(tw::fix32_to_double(inches.items[0].frame.Right), 80 / 25.4, 1e-4);
    EXPECT_NEAR(tw::fix32_to_double(inches.items[0].frame.Bottom), 100 / 25.4, 1e-4);

    struct Case {
        TW_UINT16 unit;
        // Dots per unit, and the right edge in that unit. Per centimetre that is 100 / 2.54 =
        // 39.37 dots with the edge at 8.0; in pixels it is 1 dot with the edge at 80 / 25.4 * 100
        // = 314.96.
        double dpiInUnits, right;
    };
    for (const Case &c :
         {Case{TWUN_CENTIMETERS, 100 / 2.54, 8.0}, Case{TWUN_POINTS, 100 / 72.0, 80 / 25.4 * 72},
          Case{TWUN_PIXELS, 1.0, 80 / 25.4 * 100}}) {
        SCOPED_TRACE(c.unit);
        ASSERT_EQ(app.set_integer(source, ICAP_UNITS, TWTY_UINT16, c.unit), TWRC_SUCCESS);
        // Values pass through TW_FIX32, whose fraction has steps of 1/65536, so they are compared
        // with a tolerance and not exactly.
        EXPECT_NEAR(*app.current(source, ICAP_XRESOLUTION), c.dpiInUnits, 1e-4);
        EXPECT_NEAR(tw::fix32_to_double(get(ICAP_FRAMES).items[0].frame.Right), c.right, 2e-4);
    }

    ASSERT_EQ(app.set_integer(source, ICAP_UNITS, TWTY_UINT16, TWUN_CENTIMETERS), TWRC_SUCCESS);
    TW_FRAME frame = {tw::double_to_fix32(1), tw::double_to_fix32(2), tw::double_to_fix32(5),
                      tw::double_to_fix32(6)};
    EXPECT_EQ(app.set_frame(source, frame), TWRC_SUCCESS);
    // Setting the unit after the frame shows that the frame keeps its place and is merely
    // expressed anew: 1 cm reads back as 0.3937 inches and 6 cm as 2.3622.
    ASSERT_EQ(app.set_integer(source, ICAP_UNITS, TWTY_UINT16, TWUN_INCHES), TWRC_SUCCESS);
    CapContainer back = get(ICAP_FRAMES);
    EXPECT_NEAR(tw::fix32_to_double(back.items[0].frame.Left), 1 / 2.54, 1e-4);
    EXPECT_NEAR(tw::fix32_to_double(back.items[0].frame.Bottom), 6 / 2.54, 1e-4);
    // The top and bottom, 2 and 3, are in order; the crossed left and right edges are enough to
    // have the frame refused.
    TW_FRAME empty = {tw::double_to_fix32(2), tw::double_to_fix32(2), tw::double_to_fix32(1),
                      tw::double_to_fix32(3)};
    EXPECT_EQ(app.set_frame(source, empty), TWRC_FAILURE) << "right of its left edge";
    EXPECT_EQ(app.condition(&source), TWCC_BADVALUE);
}

TEST_F(Capabilities, AFrameOffTheDevicesGridAnswersCheckStatus) {
    // Makes the scanner take positions in whole millimetres. 0.25 inches is 6.35 mm and 2 inches
    // is 50.8 mm, so neither can be met exactly.
    ASSERT_TRUE(tvx::sane_testing::write_test_conf({{"geometry_quant", "1.0"}}));
    open("test:0");
    TW_FRAME frame = {tw::double_to_fix32(0.25), tw::double_to_fix32(0.25), tw::double_to_fix32(2),
                      tw::double_to_fix32(2)};
    EXPECT_EQ(app.set_frame(source, frame), TWRC_CHECKSTATUS);
    double left = tw::fix32_to_double(get(ICAP_FRAMES).items[0].frame.Left) * 25.4;
    // Requires a whole millimetre without saying which one. One step of TW_FIX32 is about 0.0004
    // mm here, which the tolerance covers.
    EXPECT_NEAR(left, std::round(left), 1e-3) << "whole millimetres, as the device takes them";
}

TEST_F(Capabilities, OneValueCapabilitiesTakeOnlyWhatTheSourceDoes) {
    use_script("[Image]\nPixelTypes=TWPT_GRAY\n");
    open("");
    struct Case {
        TW_UINT16 cap, itemType;
        int64_t value;
        TW_UINT16 rc;
    };
    // The rows run in order in one session and their effects stay. The count of 5 must survive the
    // refused 0 and -2, as checked after the loop, and the units are still twips when the
    // resolution row runs.
    const Case cases[] = {
        {CAP_XFERCOUNT, TWTY_INT16, -1, TWRC_SUCCESS},
        {CAP_XFERCOUNT, TWTY_INT16, 5, TWRC_SUCCESS},
        {CAP_XFERCOUNT, TWTY_INT16, 0, TWRC_FAILURE},
        {CAP_XFERCOUNT, TWTY_INT16, -2, TWRC_FAILURE},
        {ICAP_XFERMECH, TWTY_UINT16, TWSX_MEMORY, TWRC_SUCCESS},
        {ICAP_XFERMECH, TWTY_UINT16, TWSX_NATIVE, TWRC_FAILURE},
        {ICAP_UNITS, TWTY_UINT16, TWUN_TWIPS, TWRC_SUCCESS},
        {ICAP_UNITS, TWTY_UINT16, 6, TWRC_FAILURE},
        {ICAP_PIXELFLAVOR, TWTY_UINT16, TWPF_VANILLA, TWRC_SUCCESS},
        {ICAP_PIXELFLAVOR, TWTY_UINT16, 2, TWRC_FAILURE},
        {ICAP_COMPRESSION, TWTY_UINT16, TWCP_NONE, TWRC_SUCCESS},
        {ICAP_COMPRESSION, TWTY_UINT16, 1, TWRC_FAILURE},
        {ICAP_BITDEPTH, TWTY_UINT16, 8, TWRC_SUCCESS},
        {ICAP_BITDEPTH, TWTY_UINT16, 16, TWRC_FAILURE},
        {ICAP_XRESOLUTION, TWTY_FIX32, 600, TWRC_CHECKSTATUS},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.cap) + " = " + std::to_string(c.value));
        // set_integer has no use for a fixed-point item, so a TWTY_FIX32 row goes through
        // set_real.
        TW_UINT16 rc = c.itemType == TWTY_FIX32
                           ? app.set_real(source, c.cap, double(c.value))
                           : app.set_integer(source, c.cap, c.itemType, c.value);
        EXPECT_EQ(rc, c.rc);
        if (rc == TWRC_FAILURE) {
            EXPECT_EQ(app.condition(&source), TWCC_BADVALUE);
        }
        // After TWRC_CHECKSTATUS the current value is not compared, since the source has put
        // another in place of the one sent.
        if (rc == TWRC_SUCCESS) {
            EXPECT_EQ(app.current(source, c.cap), double(c.value));
        }
    }
    EXPECT_EQ(get(CAP_XFERCOUNT).conType, TWON_ONEVALUE);
    EXPECT_EQ(tw::item_integer(get(CAP_XFERCOUNT).items[0], TWTY_INT16), 5);
    // The current unit is twips by now; the default is not moved by a set.
    EXPECT_EQ(real(get(ICAP_UNITS, MSG_GETDEFAULT)), TWUN_INCHES);
}

TEST_F(Capabilities, SupportedCapsListsEveryCapabilityAndCannotBeSet) {
    use_script("[Image]\nPixelTypes=TWPT_GRAY\n");
    open("");
    CapContainer list = get(CAP_SUPPORTEDCAPS);
    EXPECT_EQ(list.conType, TWON_ARRAY);
    std::vector<int64_t> expected = {CAP_XFERCOUNT,    ICAP_COMPRESSION, ICAP_PIXELTYPE,
                                     ICAP_UNITS,       ICAP_XFERMECH,    ICAP_FRAMES,
                                     ICAP_XRESOLUTION, ICAP_YRESOLUTION, ICAP_PIXELFLAVOR,
                                     ICAP_BITDEPTH,    CAP_SUPPORTEDCAPS};
    std::vector<int64_t> got = items(list);
    // Sorted on both sides so that the order does not matter, while a missing, extra or repeated
    // capability still fails.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(app.set_integer(source, CAP_SUPPORTEDCAPS, TWTY_UINT16, 1), TWRC_FAILURE);
    // The capability is known but does not allow the operation, which is a different condition
    // from the TWCC_BADVALUE of a bad value.
    EXPECT_EQ(app.condition(&source), TWCC_CAPBADOPERATION);
}

TEST_F(Capabilities, UnknownCapabilitiesAndUnreadableContainersAreRefused) {
    use_script("[Image]\nPixelTypes=TWPT_GRAY\n");
    open("");
    TW_CAPABILITY cap;
    EXPECT_EQ(app.get(source, ICAP_BRIGHTNESS, cap), TWRC_FAILURE);
    EXPECT_EQ(app.condition(&source), TWCC_CAPUNSUPPORTED);

    HGLOBAL small = GlobalAlloc(GHND, 3); // a one value needs 6 bytes
    EXPECT_EQ(app.set_container(source, ICAP_UNITS, TWON_ONEVALUE, small), TWRC_FAILURE);
    EXPECT_EQ(app.condition(&source), TWCC_BADVALUE);
    // A refused block is still the application's to free.
    GlobalFree(small);
    EXPECT_EQ(app.set_container(source, ICAP_UNITS, TWON_ONEVALUE, nullptr), TWRC_FAILURE);
    EXPECT_EQ(app.condition(&source), TWCC_BADVALUE);
    // 9 is none of the TWON_ container types, so there is no layout to read the block by.
    EXPECT_EQ(app.set_container(source, ICAP_UNITS, 9, nullptr), TWRC_FAILURE);
    EXPECT_EQ(app.condition(&source), TWCC_BADVALUE);

    Application old(DSM_Entry, "Old Application");
    // Set before open_manager, which is when the application presents its identity.
    old.identity().ProtocolMinor = 5;
    TW_IDENTITY s{};
    ASSERT_EQ(old.open_manager(), TWRC_SUCCESS);
    ASSERT_EQ(old.open_source(s), TWRC_SUCCESS);
    // The same request failed with TWCC_CAPUNSUPPORTED above; here the application's protocol
    // version changes the condition, not the return code.
    EXPECT_EQ(old.get(s, ICAP_BRIGHTNESS, cap), TWRC_FAILURE);
    EXPECT_EQ(old.condition(&s), TWCC_BADCAP) << "what a protocol 1.5 application knows";
    // TearDown closes the fixture's own application, so this second session is closed here.
    old.close_all(s);
}

} // namespace
