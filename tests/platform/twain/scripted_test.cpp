// The scripted source: failing triplets, lies about sizes, a cancelled transfer, its images
// and palette, and scripts that are wrong.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "sane_harness.h"
#include "win32/kernel32.h"

namespace {

using tvx::testing::TwainTest;
using tvx::twain_client::Application;

// Each test writes a script and checks that the source behaves as its [Image], [Faults] and [Lies]
// sections say. The script must be in place before the source is opened, so use_script comes
// first, either directly or through to_transfer_ready, which goes on to the point where strips can
// be asked for. Tests that try several scripts make a new Application for each one and close it
// before the next, so that no state carries over; the others use the fixture's app and source.
class Scripted : public TwainTest {
protected:
    // Clears the structure first, so that what the test reads afterwards comes from this call. The
    // flags say that the application owns the memory and passes it as a plain pointer; length is
    // the most the source may write there.
    TW_UINT16 strip(TW_IMAGEMEMXFER &s, uint8_t *buffer, TW_UINT32 length) {
        s = TW_IMAGEMEMXFER{};
        s.Memory = {TWMF_APPOWNS | TWMF_POINTER, length, buffer};
        return app.call(&source, DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &s);
    }
    // Ends in state 6, with the transfer announced but no strip taken. The source is opened
    // without a name, which reaches the scripted one that use_script has just set up.
    void to_transfer_ready(const std::string &script) {
        use_script(script);
        ASSERT_EQ(app.open_manager(), TWRC_SUCCESS);
        ASSERT_EQ(app.open_source(source), TWRC_SUCCESS);
        ASSERT_EQ(app.enable(source), TWRC_SUCCESS);
        ASSERT_EQ(app.next_event(source), MSG_XFERREADY);
    }

