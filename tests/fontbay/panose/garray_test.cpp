// The growable array: where its elements live, how far it grows, snapshots, its file form
// against damaged bytes, and the locks and blocks it leaves behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "fontbay/panose/garray.h"
#include "tvxplat/memory.h"
#include "tvxplat/testing.h"

namespace {

using Counts = std::vector<uint16_t>;

// Copies the counts into a vector, so a test can keep the state from before a change and compare
// it with the array afterwards.
Counts in_use(const GArray &a) {
    return Counts(std::begin(a.inUse), std::end(a.inUse));
}
Counts allocated(const GArray &a) {
    return Counts(std::begin(a.allocated), std::end(a.allocated));
}

// A failed read returns a value that no test stores, so the comparison in the caller fails too
// instead of matching a leftover zero.
uint32_t value_at(const GArray &a, uint16_t i) {
    uint32_t v = 0xDEADBEEF;
    EXPECT_TRUE(a.read(i, &v)) << "element " << i;
    return v;
}

// Every block of the array has the lock count `locks`.
void expect_locks(const GArray &a, UINT locks, const std::string &step) {
    // Blocks that were never made are skipped. Backups must have no lock whatever count is
    // expected of the blocks, since locking an array covers its live blocks only.
    for (size_t b = 0; b < kGArrayBlocks; ++b) {
        if (a.blocks[b]) {
            EXPECT_EQ(TvxGlobalLockCount(a.blocks[b]), locks) << step << ", block " << b;
        }
        if (a.backups[b]) {
            EXPECT_EQ(TvxGlobalLockCount(a.backups[b]), 0u) << step << ", backup " << b;
        }
    }
}

// Every test also checks for leaks: arrays made through own() or values() are freed in TearDown,
// and the number of live blocks must then equal the number before the test. An array declared in a
// test body is not covered and has to end up without blocks.
class GArrayTest : public tvx::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        liveBefore_ = TvxGlobalLiveBlocks();
    }
    void TearDown() override {
        for (GArray *a : arrays_)
            a->free_blocks();
        EXPECT_EQ(TvxGlobalLiveBlocks(), liveBefore_) << "every block is freed with its array";
        PlatformTest::TearDown();
    }
    // An array of 4-byte values, `capacity` per block, freed at the end of the test.
    GArray &values(uint16_t capacity, uint16_t initial = 1) {
        // init returns the number of elements it reserved, 0 on failure. Reserved elements are
        // allocated but not in use, so count() still starts at 0.
        auto &a = own();
        EXPECT_EQ(a.init(kGArrayFontRecords, sizeof(uint32_t), initial, capacity), initial);
        return a;
    }
    // The arrays live in a deque because adding at its end leaves references to earlier elements
    // valid. A vector could move them and break the references that tests hold.
    GArray &own() {
        arrays_.push_back(&store_.emplace_back());
        return *arrays_.back();
    }
    static void append_values(GArray &a, uint32_t from, uint32_t to) {
        // The fatal assertion leaves only this helper, not the test that called it, so the test
        // goes on with fewer elements.
        for (uint32_t v = from; v < to; ++v)
            ASSERT_EQ(a.append(&v), PanoseError::None) << v;
    }
    // Appends values from `from` on until every reserved element is in use; returns the next.
    static uint32_t use_reserved(GArray &a, uint32_t from) {
        // Sums the allocated counts of all four blocks. While count() is below that sum an append
        // needs no new memory.
        auto reserved = [&] {
            size_t n = 0;
            for (size_t b = 0; b < kGArrayBlocks; ++b)
                n += a.allocated[b];
            return n;
        };
        while (a.count() < reserved())
            EXPECT_EQ(a.append(&from), PanoseError::None) << from++;
        return from;
    }

    size_t liveBefore_ = 0;

private:
    std::vector<GArray *> arrays_;
    std::deque<GArray> store_;
};

