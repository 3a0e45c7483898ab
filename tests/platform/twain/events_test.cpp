// The headless source's events: its message in the thread's queue after MSG_ENABLEDS, what
// MSG_PROCESSEVENT makes of it and of other messages, and the close request at the end.
#include <gtest/gtest.h>

#include <vector>

#include "sane_harness.h"
#include "win32/kernel32.h"
#include "win32/winuser.h"

namespace {

using tvx::testing::TwainTest;
using tvx::twain_client::Application;

// Empties the thread's message queue and returns what was in it, in order. PeekMessageA returns at
// once when nothing is left, where GetMessage would wait. The null window takes in messages posted
// to the thread itself, which is how the source posts its own.
std::vector<MSG> take_queue() {
    std::vector<MSG> messages;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        messages.push_back(msg);
    return messages;
}

struct Answer {
    TW_UINT16 rc;
    TW_UINT16 message;
};

// Hands one message to the source as an application's message loop would, and returns both halves
// of its answer.
Answer process(Application &app, TW_IDENTITY &source, MSG &msg) {
    // Starts with a value that is not MSG_NULL, so a source that leaves the field untouched cannot
    // pass for one that answered MSG_NULL.
    TW_EVENT event{&msg, 0xFFFF};
    TW_UINT16 rc = app.call(&source, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
    return {rc, event.TWMessage};
}

class Events : public TwainTest {
protected:
    void open(const std::string &script) {
        use_script(script);
        ASSERT_EQ(app.open_manager(), TWRC_SUCCESS);
        ASSERT_EQ(app.open_source(source), TWRC_SUCCESS);
        // Drops whatever opening left behind, so that what a test finds later was posted after
        // this point.
        take_queue();
    }
    void take_image() { ASSERT_TRUE(app.transfer(source)); }

    Application app{DSM_Entry};
    TW_IDENTITY source{};
};

TEST_F(Events, EnablingPostsOneMessageThatProcessEventTurnsIntoTransferReady) {
    open("[Image]\nWidth=4\nHeight=2\n");
    EXPECT_TRUE(take_queue().empty());
    ASSERT_EQ(app.enable(source), TWRC_SUCCESS);
    // Taken from the queue by hand, not with next_event, so the test can inspect the message and
    // offer it twice.
    std::vector<MSG> queue = take_queue();
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0].hwnd, nullptr) << "posted to the thread, not to a window";
    // Registering the same string again yields the same number, so the test finds the message's
    // identifier without sharing a constant.
    EXPECT_EQ(queue[0].message, RegisterWindowMessageA("TvxTwainSourceEvent"));

    MSG other{nullptr, WM_USER + 5, 1, 2, 0, {0, 0}};
    Answer foreign = process(app, source, other);
    EXPECT_EQ(foreign.rc, TWRC_NOTDSEVENT);
    EXPECT_EQ(foreign.message, MSG_NULL);

    Answer ready = process(app, source, queue[0]);
    EXPECT_EQ(ready.rc, TWRC_DSEVENT);
    EXPECT_EQ(ready.message, MSG_XFERREADY);
    TW_IMAGEINFO info{};
    // Image information is available from the transfer-ready state on, so success shows that
    // processing the message moved the source there.
    EXPECT_EQ(app.call(&source, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), TWRC_SUCCESS);

    Answer again = process(app, source, queue[0]);
    EXPECT_EQ(again.rc, TWRC_DSEVENT) << "still the source's message";
    EXPECT_EQ(again.message, MSG_NULL) << "but it is spent";
}

