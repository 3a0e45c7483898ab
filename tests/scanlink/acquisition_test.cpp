// Whole acquisitions through the front end against the strict source manager: the triplets it
// answered, in order, for the SANE test scanner, and the scripted source's cancels, failures
// and lies; the host's callbacks, modeless dialogs and busy check.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mfc/afxwin.h"
#include "scanlink_host.h"
#include "source_manager.h"
#include "tvxplat/memory.h"
#include "tvxplat/msgbox.h"
#include "win32/kernel32.h"
#include "win32/winuser.h"

namespace {

using namespace scanlink_testing;

// Consecutive calls that are the same in every respect count once: how many times a source
// asks for a strip or the wrapper sets a pixel type depends on the frame and the source.
std::vector<TvxTwainTriplet> runs(const std::vector<TvxTwainTriplet> &calls) {
    // Only neighbours collapse: A A B A becomes A B A, so a call that comes back after another one
    // still counts as a separate step.
    std::vector<TvxTwainTriplet> out;
    for (const TvxTwainTriplet &c : calls)
        if (out.empty() || describe(out.back()) != describe(c))
            out.push_back(c);
    return out;
}

// An expected row. The condition is fixed at TWCC_SUCCESS, and the state is the one reached after
// the call: MSG_OPENDSM is listed with 3, MSG_CLOSEDSM with 2. The capability comes last here but
// fourth in the structure, so that rows without one can omit it.
TvxTwainTriplet call(TW_UINT32 group, TW_UINT16 data, TW_UINT16 message, TW_UINT16 rc, int state,
                     TW_UINT16 cap = 0) {
    return {group, data, message, cap, rc, TWCC_SUCCESS, state};
}

// The condition is looked at only in calls that returned TWRC_FAILURE. The tests mostly use it
// with TWCC_SEQERROR, to show that no call was made in a state that forbids it.
bool has_condition(const std::vector<TvxTwainTriplet> &calls, TW_UINT16 condition) {
    return std::any_of(calls.begin(), calls.end(), [&](const TvxTwainTriplet &c) {
        return c.rc == TWRC_FAILURE && c.condition == condition;
    });
}

// Group, capability and return code are ignored, so refused calls count as well as successful
// ones.
size_t count_of(const std::vector<TvxTwainTriplet> &calls, TW_UINT16 data, TW_UINT16 message) {
    return size_t(std::count_if(calls.begin(), calls.end(), [&](const TvxTwainTriplet &c) {
        return c.data == data && c.message == message;
    }));
}

// One byte per pixel makes 157 x 196 = 30772 bytes, less than 65536. Three bytes make 92316, which
// needs a second strip but no third.
struct SaneFrame {
    const char *mode;
    bool twoStrips; // 157 x 196 pixels: a gray frame fits one 64 KB strip, a colour one does not
};

class SaneAcquisition : public AcquisitionTest, public ::testing::WithParamInterface<SaneFrame> {};

// The same frame is fetched twice, once through the front end and once by scanimage. The call
// sequence is checked first, then the delivered image against scanimage's output.
TEST_P(SaneAcquisition, RecordsTheWholeConversationAndDeliversWhatScanimageWrites) {
    const SaneFrame &frame = GetParam();
    ASSERT_TRUE(tvx::sane_testing::write_test_conf({{"mode", frame.mode}}));
    set_twain_setting("Default Source", "test:0");
    WTwnProtocol protocol = front_end();
    void *window = nullptr;
    // Recording is switched on after the front end is made, just before the acquisition whose
    // calls are compared from MSG_OPENDSM onwards.
    TvxTwainRecordTriplets(TRUE);
    ASSERT_EQ(protocol.Acquire(&window, 1), 0);

    // The states climb 3, 4, 5, 6 and the four negotiation steps all happen in state 4, before the
    // source is enabled. The move from 5 to 6 comes with the event that the source claims as its
    // own (TWRC_DSEVENT).
    std::vector<TvxTwainTriplet> expected = {
        call(DG_CONTROL, DAT_PARENT, MSG_OPENDSM, TWRC_SUCCESS, 3),
        call(DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, TWRC_SUCCESS, 3),
        call(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, TWRC_SUCCESS, 4),
        call(DG_CONTROL, DAT_CAPABILITY, MSG_SET, TWRC_SUCCESS, 4, ICAP_XFERMECH),
        call(DG_CONTROL, DAT_CAPABILITY, MSG_GET, TWRC_SUCCESS, 4, ICAP_PIXELTYPE),
        call(DG_CONTROL, DAT_CAPABILITY, MSG_SET, TWRC_SUCCESS, 4, ICAP_PIXELTYPE),
        call(DG_CONTROL, DAT_CAPABILITY, MSG_SET, TWRC_SUCCESS, 4, CAP_XFERCOUNT),
        call(DG_CONTROL, DAT_CAPABILITY, MSG_SET, TWRC_SUCCESS, 4, ICAP_UNITS),
        call(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, TWRC_SUCCESS, 5),
        call(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, TWRC_DSEVENT, 6),
        call(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, TWRC_SUCCESS, 6),
        call(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, TWRC_SUCCESS, 6),
    };
    // A strip that does not finish the image returns TWRC_SUCCESS and the last one TWRC_XFERDONE.
    // A gray frame finishes with its first strip, so it has no TWRC_SUCCESS row.
    if (frame.twoStrips)
        expected.push_back(call(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, TWRC_SUCCESS, 7));
    // The way down mirrors the way up. MSG_ENDXFER leads from 7 straight to 5 because no further
    // image is pending; with one pending the source would be in state 6.
    for (const TvxTwainTriplet &c : {
             call(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, TWRC_XFERDONE, 7),
             call(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, TWRC_SUCCESS, 5),
             call(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, TWRC_SUCCESS, 4),
             call(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, TWRC_SUCCESS, 3),
             call(DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, TWRC_SUCCESS, 2),
         })
        expected.push_back(c);
    // The full list is kept beside the collapsed one, so the search for sequence errors sees every
    // single call.
    std::vector<TvxTwainTriplet> calls = recorded();
    EXPECT_EQ(describe(runs(calls)), describe(expected));
    EXPECT_FALSE(has_condition(calls, TWCC_SEQERROR));

    ASSERT_EQ(host(0).images.size(), 1u);
    RIMAGE *image = host(0).images[0];
    // Mode and device must agree with the configuration written above, or the two sides would scan
    // different frames.
    auto pnm = tvx::testing::scanimage(
        {"-d", "test:0", "--mode", frame.mode, "--depth", "8", "--resolution", "50"});
    ASSERT_TRUE(pnm);
    EXPECT_EQ(RIPGetImageWidth(image), pnm->width);
    EXPECT_EQ(RIPGetImageHeight(image), pnm->height);
    // Comparing inside EXPECT_TRUE makes a mismatch print this message rather than elements of
    // both pixel buffers.
    EXPECT_TRUE(top_down_samples(image) == pnm->data) << "the pixels differ from scanimage's";
}

// The mode becomes part of the test's name, which googletest restricts to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Frames, SaneAcquisition,
                         ::testing::Values(SaneFrame{"Gray", false}, SaneFrame{"Color", true}),
                         [](const auto &info) { return std::string(info.param.mode); });