TEST_F(GArrayTest, ElementsLiveInTheirBlockAtTheirPosition) {
    // With four elements to a block, index i lives in block i / 4 at position i % 4, so ten values
    // fill the blocks 4, 4, 2 and 0.
    GArray &a = values(4);
    std::vector<uint16_t> indices;
    for (uint32_t v = 0; v < 10; ++v) {
        uint16_t index = 0;
        ASSERT_EQ(a.append(&v, &index), PanoseError::None);
        indices.push_back(index);
    }
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(in_use(a), (Counts{4, 4, 2, 0}));
    EXPECT_EQ(a.count(), 10);
    EXPECT_EQ(a.index_bound(), 10);
    for (uint16_t i = 0; i < 10; ++i)
        EXPECT_EQ(value_at(a, i), i);
    EXPECT_FALSE(a.exists(10));
    EXPECT_EQ(a.next(9), kGArrayNoIndex);

    // Removing from the first block moves only that block's elements.
    ASSERT_TRUE(a.remove(1));
    // Block 0 held 0, 1, 2, 3 and now holds 0, 2, 3, so index 3 is vacant while index 4 still
    // names the first element of block 1. From here on the indices have a gap, so a walk must use
    // next() and not count up to count().
    EXPECT_EQ(in_use(a), (Counts{3, 4, 2, 0}));
    EXPECT_EQ(value_at(a, 1), 2u);
    EXPECT_EQ(value_at(a, 2), 3u);
    EXPECT_FALSE(a.exists(3));
    EXPECT_EQ(value_at(a, 4), 4u) << "the second block keeps its indices";
    EXPECT_EQ(a.next(2), 4) << "the walk skips the vacated position";
    ASSERT_TRUE(a.lock());
    // Starts at 1 so that the 0 found afterwards must have come from the slot.
    uint32_t vacated = 1;
    std::memcpy(&vacated, a.element(3), sizeof vacated);
    a.unlock();
    EXPECT_EQ(vacated, 0u) << "the vacated slot is zeroed";

    // The next append fills the first block that has room below its allocated count.
    uint32_t v = 100;
    uint16_t index = 0;
    ASSERT_EQ(a.append(&v, &index), PanoseError::None);
    // The new element takes the gap at 3 and not index 10 at the end. Elements are therefore not
    // in order of insertion once something has been removed.
    EXPECT_EQ(index, 3);
    EXPECT_EQ(value_at(a, 3), 100u);
}

TEST_F(GArrayTest, WritesAnywhereBelowTheAllocatedCount) {
    GArray &a = values(4, 3);
    uint32_t v = 7;
    // Three slots are reserved and none is in use. A write into a reserved slot succeeds without
    // bringing it into use, so the appends below later replace the 7 at index 2. Index 3 is
    // refused although a block could hold four.
    EXPECT_TRUE(a.write(2, &v)) << "reserved but not in use";
    EXPECT_FALSE(a.exists(2));
    EXPECT_FALSE(a.write(3, &v)) << "not allocated";
    EXPECT_EQ(a.modified, 1u);
    append_values(a, 0, 3);
    EXPECT_EQ(value_at(a, 2), 2u);
}

TEST_F(GArrayTest, InitReservesAcrossTheFourBlocksAndNoMore) {
    // Ten elements at four to a block take 4 + 4 + 2.
    GArray &a = values(4, 10);
    EXPECT_EQ(allocated(a), (Counts{4, 4, 2, 0}));
    EXPECT_EQ(a.count(), 0);
    GArray &b = own();
    // Four blocks of four hold 16, so 17 cannot fit. The request fails as a whole: nothing is
    // reserved for the part that would have fitted.
    EXPECT_EQ(b.init(kGArrayFontRecords, 4, 17, 4), 0) << "more than four blocks' worth";
    EXPECT_EQ(allocated(b), (Counts{0, 0, 0, 0}));
    EXPECT_EQ(b.blocks[0], nullptr);
}

