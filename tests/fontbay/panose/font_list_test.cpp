// The font lists: records added and read through tag lists, what each error does to the list,
// and the end marker that stops every read loop.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "fontbay/panose/font_list.h"
#include "tests/fontbay/panose/panose_test_support.h"
#include "win32/global_block.h"
#include "tvxplat/memory.h"

namespace {

// The number the database holds for Arial-Bold. kGiven below differs from it in every digit after
// the first, so a lookup that wrongly replaced a given number would show.
constexpr PanoseNumber kArialBold = {2, 11, 7, 4, 2, 2, 2, 2, 2, 4};
constexpr PanoseNumber kGiven = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

class FontLists : public panose_test::PanoseEngineTest {
protected:
    void SetUp() override {
        PanoseEngineTest::SetUp();
        open();
        // Taken once the engine is open, so later differences count only the blocks of font lists.
        liveOpen_ = TvxGlobalLiveBlocks();
    }
    void TearDown() override {
        // The list goes before the base class takes down its part, because freeing it needs the
        // engine handle too. A test that frees the list itself must set list_ to null or it would
        // be freed twice.
        if (list_) {
            EXPECT_EQ(PanoseListFree(engine_, list_), kPanoseSuccess);
        }
        PanoseEngineTest::TearDown();
    }
    // Adds a font by name, charset and index, with its number when given.
    uint16_t add(const char *name, uint8_t charset, int32_t index,
                 const PanoseNumber *number = nullptr) {
        // The tag list is variadic: each tag is followed by a pointer to its value, and
        // kPanoseTagEnd closes it. The compiler checks neither the pairing nor the pointer types.
        // Leaving out the number tag, as the second call does, makes the engine look the number up
        // by name.
        if (number)
            return PanoseListAddFont(engine_, &list_, kPanoseTagName, name, kPanoseTagCharset,
                                     &charset, kPanoseTagIndex, &index, kPanoseTagNumber,
                                     number->data(), kPanoseTagEnd);
        return PanoseListAddFont(engine_, &list_, kPanoseTagName, name, kPanoseTagCharset, &charset,
                                 kPanoseTagIndex, &index, kPanoseTagEnd);
    }
    // Gives 0 both for an empty list and for one that cannot be locked, so tests that depend on
    // the difference check the handle as well.
    uint16_t count() {
        PanoseLockedFontList locked(list_);
        return locked ? locked.array().count() : 0;
    }