class ScriptedAcquisition : public AcquisitionTest {
protected:
    // Acquires once from the scripted source of `script` with a window-less parent.
    int acquire(const std::string &script, int slot = 0) {
        use_script(script);
        // The front end is local, so it is destroyed on return. Whatever its destructor sends is
        // already in the record when the caller reads it.
        WTwnProtocol protocol = front_end(slot);
        void *window = nullptr;
        TvxTwainRecordTriplets(TRUE);
        // The tests that call this in a loop compare counts for each pass, so every pass needs a
        // record that holds its own calls alone.
        return protocol.Acquire(&window, 1);
    }
};

// The text ends inside the [Image] section. A key appended directly, such as Images=3, still
// belongs to it, while other keys need their own section header first.
constexpr char kSmallGray[] = "[Image]\nPixelTypes=TWPT_GRAY\nWidth=8\nHeight=6\n";

// A cancel is an ordinary outcome: the result is 0 and no image is delivered, but the transfer
// must still be ended.
TEST_F(ScriptedAcquisition, ACancelledStripIsEndedFromStateSevenAndCountsAsSuccess) {
    ASSERT_EQ(acquire(std::string(kSmallGray) + "[Faults]\nCancelAtStrip=1\n"), 0);
    std::vector<TvxTwainTriplet> calls = recorded();
    EXPECT_TRUE(host(0).images.empty());
    EXPECT_FALSE(has_condition(calls, TWCC_SEQERROR)) << ::testing::PrintToString(describe(calls));
    auto cancel = std::find_if(calls.begin(), calls.end(), [](const TvxTwainTriplet &c) {
        return c.data == DAT_IMAGEMEMXFER && c.rc == TWRC_CANCEL;
    });
    // Both this check and the one on the next element must stop the test, because the lines after
    // them dereference those positions.
    ASSERT_NE(cancel, calls.end());
    // The cancelled strip leaves the source in state 7, so MSG_ENDXFER has to follow at once. With
    // nothing else pending it leads to state 5.
    EXPECT_EQ(cancel->state, 7);
    ASSERT_NE(cancel + 1, calls.end());
    EXPECT_EQ(describe(cancel[1]),
              describe(call(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, TWRC_SUCCESS, 5)));
    // MSG_RESET is valid in state 6. Sending it after the drop to 5 would be a sequence error.
    EXPECT_EQ(count_of(calls, DAT_PENDINGXFERS, MSG_RESET), 0u) << "nothing is reset in state 5";
    EXPECT_EQ(describe(calls.back()),
              describe(call(DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, TWRC_SUCCESS, 2)));
}