// Appends reserve two elements at a time but never give up a slot that is left: a list holds
// four full blocks, up to the 16384 elements any list reports.
TEST_F(GArrayTest, GrowsToItsLimitAndNoFurther) {
    const struct Case {
        const char *name;
        // The limit is four times the capacity, but at most 16384. Blocks of 256 give 1024, while
        // blocks of 8000 would give 32000 and stop at 16384. Blocks of 5 give 20, which forces the
        // step of two to split across a block's end.
        uint16_t elementSize, capacity, limit;
    } cases[] = {
        {"font records", 96, 4096, 16384},
        {"exceptions", 193, 256, 1024},
        {"spellings", 128, 256, 1024},
        {"blocks of 512", 96, 512, 2048},
        {"blocks above the element limit", 8, 8000, 16384},
        {"blocks of an odd size", 8, 5, 20},
    };
    for (const auto &c : cases) {
        GArray &a = own();
        ASSERT_EQ(a.init(kGArrayFontRecords, c.elementSize, 1, c.capacity), 1) << c.name;
        std::vector<uint8_t> element(c.elementSize, 0);
        for (uint32_t i = 0; i < c.limit; ++i) {
            // The running number goes into the first four bytes. The smallest element here has 8
            // bytes, so it fits every case.
            std::memcpy(element.data(), &i, sizeof i);
            ASSERT_EQ(a.append(element.data()), PanoseError::None) << c.name << ", element " << i;
        }
        EXPECT_EQ(a.count(), c.limit) << c.name;
        const Counts usedBefore = in_use(a), allocatedBefore = allocated(a);
        // Cleared so that a refused append which still marked the array as changed would be
        // noticed.
        a.modified = 0;
        EXPECT_EQ(a.append(element.data()), PanoseError::ListFull) << c.name;
        EXPECT_EQ(in_use(a), usedBefore) << c.name << ": unchanged";
        EXPECT_EQ(allocated(a), allocatedBefore) << c.name << ": unchanged";
        EXPECT_EQ(a.modified, 0u) << c.name;
        EXPECT_EQ(a.reserve(1), PanoseError::ListFull) << c.name;
        uint32_t last = 0;
        // The last accepted element must still hold its own number, which shows that the refused
        // append did not overwrite it.
        ASSERT_TRUE(a.read(uint16_t(c.limit - 1), element.data())) << c.name;
        std::memcpy(&last, element.data(), sizeof last);
        EXPECT_EQ(last, c.limit - 1u) << c.name;
    }
}

TEST_F(GArrayTest, AFailedAllocationLeavesTheArrayAsItWas) {
    GArray &a = values(4);
    append_values(a, 0, 5);
    // With no reserved slot left, the append below must allocate, so the armed fault really
    // strikes it.
    const uint32_t n = use_reserved(a, 5);
    const Counts before = in_use(a);
    TvxFaultFailNth(TVX_FAULT_GLOBAL_ALLOC, 1, FALSE);
    uint32_t v = 99;
    EXPECT_EQ(a.append(&v), PanoseError::NoMemory);
    EXPECT_EQ(in_use(a), before);
    for (uint16_t i = 0; i < n; ++i)
        EXPECT_EQ(value_at(a, i), i);
    EXPECT_EQ(a.append(&v), PanoseError::None) << "the next allocation works again";
}

TEST_F(GArrayTest, RestorePutsBackWhatTheSnapshotSaw) {
    GArray &a = values(4);
    append_values(a, 0, 3);
    // Cleared before the snapshot, so the 0 checked after the restore must come from the snapshot:
    // every change in between sets the flag.
    a.modified = 0;
    // Counted before the backup exists. Equality at the end therefore shows that the restore
    // leaves neither the backup nor the blocks made since.
    const size_t liveBeforeSnapshot = TvxGlobalLiveBlocks();
    ASSERT_EQ(a.snapshot(), kPanoseSuccess);
    const Counts used = in_use(a), reserved = allocated(a);

    // Three values plus six make nine, more than the four that block 0 holds. Together with the
    // removal and the write below, the restore has to undo changed counts, moved elements and
    // overwritten data.
    append_values(a, 10, 16); // into a second block
    ASSERT_TRUE(a.remove(0));
    uint32_t v = 77;
    ASSERT_TRUE(a.write(1, &v));
    ASSERT_NE(a.blocks[1], nullptr);
    expect_locks(a, 0, "after the changes");

    ASSERT_TRUE(a.restore());
    EXPECT_EQ(in_use(a), used);
    EXPECT_EQ(allocated(a), reserved);
    EXPECT_EQ(a.blocks[1], nullptr) << "the block made after the snapshot is gone";
    for (uint16_t i = 0; i < 3; ++i)
        EXPECT_EQ(value_at(a, i), i);
    EXPECT_EQ(a.modified, 0u);
    EXPECT_EQ(TvxGlobalLiveBlocks(), liveBeforeSnapshot);
    // The first restore uses the snapshot up. The second reports failure and leaves the three
    // elements alone.
    EXPECT_FALSE(a.restore()) << "one snapshot restores once";
    EXPECT_EQ(a.count(), 3);
}