    HGLOBAL list_ = nullptr;
    size_t liveOpen_ = 0; // the engine's own blocks
};

// The two text buffers must hold the longest stored text and its terminator, 63 and 31 characters
// plus one, since the read is not told their sizes.
struct Read {
    char name[64];
    char secondName[32];
    PanoseNumber number;
    int32_t index, fontWord;
    int16_t distance, status;
    uint8_t charset, flags;
};

// Reads every tag of record i; the next index.
uint16_t read_all(HGLOBAL engine, HGLOBAL list, uint16_t i, Read &r) {
    // Each pointer's type has to suit its tag, since nothing converts it on the way: 32 bits for
    // index and font word, 16 for distance and status, 8 for charset and flags.
    return PanoseListGetFont(engine, list, i, kPanoseTagName, r.name, kPanoseTagSecondName,
                             r.secondName, kPanoseTagNumber, r.number.data(), kPanoseTagIndex,
                             &r.index, kPanoseTagFontWord, &r.fontWord, kPanoseTagDistance,
                             &r.distance, kPanoseTagStatus, &r.status, kPanoseTagCharset,
                             &r.charset, kPanoseTagFlags, &r.flags, kPanoseTagEnd);
}

TEST_F(FontLists, RecordsTakeTheirTagsInAnyOrder) {
    // Both texts are longer than their fields, 80 and 40 characters, and are cut to 63 and 31 to
    // leave room for the terminator.
    const std::string longName(80, 'L'), longSecond(40, 'S');
    uint8_t charset = 238;
    int32_t index = 0x00450007;
    ASSERT_EQ(PanoseListAddFont(engine_, &list_, kPanoseTagSecondName, longSecond.c_str(),
                                kPanoseTagIndex, &index, kPanoseTagName, longName.c_str(),
                                kPanoseTagCharset, &charset, kPanoseTagNumber, kGiven.data(),
                                kPanoseTagEnd),
              kPanoseSuccess);
    Read r{};
    EXPECT_EQ(read_all(engine_, list_, 0, r), kGArrayNoIndex) << "the only record is the last";
    EXPECT_EQ(std::string(r.name), std::string(63, 'L'));
    EXPECT_EQ(std::string(r.secondName), std::string(31, 'S'));
    EXPECT_EQ(r.charset, 238);
    EXPECT_EQ(r.index, 0x00450007);
    EXPECT_EQ(r.number, kGiven);
    EXPECT_EQ(r.flags, 1) << "a new record is permanent";
    EXPECT_EQ(r.fontWord, 0);
    EXPECT_EQ(r.status, 0);
}

TEST_F(FontLists, ANumberNotGivenIsLookedUpByName) {
    // Only the first digit is changed, which is enough to mark the whole number as not looked up
    // yet. The other digits of kGiven must not reach the record.
    PanoseNumber unknownYet = kGiven;
    unknownYet[0] = kPanoseNotLookedUp;
    const struct Case {
        const char *name;
        const PanoseNumber *given;
        PanoseNumber stored;
    } cases[] = {
        {"Arial-Bold", nullptr, kArialBold},
        {"Arial-Bold", &unknownYet, kArialBold},
        {"Arial-Bold", &kGiven, kGiven},
        {"No Such Font", nullptr, kPanoseUnknown},
    };
    // All cases append to the same list, so i is both the case number and the position of the
    // record it made.
    for (uint16_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        ASSERT_EQ(add(c.name, 0, i, c.given), kPanoseSuccess) << i;
        Read r{};
        read_all(engine_, list_, i, r);
        EXPECT_EQ(r.number, c.stored) << i;
    }
}

TEST_F(FontLists, ReadingWalksTheListToItsEndMarker) {
    for (int32_t i = 0; i < 5; ++i)
        ASSERT_EQ(add(("Font " + std::to_string(i)).c_str(), 0, i * 10, &kGiven), kPanoseSuccess);
    std::vector<int32_t> seen;
    // The read of the last record fills the value and returns kGArrayNoIndex in the same call, so
    // the value is used before the loop test. At i = 4 the index is 40 and the next position is
    // already the end marker.
    for (uint16_t i = 0; i != kGArrayNoIndex;) {
        int32_t index = -1;
        const uint16_t next =
            PanoseListGetFont(engine_, list_, i, kPanoseTagIndex, &index, kPanoseTagEnd);
        if (index >= 0)
            seen.push_back(index);
        i = next;
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 10, 20, 30, 40}));
    EXPECT_EQ(TvxGlobalLockCount(list_), 0u);
}

TEST_F(FontLists, ReadsThatFindNoRecordWriteNothing) {
    ASSERT_EQ(add("Arial", 0, 1, &kGiven), kPanoseSuccess);
    // Zero-filled and as large as a list header, so its size cannot give it away. It has to be
    // refused for its contents.
    tvx::GlobalBlock notAList = tvx::GlobalBlock::allocate(GHND, sizeof(GArray));
    HGLOBAL empty = PanoseNewFontList(4);
    const struct Case {
        const char *name;
        HGLOBAL engine, list;
        uint16_t index;
    } cases[] = {
        {"past the last record", engine_, list_, 1},
        {"far past it", engine_, list_, 9000},
        {"an empty list", engine_, empty, 0},
        {"no list", engine_, nullptr, 0},
        {"no engine", nullptr, list_, 0},
        {"a block that is no list", engine_, notAList.get(), 0},
        {"a list for an engine", list_, list_, 0},
    };
    for (const auto &c : cases) {
        // No record holds -7, so it survives only if the read writes nothing.
        int32_t index = -7;
        EXPECT_EQ(
            PanoseListGetFont(c.engine, c.list, c.index, kPanoseTagIndex, &index, kPanoseTagEnd),
            kGArrayNoIndex)
            << c.name;
        EXPECT_EQ(index, -7) << c.name;
    }
    // The fixture frees list_ alone, so this second list has to be freed here.
    PanoseListFree(engine_, empty);
}