    Application app{DSM_Entry};
    TW_IDENTITY source{};
};

// The road up to the first strip, one step at a time; a Fail line fires at its step.
enum Step { OpenDsm, OpenDs, SetPixelType, SetTransferMechanism, Enable, Strip, StripTwo, Done };

// One Fail line, the step at which it should show, and the answer expected there. A condition is
// compared only when rc is TWRC_FAILURE.
struct FailCase {
    const char *line;
    Step at;
    TW_UINT16 rc;
    TW_UINT16 condition; // of the failure, asked of whoever answered
};

// A line may narrow its triplet to one capability, so a fault on ICAP_PIXELTYPE leaves the setting
// of ICAP_XFERMECH alone. A condition may be written as a number, 0x0A for TWCC_BADVALUE, and a
// last number picks the call: with 2 the step Strip succeeds and StripTwo fails.
const FailCase kFailCases[] = {
    {"DG_CONTROL/DAT_PARENT/MSG_OPENDSM, TWRC_FAILURE, TWCC_LOWMEMORY", OpenDsm, TWRC_FAILURE,
     TWCC_LOWMEMORY},
    {"DG_CONTROL/DAT_IDENTITY/MSG_OPENDS, TWRC_FAILURE, TWCC_MAXCONNECTIONS", OpenDs, TWRC_FAILURE,
     TWCC_MAXCONNECTIONS},
    {"DG_CONTROL/DAT_CAPABILITY/MSG_SET/ICAP_PIXELTYPE, TWRC_FAILURE, TWCC_CAPSEQERROR",
     SetPixelType, TWRC_FAILURE, TWCC_CAPSEQERROR},
    {"DG_CONTROL/DAT_CAPABILITY/MSG_SET/ICAP_PIXELTYPE, TWRC_CHECKSTATUS", SetPixelType,
     TWRC_CHECKSTATUS, TWCC_SUCCESS},
    {"DG_CONTROL/DAT_CAPABILITY/MSG_SET/ICAP_XFERMECH, TWRC_FAILURE, TWCC_BADCAP",
     SetTransferMechanism, TWRC_FAILURE, TWCC_BADCAP},
    {"DG_CONTROL/DAT_USERINTERFACE/MSG_ENABLEDS, TWRC_FAILURE, TWCC_OPERATIONERROR", Enable,
     TWRC_FAILURE, TWCC_OPERATIONERROR},
    {"DG_IMAGE/DAT_IMAGEMEMXFER/MSG_GET, TWRC_FAILURE, 0x0A, 2", StripTwo, TWRC_FAILURE,
     TWCC_BADVALUE},
    {"DG_IMAGE/DAT_IMAGEMEMXFER/MSG_GET, TWRC_CANCEL", Strip, TWRC_CANCEL, TWCC_SUCCESS},
};

TEST_F(Scripted, AFailLineMakesItsTripletAnswerAsWrittenAndNothingElse) {
    for (const FailCase &c : kFailCases) {
        SCOPED_TRACE(c.line);
        use_script(std::string("[Image]\nPixelTypes=TWPT_GRAY,TWPT_RGB\nWidth=4\nHeight=4\n"
                               "[Faults]\nFail1=") +
                   c.line + "\n");
        Application a(DSM_Entry);
        TW_IDENTITY s{};
        uint8_t row[12]; // one RGB row of 4 pixels
        TW_IMAGEMEMXFER m{};
        m.Memory = {TWMF_APPOWNS | TWMF_POINTER, sizeof row, row};
        // Indexed by Step, so the lambdas must stay in the order of the enumerators, and Done must
        // equal their number.
        std::function<TW_UINT16()> steps[] = {
            [&] { return a.open_manager(); },
            [&] { return a.open_source(s); },
            [&] { return a.set_integer(s, ICAP_PIXELTYPE, TWTY_UINT16, TWPT_RGB); },
            [&] { return a.set_integer(s, ICAP_XFERMECH, TWTY_UINT16, TWSX_MEMORY); },
            [&] {
                // Two calls make up one step. When enabling fails, next_event is not reached, so
                // the condition asked for below is still the one that MSG_ENABLEDS left.
                return a.enable(s) == TWRC_SUCCESS && a.next_event(s) == MSG_XFERREADY
                           ? TW_UINT16(TWRC_SUCCESS)
                           : TW_UINT16(TWRC_FAILURE);
            },
            [&] { return a.call(&s, DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &m); },
            [&] { return a.call(&s, DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &m); },
        };
        for (int step = OpenDsm; step < Done; ++step) {
            TW_UINT16 rc = steps[step]();
            if (step != c.at) {
                // Steps before the faulty one must succeed, which shows that the Fail line touches
                // no other triplet on the way.
                EXPECT_EQ(rc, TWRC_SUCCESS) << "step " << step;
                continue;
            }
            EXPECT_EQ(rc, c.rc);
            // The manager answers the first two steps itself, so their condition is asked of it
            // with a null destination; from SetPixelType on it is the source that failed.
            TW_IDENTITY *asked = step <= OpenDs ? nullptr : &s;
            if (c.rc == TWRC_FAILURE) {
                EXPECT_EQ(a.condition(asked), c.condition);
            }
            break;
        }
        // Runs from whatever step the case stopped at, so the next script starts with nothing
        // open.
        a.close_all(s);
    }
}

TEST_F(Scripted, CallNumbersChooseWhichCallsFail) {
    // The call number as written at the end of the Fail line, and the answers expected from four
    // calls in a row.
    struct Case {
        const char *number;
        std::vector<TW_UINT16> answers;
    };
    // A plain 2 fails the second call alone; 2+ fails the second and those after it.
    for (const Case &c : {Case{"2", {TWRC_SUCCESS, TWRC_FAILURE, TWRC_SUCCESS, TWRC_SUCCESS}},
                          Case{"2+", {TWRC_SUCCESS, TWRC_FAILURE, TWRC_FAILURE, TWRC_FAILURE}}}) {
        SCOPED_TRACE(c.number);
        use_script(std::string("[Faults]\nFail=DG_CONTROL/DAT_CAPABILITY/MSG_GET, TWRC_FAILURE, "
                               "TWCC_BUMMER, ") +
                   c.number + "\n");
        Application a(DSM_Entry);
        TW_IDENTITY s{};
        ASSERT_EQ(a.open_manager(), TWRC_SUCCESS);
        ASSERT_EQ(a.open_source(s), TWRC_SUCCESS);
        std::vector<TW_UINT16> answers;
        for (int i = 0; i < 4; ++i) {
            TW_CAPABILITY cap;
            answers.push_back(a.get(s, ICAP_UNITS, cap));
            // TWAIN leaves it to the application to free the container that a capability call
            // hands back.
            GlobalFree(cap.hContainer);
        }
        EXPECT_EQ(answers, c.answers);
        a.close_all(s);
    }
}

TEST_F(Scripted, CountsRunOnAcrossManagerSessions) {
    use_script("[Faults]\nFail=DG_CONTROL/DAT_IDENTITY/MSG_OPENDS, TWRC_FAILURE, TWCC_NODS, 2\n");
    std::vector<TW_UINT16> opens;
    // The source is opened once per session. If the count began again with each session, every
    // open would be call 1 and succeed; the single failure in the second session shows that it
    // runs on.
    for (int session = 0; session < 3; ++session) {
        ASSERT_EQ(app.open_manager(), TWRC_SUCCESS);
        opens.push_back(app.open_source(source));
        // After the refused open there is no source to close, and the application is already in
        // state 3.
        if (opens.back() == TWRC_SUCCESS)
            app.close_source(source);
        ASSERT_EQ(app.close_manager(), TWRC_SUCCESS);
    }
    EXPECT_EQ(opens, (std::vector<TW_UINT16>{TWRC_SUCCESS, TWRC_FAILURE, TWRC_SUCCESS}));
}

TEST_F(Scripted, ALyingSourceSaysWhatItsScriptSaysAndWritesOnlyIntoTheBuffer) {
    // The image is really 8 by 6 gray pixels, 8 bytes a row. The values under [Lies] contradict
    // that and even each other, with Preferred above MaxBufSize, and have to come through
    // unchanged.
    to_transfer_ready("[Image]\nPixelTypes=TWPT_GRAY\nWidth=8\nHeight=6\n"
                      "[Lies]\nImageWidth=4000\nImageLength=-1\nBitsPerPixel=7\n"
                      "MinBufSize=1\nMaxBufSize=2\nPreferred=3\nStripRows=500\n"
                      "StripBytesPerRow=9999\n");
    TW_IMAGEINFO info{};
    ASSERT_EQ(app.call(&source, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), TWRC_SUCCESS);
    EXPECT_EQ(info.ImageWidth, 4000);
    EXPECT_EQ(info.ImageLength, -1);
    EXPECT_EQ(info.BitsPerPixel, 7);
    TW_SETUPMEMXFER setup{};
    ASSERT_EQ(app.call(&source, DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup), TWRC_SUCCESS);
    EXPECT_EQ(setup.MinBufSize, 1u);
    EXPECT_EQ(setup.MaxBufSize, 2u);
    EXPECT_EQ(setup.Preferred, 3u);

    uint8_t buffer[20];
    // Only 16 of the 20 bytes are offered to the source; the last four keep this fill as long as
    // nothing is written past the stated length.
    std::memset(buffer, 0xEE, sizeof buffer);
    TW_IMAGEMEMXFER s;
    ASSERT_EQ(strip(s, buffer, 16), TWRC_SUCCESS);
    EXPECT_EQ(TW_UINT32(s.Rows), 500u);
    EXPECT_EQ(TW_UINT32(s.BytesPerRow), 9999u);
    EXPECT_EQ(TW_UINT32(s.BytesWritten), 16u) << "the truth: two rows of 8 bytes";
    for (int i = 16; i < 20; ++i)
        EXPECT_EQ(buffer[i], 0xEE) << "byte " << i << " lies past the buffer's length";
}

TEST_F(Scripted, ACancelledStripLeavesTheTransferToBeEnded) {
    to_transfer_ready(
        "[Image]\nPixelTypes=TWPT_GRAY\nWidth=4\nHeight=8\n[Faults]\nCancelAtStrip=2\n");
    // Room for one row of 4 gray pixels, so each call asks for one row and the second call is the
    // strip that the script cancels.
    uint8_t row[4];
    TW_IMAGEMEMXFER s;
    EXPECT_EQ(strip(s, row, sizeof row), TWRC_SUCCESS);
    EXPECT_EQ(strip(s, row, sizeof row), TWRC_CANCEL);
    EXPECT_EQ(strip(s, row, sizeof row), TWRC_FAILURE) << "the image is over";
    EXPECT_EQ(app.condition(&source), TWCC_SEQERROR);
    TW_PENDINGXFERS pending{};
    EXPECT_EQ(app.call(&source, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending), TWRC_FAILURE)
        << "a cancelled transfer is still in state 7";
    EXPECT_EQ(app.condition(&source), TWCC_SEQERROR);
    // Ending the transfer is the way out of state 7 after a cancel. The result is the number of
    // images still pending, here none, and so the source next asks to be closed.
    EXPECT_EQ(app.end_transfer(source), 0);
    EXPECT_EQ(app.next_event(source), MSG_CLOSEDSREQ);
}

TEST_F(Scripted, ImagesFollowTheScriptsPattern) {
    to_transfer_ready("[Image]\nPixelTypes=TWPT_RGB\nWidth=5\nHeight=3\nImages=2\n");
    for (int n = 0; n < 2; ++n) {
        auto image = app.transfer(source);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->info.ImageWidth, 5);
        EXPECT_EQ(image->info.ImageLength, 3);
        EXPECT_EQ(image->info.BitsPerPixel, 24);
        EXPECT_EQ(image->info.XResolution.Whole, 300);
        // Five RGB pixels take 5 * 3 = 15 bytes, with no padding to a multiple of four, and three
        // rows make 45.
        ASSERT_EQ(image->bytesPerRow, 15u);
        ASSERT_EQ(image->pixels.size(), 45u);
        // A byte's value is its offset in the row plus 3 for each row and 17 for each image, cut
        // to 8 bits. The last byte of the second image is 14 + 3 * 2 + 17 = 37. The image term
        // makes a repeated first image fail.
        for (size_t r = 0; r < 3; ++r)
            for (size_t b = 0; b < 15; ++b)
                ASSERT_EQ(image->pixels[r * 15 + b], uint8_t(b + 3 * r + 17 * n));
        // One image is left after the first and none after the second.
        EXPECT_EQ(app.end_transfer(source), 1 - n);
    }
}

