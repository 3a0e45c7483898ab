// The host side of the scanlink acquisition tests: the manager installed into each test's root,
// host callbacks that keep what they receive, the triplet record, and the rows of a received
// image top down as a scanner file holds them.
#pragma once

#include <string>
#include <vector>

#include "../platform/twain/sane_harness.h"
#include "ovxrip/rimage.h"
#include "tvxplat/twain_record.h"
#include "twain_protocol.h"

namespace scanlink_testing {

// What one front end's callbacks received; two slots so that two front ends can be told apart.
struct Host {
    std::vector<RIMAGE *> images;
    std::vector<int> reports;
    DWORD availMem = 0xFFFFFFFF;
    int availMemCalls = 0;
};
Host &host(int slot);
TwnDeliverImageProc deliver_proc(int slot);
TwnReportProc report_proc(int slot);
TwnAvailMemProc avail_mem_proc(int slot);

class AcquisitionTest : public tvx::testing::TwainTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A front end whose callbacks are those of `slot`, with the support check done.
    static WTwnProtocol front_end(int slot = 0);
    // Sets the close flag of the suite's settings.
    static void set_close_flag(bool on);
    // The recorded calls without the messages that were not the source's.
    static std::vector<TvxTwainTriplet> recorded();
};

// A recorded call as text, "DAT_X/MSG_Y[/cap] -> rc[/cc] @state", for messages that say what
// differs.
std::string describe(const TvxTwainTriplet &call);
std::vector<std::string> describe(const std::vector<TvxTwainTriplet> &calls);

// The pixels of an 8-bit gray or 24-bit colour image top down, unpadded, colour as R, G, B.
std::vector<uint8_t> top_down_samples(const RIMAGE *image);

} // namespace scanlink_testing