TEST_F(FontLists, AnUnknownTagStopsReading) {
    ASSERT_EQ(add("Arial", 3, 1, &kGiven), kPanoseSuccess);
    ASSERT_EQ(add("Arial", 4, 2, &kGiven), kPanoseSuccess);
    uint8_t charset = 0;
    int32_t index = -1;
    // A second record follows, so a normal read of record 0 would return 1. The end marker comes
    // from the unknown tag 3 and makes a read loop stop instead of carrying on past an error.
    EXPECT_EQ(PanoseListGetFont(engine_, list_, 0, kPanoseTagCharset, &charset, 3, &index,
                                kPanoseTagIndex, &index, kPanoseTagEnd),
              kGArrayNoIndex);
    EXPECT_EQ(charset, 3) << "tags before it are read";
    EXPECT_EQ(index, -1) << "tags after it are not";
}

TEST_F(FontLists, TagErrorsFreeTheWholeList) {
    ASSERT_EQ(add("Arial", 0, 1, &kGiven), kPanoseSuccess);
    ASSERT_EQ(add("Arial", 1, 2, &kGiven), kPanoseSuccess);
    const size_t liveWithList = TvxGlobalLiveBlocks();
    ASSERT_EQ(liveWithList, liveOpen_ + 2) << "a list header and one block";
    int32_t index = 3;
    // The bad tag follows a good one, so the record is already partly described when the call
    // fails. The two earlier records go with the list, and the caller's handle is set to null so
    // that it is not used again.
    EXPECT_EQ(PanoseListAddFont(engine_, &list_, kPanoseTagIndex, &index, 3, &index, kPanoseTagEnd),
              kPanoseUnknownTag);
    EXPECT_EQ(list_, nullptr);
    EXPECT_EQ(TvxGlobalLiveBlocks(), liveWithList - 2) << "the header and its block";

    // With list_ at null the call makes a new list, so a caller can simply go on after such an
    // error.
    ASSERT_EQ(add("Arial", 0, 1, &kGiven), kPanoseSuccess);
    EXPECT_EQ(PanoseListAddFont(engine_, &list_, kPanoseTagEnd), kPanoseEmptyTagList);
    EXPECT_EQ(list_, nullptr);
    EXPECT_EQ(PanoseListAddFont(engine_, &list_, kPanoseTagEnd), kPanoseEmptyTagList)
        << "also on a list the call had to make";
    EXPECT_EQ(list_, nullptr);
    EXPECT_EQ(TvxGlobalLiveBlocks(), liveWithList - 2);
}

TEST_F(FontLists, AFailedAppendKeepsTheListAndItsRecords) {
    // Filling the slot reserved when the list was made needs no allocation. The next record does,
    // so the fault strikes that append and not the making of the list.
    ASSERT_EQ(add("Arial", 0, 0, &kGiven), kPanoseSuccess); // the reserved record
    TvxFaultFailNth(TVX_FAULT_GLOBAL_ALLOC, 1, FALSE);
    EXPECT_EQ(add("Arial", 0, 1, &kGiven), PanoseErrorCode(PanoseError::NoMemory));
    ASSERT_NE(list_, nullptr);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(PanoseGetErrorWord(engine_), PanoseErrorCode(PanoseError::NoMemory));
    Read r{};
    read_all(engine_, list_, 0, r);
    EXPECT_STREQ(r.name, "Arial");
    EXPECT_EQ(add("Arial", 0, 2, &kGiven), kPanoseSuccess);
    EXPECT_EQ(count(), 2);
}