// The failure comes before any strip is requested, so the pending images are discarded with
// MSG_RESET instead of being ended with MSG_ENDXFER.
TEST_F(ScriptedAcquisition, AFailureInStateSixResetsAndClosesTheManagerBeforeTheUnload) {
    int code = acquire(std::string(kSmallGray) +
                       "[Faults]\nFail1=DG_IMAGE/DAT_IMAGEINFO/MSG_GET, TWRC_FAILURE, "
                       "TWCC_OPERATIONERROR\n");
    EXPECT_EQ(code, 29);
    std::vector<TvxTwainTriplet> calls = recorded();
    std::vector<std::string> tail;
    // The size is unsigned: with fewer than five calls the subtraction would wrap round to a huge
    // index, so the loop then starts at 0.
    for (size_t i = calls.size() >= 5 ? calls.size() - 5 : 0; i < calls.size(); ++i)
        tail.push_back(describe(calls[i]));
    // The first row is the status query that fetches the condition of the failed call. It leaves
    // the state at 6, and each later row goes down by one until the manager is closed in state 2.
    std::vector<TvxTwainTriplet> expected = {
        {DG_CONTROL, DAT_STATUS, MSG_GET, 0, TWRC_SUCCESS, TWCC_SUCCESS, 6},
        call(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, TWRC_SUCCESS, 5),
        call(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, TWRC_SUCCESS, 4),
        call(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, TWRC_SUCCESS, 3),
        call(DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, TWRC_SUCCESS, 2),
    };
    EXPECT_EQ(tail, describe(expected));
    EXPECT_FALSE(has_condition(calls, TWCC_SEQERROR));
    EXPECT_TRUE(host(0).images.empty());
}

// Sources that never make progress: each acquisition ends with a code instead of looping.
struct LieCase {
    const char *name;
    const char *script;
    int code;
};