TEST_F(GArrayTest, RestorePutsBackTheModifiedFlagTheSnapshotSaw) {
    for (uint32_t before : {0u, 1u}) {
        GArray &a = values(4);
        append_values(a, 0, 2);
        // With 0 the restore must clear the flag that the append set. With 1 it must not clear it,
        // or an earlier unsaved change would be lost at the next save.
        a.modified = before;
        ASSERT_EQ(a.snapshot(), kPanoseSuccess);
        append_values(a, 5, 6);
        ASSERT_TRUE(a.restore());
        EXPECT_EQ(a.modified, before) << "a change kept before the snapshot stays to be saved";
    }
}

TEST_F(GArrayTest, ALockHolderLeavesAnArrayLockedFurtherOutAsItIs) {
    GArray &a = values(4);
    append_values(a, 0, 2);
    ASSERT_TRUE(a.lock());
    {
        // The holder counts as successful although it took no lock itself. Its destructor has to
        // remember that, or the end of this scope would unlock the array under the outer holder,
        // whose element addresses would stop being valid.
        GArrayLock inner(a);
        EXPECT_TRUE(inner) << "the array is at hand";
    }
    EXPECT_TRUE(a.is_locked()) << "the outer lock still holds";
    a.unlock();
    {
        // Here the array is unlocked, so the holder takes the lock itself and gives it back at the
        // end of the scope.
        GArrayLock own(a);
        EXPECT_TRUE(own);
        EXPECT_TRUE(a.is_locked());
    }
    EXPECT_FALSE(a.is_locked());
}

TEST_F(GArrayTest, DiscardKeepsTheChanges) {
    GArray &a = values(4);
    append_values(a, 0, 3);
    const uint32_t n = use_reserved(a, 3);
    const size_t live = TvxGlobalLiveBlocks();
    ASSERT_EQ(a.snapshot(), kPanoseSuccess);
    EXPECT_EQ(TvxGlobalLiveBlocks(), live + 1) << "one backup of the one block";
    uint32_t v = 50;
    ASSERT_EQ(a.append(&v), PanoseError::None);
    // Counted after the append, which may have made a block of its own, and with the backup still
    // there. Discarding then has to free exactly that one backup.
    const size_t grown = TvxGlobalLiveBlocks();
    a.discard();
    EXPECT_EQ(TvxGlobalLiveBlocks(), grown - 1);
    EXPECT_EQ(a.count(), n + 1);
    // A discarded snapshot cannot be restored, and the attempt must not undo the append.
    EXPECT_FALSE(a.restore());
    EXPECT_EQ(a.count(), n + 1);
    EXPECT_EQ(value_at(a, uint16_t(n)), 50u);
}

TEST_F(GArrayTest, ASnapshotWithoutMemoryKeepsNoHalfCopy) {
    GArray &a = values(4);
    append_values(a, 0, 6); // two blocks
    const size_t live = TvxGlobalLiveBlocks();
    // The first block's backup succeeds and the second fails. The finished backup has to be freed
    // again, otherwise a later restore could bring back half an array.
    TvxFaultFailNth(TVX_FAULT_GLOBAL_ALLOC, 2, FALSE);
    EXPECT_EQ(a.snapshot(), kPanoseOutOfMemory);
    EXPECT_EQ(TvxGlobalLiveBlocks(), live);
    EXPECT_FALSE(a.restore());
    EXPECT_EQ(a.count(), 6);
}

// ---- the file form