TEST_F(Scripted, PaletteImagesComeWithTheirPalette) {
    // No pixel type is set before the transfer, so the first one listed, the palette, is in force.
    to_transfer_ready("[Image]\nPixelTypes=TWPT_PALETTE,TWPT_GRAY\nWidth=4\nHeight=2\n");
    auto image = app.transfer(source);
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->palette);
    EXPECT_EQ(image->palette->NumColors, 256);
    EXPECT_EQ(image->palette->PaletteType, TWPA_RGB);
    // Entry i holds i, 255 - i and 3 * i cut to 8 bits. For 100 that gives 100, 155 and 300 - 256
    // = 44, three different values, so swapped channels would show.
    const TW_ELEMENT8 &e = image->palette->Colors[100];
    EXPECT_EQ(e.Index, 100);
    EXPECT_EQ(e.Channel1, 100);
    EXPECT_EQ(e.Channel2, 155);
    EXPECT_EQ(e.Channel3, uint8_t(300));
    ASSERT_EQ(app.end_transfer(source), 0);
    // Capabilities can be set only in state 4, and the ended transfer has left the source enabled
    // in state 5.
    ASSERT_EQ(app.disable(source), TWRC_SUCCESS);
    ASSERT_EQ(app.set_integer(source, ICAP_PIXELTYPE, TWTY_UINT16, TWPT_GRAY), TWRC_SUCCESS);
    TW_PALETTE8 palette{};
    EXPECT_EQ(app.call(&source, DG_IMAGE, DAT_PALETTE8, MSG_GET, &palette), TWRC_FAILURE)
        << "a gray image has no palette";
    EXPECT_EQ(app.condition(&source), TWCC_BADPROTOCOL);
}

