// Memory blocks and lists: zero fill, locking, leaks, stack order and refused growth.
#include <gtest/gtest.h>

#include <cstring>

#include "tvxplat/faults.h"
#include "tvxplat/memory.h"
#include "tvxplat/testing.h"
#include "tvxplat/utl_testing.h"
#include "tvxutl/list.h"
#include "tvxutl/memman.h"
#include "win32/kernel32.h"

namespace {

// Exercises memory blocks and item lists through their public calls, including handles that are
// already freed and allocations made to fail. Leaks show as differences: a test notes a live
// counter before it creates anything and compares it again at the end. Failures come from a fault
// armed for the next allocation, so the arming call has to stand directly before the call that is
// meant to fail. The two fixtures add nothing to the platform fixture and only group the tests.
class MemoryBlocks : public tvx::testing::PlatformTest {};

TEST_F(MemoryBlocks, AreZeroFilledAndCountedUntilFreed) {
    size_t before = TvxMemmanLiveBlocks();
    MEMHANDLE a = MEMMANAlloc(nullptr, 64);
    MEMHANDLE b = nullptr;
    // The size is 9 * 3 + 12 = 39 bytes, which the loop below checks in full. The call hands back
    // the handle through b and leaves the block locked, so b is later released with
    // MEMMANUnlockFree and not with MEMMANFree.
    auto *p = static_cast<unsigned char *>(MEMMANAllocLock(nullptr, &b, 9 * 3 + 12));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(TvxMemmanLiveBlocks(), before + 2);
    for (int i = 0; i < 39; ++i)
        ASSERT_EQ(p[i], 0) << i;
    auto *q = static_cast<unsigned char *>(MEMMANLock(nullptr, a));
    ASSERT_NE(q, nullptr);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(q[i], 0) << i;

    EXPECT_TRUE(MEMMANUnlock(nullptr, a));
    EXPECT_FALSE(MEMMANUnlock(nullptr, a)); // no lock left
    EXPECT_TRUE(MEMMANFree(nullptr, a));
    EXPECT_EQ(TvxMemmanLiveBlocks(), before + 1);
    EXPECT_TRUE(MEMMANUnlockFree(nullptr, b));
    EXPECT_EQ(TvxMemmanLiveBlocks(), before);
}

TEST_F(MemoryBlocks, LocksNestAndKeepTheirData) {
    MEMHANDLE h = MEMMANAlloc(nullptr, 4);
    auto *p = static_cast<char *>(MEMMANLock(nullptr, h));
    // Four bytes take in the terminator and fill the block exactly, and the string comparison
    // after relocking depends on that terminator.
    std::memcpy(p, "abc", 4);
    // A nested lock gives the same address and raises the count to 2, so it takes two unlocks to
    // balance.
    EXPECT_EQ(MEMMANLock(nullptr, h), p);
    EXPECT_EQ(TvxGlobalLockCount(h), 2u);
    MEMMANUnlock(nullptr, h);
    MEMMANUnlock(nullptr, h);
    EXPECT_STREQ(static_cast<char *>(MEMMANLock(nullptr, h)), "abc");
    EXPECT_TRUE(MEMMANUnlockFree(nullptr, h));
}

TEST_F(MemoryBlocks, RefuseHandlesThatAreNoLiveBlock) {
    MEMHANDLE h = MEMMANAlloc(nullptr, 8);
    ASSERT_TRUE(MEMMANFree(nullptr, h));
    // The stale value in h is reused on purpose: freeing, locking and unlock-freeing it are each
    // refused.
    EXPECT_FALSE(MEMMANFree(nullptr, h));
    EXPECT_EQ(MEMMANLock(nullptr, h), nullptr);
    EXPECT_FALSE(MEMMANUnlockFree(nullptr, h));
    EXPECT_FALSE(MEMMANFree(nullptr, nullptr));
    // This is live global memory that MEMMANAlloc did not hand out. The refusal leaves it with the
    // test, which frees it itself.
    HGLOBAL foreign = GlobalAlloc(GHND, 8);
    EXPECT_FALSE(MEMMANFree(nullptr, foreign));
    GlobalFree(foreign);
}

TEST_F(MemoryBlocks, FailWhenGlobalMemoryFails) {
    size_t before = TvxMemmanLiveBlocks();
    TvxFaultFailNth(TVX_FAULT_GLOBAL_ALLOC, 1, FALSE);
    // Starting from a value other than null shows that the failed call cleared the handle.
    MEMHANDLE h = reinterpret_cast<MEMHANDLE>(1);
    EXPECT_EQ(MEMMANAllocLock(nullptr, &h, 16), nullptr);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(TvxMemmanLiveBlocks(), before);
}

class Lists : public tvx::testing::PlatformTest {};

// Five 4-byte fields make 20 bytes without padding, so items can be compared whole with memcmp.
struct Chunk {
    char id[4];
    uint32_t size;
    char type[4];
    uint32_t offset;
    uint32_t flags;
};

TEST_F(Lists, PopReturnsItemsLastInFirstOutThenMinusOne) {
    HLIST stack = LIST_Ctor(sizeof(Chunk));
    ASSERT_NE(stack, nullptr);
    Chunk riff{{'R', 'I', 'F', 'F'}, 0, {'O', 'V', 'X', 'A'}, 12, 0x20};
    Chunk list{{'L', 'I', 'S', 'T'}, 0, {'u', 'r', 'l', 'l'}, 40, 0x40};
    // Push returns the index of the new item and Pop the index of the one it removed, so two items
    // give 0, 1 and then 1, 0.
    EXPECT_EQ(LIST_Push(stack, &riff), 0);
    EXPECT_EQ(LIST_Push(stack, &list), 1);
    EXPECT_EQ(LISTSize(stack), 2);
    Chunk out{};
    EXPECT_EQ(LIST_Pop(stack, &out), 1);
    EXPECT_EQ(std::memcmp(&out, &list, sizeof out), 0);
    EXPECT_EQ(LIST_Pop(stack, &out), 0);
    EXPECT_EQ(out.offset, 12u);
    EXPECT_EQ(LIST_Pop(stack, &out), -1);
    EXPECT_EQ(LISTSize(stack), 0);
    LIST_Dtor(stack);
}

TEST_F(Lists, GetIthReadsByIndexAcrossGrowth) {
    size_t before = TvxUtlLiveLists();
    HLIST ids = LIST_Ctor(4);
    for (int32_t i = 0; i < 100; ++i) {
        // The index goes in the high half and the index plus one in the low half, so a read from a
        // wrong slot shows. Item 57 holds 57 * 65536 + 58 = 3735610.
        int32_t id = (i << 16) | (i + 1);
        ASSERT_EQ(LIST_Push(ids, &id), i);
    }
    EXPECT_EQ(LISTSize(ids), 100);
    int32_t got = 0;
    ASSERT_TRUE(LISTGetIth(ids, 57, &got));
    EXPECT_EQ(got, (57 << 16) | 58);
    EXPECT_FALSE(LISTGetIth(ids, 100, &got));
    EXPECT_FALSE(LISTGetIth(ids, -1, &got));
    EXPECT_EQ(TvxUtlLiveLists(), before + 1);
    LIST_Dtor(ids);
    EXPECT_EQ(TvxUtlLiveLists(), before);
}

TEST_F(Lists, AListThatCannotGrowRefusesThePushAndKeepsItsItems) {
    HLIST list = LIST_Ctor(4);
    int32_t v = 1;
    ASSERT_EQ(LIST_Push(list, &v), 0); // the first growth made room for 8
    // The loop fills the remaining seven slots and leaves v at 9, the value that the refused push
    // offers.
    for (v = 2; v <= 8; ++v)
        ASSERT_GE(LIST_Push(list, &v), 0);
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
    EXPECT_EQ(LIST_Push(list, &v), -1);
    EXPECT_EQ(LISTSize(list), 8);
    int32_t last = 0;
    EXPECT_EQ(LIST_Pop(list, &last), 7);
    EXPECT_EQ(last, 8);
    LIST_Dtor(list);
}

TEST_F(Lists, ConstructionFailsCleanly) {
    EXPECT_EQ(LIST_Ctor(0), nullptr);
    EXPECT_EQ(LIST_Ctor(70000), nullptr);
    // A size of 20 is otherwise acceptable, so the null result here comes from the armed fault and
    // not from the size.
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
    EXPECT_EQ(LIST_Ctor(20), nullptr);
}

TEST_F(Lists, UnknownHandlesAreHarmless) {
    HLIST list = LIST_Ctor(4);
    LIST_Dtor(list);
    int32_t v = 5;
    EXPECT_EQ(LIST_Push(list, &v), -1);
    EXPECT_EQ(LIST_Pop(list, &v), -1);
    EXPECT_EQ(LISTSize(list), 0);
    LIST_Dtor(list);
    LIST_Dtor(nullptr);
}

} // namespace
