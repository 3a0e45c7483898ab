// Whole memory-transfer sessions through DSM_Entry on the SANE test scanner: the pixels equal
// what scanimage writes for the same options.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "platform/twain/units.h"
#include "sane_harness.h"

namespace {

using tvx::testing::Pnm;
using tvx::testing::TwainTest;
using namespace tvx::twain_client;

// One row of the table that drives SaneFrames: the pixel type and bit depth asked of the source
// through DSM_Entry, and the mode and depth that make scanimage scan the same thing. The test runs
// both scans and holds the source's image against scanimage's in layout, size and samples.
// LargeFramesComeInStripsOfScanLines reuses the first two rows at a higher resolution.
struct FrameCase {
    const char *name;
    TW_UINT16 pixelType;
    // Bits of a whole pixel, while depth below counts one sample: Rgb48 has 48 here and "16"
    // there, three samples of 16 bits.
    TW_UINT16 bitDepth;
    const char *mode;
    const char *depth;
    // What the source must report as SamplesPerPixel; it is not part of the request.
    TW_INT16 samples;
};

// The frame, in inches, and its edges in millimetres for scanimage; 112.5 by 98.4 pixels at
// 75 dots per inch, far from a whole pixel either way.
TW_FRAME test_frame() {
    using tvx::twain::double_to_fix32;
    // A TW_FRAME holds left, top, right and bottom edges. The width is 1.75 - 0.25 = 1.5 inches
    // and the height 1.6875 - 0.375 = 1.3125, which scanimage_options repeats, so the two must
    // change together.
    return {double_to_fix32(0.25), double_to_fix32(0.375), double_to_fix32(1.75),
            double_to_fix32(1.6875)};
}

std::vector<std::string> scanimage_options(const char *device, const char *mode,
                                           const char *depth) {
    // Six decimals keep the conversion from adding an error of its own: 0.25 inches becomes
    // "6.350000" and 1.5 becomes "38.100000".
    auto mm = [](double inches) {
        char text[32];
        std::snprintf(text, sizeof text, "%.6f", inches * 25.4);
        return std::string(text);
    };
    // -x and -y are the size of the area, not its far edges, hence 1.5 and 1.3125 where test_frame
    // has 1.75 and 1.6875.
    return {"-d", device,   "--mode", mode,      "--depth", depth,   "--resolution", "75",
            "-l", mm(0.25), "-t",     mm(0.375), "-x",      mm(1.5), "-y",           mm(1.3125)};
}

// The tests that take no parameter have a fixture of their own, as those of SaneFrames run once
// for each FrameCase and read it with GetParam.
class SaneImages : public TwainTest {};

class SaneFrames : public TwainTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(SaneFrames, PixelsEqualWhatScanimageWrites) {
    const FrameCase &c = GetParam();
    Settings settings;
    settings.source = "test:0";
    settings.pixelType = c.pixelType;
    settings.bitDepth = c.bitDepth;
    settings.resolution = 75;
    settings.frame = test_frame();
    Acquisition got = acquire(DSM_Entry, settings);
    // Comparing the error with an empty string, not testing a flag, makes gtest print what went
    // wrong.
    ASSERT_EQ(got.error, "");
    ASSERT_EQ(got.images.size(), 1u);
    const Image &image = got.images[0];
    EXPECT_EQ(image.info.PixelType, c.pixelType);
    EXPECT_EQ(image.info.BitsPerPixel, c.bitDepth);
    EXPECT_EQ(image.info.SamplesPerPixel, c.samples);
    EXPECT_EQ(image.info.XResolution.Whole, 75);
    EXPECT_EQ(image.info.YResolution.Whole, 75);