TEST_F(Scripted, AWrongScriptKeepsItsSourceListedButClosed) {
    // Each script breaks one rule, such as an unknown key, a value out of range or trailing
    // characters after a number. Calls are counted from 1, so a call number of 0 is wrong. Width
    // and height of 65535 would make 4294836225 pixels.
    const char *kWrong[] = {
        "[Image]\nPixelTypes=TWPT_GRAY\nPixelType=TWPT_RGB\n",
        "[Image]\nPixelTypes=TWPT_GRAY,purple\n",
        "[Image]\nBitsPerSample=3\n",
        "[Image]\nWidth=0\n",
        "[Image]\nHeight=12x\n",
        "[Image]\nWidth=65535\nHeight=65535\n",
        "[Events]\nXferReady=maybe\n",
        "[Lies]\nStripRows=-4\n",
        "[Faults]\nFail=DG_CONTROL/DAT_NOTHING/MSG_GET, TWRC_FAILURE\n",
        "[Faults]\nFail=DG_CONTROL/DAT_IDENTITY/MSG_OPENDS\n",
        "[Faults]\nFail=DG_CONTROL/DAT_IDENTITY/MSG_OPENDS, TWRC_FAILURE, TWCC_NODS, 0\n",
        "[Source]\nProductName=A name far longer than thirty-two characters\n",
    };
    for (const char *script : kWrong) {
        SCOPED_TRACE(script);
        use_script(std::string(script) + "\n[Source]\nProductName=Broken\n");
        Application a(DSM_Entry);
        ASSERT_EQ(a.open_manager(), TWRC_SUCCESS);
        TW_IDENTITY listed{};
        // The source must still be listed. Opening it by the name the list gave keeps the test
        // independent of how much of the wrong script was taken over.
        ASSERT_EQ(a.call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &listed), TWRC_SUCCESS);
        TW_IDENTITY s{};
        EXPECT_EQ(a.open_source(s, listed.ProductName), TWRC_FAILURE);
        // The condition tells a source that cannot be used from one that is not known, which would
        // be TWCC_NODS.
        EXPECT_EQ(a.condition(), TWCC_OPERATIONERROR);
        a.close_manager();
    }
}

TEST_F(Scripted, AMissingScriptKeepsTheSourceClosed) {
    // Only the setting is written, without the file it names.
    set_twain_setting("Scripted Source", "C:\\WINDOWS\\nowhere.ini");
    ASSERT_EQ(app.open_manager(), TWRC_SUCCESS);
    EXPECT_EQ(app.open_source(source), TWRC_FAILURE);
    EXPECT_EQ(app.condition(), TWCC_OPERATIONERROR);
}

} // namespace