// The scripts are appended to the 8 x 6 gray image, whose rows take 8 bytes. A preferred buffer of
// 8 therefore has room for one row, and it is StripRows=0 that stops the progress in the second
// entry.
const LieCase kLies[] = {
    {"preferred buffer of 0 bytes", "[Lies]\nPreferred=0\n", 9},
    {"strips of no rows that do not end the image", "[Lies]\nPreferred=8\nStripRows=0\n", 9},
    // The reset fails and the pending count never falls: the one-by-one ending stops, and the
    // source, still in state 6, refuses to be disabled.
    {"a pending count that never falls",
     "[Image]\nImages=3\n[Lies]\nPendingCount=2\n[Faults]\nCancelAtStrip=1\n"
     "Fail1=DG_CONTROL/DAT_PENDINGXFERS/MSG_RESET, TWRC_FAILURE, TWCC_BUMMER\n",
     6},
};

TEST_F(ScriptedAcquisition, ALyingSourceEndsTheSessionWithACode) {
    for (const LieCase &c : kLies) {
        SCOPED_TRACE(c.name);
        // A wrong code is reported without stopping, so the remaining rows still run; the trace
        // names the row.
        EXPECT_EQ(acquire(std::string(kSmallGray) + c.script), c.code);
        std::vector<TvxTwainTriplet> calls = recorded();
        // These limits are what shows that the loops stop: at most three attempts to end transfers
        // and two requests for a strip, however often the source repeats its answer.
        EXPECT_LE(count_of(calls, DAT_PENDINGXFERS, MSG_ENDXFER), 3u);
        EXPECT_LE(count_of(calls, DAT_IMAGEMEMXFER, MSG_GET), 2u);
        EXPECT_TRUE(host(0).images.empty());
    }
}

// Both front ends exist at the same time and the one made last is used first. An image sent to the
// wrong callbacks would therefore show up in the other slot's count.
TEST_F(ScriptedAcquisition, TwoFrontEndsEachGetTheirOwnImages) {
    use_script(kSmallGray);
    WTwnProtocol first = front_end(0);
    WTwnProtocol second = front_end(1);
    void *window = nullptr;
    ASSERT_EQ(second.Acquire(&window, 1), 0);
    EXPECT_EQ(host(0).images.size(), 0u);
    EXPECT_EQ(host(1).images.size(), 1u);
    ASSERT_EQ(first.Acquire(&window, 1), 0);
    EXPECT_EQ(host(0).images.size(), 1u);
    EXPECT_EQ(host(1).images.size(), 1u);
    EXPECT_GE(host(0).availMemCalls, 1);
}

TEST_F(ScriptedAcquisition, ACopyAcquiresOnItsOwnAndClosesNothingTwice) {
    use_script(kSmallGray);
    WTwnProtocol original = front_end(0);
    // The copy starts with the callbacks of slot 1 and loses them through the assignment. An image
    // arriving in slot 0 can then only come from the assigned callbacks.
    WTwnProtocol copy("Other", deliver_proc(1), report_proc(1), avail_mem_proc(1));
    copy = original;
    void *window = nullptr;
    ASSERT_EQ(copy.Acquire(&window, 1), 0);
    EXPECT_EQ(host(0).images.size(), 1u) << "the copy has the original's callbacks";
    // The original is used after the copy has opened and closed its own session. If they shared
    // one session, the second run could find it closed and answer with a sequence error.
    ASSERT_EQ(original.Acquire(&window, 1), 0);
    EXPECT_EQ(host(0).images.size(), 2u);
    EXPECT_FALSE(has_condition(recorded(), TWCC_SEQERROR));
}

// With the close flag the session ends after the first image that leaves nothing pending, even
// when the source never asks to close; without it, the session waits for the source's request.
struct CloseFlagCase {
    const char *name;
    bool flag;
    const char *closeRequest;
    bool closeRequestProcessed;
};

// The first row would wait without end if the flag were ignored, since nothing else tells the
// session to stop.
const CloseFlagCase kCloseFlag[] = {
    {"flag set, source never asks", true, "No", false},
    {"flag clear, source asks", false, "Yes", true},
};