// A record of the file tests: two text fields and a byte, 64 bytes in all.
constexpr uint16_t kNoteSize = 64;
// The fields leave no gap: the title covers bytes 0 to 39, the tag 40 to 62 and the kind byte 63.
constexpr size_t kTitleAt = 0, kTitleSize = 40, kTagAt = 40, kTagSize = 23, kKindAt = 63;
// Only the text fields are listed. The reader terminates what is named here, so the kind byte must
// stay out of it.
constexpr GArrayCharField kNoteText[] = {{kTitleAt, kTitleSize}, {kTagAt, kTagSize}};
// The reader compares a file's type, element size and capacity with this layout before it accepts
// any element.
constexpr GArrayLayout kNotes = {kGArrayExceptions, kNoteSize, 256, kNoteText};

// Reads up to the first zero byte, so it may only be used on a record whose title is terminated.
std::string title_of(const uint8_t *note) {
    return std::string(reinterpret_cast<const char *>(note + kTitleAt));
}

GArray &fill_notes(GArray &a, int count) {
    // Type, size and capacity come from the layout. An array made with other values could be
    // written but would be refused on reading.
    EXPECT_EQ(a.init(kNotes.type, kNoteSize, 1, kNotes.capacity), 1);
    for (int i = 0; i < count; ++i) {
        uint8_t note[kNoteSize] = {};
        std::snprintf(reinterpret_cast<char *>(note + kTitleAt), kTitleSize, "Title %d", i);
        std::snprintf(reinterpret_cast<char *>(note + kTagAt), kTagSize, "tag %d", i);
        note[kKindAt] = uint8_t(i % 3);
        EXPECT_EQ(a.append(note), PanoseError::None);
    }
    return a;
}

std::vector<uint8_t> file_form(const GArray &a) {
    tvx::bytes::Writer out;
    EXPECT_GT(a.write_to(out), 0u);
    return out.data();
}

TEST_F(GArrayTest, FileFormRoundTripsBothBlocks) {
    GArray &a = fill_notes(own(), 300);
    // Leaves a gap in block 0, so the round trip has to carry a vacated slot as well as full ones.
    ASSERT_TRUE(a.remove(5));
    const auto bytes = file_form(a);
    // Starting with one reserved element and adding two at a time keeps the total odd: 300 appends
    // reserve 301, which is 256 in the first block and 45 in the second.
    EXPECT_EQ(bytes.size(), kGArrayFileHeaderSize + (256u + 45u) * kNoteSize)
        << "allocated counts, not counts in use";
    for (size_t at = 28; at < 76; ++at)
        ASSERT_EQ(bytes[at], 0) << "handles and addresses are written as zeros, byte " << at;

    auto source = PanoseMemorySource(bytes);
    GArray &b = own();
    ASSERT_EQ(b.read_from(*source, 0, kNotes), bytes.size());
    EXPECT_EQ(in_use(b), in_use(a));
    EXPECT_EQ(allocated(b), allocated(a));
    EXPECT_EQ(b.modified, a.modified);
    EXPECT_EQ(file_form(b), bytes);
    uint8_t note[kNoteSize];
    // Index 256 is the first element of the second block. It still holds "Title 256", because the
    // removal at 5 moved elements only within the first block.
    ASSERT_TRUE(b.read(256, note));
    EXPECT_EQ(title_of(note), "Title 256");
    EXPECT_EQ(note[kKindAt], 256 % 3);
    expect_locks(b, 0, "after reading");
}

