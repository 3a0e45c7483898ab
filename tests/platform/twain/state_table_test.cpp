// The strict state machine: every triplet in every state (2 to 7), and the states that the
// main road of a session moves through.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/twain/cap_container.h"
#include "sane_harness.h"
#include "win32/kernel32.h"
#include "win32/winuser.h"

namespace {

using tvx::testing::TwainTest;
using tvx::twain_client::Application;

// Sends each triplet of kRows from a fresh application in each of the states 2 to 7 and compares
// the answer with the states written in the row. Driven climbs to the wanted state along the
// normal road, Arguments supplies the data, and only a failure with TWCC_SEQERROR counts as a
// refusal because of the state. probe_state works the other way round and infers the state from
// which triplets are refused. The last tests use it to follow a session up and down and to show
// that a refused call does not move it.
constexpr char kScript[] = "[Source]\nProductName=Table Source\n"
                           "[Image]\nPixelTypes=TWPT_PALETTE\nWidth=8\nHeight=4\nImages=2\n";

// Where a row is allowed, written out from the TWAIN 1.x state rules (not from the manager's
// own table), so that the two are checked against each other.
struct Row {
    const char *name;
    TW_UINT32 group;
    TW_UINT16 data;
    TW_UINT16 message;
    // One digit for each state in which the triplet is allowed; "456" means states 4, 5 and 6.
    const char *states;
};

// Opening a source is allowed from state 3 up, because an application may hold several at once,
// while closing one needs state 4. DAT_SETUPMEMXFER ends at state 6, and probe_state relies on
// that to tell 7 from 6.
const Row kRows[] = {
    {"OpenDsm", DG_CONTROL, DAT_PARENT, MSG_OPENDSM, "2"},
    {"CloseDsm", DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, "3"},
    {"Status", DG_CONTROL, DAT_STATUS, MSG_GET, "234567"},
    {"GetFirst", DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, "34567"},
    {"GetNext", DG_CONTROL, DAT_IDENTITY, MSG_GETNEXT, "34567"},
    {"GetDefault", DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, "34567"},
    {"UserSelect", DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, "34567"},
    {"OpenDs", DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, "34567"},
    {"CloseDs", DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, "4"},
    {"EnableDs", DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, "4"},
    {"DisableDs", DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, "5"},
    {"CapabilityGet", DG_CONTROL, DAT_CAPABILITY, MSG_GET, "4567"},
    {"CapabilityGetCurrent", DG_CONTROL, DAT_CAPABILITY, MSG_GETCURRENT, "4567"},
    {"CapabilityGetDefault", DG_CONTROL, DAT_CAPABILITY, MSG_GETDEFAULT, "4567"},
    {"CapabilitySet", DG_CONTROL, DAT_CAPABILITY, MSG_SET, "4"},
    {"CapabilityReset", DG_CONTROL, DAT_CAPABILITY, MSG_RESET, "4"},
    {"ProcessEvent", DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, "567"},
    {"SetupMemXfer", DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, "456"},
    {"PendingXfersGet", DG_CONTROL, DAT_PENDINGXFERS, MSG_GET, "4567"},
    {"EndXfer", DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, "67"},
    {"ResetXfers", DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, "6"},
    {"ImageInfo", DG_IMAGE, DAT_IMAGEINFO, MSG_GET, "67"},
    {"ImageMemXfer", DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, "67"},
    {"Palette8", DG_IMAGE, DAT_PALETTE8, MSG_GET, "4567"},
};

// An application of its own, brought from state 2 up to `state` on the scripted source.
struct Driven {
    Application app{DSM_Entry};
    TW_IDENTITY source{};
    uint8_t row[8] = {};