TEST_F(ScriptedAcquisition, TheCloseFlagEndsTheSessionAfterTheLastPendingImage) {
    for (const CloseFlagCase &c : kCloseFlag) {
        SCOPED_TRACE(c.name);
        // The slot keeps raw pointers, so the images are destroyed before the list is emptied.
        // Without the reset the second row would find 6 images instead of 3.
        for (RIMAGE *image : host(0).images)
            RIPDestroyImage(image);
        host(0).images.clear();
        set_close_flag(c.flag);
        ASSERT_EQ(acquire(std::string(kSmallGray) +
                          "Images=3\n[Events]\nCloseRequest=" + c.closeRequest + "\n"),
                  0);
        EXPECT_EQ(host(0).images.size(), 3u);
        std::vector<TvxTwainTriplet> calls = recorded();
        // One event announces that the images are ready, and a single such event serves all three.
        // The second one is the source's close request.
        EXPECT_EQ(count_of(calls, DAT_EVENT, MSG_PROCESSEVENT), c.closeRequestProcessed ? 2u : 1u);
    }
}

TEST_F(ScriptedAcquisition, ImagesTooLargeForTheHostAreReportedAndSkipped) {
    // The 8 x 6 image has 48 bytes of pixels, and with the 512 KB reserve the host would need
    // 524336 bytes.
    host(0).availMem = 1000; // less than any image's bytes plus 512 KB
    ASSERT_EQ(acquire(kSmallGray), 0);
    EXPECT_TRUE(host(0).images.empty());
    // The shortage reaches the host through the report callback alone, while Acquire itself
    // returns 0.
    EXPECT_EQ(host(0).reports, std::vector<int>{22});
    std::vector<TvxTwainTriplet> calls = recorded();
    // The image is given up in state 6, before a strip is requested, and one MSG_RESET drops it.
    EXPECT_EQ(count_of(calls, DAT_PENDINGXFERS, MSG_RESET), 1u);
    EXPECT_FALSE(has_condition(calls, TWCC_SEQERROR));
}

TEST_F(ScriptedAcquisition, TooLittleVirtualMemoryForTheStripIsReported) {
    use_script(kSmallGray);
    // The steps of acquire() are written out here because the limit has to be lowered between
    // making the front end and acquiring.
    WTwnProtocol protocol = front_end();
    TvxSetAvailableVirtualMemory(4); // less than one row
    void *window = nullptr;
    ASSERT_EQ(protocol.Acquire(&window, 1), 0);
    // The limit is lifted before the checks, so they run with memory available again.
    TvxSetAvailableVirtualMemory(SIZE_MAX);
    EXPECT_TRUE(host(0).images.empty());
    EXPECT_EQ(host(0).reports, std::vector<int>{22});
}

TEST_F(ScriptedAcquisition, TheSourceGetsOnlyPixelTypesTheImageCanTakeAndACurrentOneAmongThem) {
    // CMY is not an image kind: the enumeration sent holds RGB alone, and the current CMY
    // becomes the default index, 0.
    ASSERT_EQ(acquire("[Image]\nPixelTypes=TWPT_RGB,TWPT_CMY\nPixelType=TWPT_CMY\n"
                      "DefaultPixelType=TWPT_CMY\nWidth=4\nHeight=3\n"),
              0);
    ASSERT_EQ(host(0).images.size(), 1u);
    // Three samples of 8 bits: the image arrived as RGB although the source started with CMY as
    // both its current and its default type.
    EXPECT_EQ(RIPGetBitsPerPixel(host(0).images[0]), 24);
    EXPECT_FALSE(has_condition(recorded(), TWCC_SEQERROR));
}

// The result codes of failing triplets, one row per operation and condition.
struct MappingCase {
    const char *fail;
    int code;
};