TEST_F(Events, TheLastEndTransferPostsTheCloseRequest) {
    open("[Image]\nWidth=4\nHeight=2\nImages=3\n");
    ASSERT_EQ(app.enable(source), TWRC_SUCCESS);
    ASSERT_EQ(app.next_event(source), MSG_XFERREADY);
    std::vector<int> counts;
    for (int i = 0; i < 3; ++i) {
        take_image();
        // Looks before end_transfer is called, so from the second round on it also covers the
        // end_transfer of the round before.
        EXPECT_TRUE(take_queue().empty()) << "nothing is posted while images are pending";
        counts.push_back(app.end_transfer(source));
    }
    // Three images count down as 2, 1, 0, and the 0 goes with the close request.
    EXPECT_EQ(counts, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(app.next_event(source), MSG_CLOSEDSREQ);
    EXPECT_EQ(app.disable(source), TWRC_SUCCESS);
}

TEST_F(Events, ResettingThePendingTransfersPostsTheCloseRequest) {
    open("[Image]\nWidth=4\nHeight=2\nImages=3\n");
    ASSERT_EQ(app.enable(source), TWRC_SUCCESS);
    ASSERT_EQ(app.next_event(source), MSG_XFERREADY);
    // The 7 is there to be overwritten: a Count of 0 afterwards must come from the source.
    TW_PENDINGXFERS pending{7, 0};
    ASSERT_EQ(app.call(&source, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending), TWRC_SUCCESS);
    EXPECT_EQ(pending.Count, 0);
    EXPECT_EQ(app.next_event(source), MSG_CLOSEDSREQ);
}

TEST_F(Events, AScriptCanKeepEitherEventBack) {
    struct Case {
        const char *events;
        bool ready;
        bool closing;
    };
    for (const Case &c :
         {Case{"XferReady=No\n", false, true}, Case{"CloseRequest=No\n", true, false}}) {
        SCOPED_TRACE(c.events);
        // Each case opens a session of its own with its own script; the fixture's app stays
        // unopened in this test.
        Application other(DSM_Entry);
        TW_IDENTITY s{};
        use_script(std::string("[Image]\nWidth=4\nHeight=2\n[Events]\n") + c.events);
        ASSERT_EQ(other.open_manager(), TWRC_SUCCESS);
        ASSERT_EQ(other.open_source(s), TWRC_SUCCESS);
        ASSERT_EQ(other.enable(s), TWRC_SUCCESS);
        // MSG_NULL from next_event stands for no event.
        EXPECT_EQ(other.next_event(s), c.ready ? MSG_XFERREADY : MSG_NULL);
        // Without MSG_XFERREADY the source is not ready to transfer, so that case goes straight to
        // disabling.
        if (c.ready) {
            ASSERT_TRUE(other.transfer(s));
            EXPECT_EQ(other.end_transfer(s), 0);
            EXPECT_EQ(other.next_event(s), c.closing ? MSG_CLOSEDSREQ : MSG_NULL);
        }
        other.disable(s);
        other.close_source(s);
        other.close_manager();
    }
}

TEST_F(Events, EachSourceKnowsOnlyItsOwnMessages) {
    open("[Image]\nWidth=4\nHeight=2\n");
    Application second(DSM_Entry, "Second");
    TW_IDENTITY other{};
    ASSERT_EQ(second.open_manager(), TWRC_SUCCESS);
    ASSERT_EQ(second.open_source(other), TWRC_SUCCESS);
    ASSERT_NE(other.Id, source.Id);
    ASSERT_EQ(second.enable(other), TWRC_SUCCESS);
    // Both applications share this thread's queue. Emptying it before the first one is enabled
    // leaves exactly the second one's message.
    std::vector<MSG> queue = take_queue();
    ASSERT_EQ(queue.size(), 1u);
    // Enabled as well, so that the answer below turns on whose message it is and not on a source
    // that is idle.
    ASSERT_EQ(app.enable(source), TWRC_SUCCESS);
    EXPECT_EQ(process(app, source, queue[0]).rc, TWRC_NOTDSEVENT);
    // The refusal by the other source has not spent the message.
    EXPECT_EQ(process(second, other, queue[0]).message, MSG_XFERREADY);
}

} // namespace