    // The conditions build on one another: Driven(5) opens the manager, opens the source and
    // enables it, then stops. Googletest's ASSERT macros cannot be used in a constructor, so a
    // step that fails is reported and the next one is still tried.
    explicit Driven(int state) {
        if (state >= 3) {
            EXPECT_EQ(app.open_manager(), TWRC_SUCCESS);
        }
        if (state >= 4) {
            EXPECT_EQ(app.open_source(source, "Table Source"), TWRC_SUCCESS);
        }
        if (state >= 5) {
            EXPECT_EQ(app.enable(source), TWRC_SUCCESS);
        }
        if (state >= 6) {
            EXPECT_EQ(app.next_event(source), MSG_XFERREADY);
        }
        // Taking the first strip is what moves the source from 6 to 7. The buffer of 8 bytes holds
        // one of the four rows.
        if (state >= 7) {
            TW_IMAGEMEMXFER strip{};
            strip.Memory = {TWMF_APPOWNS | TWMF_POINTER, sizeof row, row};
            EXPECT_EQ(app.call(&source, DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &strip), TWRC_SUCCESS);
        }
    }
};

// Data that each triplet accepts, so that an allowed triplet fails, if at all, for no reason
// but its own.
struct Arguments {
    HWND parent = nullptr;
    TW_IDENTITY identity{};
    TW_STATUS status{};
    TW_USERINTERFACE ui{TRUE, FALSE, nullptr};
    TW_CAPABILITY capability{ICAP_XFERMECH, TWON_ONEVALUE, nullptr};
    MSG msg{nullptr, WM_NULL, 0, 0, 0, {0, 0}};
    // Points at msg in the same object, so a copied Arguments would still refer to the original's
    // message.
    TW_EVENT event{&msg, MSG_NULL};
    TW_SETUPMEMXFER setup{};
    TW_PENDINGXFERS pending{};
    TW_IMAGEINFO info{};
    uint8_t buffer[64] = {};
    TW_IMAGEMEMXFER strip{};
    TW_PALETTE8 palette{};
    // Remembers the container made here, because a capability triplet may put another handle into
    // capability.
    HGLOBAL block = nullptr;

    Arguments() {
        std::strcpy(identity.ProductName, "Table Source");
        block = tvx::twain::write_container(
            tvx::twain::one_value(TWTY_UINT16, tvx::twain::integer_item(TWSX_MEMORY)));
        capability.hContainer = block;
        strip.Memory = {TWMF_APPOWNS | TWMF_POINTER, sizeof buffer, buffer};
    }
    // If the source replaced the container, both the new one and the original are freed; if not,
    // the handles are equal and it is freed once.
    ~Arguments() {
        if (capability.hContainer != block)
            GlobalFree(capability.hContainer);
        GlobalFree(block);
    }