    std::optional<Pnm> expected =
        tvx::testing::scanimage(scanimage_options("test:0", c.mode, c.depth));
    // Stops the test here, because the lines below dereference the optional.
    ASSERT_TRUE(expected) << "scanimage failed";
    EXPECT_EQ(image.info.ImageWidth, expected->width);
    EXPECT_EQ(image.info.ImageLength, expected->height);
    // The literals pin the size itself, which agreement with scanimage alone would not: 1.5 * 75 =
    // 112.5 gives 112 and 1.3125 * 75 = 98.4 gives 98, both rounded down.
    EXPECT_EQ(image.info.ImageWidth, 112);
    EXPECT_EQ(image.info.ImageLength, 98);
    // The buffers are compared inside EXPECT_TRUE so that a mismatch prints the short message and
    // no pixel data.
    EXPECT_TRUE(tvx::sane_testing::pnm_samples(image) == expected->data)
        << "the pixels differ from scanimage's";
}

// Black and white is asked of scanimage as Gray at depth 1. The names become test name suffixes,
// so they must be unique and hold letters, digits or underscores. The order matters too: the strip
// test picks rows 0 and 1 by index.
const FrameCase kFrames[] = {
    {"Gray8", TWPT_GRAY, 8, "Gray", "8", 1},       {"Rgb24", TWPT_RGB, 24, "Color", "8", 3},
    {"BlackAndWhite", TWPT_BW, 1, "Gray", "1", 1}, {"Gray16", TWPT_GRAY, 16, "Gray", "16", 1},
    {"Rgb48", TWPT_RGB, 48, "Color", "16", 3},
};

// At 300 dpi the frame no longer fits in one strip: it comes in strips of whole scan lines,
// each at its place, and still equals scanimage's.
TEST_F(SaneImages, LargeFramesComeInStripsOfScanLines) {
    for (const FrameCase &c : {kFrames[0], kFrames[1]}) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.source = "test:0";
        settings.pixelType = c.pixelType;
        settings.bitDepth = c.bitDepth;
        settings.resolution = 300;
        // No frame is set here and scanimage gets no area options, so both scan the device's
        // default area; setting one side alone would break the comparison.
        Acquisition got = acquire(DSM_Entry, settings);
        ASSERT_EQ(got.error, "");
        ASSERT_EQ(got.images.size(), 1u);
        const Image &image = got.images[0];
        // More than two strips means there is at least one between the first and the last.
        EXPECT_GT(image.strips, 2u);
        EXPECT_TRUE(image.stripsInOrder);
        auto expected = tvx::testing::scanimage(
            {"-d", "test:0", "--mode", c.mode, "--depth", c.depth, "--resolution", "300"});
        ASSERT_TRUE(expected);
        EXPECT_EQ(image.info.ImageWidth, expected->width);
        EXPECT_EQ(image.info.ImageLength, expected->height);
        EXPECT_TRUE(tvx::sane_testing::pnm_samples(image) == expected->data);
    }
}

// The generator turns a row's name into the end of the test's name, such as
// TestScanner/SaneFrames.PixelsEqualWhatScanimageWrites/Gray8, where gtest would otherwise number
// the rows.
INSTANTIATE_TEST_SUITE_P(TestScanner, SaneFrames, ::testing::ValuesIn(kFrames),
                         [](const auto &info) { return std::string(info.param.name); });

// Colour in three passes and a hand scanner's image of unknown length are read whole when the
// transfer becomes ready; they come out as scanimage writes them all the same.
TEST_F(SaneImages, ThreePassAndHandScannerImagesEqualScanimages) {
    struct Case {
        const char *name;
        std::map<std::string, std::string> conf;
        // The type the image must come out with. It is not requested: the configuration decides
        // it, as neither the settings nor scanimage's options name a mode.
        TW_UINT16 pixelType;
    };
    const Case cases[] = {
        {"three passes",
         {{"mode", "Color"}, {"three-pass", "true"}, {"three-pass-order", "GBR"}},
         TWPT_RGB},
        {"hand scanner", {{"hand-scanner", "true"}}, TWPT_GRAY},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Written before either scan starts, so the source and scanimage both meet the scanner
        // configured this way.
        ASSERT_TRUE(tvx::sane_testing::write_test_conf(c.conf));
        Settings settings;
        settings.source = "test:1";
        settings.resolution = 40;
        Acquisition got = acquire(DSM_Entry, settings);
        ASSERT_EQ(got.error, "");
        ASSERT_EQ(got.images.size(), 1u);
        const Image &image = got.images[0];
        EXPECT_EQ(image.info.PixelType, c.pixelType);
        auto expected = tvx::testing::scanimage({"-d", "test:1", "--resolution", "40"});
        ASSERT_TRUE(expected);
        EXPECT_EQ(image.info.ImageWidth, expected->width);
        EXPECT_EQ(image.info.ImageLength, expected->height);
        // Equal lengths would also be found in two empty images; this rules that out.
        EXPECT_GT(image.info.ImageLength, 0);
        EXPECT_TRUE(tvx::sane_testing::pnm_samples(image) == expected->data);
    }
}