TEST_F(GArrayTest, TheReaderRefusesDamagedFileForms) {
    // Three notes use all three allocated elements. The cases patch the header in place: the type
    // at byte 0, the element size at 8, the capacity at 10, four counts in use from 12 and four
    // allocated counts from 20, two bytes each.
    GArray &good = fill_notes(own(), 3);
    const auto bytes = file_form(good);
    const struct Case {
        const char *name;
        void (*damage)(std::vector<uint8_t> &);
    } cases[] = {
        {"another list type", [](auto &b) { b[0] = kGArraySpellings; }},
        {"a type beyond a byte", [](auto &b) { b[1] = 1; }},
        {"font records", [](auto &b) { b[0] = kGArrayFontRecords; }},
        {"another element size", [](auto &b) { tvx::bytes::put_u16(&b[8], 128); }},
        {"element size 0", [](auto &b) { tvx::bytes::put_u16(&b[8], 0); }},
        {"capacity 512", [](auto &b) { tvx::bytes::put_u16(&b[10], 512); }},
        {"capacity 0", [](auto &b) { tvx::bytes::put_u16(&b[10], 0); }},
        {"more in use than allocated", [](auto &b) { tvx::bytes::put_u16(&b[12], 4); }},
        {"a later block more in use", [](auto &b) { tvx::bytes::put_u16(&b[16], 1); }},
        {"more allocated than a block holds",
         [](auto &b) {
             // 257 is one more than the capacity of 256. The data is lengthened to match, so the
             // refusal must come from the capacity rule and not from missing bytes.
             tvx::bytes::put_u16(&b[20], 257);
             b.resize(kGArrayFileHeaderSize + 257 * kNoteSize);
         }},
        {"a block's data cut short", [](auto &b) { b.pop_back(); }},
        {"a second block past the end", [](auto &b) { tvx::bytes::put_u16(&b[22], 1); }},
        {"a header cut short", [](auto &b) { b.resize(kGArrayFileHeaderSize - 1); }},
        {"nothing", [](auto &b) { b.clear(); }},
    };
    for (const auto &c : cases) {
        auto damaged = bytes;
        c.damage(damaged);
        auto source = PanoseMemorySource(damaged);
        const size_t live = TvxGlobalLiveBlocks();
        // Not made through own(), so TearDown does not free it. A refused read therefore has to
        // free whatever it had already allocated and leave the array empty.
        GArray a{};
        EXPECT_EQ(a.read_from(*source, 0, kNotes), 0u) << c.name;
        EXPECT_EQ(TvxGlobalLiveBlocks(), live) << c.name << ": no block kept";
        EXPECT_EQ(a.count(), 0) << c.name;
        EXPECT_EQ(a.blocks[0], nullptr) << c.name;
    }
}

TEST_F(GArrayTest, TheReaderTerminatesEveryTextField) {
    GArray &good = fill_notes(own(), 2);
    // Two notes take two slots of three allocated, so the file holds records 0 and 1 and one
    // reserved slot at the end.
    auto bytes = file_form(good);
    // The first record's texts run to the end of their fields, the reserved slot's too.
    std::fill(bytes.begin() + kGArrayFileHeaderSize,
              bytes.begin() + kGArrayFileHeaderSize + kNoteSize, 'A');
    // Overwrites that reserved slot except for its last byte. It matters because a later append
    // can bring the slot into use.
    std::fill(bytes.end() - kNoteSize, bytes.end() - 1, 'B');
    auto source = PanoseMemorySource(bytes);
    GArray &a = own();
    ASSERT_GT(a.read_from(*source, 0, kNotes), 0u);
    ASSERT_TRUE(a.lock());
    const uint8_t *first = a.element(0);
    // The terminators replace the last byte of each field, offsets 39 and 62 of the record, so a
    // text that filled its field loses one character.
    EXPECT_EQ(first[kTitleAt + kTitleSize - 1], 0);
    EXPECT_EQ(first[kTagAt + kTagSize - 1], 0);
    EXPECT_EQ(first[kKindAt], 'A') << "a byte that is no text stays";
    const uint8_t *reserved = a.element(2);
    ASSERT_NE(reserved, nullptr);
    EXPECT_EQ(reserved[kTitleSize - 1], 0) << "reserved elements too";
    a.unlock();
    uint8_t note[kNoteSize];
    ASSERT_TRUE(a.read(0, note));
    // Of the 40 bytes filled with 'A', 39 remain in front of the terminator.
    EXPECT_EQ(title_of(note), std::string(kTitleSize - 1, 'A'));
}

TEST_F(GArrayTest, ReadsAtTheGivenOffset) {
    GArray &good = fill_notes(own(), 2);
    auto bytes = file_form(good);
    bytes.insert(bytes.begin(), 37, 0xAB);
    auto source = PanoseMemorySource(bytes);
    GArray &a = own();
    // The result counts the bytes of the array alone, without the 37 in front. A caller gets the
    // offset of what follows by adding it to the starting offset.
    EXPECT_EQ(a.read_from(*source, 37, kNotes), bytes.size() - 37);
    EXPECT_EQ(a.count(), 2);
}