TEST_F(FontLists, AFullListSaysSoAndKeepsItsRecords) {
    // The number is passed in so that none of these thousands of appends has to look up a name.
    for (int32_t i = 0; i < kGArrayMaxElements; ++i)
        ASSERT_EQ(add("F", 0, i, &kGiven), kPanoseSuccess) << i;
    // The refused record carries index -1. Reading the last record below finds kGArrayMaxElements
    // - 1 instead, so the refusal overwrote nothing.
    EXPECT_EQ(add("F", 0, -1, &kGiven), PanoseErrorCode(PanoseError::ListFull));
    EXPECT_EQ(PanoseGetErrorWord(engine_), PanoseErrorCode(PanoseError::ListFull));
    EXPECT_EQ(count(), kGArrayMaxElements);
    int32_t index = 0;
    EXPECT_EQ(PanoseListGetFont(engine_, list_, kGArrayMaxElements - 1, kPanoseTagIndex, &index,
                                kPanoseTagEnd),
              kGArrayNoIndex);
    EXPECT_EQ(index, kGArrayMaxElements - 1);
}

TEST_F(FontLists, CallsWithoutAnEngineOrAListHandle) {
    HGLOBAL none = nullptr;
    uint8_t charset = 0;
    EXPECT_EQ(PanoseListAddFont(nullptr, &list_, kPanoseTagCharset, &charset, kPanoseTagEnd),
              kPanoseFailure);
    EXPECT_EQ(list_, nullptr);
    // Locking the engine is the first lock the call takes. With a null list handle the result is
    // the out-of-memory code, not the general failure that a missing engine gives.
    TvxFaultFailNth(TVX_FAULT_GLOBAL_LOCK, 1, FALSE);
    EXPECT_EQ(PanoseListAddFont(engine_, &none, kPanoseTagCharset, &charset, kPanoseTagEnd),
              kPanoseOutOfMemory)
        << "an engine that cannot be locked";
    TvxFaultFailNth(TVX_FAULT_GLOBAL_ALLOC, 1, FALSE);
    EXPECT_EQ(PanoseListAddFont(engine_, &none, kPanoseTagCharset, &charset, kPanoseTagEnd),
              kPanoseOutOfMemory)
        << "a list that cannot be made";
    EXPECT_EQ(none, nullptr);
    tvx::GlobalBlock notAList = tvx::GlobalBlock::allocate(GHND, 8);
    HGLOBAL other = notAList.get();
    EXPECT_EQ(PanoseListAddFont(engine_, &other, kPanoseTagCharset, &charset, kPanoseTagEnd),
              kPanoseFailure);
    EXPECT_EQ(other, notAList.get()) << "a block that is no list is not freed";
    EXPECT_EQ(PanoseListFree(engine_, nullptr), kPanoseFailure);
    EXPECT_EQ(PanoseListFree(engine_, notAList.get()), kPanoseFailure);
    EXPECT_EQ(PanoseListFree(nullptr, notAList.get()), kPanoseFailure);
}

TEST_F(FontLists, FreeingReleasesEveryBlock) {
    // At 4096 records to a block, 5000 records leave 904 in the second. Freeing only the header
    // and the first block would show up in the block count.
    for (int32_t i = 0; i < 5000; ++i) // two blocks
        ASSERT_EQ(add("F", 0, i, &kGiven), kPanoseSuccess);
    {
        // The scope ends the lock before the list is freed.
        PanoseLockedFontList locked(list_);
        ASSERT_NE(locked.array().blocks[1], nullptr);
    }
    // Sets list_ to null as the handle is passed on, so TearDown does not free the list again.
    EXPECT_EQ(PanoseListFree(engine_, std::exchange(list_, nullptr)), kPanoseSuccess);
    EXPECT_EQ(TvxGlobalLiveBlocks(), liveOpen_);
}

} // namespace
