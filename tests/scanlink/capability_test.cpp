// The capability wrapper: the four container kinds with every item type, MSG_GET / MSG_SET
// with their result codes, and the checks on containers a data source hands over.
#include <cctype>
#include <string>
#include <tuple>

#include "capability.h"
#include "containers.h"
#include "fake_source.h"
#include "result_codes.h"
#include "tvxplat/memory.h"
#include "tvxplat/testing.h"

namespace {

using tvx::GlobalBlock;
using tvx::testing::PlatformTest;

constexpr TW_UINT16 kCap = ICAP_PIXELTYPE;

// The whole block is copied, including bytes beyond the container's data, so callers cut the
// result with prefix() where the block may be larger. If the lock fails the bytes stay zero.
std::vector<uint8_t> block_bytes(HGLOBAL block) {
    std::vector<uint8_t> bytes(GlobalSize(block));
    if (void *p = GlobalLock(block)) {
        std::memcpy(bytes.data(), p, bytes.size());
        GlobalUnlock(block);
    }
    return bytes;
}

// Asking for more bytes than there are returns them all, so a block that is too short shows up as
// an unequal comparison rather than a read past its end.
std::vector<uint8_t> prefix(const std::vector<uint8_t> &bytes, size_t n) {
    return {bytes.begin(), bytes.begin() + std::min(n, bytes.size())};
}

// A well-formed container of `kind` holding three patterned items of `type` (one for a one
// value, five values for a range), and the size the wrapper makes for it.
struct Sample {
    // The record has no padding, while the blocks made for arrays and enumerations are two bytes
    // longer. For three UINT16 items an array record takes 2 + 4 + 6 = 12 bytes and its block 14;
    // an enumeration takes 2 + 12 + 6 = 20 and 22.
    std::vector<uint8_t> record;
    size_t blockBytes;
};

Sample sample(TW_UINT16 kind, TW_UINT16 type) {
    TW_UINT32 s = tvx::twain::item_size(type);
    ContainerBytes c;
    c.u16(type);
    switch (kind) {
    case TWON_ONEVALUE:
        // A one value has a 4-byte item whatever its type, so even a string type gives 2 + 4 = 6
        // bytes.
        c.fill(4, 0x41);
        return {c.bytes, 6};
    case TWON_RANGE:
        // Five values of 4 bytes each, again independent of the type: 2 + 20 = 22.
        c.fill(20, 0x10);
        return {c.bytes, 22};
    case TWON_ARRAY:
        c.u32(3).fill(3 * s, 0x20);
        return {c.bytes, 3 * s + 8};
    default:
        // Count 3, current index 1, default index 2. Both indexes are valid and they differ, so
        // swapped fields would be noticed.
        c.u32(3).u32(1).u32(2).fill(3 * s, 0x30);
        return {c.bytes, 3 * s + 16};
    }
}

// One values and ranges have a fixed size and are passed by reference. Arrays and enumerations go
// by pointer, because their items continue past the declared structure.
int set_container(WTwnCapability &cap, TW_UINT16 kind, const std::vector<uint8_t> &record) {
    const void *p = record.data();
    switch (kind) {
    case TWON_ONEVALUE:
        return cap.SetOneValue(*static_cast<const TW_ONEVALUE *>(p));
    case TWON_RANGE:
        return cap.SetRange(*static_cast<const TW_RANGE *>(p));
    case TWON_ARRAY:
        return cap.SetArray(static_cast<const TW_ARRAY *>(p));
    default:
        return cap.SetEnumeration(static_cast<const TW_ENUMERATION *>(p));
    }
}

class ContainerRoundTrip : public PlatformTest,
                           public ::testing::WithParamInterface<std::tuple<TW_UINT16, TW_UINT16>> {
protected:
    TW_UINT16 kind() const { return std::get<0>(GetParam()); }
    TW_UINT16 type() const { return std::get<1>(GetParam()); }
};

// The block's size is checked before sending. What the source received is then compared over the
// record's length, which leaves out the two spare bytes.
TEST_P(ContainerRoundTrip, SetsAContainerOfThePartSizeAndSendsItAsItIs) {
    Sample s = sample(kind(), type());
    FakeSource source;
    WTwnCapability cap(source, kCap);
    ASSERT_EQ(set_container(cap, kind(), s.record), twn::kSuccess);
    EXPECT_EQ(cap.ConType(), kind());
    EXPECT_EQ(GlobalSize(cap.Container()), s.blockBytes);
    ASSERT_EQ(cap.Set(), twn::kSuccess);
    EXPECT_EQ(source.setCap, kCap);
    EXPECT_EQ(source.setConType, kind());
    EXPECT_EQ(prefix(source.setBytes, s.record.size()), s.record);
}

// Get accepts each kind, but the two copying methods hand out only their own. Arrays and ranges
// are therefore refused by both.
TEST_P(ContainerRoundTrip, GetsTheSourcesContainerAndCopiesItOut) {
    Sample s = sample(kind(), type());
    FakeSource source;
    source.getConType = kind();
    source.getBytes = s.record;
    WTwnCapability cap(source, kCap);
    ASSERT_EQ(cap.Get(), twn::kSuccess);
    EXPECT_EQ(cap.ConType(), kind());
    GlobalBlock out;
    int oneValue = cap.GetOneValue(out);
    if (kind() == TWON_ONEVALUE) {
        ASSERT_EQ(oneValue, twn::kSuccess);
        // Compared in full, without prefix(): the copy of a one value has exactly 6 bytes.
        EXPECT_EQ(block_bytes(out.get()), s.record);
    } else {
        EXPECT_EQ(oneValue, twn::kWrongContainer);
    }
    int enumeration = cap.GetEnumeration(out);
    if (kind() == TWON_ENUMERATION) {
        ASSERT_EQ(enumeration, twn::kSuccess);
        // The copy has the size that the wrapper computes from type and count, for example 3 * 2 +
        // 16 = 22 bytes for UINT16 items.
        EXPECT_EQ(out.size(), s.blockBytes);
        EXPECT_EQ(prefix(block_bytes(out.get()), s.record.size()), s.record);
    } else {
        EXPECT_EQ(enumeration, twn::kWrongContainer);
    }
}

// TWRC_CHECKSTATUS means that the source took the request but settled on something else. Set then
// reads the capability back and replaces the wrapper's content with the answer.
TEST_P(ContainerRoundTrip, AdoptsWhatTheSourceReallyUsesAfterCheckStatus) {
    Sample s = sample(kind(), type());
    FakeSource source;
    source.setRc = TWRC_CHECKSTATUS;
    source.getConType = kind();
    source.getBytes = s.record;
    size_t before = TvxGlobalLiveBlocks();
    {
        WTwnCapability cap(source, kCap);
        // The wrapper starts as a small one value, so for the other kinds both the kind and the
        // block have to change.
        ASSERT_EQ(cap.SetOneValue(TW_ONEVALUE{TWTY_UINT16, TWPT_RGB}), twn::kSuccess);
        ASSERT_EQ(cap.Set(), twn::kSuccess);
        EXPECT_EQ(source.gets, 1);
        EXPECT_EQ(cap.ConType(), kind());
        std::vector<uint8_t> held = block_bytes(cap.Container());
        // The held block may be larger than needed, since a big enough container is kept and
        // reused.
        EXPECT_GE(held.size(), s.blockBytes);
        EXPECT_EQ(prefix(held, s.record.size()), s.record);
    }
    // The wrapper is destroyed at the end of the inner scope, so its container must be gone by
    // this count.
    EXPECT_EQ(TvxGlobalLiveBlocks(), before) << "the source's container and ours are freed";
}

// The names are looked up by constant value, so their order must follow the TWON_ and TWTY_
// numbering. TWON_RANGE is 6 and TWON_ARRAY 3, which picks index 3; with TWTY_UINT16 = 4 the name
// is RangeUInt16.
std::string kind_and_type(const ::testing::TestParamInfo<std::tuple<TW_UINT16, TW_UINT16>> &p) {
    static const char *kinds[] = {"Array", "Enumeration", "OneValue", "Range"};
    static const char *types[] = {"Int8",  "Int16", "Int32", "UInt8", "UInt16", "UInt32", "Bool",
                                  "Fix32", "Frame", "Str32", "Str64", "Str128", "Str255"};
    return std::string(kinds[std::get<0>(p.param) - TWON_ARRAY]) + types[std::get<1>(p.param)];
}

// The end of Range is exclusive, hence the + 1 that takes in TWTY_STR255. Four kinds with 13 types
// give 52 cases for each test.
INSTANTIATE_TEST_SUITE_P(
    EveryKindAndItemType, ContainerRoundTrip,
    ::testing::Combine(::testing::Values(TW_UINT16(TWON_ONEVALUE), TW_UINT16(TWON_RANGE),
                                         TW_UINT16(TWON_ARRAY), TW_UINT16(TWON_ENUMERATION)),
                       ::testing::Range(TW_UINT16(TWTY_INT8), TW_UINT16(TWTY_STR255 + 1))),
    kind_and_type);

class Capability : public PlatformTest {};

TEST_F(Capability, FreshWrapperHasNoKindAndNoContainer) {
    FakeSource source;
    WTwnCapability cap(source, kCap);
    EXPECT_EQ(cap.ConType(), TW_UINT16(TWON_DONTCARE16));
    EXPECT_EQ(cap.CapabilityId(), kCap);
    GlobalBlock out;
    EXPECT_EQ(cap.GetOneValue(out), twn::kWrongContainer);
    EXPECT_EQ(cap.GetEnumeration(out), twn::kWrongContainer);
    // Having some container is not enough: the kind must match, and a refused call leaves the
    // caller's block empty.
    ASSERT_EQ(cap.SetOneValue(TW_ONEVALUE{TWTY_UINT16, 2}), twn::kSuccess);
    EXPECT_EQ(cap.GetEnumeration(out), twn::kWrongContainer);
    EXPECT_FALSE(out);
}

TEST_F(Capability, EnumerationOfThreeStr32ItemsOccupies118Bytes) {
    ContainerBytes c;
    // A STR32 item takes 34 bytes, so the block needs 3 * 34 + 16 = 118.
    c.u16(TWTY_STR32).u32(3).u32(0).u32(0).fill(3 * 34, 'a');
    FakeSource source;
    WTwnCapability cap(source, kCap);
    ASSERT_EQ(cap.SetEnumeration(reinterpret_cast<const TW_ENUMERATION *>(c.bytes.data())),
              twn::kSuccess);
    EXPECT_EQ(GlobalSize(cap.Container()), 3u * 34 + 16);
}

TEST_F(Capability, OneValueCopyIsASixByteBlockTheCallerOwns) {
    FakeSource source;
    WTwnCapability cap(source, kCap);
    // 0xFFFF is -1 as a 16-bit value. It must come back as 0xFFFF and not sign-extended to
    // 0xFFFFFFFF.
    cap.SetOneValue(TW_ONEVALUE{TWTY_INT16, 0xFFFF});
    // Taken after SetOneValue, so the wrapper's own block is included and the copy is the one
    // block added.
    size_t before = TvxGlobalLiveBlocks();
    {
        GlobalBlock out;
        ASSERT_EQ(cap.GetOneValue(out), twn::kSuccess);
        EXPECT_EQ(out.size(), 6u);
        EXPECT_EQ(GlobalFlags(out.get()) & GMEM_MOVEABLE, 0u) << "a shareable fixed block";
        // Declared after the block it locks, so it is destroyed first and the lock ends before the
        // memory is freed.
        tvx::LockedBlock view(out.get());
        EXPECT_EQ(TW_UINT16(view.as<TW_ONEVALUE>()->ItemType), TWTY_INT16);
        EXPECT_EQ(TW_UINT32(view.as<TW_ONEVALUE>()->Item), 0xFFFFu);
        EXPECT_EQ(TvxGlobalLiveBlocks(), before + 1);
    }
    EXPECT_EQ(TvxGlobalLiveBlocks(), before);
}

TEST_F(Capability, ARangeAfterAOneValueGetsAContainerLargeEnough) {
    FakeSource source;
    WTwnCapability cap(source, kCap);
    cap.SetOneValue(TW_ONEVALUE{TWTY_UINT16, 1});
    // A range needs 22 bytes and the one value's block has 6, so writing in place would run past
    // its end.
    TW_RANGE range{TWTY_UINT32, 1, 2, 3, 4, 5};
    ASSERT_EQ(cap.SetRange(range), twn::kSuccess);
    EXPECT_EQ(GlobalSize(cap.Container()), 22u);
    cap.SetOneValue(TW_ONEVALUE{TWTY_UINT16, 9});
    EXPECT_EQ(GlobalSize(cap.Container()), 22u) << "a large enough one is reused";
    EXPECT_EQ(cap.ConType(), TWON_ONEVALUE);
}

TEST_F(Capability, GetReplacesTheOldContainerWithoutLosingIt) {
    FakeSource source;
    source.getBytes = ContainerBytes().u16(TWTY_UINT16).u32(TWPT_GRAY).bytes;
    size_t before = TvxGlobalLiveBlocks();
    {
        WTwnCapability cap(source, kCap);
        // The wrapper must hold a block of its own before Get, otherwise there would be nothing to
        // lose when the source's container takes its place.
        cap.SetRange(TW_RANGE{TWTY_UINT32, 1, 2, 3, 4, 5});
        ASSERT_EQ(cap.Get(), twn::kSuccess);
        EXPECT_EQ(cap.ConType(), TWON_ONEVALUE);
        EXPECT_EQ(TvxGlobalLiveBlocks(), before + 1) << "only the source's container is held";
    }
    EXPECT_EQ(TvxGlobalLiveBlocks(), before);
}

TEST_F(Capability, OutOfMemoryKeepsTheContainerItHad) {
    FakeSource source;
    WTwnCapability cap(source, kCap);
    ASSERT_EQ(cap.SetOneValue(TW_ONEVALUE{TWTY_UINT16, 7}), twn::kSuccess);
    HGLOBAL held = cap.Container();
    // Three UINT32 items need 3 * 4 + 8 = 20 bytes. The 6-byte block cannot be reused, so the call
    // has to allocate and meets the injected failure.
    Sample s = sample(TWON_ARRAY, TWTY_UINT32);
    TvxFaultFailNth(TVX_FAULT_GLOBAL_ALLOC, 1, FALSE);
    EXPECT_EQ(set_container(cap, TWON_ARRAY, s.record), twn::kOutOfMemory);
    EXPECT_EQ(cap.ConType(), TWON_ONEVALUE);
    // The same handle and the same kind: the new block must be obtained before the old one is
    // given up.
    EXPECT_EQ(cap.Container(), held);
    GlobalBlock out;
    // The fault is armed again for the copying method, which allocates a block for its caller.
    TvxFaultFailNth(TVX_FAULT_GLOBAL_ALLOC, 1, FALSE);
    EXPECT_EQ(cap.GetOneValue(out), twn::kOutOfMemory);
}

TEST_F(Capability, AdoptTakesTheIdAndLeavesNoContainerWhenTheOtherHasNone) {
    FakeSource source;
    WTwnCapability cap(source, kCap);
    cap.SetOneValue(TW_ONEVALUE{TWTY_UINT16, 1});
    // A null container is a valid thing to adopt: the call succeeds, the id changes and the old
    // container is dropped.
    TW_CAPABILITY other{ICAP_UNITS, TWON_DONTCARE16, nullptr};
    EXPECT_EQ(cap.Adopt(other), twn::kSuccess);
    EXPECT_EQ(cap.CapabilityId(), ICAP_UNITS);
    EXPECT_EQ(cap.Container(), nullptr);
    EXPECT_EQ(cap.ConType(), TW_UINT16(TWON_DONTCARE16));
}

// ---- result codes of Get and Set

// A test name from a row's description.
template <typename Row> std::string described(const ::testing::TestParamInfo<Row> &p) {
    std::string name;
    // Test names allow letters, digits and underscores, so "get low memory" becomes
    // get_low_memory. Descriptions must still differ after this. The cast is needed because
    // isalnum is undefined for negative char values.
    for (const char *c = p.param.what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// The condition is what the source's status query reports, and statusRc is the return code of that
// query itself. Both matter only when rc is TWRC_FAILURE.
struct Answer {
    const char *what;
    TW_UINT16 message; // MSG_GET or MSG_SET
    TW_UINT16 rc;
    TW_UINT16 condition;
    TW_UINT16 statusRc;
    int expected;
};
// googletest finds this by argument lookup and prints the description instead of the structure's
// raw bytes.
void PrintTo(const Answer &a, std::ostream *os) {
    *os << a.what;
}

class SourceAnswer : public PlatformTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(SourceAnswer, TurnsIntoAResultCode) {
    const Answer &a = GetParam();
    FakeSource source;
    source.condition = a.condition;
    source.statusRc = a.statusRc;
    WTwnCapability cap(source, kCap);
    if (a.message == MSG_GET) {
        source.getRc = a.rc;
        EXPECT_EQ(cap.Get(), a.expected);
        return;
    }
    source.setRc = a.rc;
    // The failure also makes the read-back visible: rows that trigger one end in kReadBackFailed,
    // and rows that do not keep the code of the Set itself.
    source.getRc = TWRC_FAILURE; // a read-back fails
    // Set sends the container the wrapper holds, so it needs one first.
    cap.SetOneValue(TW_ONEVALUE{TWTY_UINT16, TWPT_RGB});
    EXPECT_EQ(cap.Set(), a.expected);
}

constexpr TW_UINT16 kGet = MSG_GET, kSet = MSG_SET, kFail = TWRC_FAILURE, kOk = TWRC_SUCCESS;

// The same answer can mean different things in the two directions. Low memory is kOutOfMemory for
// Get but kUnexpected for Set, and TWRC_CHECKSTATUS is unexpected for Get but starts a read-back
// after Set. A status query that fails gives kStatusFailed, while one with an odd return code
// gives kUnexpected.
INSTANTIATE_TEST_SUITE_P(
    GetAndSet, SourceAnswer,
    ::testing::Values(
        Answer{"get low memory", kGet, kFail, TWCC_LOWMEMORY, kOk, twn::kOutOfMemory},
        Answer{"get bad capability", kGet, kFail, TWCC_BADCAP, kOk, twn::kNegotiationFailed},
        Answer{"get unsupported", kGet, kFail, TWCC_CAPUNSUPPORTED, kOk, twn::kNegotiationFailed},
        Answer{"get bad operation", kGet, kFail, TWCC_CAPBADOPERATION, kOk,
               twn::kNegotiationFailed},
        Answer{"get capability sequence", kGet, kFail, TWCC_CAPSEQERROR, kOk,
               twn::kNegotiationFailed},
        Answer{"get sequence", kGet, kFail, TWCC_SEQERROR, kOk, twn::kWrongState},
        Answer{"get bad destination", kGet, kFail, TWCC_BADDEST, kOk, twn::kBadDestination},
        Answer{"get operation error", kGet, kFail, TWCC_OPERATIONERROR, kOk, twn::kOperationError},
        Answer{"get bummer", kGet, kFail, TWCC_BUMMER, kOk, twn::kUnexpected},
        Answer{"get status query fails", kGet, kFail, 0, kFail, twn::kStatusFailed},
        Answer{"get status query odd", kGet, kFail, 0, TWRC_CANCEL, twn::kUnexpected},
        Answer{"get cancel", kGet, TWRC_CANCEL, 0, kOk, twn::kUnexpected},
        Answer{"get check status", kGet, TWRC_CHECKSTATUS, 0, kOk, twn::kUnexpected},
        Answer{"set success", kSet, kOk, 0, kOk, twn::kSuccess},
        Answer{"set bad value reads back", kSet, kFail, TWCC_BADVALUE, kOk, twn::kReadBackFailed},
        Answer{"set check status reads back", kSet, TWRC_CHECKSTATUS, 0, kOk, twn::kReadBackFailed},
        Answer{"set low memory", kSet, kFail, TWCC_LOWMEMORY, kOk, twn::kUnexpected},
        Answer{"set bad capability", kSet, kFail, TWCC_BADCAP, kOk, twn::kNegotiationFailed},
        Answer{"set unsupported", kSet, kFail, TWCC_CAPUNSUPPORTED, kOk, twn::kNegotiationFailed},
        Answer{"set sequence", kSet, kFail, TWCC_SEQERROR, kOk, twn::kWrongState},
        Answer{"set bad destination", kSet, kFail, TWCC_BADDEST, kOk, twn::kBadDestination},
        Answer{"set operation error", kSet, kFail, TWCC_OPERATIONERROR, kOk, twn::kOperationError},
        Answer{"set status query fails", kSet, kFail, 0, kFail, twn::kStatusFailed},
        Answer{"set cancel", kSet, TWRC_CANCEL, 0, kOk, twn::kUnexpected}),
    described<Answer>);

// RGB is requested and the source settles on gray. Set reports success, so a caller learns of the
// change only by reading the value afterwards.
TEST_F(Capability, CheckStatusLeavesTheSourcesOwnValue) {
    FakeSource source;
    source.setRc = TWRC_CHECKSTATUS;
    source.getBytes = ContainerBytes().u16(TWTY_UINT16).u32(TWPT_GRAY).bytes;
    WTwnCapability cap(source, kCap);
    cap.SetOneValue(TW_ONEVALUE{TWTY_UINT16, TWPT_RGB});
    ASSERT_EQ(cap.Set(), twn::kSuccess);
    GlobalBlock out;
    ASSERT_EQ(cap.GetOneValue(out), twn::kSuccess);
    EXPECT_EQ(TW_UINT32(tvx::LockedBlock(out.get()).as<TW_ONEVALUE>()->Item), TW_UINT32(TWPT_GRAY));
}

// ---- containers that fail the checks

struct BadContainer {
    const char *what;
    TW_UINT16 kind;
    std::vector<uint8_t> record;
    SIZE_T blockBytes; // 0: the record's size
};
void PrintTo(const BadContainer &b, std::ostream *os) {
    *os << b.what;
}

std::vector<BadContainer> bad_containers() {
    // Type and count, the 6-byte start of an array. The enumeration helper below adds the two
    // indexes and makes 14 bytes.
    auto list = [](TW_UINT16 type, TW_UINT32 count) {
        return ContainerBytes().u16(type).u32(count);
    };
    auto enumeration = [](TW_UINT16 type, TW_UINT32 n, TW_UINT32 cur, TW_UINT32 def) {
        return ContainerBytes().u16(type).u32(n).u32(cur).u32(def);
    };
    // The counts are chosen around the size check. Five 2-byte items need 10 bytes and find 8; two
    // STR255 items of 256 bytes need 512 and find 511. The huge counts would wrap in 32-bit
    // arithmetic: 0xFFFFFFFF * 4 + 8 leaves 4, and 2^31 frames of 16 bytes leave 0, both small
    // enough to pass. Indexes count from 0, so 2 is already outside two items, and an empty
    // enumeration has no valid index at all.
    return {
        {"one value in 4 bytes", TWON_ONEVALUE, ContainerBytes().u16(TWTY_UINT16).u16(1).bytes, 0},
        {"range in 20 bytes", TWON_RANGE, ContainerBytes().u16(TWTY_UINT32).fill(18, 1).bytes, 0},
        {"array shorter than its header", TWON_ARRAY, ContainerBytes().u16(TWTY_UINT8).bytes, 0},
        {"array of 5 items in room for 4", TWON_ARRAY, list(TWTY_UINT16, 5).fill(8, 1).bytes, 0},
        {"array counting 2^32 - 1 items", TWON_ARRAY,
         list(TWTY_UINT32, 0xFFFFFFFF).fill(8, 1).bytes, 0},
        {"array of strings one short", TWON_ARRAY, list(TWTY_STR255, 2).fill(511, 1).bytes, 0},
        {"enumeration shorter than its header", TWON_ENUMERATION, list(TWTY_UINT16, 1).u16(0).bytes,
         0},
        {"enumeration of 3 items in room for 2", TWON_ENUMERATION,
         enumeration(TWTY_UINT16, 3, 0, 0).fill(4, 1).bytes, 0},
        {"enumeration counting 2^31 items", TWON_ENUMERATION,
         enumeration(TWTY_FRAME, 0x80000000, 0, 0).fill(16, 1).bytes, 0},
        {"current index past the items", TWON_ENUMERATION,
         enumeration(TWTY_UINT16, 2, 2, 0).fill(4, 1).bytes, 0},
        {"default index past the items", TWON_ENUMERATION,
         enumeration(TWTY_UINT16, 2, 0, 7).fill(4, 1).bytes, 0},
        {"enumeration without items", TWON_ENUMERATION, enumeration(TWTY_UINT16, 0, 0, 0).bytes, 0},
        {"unknown container kind", 7, ContainerBytes().u16(TWTY_UINT16).u32(1).bytes, 0},
    };
}

class RefusedContainer : public PlatformTest, public ::testing::WithParamInterface<BadContainer> {};

// The read-back itself succeeds and it is the adoption that is refused. Set then gives kUnexpected
// instead of kReadBackFailed, and the wrapper keeps the RGB value it sent.
TEST_P(RefusedContainer, IsNotAdoptedAndTheWrapperKeepsItsValue) {
    const BadContainer &bad = GetParam();
    FakeSource source;
    source.setRc = TWRC_CHECKSTATUS;
    source.getConType = bad.kind;
    source.getBytes = bad.record;
    source.getBlockBytes = bad.blockBytes;
    size_t before = TvxGlobalLiveBlocks();
    {
        // The inner scope destroys the wrapper before the final count, so its own block does not
        // hide a leaked one.
        WTwnCapability cap(source, kCap);
        cap.SetOneValue(TW_ONEVALUE{TWTY_UINT16, TWPT_RGB});
        EXPECT_EQ(cap.Set(), twn::kUnexpected);
        EXPECT_EQ(cap.ConType(), TWON_ONEVALUE);
        GlobalBlock out;
        ASSERT_EQ(cap.GetOneValue(out), twn::kSuccess);
        EXPECT_EQ(TW_UINT32(tvx::LockedBlock(out.get()).as<TW_ONEVALUE>()->Item),
                  TW_UINT32(TWPT_RGB));
    }
    EXPECT_EQ(TvxGlobalLiveBlocks(), before) << "the refused container is freed";
}

TEST_P(RefusedContainer, IsNotCopiedOutAfterAGet) {
    const BadContainer &bad = GetParam();
    FakeSource source;
    source.getConType = bad.kind;
    source.getBytes = bad.record;
    source.getBlockBytes = bad.blockBytes;
    WTwnCapability cap(source, kCap);
    // Get only takes over the container and succeeds even for a malformed one. Size, count and
    // indexes are checked when a copy is requested.
    ASSERT_EQ(cap.Get(), twn::kSuccess);
    GlobalBlock out;
    // The kind is compared before the content. Ranges, arrays and the unknown kind therefore give
    // kWrongContainer, and the malformed content is reported only by the method that matches the
    // kind.
    if (bad.kind == TWON_ONEVALUE)
        EXPECT_EQ(cap.GetOneValue(out), twn::kUnexpected);
    else if (bad.kind == TWON_ENUMERATION)
        EXPECT_EQ(cap.GetEnumeration(out), twn::kUnexpected);
    else
        EXPECT_EQ(cap.GetEnumeration(out), twn::kWrongContainer);
    EXPECT_FALSE(out);
}

INSTANTIATE_TEST_SUITE_P(FromTheSource, RefusedContainer, ::testing::ValuesIn(bad_containers()),
                         described<BadContainer>);

} // namespace
