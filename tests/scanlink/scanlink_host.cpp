// The scanlink acquisition tests' host.
#include "scanlink_host.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tvxplat/msgbox.h"
#include "tvxplat/utl_testing.h"
#include "win32/kernel32.h"

namespace scanlink_testing {

namespace {

// The callbacks get no context argument, so what they receive goes into these two slots at file
// level.
Host hosts[2];

// The slot is a template argument, which gives each slot a function of its own to hand out as a
// plain pointer. Returning 0 takes the image over, so TearDown has to destroy it.
template <int Slot> DWORD deliver(RIMAGE *image) {
    hosts[Slot].images.push_back(image);
    return 0;
}
template <int Slot> void report(int code) {
    hosts[Slot].reports.push_back(code);
}
template <int Slot> DWORD avail_mem() {
    ++hosts[Slot].availMemCalls;
    return hosts[Slot].availMem;
}

} // namespace

Host &host(int slot) {
    return hosts[slot];
}
TwnDeliverImageProc deliver_proc(int slot) {
    // Any slot other than 0 selects the second function here, but host() uses the number as an
    // index, so only 0 and 1 are valid.
    return slot ? &deliver<1> : &deliver<0>;
}
TwnReportProc report_proc(int slot) {
    return slot ? &report<1> : &report<0>;
}
TwnAvailMemProc avail_mem_proc(int slot) {
    return slot ? &avail_mem<1> : &avail_mem<0>;
}

void AcquisitionTest::SetUp() {
    TwainTest::SetUp();
    // A reset only drops image pointers; the images themselves were destroyed in the TearDown
    // before.
    for (Host &h : hosts)
        h = Host{};
    TvxMsgBoxReset();
    TvxTwainRecordTriplets(TRUE);
}

void AcquisitionTest::TearDown() {
    for (Host &h : hosts) {
        for (RIMAGE *image : h.images)
            RIPDestroyImage(image);
        h.images.clear();
    }
    TvxTwainRecordTriplets(FALSE);
    TwainTest::TearDown();
}

WTwnProtocol AcquisitionTest::front_end(int slot) {
    WTwnProtocol protocol("Scanlink Test", deliver_proc(slot), report_proc(slot),
                          avail_mem_proc(slot));
    // A failed check is reported but does not stop the test, which still gets the front end.
    EXPECT_EQ(protocol.IsTwainSupportAvailable(), 0);
    return protocol;
}

void AcquisitionTest::set_close_flag(bool on) {
    WritePrivateProfileStringA("Settings", "ScanCloseDlg", on ? "1" : "0", tvx::utl::kSettingsFile);
}

std::vector<TvxTwainTriplet> AcquisitionTest::recorded() {
    // The first call, without a buffer, returns the count; the second fills the vector, which is
    // then cut or grown to the number returned.
    std::vector<TvxTwainTriplet> calls(TvxTwainRecordedTriplets(nullptr, 0));
    calls.resize(TvxTwainRecordedTriplets(calls.data(), calls.size()));
    std::vector<TvxTwainTriplet> kept;
    // Event calls that the source did handle stay in the list, in their original order.
    for (const TvxTwainTriplet &c : calls)
        if (!(c.data == DAT_EVENT && c.rc == TWRC_NOTDSEVENT))
            kept.push_back(c);
    return kept;
}

// The numbers are in hexadecimal except group, codes and state: group 1, data 3, message 0x403,
// result 0 in state 4 gives "1/0003/0403 -> rc 0 @4". The capability appears only when it is not
// zero, the condition code only after TWRC_FAILURE.
std::string describe(const TvxTwainTriplet &c) {
    char text[96];
    std::snprintf(text, sizeof text, "%u/%04x/%04x", unsigned(c.group), unsigned(c.data),
                  unsigned(c.message));
    std::string out = text;
    if (c.capability) {
        std::snprintf(text, sizeof text, "/cap %04x", unsigned(c.capability));
        out += text;
    }
    std::snprintf(text, sizeof text, " -> rc %u", unsigned(c.rc));
    out += text;
    if (c.rc == TWRC_FAILURE) {
        std::snprintf(text, sizeof text, " cc %u", unsigned(c.condition));
        out += text;
    }
    std::snprintf(text, sizeof text, " @%d", c.state);
    return out + text;
}

std::vector<std::string> describe(const std::vector<TvxTwainTriplet> &calls) {
    std::vector<std::string> out;
    for (const TvxTwainTriplet &c : calls)
        out.push_back(describe(c));
    return out;
}

std::vector<uint8_t> top_down_samples(const RIMAGE *image) {
    LONG w = RIPGetImageWidth(image), h = RIPGetImageHeight(image);
    int bits = RIPGetBitsPerPixel(image);
    size_t stride = (size_t(w) * size_t(bits) + 31) / 32 * 4;
    // For 3 pixels of 24 bits a row has 9 bytes of samples in a stride of 12. The division is
    // exact for 8 and 24 bits.
    size_t row = size_t(w) * size_t(bits) / 8;
    std::vector<uint8_t> rows(stride * size_t(h));
    EXPECT_TRUE(RIPGetImageData(image, 0, 0, w, h, rows.data()));
    std::vector<uint8_t> out;
    // Image row 0 is the bottom one, so counting down puts the top row first.
    for (LONG y = h - 1; y >= 0; --y) {
        const uint8_t *from = rows.data() + size_t(y) * stride;
        // Marking where the new row starts keeps the swap below from touching rows already turned
        // to R, G, B.
        size_t at = out.size();
        out.insert(out.end(), from, from + row);
        if (bits == 24)
            for (size_t x = at; x < out.size(); x += 3)
                std::swap(out[x], out[x + 2]);
    }
    return out;
}

} // namespace scanlink_testing