// ---- locks

TEST_F(GArrayTest, EveryOperationLeavesTheBlocksUnlocked) {
    // The steps run in order on this one array and build on each other: read(2) needs the elements
    // appended before it, and the restore needs the snapshot of the step before.
    GArray &a = values(4);
    struct Step {
        const char *name;
        void (*run)(GArray &);
    } steps[] = {
        {"append",
         [](GArray &x) {
             uint32_t v = 1;
             x.append(&v);
         }},
        {"appends into a new block",
         [](GArray &x) {
             for (uint32_t v = 0; v < 6; ++v)
                 x.append(&v);
         }},
        {"read",
         [](GArray &x) {
             uint32_t v;
             x.read(2, &v);
         }},
        {"write",
         [](GArray &x) {
             uint32_t v = 3;
             x.write(1, &v);
         }},
        {"remove", [](GArray &x) { x.remove(0); }},
        {"snapshot", [](GArray &x) { x.snapshot(); }},
        {"restore", [](GArray &x) { x.restore(); }},
        {"write to a file",
         [](GArray &x) {
             tvx::bytes::Writer w;
             x.write_to(w);
         }},
        {"lock and unlock",
         [](GArray &x) {
             x.lock();
             x.unlock();
         }},
    };
    for (const auto &s : steps) {
        s.run(a);
        expect_locks(a, 0, s.name);
        EXPECT_FALSE(a.is_locked()) << s.name;
    }
}

TEST_F(GArrayTest, ALockedArrayStaysLockedOnceAsItGrows) {
    GArray &a = values(4);
    append_values(a, 0, 3);
    ASSERT_TRUE(a.lock());
    expect_locks(a, 1, "locked");
    // The refused lock adds nothing to the blocks' counts, so a single unlock is enough however
    // often lock() was tried.
    EXPECT_FALSE(a.lock()) << "locks do not nest";
    expect_locks(a, 1, "after a second lock");
    // Growing a block can move it, so its old address is no longer valid. The array has to lock
    // the moved block and each new one once, as if they had been there when lock() was called.
    append_values(a, 3, 11); // grows block 0 and makes blocks 1 and 2 while locked
    expect_locks(a, 1, "after growing");
    for (uint16_t i = 0; i < 11; ++i) {
        uint32_t v = 0;
        // The address is asked for again on each pass. One kept from before an append may point to
        // where the block used to be.
        ASSERT_NE(a.element(i), nullptr) << i;
        std::memcpy(&v, a.element(i), sizeof v);
        EXPECT_EQ(v, i) << "fresh addresses after the move";
    }
    ASSERT_TRUE(a.remove(4));
    expect_locks(a, 1, "after a removal");
    a.unlock();
    expect_locks(a, 0, "unlocked");
    EXPECT_EQ(a.element(0), nullptr) << "no address while unlocked";
}

TEST_F(GArrayTest, ALockThatFailsWhileGrowingStaysBalanced) {
    GArray &a = values(2);
    append_values(a, 0, 1);
    ASSERT_TRUE(a.lock());
    // Two elements fit a block and one is in use, so the next append grows block 0, and the first
    // lock after that is the one that fails.
    TvxFaultFailNth(TVX_FAULT_GLOBAL_LOCK, 1, FALSE);
    uint32_t v = 5;
    EXPECT_EQ(a.append(&v), PanoseError::None) << "the element goes in through a lock of its own";
    // The grown block has lost its lock while the array still counts as locked. The unlock must
    // skip that block, or one lock too many would be released.
    a.unlock();
    expect_locks(a, 0, "after the failed relock");
    EXPECT_EQ(value_at(a, 1), 5u);

    // The third value goes into block 1, so from here on locking the array takes two locks.
    append_values(a, 2, 3);
    TvxFaultFailNth(TVX_FAULT_GLOBAL_LOCK, 2, FALSE); // the second block's lock
    // Block 0 is already locked when block 1 fails, so lock() has to release it before returning
    // false. A caller that sees false must not call unlock().
    EXPECT_FALSE(a.lock());
    expect_locks(a, 0, "a lock that fails part way");
}

} // namespace