// Each row reads as the triplet, its return code, then optionally a condition and a number of
// calls. The code depends on the operation as well as on the condition: TWCC_LOWMEMORY gives 8 for
// opening the manager, 1 for finding the default source and 13 for opening it. A return code other
// than TWRC_FAILURE carries no condition and gives 9.
const MappingCase kMapping[] = {
    {"DG_CONTROL/DAT_PARENT/MSG_OPENDSM, TWRC_FAILURE, TWCC_LOWMEMORY", 8},
    {"DG_CONTROL/DAT_PARENT/MSG_OPENDSM, TWRC_FAILURE, TWCC_SEQERROR", 6},
    {"DG_CONTROL/DAT_PARENT/MSG_OPENDSM, TWRC_FAILURE, TWCC_OPERATIONERROR", 29},
    {"DG_CONTROL/DAT_PARENT/MSG_OPENDSM, TWRC_FAILURE, TWCC_BUMMER", 9},
    {"DG_CONTROL/DAT_PARENT/MSG_OPENDSM, TWRC_CHECKSTATUS", 9},
    {"DG_CONTROL/DAT_IDENTITY/MSG_GETDEFAULT, TWRC_FAILURE, TWCC_LOWMEMORY", 1},
    {"DG_CONTROL/DAT_IDENTITY/MSG_GETDEFAULT, TWRC_FAILURE, TWCC_NODS", 11},
    {"DG_CONTROL/DAT_IDENTITY/MSG_OPENDS, TWRC_FAILURE, TWCC_LOWMEMORY", 13},
    {"DG_CONTROL/DAT_IDENTITY/MSG_OPENDS, TWRC_FAILURE, TWCC_NODS", 11},
    {"DG_CONTROL/DAT_IDENTITY/MSG_OPENDS, TWRC_FAILURE, TWCC_MAXCONNECTIONS", 14},
    {"DG_CONTROL/DAT_IDENTITY/MSG_OPENDS, TWRC_FAILURE, TWCC_OPERATIONERROR", 15},
    {"DG_CONTROL/DAT_CAPABILITY/MSG_SET/ICAP_XFERMECH, TWRC_FAILURE, TWCC_BADCAP", 16},
    {"DG_CONTROL/DAT_CAPABILITY/MSG_GET/ICAP_PIXELTYPE, TWRC_FAILURE, TWCC_CAPUNSUPPORTED", 16},
    {"DG_CONTROL/DAT_USERINTERFACE/MSG_ENABLEDS, TWRC_FAILURE, TWCC_LOWMEMORY", 13},
    {"DG_CONTROL/DAT_USERINTERFACE/MSG_ENABLEDS, TWRC_FAILURE, TWCC_OPERATIONERROR", 15},
    {"DG_CONTROL/DAT_USERINTERFACE/MSG_ENABLEDS, TWRC_FAILURE, TWCC_SEQERROR", 6},
    {"DG_CONTROL/DAT_USERINTERFACE/MSG_ENABLEDS, TWRC_FAILURE, TWCC_BADDEST", 7},
    {"DG_IMAGE/DAT_IMAGEINFO/MSG_GET, TWRC_FAILURE, TWCC_BADDEST", 7},
    {"DG_IMAGE/DAT_IMAGEINFO/MSG_GET, TWRC_FAILURE, TWCC_BUMMER", 9},
    {"DG_CONTROL/DAT_SETUPMEMXFER/MSG_GET, TWRC_FAILURE, TWCC_OPERATIONERROR", 29},
    {"DG_IMAGE/DAT_IMAGEMEMXFER/MSG_GET, TWRC_FAILURE, TWCC_OPERATIONERROR", 15},
    {"DG_IMAGE/DAT_IMAGEMEMXFER/MSG_GET, TWRC_FAILURE, TWCC_BADVALUE", 23},
    {"DG_IMAGE/DAT_IMAGEMEMXFER/MSG_GET, TWRC_FAILURE, TWCC_BADDEST", 7},
    {"DG_IMAGE/DAT_IMAGEMEMXFER/MSG_GET, TWRC_ENDOFLIST", 9},
    // From here on only the first call fails: the steps that follow (the reset, the unload's
    // steps down) can then close what is open, and the next row starts from a closed manager.
    {"DG_CONTROL/DAT_PENDINGXFERS/MSG_ENDXFER, TWRC_FAILURE, TWCC_OPERATIONERROR, 1", 29},
    {"DG_CONTROL/DAT_USERINTERFACE/MSG_DISABLEDS, TWRC_FAILURE, TWCC_BADDEST, 1", 7},
    {"DG_CONTROL/DAT_USERINTERFACE/MSG_DISABLEDS, TWRC_FAILURE, TWCC_OPERATIONERROR, 1", 29},
    {"DG_CONTROL/DAT_IDENTITY/MSG_CLOSEDS, TWRC_FAILURE, TWCC_BUMMER, 1", 6},
    {"DG_CONTROL/DAT_PARENT/MSG_CLOSEDSM, TWRC_FAILURE, TWCC_BUMMER, 1", 6},
    // The status query of a failure fails itself.
    {"DG_CONTROL/DAT_IDENTITY/MSG_OPENDS, TWRC_FAILURE, TWCC_NODS\n"
     "Fail2=DG_CONTROL/DAT_STATUS/MSG_GET, TWRC_FAILURE, TWCC_BUMMER",
     10},
};