    // Closing needs the identity that Driven opened, with its Id. The other identity triplets get
    // one that carries only the name, so a call that fills it in leaves d.source as it was.
    TW_MEMREF for_row(const Row &r, Driven &d) {
        switch (r.data) {
        case DAT_PARENT:
            return &parent;
        case DAT_IDENTITY:
            return r.message == MSG_CLOSEDS ? static_cast<TW_MEMREF>(&d.source) : &identity;
        case DAT_STATUS:
            return &status;
        case DAT_USERINTERFACE:
            return &ui;
        case DAT_CAPABILITY:
            return &capability;
        case DAT_EVENT:
            return &event;
        case DAT_SETUPMEMXFER:
            return &setup;
        case DAT_PENDINGXFERS:
            return &pending;
        case DAT_IMAGEINFO:
            return &info;
        case DAT_IMAGEMEMXFER:
            return &strip;
        // DAT_PALETTE8 is the only data type of kRows left at this point; a row with a new type
        // needs a case of its own.
        default:
            return &palette;
        }
    }
};

// These triplets go to the manager with a null destination; the rest are addressed to the source,
// whose identity is still zeroed below state 4.
bool names_manager(const Row &r) {
    return r.data == DAT_PARENT || r.data == DAT_IDENTITY;
}

class StateTable : public TwainTest {
protected:
    void SetUp() override {
        TwainTest::SetUp();
        // Palette images give DAT_PALETTE8 something to answer with, and a second image keeps one
        // pending after the first has ended.
        use_script(kScript);
    }
};

TEST_F(StateTable, EachTripletAnswersSequenceErrorOutsideItsStates) {
    for (const Row &r : kRows) {
        for (int state = 2; state <= 7; ++state) {
            SCOPED_TRACE(std::string(r.name) + " in state " + std::to_string(state));
            // Made anew for each of the 24 * 6 = 144 combinations, since an allowed triplet may
            // change the state.
            Driven d(state);
            TW_IDENTITY listed{};
            // MSG_GETNEXT without a MSG_GETFIRST before it is a sequence error too, and would look
            // like a refusal because of the state. In state 2 MSG_GETFIRST would itself be
            // refused, so it is left out.
            if (r.message == MSG_GETNEXT && state >= 3)
                d.app.call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &listed);
            Arguments a;
            TW_IDENTITY *to = names_manager(r) ? nullptr : &d.source;
            TW_UINT16 rc = d.app.call(to, r.group, r.data, r.message, a.for_row(r, d));
            TW_UINT16 condition = rc == TWRC_FAILURE ? d.app.condition(to) : 0;
            // A failure with any other condition means that the state was accepted, so a row need
            // not succeed to pass.
            bool sequenceError = rc == TWRC_FAILURE && condition == TWCC_SEQERROR;
            // For CloseDs, with states "4", state 5 finds no '5' in the string, so a sequence
            // error is required; in state 4 one would be a failure of the test.
            bool allowed = std::strchr(r.states, '0' + state) != nullptr;
            EXPECT_EQ(sequenceError, !allowed) << "answered " << rc << ", condition " << condition;
        }
    }
}

TEST_F(StateTable, UnknownTripletsAndDestinationsFailWithTheirOwnCondition) {
    Driven d(4);
    TW_UINT32 word = 0;
    EXPECT_EQ(d.app.call(&d.source, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &word), TWRC_FAILURE);
    // State 4 is in order for the source, so the answer concerns the triplet itself and is not a
    // sequence error.
    EXPECT_EQ(d.app.condition(&d.source), TWCC_BADPROTOCOL);
    // Only the Id differs from the open source, so these refusals show that the manager goes by
    // the Id and not by the name.
    TW_IDENTITY stranger = d.source;
    stranger.Id += 1000;
    TW_USERINTERFACE ui{TRUE, FALSE, nullptr};
    EXPECT_EQ(d.app.call(&stranger, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui),
              TWRC_FAILURE);
    // Asked of the manager, since the identity leads to no source that could answer.
    EXPECT_EQ(d.app.condition(), TWCC_BADDEST);
    EXPECT_EQ(d.app.close_source(stranger), TWRC_FAILURE);
    // Here the same identity is the data of MSG_CLOSEDS and not the destination, which gives a
    // different condition.
    EXPECT_EQ(d.app.condition(), TWCC_NODS);
    // Without an application identity there is nobody to ask a condition for, so only the return
    // code is checked.
    EXPECT_EQ(DSM_Entry(nullptr, nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &word),
              TWRC_FAILURE);
}