TEST_F(SaneImages, VanillaFlavorInvertsGrayAndBlackAndWhite) {
    for (TW_UINT16 type : {TW_UINT16(TWPT_GRAY), TW_UINT16(TWPT_BW)}) {
        SCOPED_TRACE(type);
        // Indexed by the flavor constant itself: TWPF_CHOCOLATE is 0 and TWPF_VANILLA is 1.
        std::vector<uint8_t> flavors[2];
        for (TW_UINT16 flavor : {TWPF_CHOCOLATE, TWPF_VANILLA}) {
            // A new session for each flavor, so both scans start from the same settings and differ
            // in the flavor alone.
            Application app(DSM_Entry);
            TW_IDENTITY source{};
            ASSERT_EQ(app.open_manager(), TWRC_SUCCESS);
            ASSERT_EQ(app.open_source(source, "test:0"), TWRC_SUCCESS);
            ASSERT_EQ(app.set_integer(source, ICAP_PIXELTYPE, TWTY_UINT16, type), TWRC_SUCCESS);
            ASSERT_EQ(app.set_integer(source, ICAP_PIXELFLAVOR, TWTY_UINT16, flavor), TWRC_SUCCESS);
            ASSERT_EQ(app.enable(source), TWRC_SUCCESS);
            ASSERT_EQ(app.next_event(source), MSG_XFERREADY);
            auto image = app.transfer(source);
            ASSERT_TRUE(image);
            flavors[flavor] = image->pixels;
            app.close_all(source);
        }
        // Both checks guard the loop below: unequal sizes would let it index past the end of
        // flavors[1], and two empty images would pass with nothing compared.
        ASSERT_EQ(flavors[0].size(), flavors[1].size());
        ASSERT_FALSE(flavors[0].empty());
        size_t inverted = 0;
        // The complement is computed as an int, so it is cut back to a byte before comparing: 0x0F
        // must become 0xF0. The same test serves black and white, where one byte carries eight
        // pixels. Counting gives a single failure with a total instead of one for each byte.
        for (size_t i = 0; i < flavors[0].size(); ++i)
            inverted += flavors[1][i] == uint8_t(~flavors[0][i]);
        EXPECT_EQ(inverted, flavors[0].size());
    }
}

// The device's read errors reach the application as the strip's answer: a cancelled read
// cancels the transfer, any other fails it with the condition that fits, and the session
// still winds down as after any image.
TEST_F(SaneImages, ReadErrorsOfTheDeviceBecomeTheStripsAnswer) {
    struct Case {
        const char *status;
        TW_UINT16 rc;
        TW_UINT16 condition;
    };
    const Case cases[] = {
        {"SANE_STATUS_CANCELLED", TWRC_CANCEL, TWCC_SUCCESS},
        {"SANE_STATUS_JAMMED", TWRC_FAILURE, TWCC_OPERATIONERROR},
        {"SANE_STATUS_IO_ERROR", TWRC_FAILURE, TWCC_OPERATIONERROR},
        {"SANE_STATUS_NO_MEM", TWRC_FAILURE, TWCC_LOWMEMORY},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        // The status goes into the configuration with its double quotes, as "SANE_STATUS_JAMMED".
        // The file is written before the session of this round opens the device.
        ASSERT_TRUE(tvx::sane_testing::write_test_conf(
            {{"read-status-code", std::string("\"") + c.status + "\""}}));
        Application app(DSM_Entry);
        TW_IDENTITY source{};
        ASSERT_EQ(app.open_manager(), TWRC_SUCCESS);
        ASSERT_EQ(app.open_source(source, "test:0"), TWRC_SUCCESS);
        ASSERT_EQ(app.enable(source), TWRC_SUCCESS);
        // The coming read error does not show yet: the transfer is announced as usual and fails
        // when its data is fetched.
        ASSERT_EQ(app.next_event(source), MSG_XFERREADY);
        TW_UINT16 rc = 0;
        EXPECT_FALSE(app.transfer(source, &rc));
        EXPECT_EQ(rc, c.rc);
        // Asked before end_transfer, because a condition code belongs to the operation just made
        // and a later call may replace it.
        if (c.rc == TWRC_FAILURE) {
            EXPECT_EQ(app.condition(&source), c.condition);
        }
        // Zero images are left even though none arrived. The calls from here on retrace the
        // session's states in order: end the transfer, take the close request, disable, close the
        // source, close the manager.
        EXPECT_EQ(app.end_transfer(source), 0);
        EXPECT_EQ(app.next_event(source), MSG_CLOSEDSREQ);
        EXPECT_EQ(app.disable(source), TWRC_SUCCESS);
        EXPECT_EQ(app.close_source(source), TWRC_SUCCESS);
        EXPECT_EQ(app.close_manager(), TWRC_SUCCESS);
    }
}

} // namespace