TEST_F(ScriptedAcquisition, FailingTripletsGiveTheirResultCodes) {
    for (const MappingCase &c : kMapping) {
        SCOPED_TRACE(c.fail);
        // The last row holds a line break, so its text adds a second fault, Fail2, to the same
        // section.
        EXPECT_EQ(acquire(std::string(kSmallGray) + "[Faults]\nFail1=" + c.fail + "\n"), c.code);
    }
}

// Palette is the one type on offer, so the acquisition cannot fall back to another type once the
// source refuses to hand over its palette.
TEST_F(ScriptedAcquisition, APaletteTheSourceCannotGiveEndsTheSession) {
    EXPECT_EQ(acquire("[Image]\nPixelTypes=TWPT_PALETTE\nPixelType=TWPT_PALETTE\n"
                      "DefaultPixelType=TWPT_PALETTE\nWidth=4\nHeight=3\n[Faults]\n"
                      "Fail1=DG_IMAGE/DAT_PALETTE8/MSG_GET, TWRC_FAILURE, TWCC_BADPROTOCOL\n"),
              26);
}

// The host's application: counts its modeless dialogs being switched off and on, and whether
// they and the parent window were off when an image came.
class HostApp : public CWinApp {
public:
    // The argument is recorded in order, so a missing, doubled or swapped call is visible, not
    // just a wrong total.
    void EnableModeless(BOOL enable) override { calls.push_back(enable); }
    std::vector<BOOL> calls;
};

// The delivery callback and the window procedure are plain functions without a pointer to the
// fixture, so they share their data with the tests through these variables.
HWND theParent = nullptr;
WTwnProtocol *busyProtocol = nullptr;
// -1 means that the question was not asked, which keeps it apart from the answer 0, not busy.
int busyAnswer = -1;
std::vector<bool> parentEnabledAtDelivery;

// The parent must be looked at during the call, since it is enabled again by the time Acquire
// returns. The callback owns the image and destroys it here.
DWORD deliver_and_look(RIMAGE *image) {
    parentEnabledAtDelivery.push_back(IsWindowEnabled(theParent) != FALSE);
    RIPDestroyImage(image);
    return 0;
}

// Creating the window already sends messages through this procedure. They must reach
// DefWindowProcA, because a zero answer to WM_NCCREATE makes the creation fail.
LRESULT CALLBACK parent_window(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_USER + 1 && busyProtocol)
        busyAnswer = busyProtocol->IsProtocolBusyOnClose();
    return DefWindowProcA(hwnd, msg, wp, lp);
}

class HostWindows : public ScriptedAcquisition {
protected:
    void SetUp() override {
        ScriptedAcquisition::SetUp();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = parent_window;
        wc.lpszClassName = "ScanlinkHost";
        RegisterClassA(&wc);
        // Style 0 lacks WS_DISABLED, so the window starts out enabled and a later disabled state
        // comes from the acquisition.
        theParent = CreateWindowExA(0, "ScanlinkHost", "host", 0, 0, 0, 10, 10, nullptr, nullptr,
                                    nullptr, nullptr);
        ASSERT_NE(theParent, nullptr);
        parentEnabledAtDelivery.clear();
        busyAnswer = -1;
    }
    void TearDown() override {
        // The pointer refers to an object local to the test body, which is gone by now. It is
        // cleared before DestroyWindow sends further messages to the window procedure.
        busyProtocol = nullptr;
        DestroyWindow(theParent);
        // A class can be unregistered only once its windows are destroyed, and the next SetUp
        // registers the same name again.
        UnregisterClassA("ScanlinkHost", nullptr);
        ScriptedAcquisition::TearDown();
    }
};