// The state an application is in, found with triplets that change nothing.
int probe_state(Application &app, TW_IDENTITY &source) {
    TW_IDENTITY listed{};
    // Asks for the condition right after the call and at the same destination, so that it belongs
    // to that failure.
    auto sequence_error = [&](TW_UINT16 rc, TW_IDENTITY *at) {
        return rc == TWRC_FAILURE && app.condition(at) == TWCC_SEQERROR;
    };
    // The questions climb from state 2, and each relies on the lower states having been ruled out,
    // so their order matters. In state 5 the first three are accepted and DAT_IMAGEINFO, allowed
    // only in 6 and 7, is the first to be refused.
    if (sequence_error(app.call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &listed), nullptr))
        return 2;
    TW_PENDINGXFERS pending{};
    if (sequence_error(app.call(&source, DG_CONTROL, DAT_PENDINGXFERS, MSG_GET, &pending), &source))
        return 3;
    // A WM_NULL message gives the source nothing to act on. A probe in state 5 must not use up the
    // notice of the transfer, which next_event still has to deliver afterwards.
    MSG msg{nullptr, WM_NULL, 0, 0, 0, {0, 0}};
    TW_EVENT event{&msg, MSG_NULL};
    if (sequence_error(app.call(&source, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event), &source))
        return 4;
    TW_IMAGEINFO info{};
    if (sequence_error(app.call(&source, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), &source))
        return 5;
    // Only 6 and 7 are left here, and this triplet is refused in 7 alone.
    TW_SETUPMEMXFER setup{};
    if (sequence_error(app.call(&source, DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup), &source))
        return 7;
    return 6;
}

TEST_F(StateTable, TheMainRoadMovesThroughEveryState) {
    // Driven(2) makes no calls, so each step up is taken and probed by the test itself.
    Driven d(2);
    Application &app = d.app;
    TW_IDENTITY &source = d.source;
    EXPECT_EQ(probe_state(app, source), 2);
    ASSERT_EQ(app.open_manager(), TWRC_SUCCESS);
    EXPECT_EQ(probe_state(app, source), 3);
    ASSERT_EQ(app.open_source(source, "Table Source"), TWRC_SUCCESS);
    EXPECT_EQ(probe_state(app, source), 4);
    ASSERT_EQ(app.enable(source), TWRC_SUCCESS);
    EXPECT_EQ(probe_state(app, source), 5);
    ASSERT_EQ(app.next_event(source), MSG_XFERREADY);
    EXPECT_EQ(probe_state(app, source), 6);
    TW_IMAGEMEMXFER strip{};
    strip.Memory = {TWMF_APPOWNS | TWMF_POINTER, sizeof d.row, d.row};
    ASSERT_EQ(app.call(&source, DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &strip), TWRC_SUCCESS);
    EXPECT_EQ(probe_state(app, source), 7);
    EXPECT_EQ(app.end_transfer(source), 1) << "the second image is pending";
    // With an image still pending, the end of a transfer leads back to 6 and not to 5.
    EXPECT_EQ(probe_state(app, source), 6);
    TW_PENDINGXFERS pending{};
    // Drops the second image without transferring it, which leaves nothing pending and brings the
    // source down to 5.
    ASSERT_EQ(app.call(&source, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending), TWRC_SUCCESS);
    EXPECT_EQ(pending.Count, 0);
    EXPECT_EQ(probe_state(app, source), 5);
    ASSERT_EQ(app.disable(source), TWRC_SUCCESS);
    EXPECT_EQ(probe_state(app, source), 4);
    ASSERT_EQ(app.close_source(source), TWRC_SUCCESS);
    EXPECT_EQ(probe_state(app, source), 3);
    ASSERT_EQ(app.close_manager(), TWRC_SUCCESS);
    EXPECT_EQ(probe_state(app, source), 2);
}

TEST_F(StateTable, ARejectedTripletLeavesTheStateAsItWas) {
    // From state 6 each of the three calls below would skip a level: disabling needs 5, closing
    // the source 4 and closing the manager 3. One probe at the end is enough to show that none of
    // them had an effect.
    Driven d(6);
    TW_USERINTERFACE ui{TRUE, FALSE, nullptr};
    EXPECT_EQ(d.app.call(&d.source, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui),
              TWRC_FAILURE);
    EXPECT_EQ(d.app.close_source(d.source), TWRC_FAILURE);
    EXPECT_EQ(d.app.close_manager(), TWRC_FAILURE);
    EXPECT_EQ(probe_state(d.app, d.source), 6);
}

} // namespace