TEST_F(HostWindows, AcquireSwitchesTheHostsModelessDialogsAndParentOffAndOnAgain) {
    // Constructing a CWinApp makes it the application that MFC finds, so it has to exist before
    // the acquisition starts.
    HostApp app;
    use_script(kSmallGray);
    // The report and memory callbacks are null here, and the acquisition still has to end with 0.
    WTwnProtocol protocol("Scanlink Test", &deliver_and_look, nullptr, nullptr);
    // 0 is the success code, not a "no".
    ASSERT_EQ(protocol.IsTwainSupportAvailable(), 0);
    void *window = theParent;
    ASSERT_EQ(protocol.Acquire(&window, 1), 0);
    // Exactly one switch off followed by one switch on: a nested or repeated switch would lengthen
    // the list.
    EXPECT_EQ(app.calls, (std::vector<BOOL>{FALSE, TRUE}));
    EXPECT_EQ(parentEnabledAtDelivery, std::vector<bool>{false});
    EXPECT_TRUE(IsWindowEnabled(theParent));
}

TEST_F(HostWindows, TheBusyCheckDuringAcquireShowsItsMessageAndOutsideSaysNothing) {
    use_script(kSmallGray);
    WTwnProtocol protocol = front_end();
    EXPECT_EQ(protocol.IsProtocolBusyOnClose(), 0);
    EXPECT_TRUE(tvx::message_boxes().empty());

    busyProtocol = &protocol;
    // Posting only queues the message. Sending it would run the check before the session exists
    // and give the idle answer.
    PostMessageA(theParent, WM_USER + 1, 0, 0); // dispatched by the session's message loop
    void *window = theParent;
    ASSERT_EQ(protocol.Acquire(&window, 1), 0);
    EXPECT_EQ(busyAnswer, 1);
    auto boxes = tvx::message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The text is compared character by character, spelling and prefix included.
    EXPECT_EQ(boxes[0].text,
              "_ENG Active scaner interfaces has been detected. Please close scnaner dialogs "
              "first.");
    EXPECT_EQ(protocol.IsProtocolBusyOnClose(), 0) << "the count is back to 0";
}

TEST_F(ScriptedAcquisition, AManagerWithoutLibraryRefusesToOpenAndUnloadsToStateOne) {
    WTwnSourceManager manager("Scanlink Test");
    // No library is loaded yet, so opening is refused as a wrong step (6). A library that cannot
    // be found gives 5, and the state stays at 1.
    EXPECT_EQ(manager.OpenSourceManager(nullptr), 6);
    EXPECT_EQ(manager.LoadSourceManager("C:\\WINDOWS\\NOTHERE.DLL"), 5);
    EXPECT_EQ(manager.State(), 1);
    ASSERT_EQ(manager.LoadSourceManager("C:\\WINDOWS\\TWAIN_32.DLL"), 0);
    // A second load on top of a loaded library is refused with the same code as opening too early.
    EXPECT_EQ(manager.LoadSourceManager("C:\\WINDOWS\\TWAIN_32.DLL"), 6);
    ASSERT_EQ(manager.OpenSourceManager(nullptr), 0);
    EXPECT_EQ(manager.State(), 3);
    // Unloading from state 3 closes the manager first. That triplet leads to state 2, and
    // releasing the library to state 1 is no triplet, so MSG_CLOSEDSM is the last call recorded.
    EXPECT_EQ(manager.UnloadSourceManager(), 0);
    EXPECT_EQ(manager.State(), 1);
    std::vector<TvxTwainTriplet> calls = recorded();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(describe(calls.back()),
              describe(call(DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, TWRC_SUCCESS, 2)));
}

} // namespace
