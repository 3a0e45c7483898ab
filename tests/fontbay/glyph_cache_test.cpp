// The glyph pool: hits and kinds, reuse of the least recently used entry across slots, release
// of a slot's tree, the memory of the last failed lookup, payload release by kind, and a long
// random workload checked against a plain model after every step with the trees kept AVL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <list>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "fontbay/glyph_cache.h"
#include "win32/gdi32.h"

namespace {

// A payload that owns heap blocks as its kind says, with an id in word 0.
FMGlyphPayload owned_payload(int32_t kind, UINT_PTR id) {
    FMGlyphPayload p{{id, 0, 0}};
    if (kind == kGlyphPolygons || kind == kGlyphOutline || kind == kGlyphFineOutline)
        p.words[1] = reinterpret_cast<UINT_PTR>(std::malloc(16));
    if (kind == kGlyphOutline || kind == kGlyphFineOutline || kind == kGlyphGreyBitmap)
        p.words[2] = reinterpret_cast<UINT_PTR>(std::malloc(16));
    return p;
}

// Checks a slot's subtree; its height, or -1 after a failure.
int check_subtree(const FMGlyphPool &pool, int at, int slot, int parent, long low, long high,
                  int &count) {
    if (at < 0)
        return 0;
    const FMGlyphEntry &e = pool.entry(at);
    ++count;
    EXPECT_EQ(e.owner, slot) << "entry " << at;
    EXPECT_EQ(e.parent, parent) << "entry " << at;
    EXPECT_GT(long(e.key), low) << "entry " << at;
    EXPECT_LT(long(e.key), high) << "entry " << at;
    int left = check_subtree(pool, e.left, slot, at, low, e.key, count);
    int right = check_subtree(pool, e.right, slot, at, e.key, high, count);
    EXPECT_EQ(e.balance, left - right) << "entry " << at;
    EXPECT_LE(std::abs(left - right), 1) << "entry " << at;
    return 1 + std::max(left, right);
}

// Every tree is an AVL tree of its slot's entries, and all entries stand on one usage list.
void expect_consistent(const FMGlyphPool &pool) {
    int onList = 0;
    int previous = -1;
    for (int at = pool.least_recent(); at >= 0; at = pool.entry(at).newer) {
        ASSERT_LT(onList, kFMGlyphEntries) << "the usage list loops";
        EXPECT_EQ(pool.entry(at).older, previous);
        previous = at;
        ++onList;
    }
    EXPECT_EQ(previous, pool.most_recent());
    EXPECT_EQ(onList, kFMGlyphEntries);
    int inTrees = 0;
    for (int slot = 0; slot < kFMGlyphSlots; ++slot)
        check_subtree(pool, pool.root(slot), slot, -1, -1, 0x10000, inTrees);
    int owned = 0;
    for (int i = 0; i < kFMGlyphEntries; ++i) {
        if (pool.entry(i).owner >= 0)
            ++owned;
        else
            EXPECT_EQ(pool.entry(i).kind, kGlyphNone) << "entry " << i;
    }
    EXPECT_EQ(inTrees, owned);
}

// The (slot, code) keys of the occupied entries from the least to the most recently used.
std::vector<std::pair<int, int>> usage_of(const FMGlyphPool &pool) {
    std::vector<std::pair<int, int>> keys;
    for (int at = pool.least_recent(); at >= 0; at = pool.entry(at).newer)
        if (pool.entry(at).owner >= 0)
            keys.emplace_back(pool.entry(at).owner, pool.entry(at).key);
    return keys;
}

// Whether a slot's tree holds a code, found without touching the usage list.
bool present(const FMGlyphPool &pool, int slot, uint16_t code) {
    for (int at = pool.root(slot); at >= 0;) {
        const FMGlyphEntry &e = pool.entry(at);
        if (e.key == code)
            return true;
        at = code > e.key ? e.right : e.left;
    }
    return false;
}

class GlyphPoolTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (int slot = 0; slot < kFMGlyphSlots; ++slot)
            pool->release_slot(slot);
    }
    void store(int slot, uint16_t code, int32_t kind = kGlyphOutline, UINT_PTR id = 0) {
        pool->store(slot, code, owned_payload(kind, id ? id : code), kind);
    }
    bool holds(int slot, uint16_t code, int32_t kind = kGlyphOutline) {
        FMGlyphPayload p{};
        return pool->fetch(slot, code, kind, &p);
    }

    std::unique_ptr<FMGlyphPool> pool = std::make_unique<FMGlyphPool>();
};

TEST_F(GlyphPoolTest, AFetchHitsOnlyTheSlotCodeAndKindStored) {
    store(3, 'A', kGlyphOutline, 77);
    FMGlyphPayload p{};
    ASSERT_TRUE(pool->fetch(3, 'A', kGlyphOutline, &p));
    EXPECT_EQ(p.words[0], 77u);
    EXPECT_NE(p.words[1], 0u);
    EXPECT_FALSE(holds(3, 'A', kGlyphFineOutline));
    EXPECT_FALSE(holds(4, 'A'));
    EXPECT_FALSE(holds(3, 'B'));
    EXPECT_FALSE(pool->fetch(-1, 'A', kGlyphOutline, &p));
    EXPECT_FALSE(pool->fetch(kFMGlyphSlots, 'A', kGlyphOutline, &p));
    EXPECT_FALSE(pool->fetch(3, 'A', kGlyphOutline, nullptr));
    expect_consistent(*pool);
}

TEST_F(GlyphPoolTest, AStoreOfAnotherKindReplacesThePayloadInPlace) {
    for (uint16_t c = 'A'; c <= 'Z'; ++c)
        store(0, c);
    EXPECT_FALSE(holds(0, 'M', kGlyphPolygons)); // a miss, though the code is there
    int before = -1;
    for (int i = 0; i < kFMGlyphEntries; ++i)
        if (pool->entry(i).owner == 0 && pool->entry(i).key == 'M')
            before = i;
    store(0, 'M', kGlyphPolygons, 5);
    EXPECT_EQ(pool->entry(before).key, 'M');
    EXPECT_EQ(pool->entry(before).kind, kGlyphPolygons);
    EXPECT_EQ(pool->most_recent(), before);
    EXPECT_TRUE(holds(0, 'M', kGlyphPolygons));
    EXPECT_FALSE(holds(0, 'M', kGlyphOutline));
    expect_consistent(*pool);
}

TEST_F(GlyphPoolTest, The401stGlyphReusesTheLeastRecentlyUsedEntryOfAnotherSlot) {
    for (uint16_t c = 0; c < 200; ++c)
        store(1, c);
    for (uint16_t c = 0; c < 200; ++c)
        store(2, c);
    EXPECT_TRUE(holds(1, 0)); // now the most recently used; code 1 of slot 1 is the oldest
    store(2, 500);
    EXPECT_FALSE(holds(1, 1));
    for (uint16_t c = 2; c < 200; ++c)
        EXPECT_TRUE(holds(1, c)) << c;
    EXPECT_TRUE(holds(1, 0));
    EXPECT_TRUE(holds(2, 500));
    expect_consistent(*pool);
}

TEST_F(GlyphPoolTest, AReleasedTreeIsReusedFirst) {
    for (uint16_t c = 0; c < 150; ++c)
        store(5, c);
    for (uint16_t c = 0; c < 250; ++c)
        store(6, c);
    pool->release_slot(5);
    EXPECT_EQ(pool->root(5), -1);
    EXPECT_FALSE(holds(5, 10));
    expect_consistent(*pool);
    // The 150 released entries are taken before any entry of slot 6.
    for (uint16_t c = 0; c < 150; ++c)
        store(7, c);
    for (uint16_t c = 0; c < 250; ++c)
        EXPECT_TRUE(present(*pool, 6, c)) << c;
    store(7, 999);
    EXPECT_FALSE(present(*pool, 6, 0)); // the oldest of slot 6 goes next
    EXPECT_TRUE(present(*pool, 6, 1));
    expect_consistent(*pool);
}

TEST_F(GlyphPoolTest, AStoreAfterAFailedFetchSurvivesTakingTheRememberedParent) {
    // Codes 1 to 400 fill the pool; code 1 (entry 0) is the least recently used and also the
    // entry under which code 0 would be inserted.
    for (uint16_t c = 1; c <= kFMGlyphEntries; ++c)
        store(0, c);
    EXPECT_FALSE(holds(0, 0));
    store(0, 0);
    EXPECT_TRUE(holds(0, 0));
    EXPECT_FALSE(holds(0, 1));
    for (uint16_t c = 2; c <= kFMGlyphEntries; ++c)
        ASSERT_TRUE(holds(0, c)) << c;
    expect_consistent(*pool);
}

TEST_F(GlyphPoolTest, ReleasingAMonochromeImageDeletesItsBitmapObject) {
    LOGFONTA lf{};
    lf.lfHeight = -10;
    HFONT object = CreateFontIndirectA(&lf); // any GDI object stands for the bitmap
    ASSERT_NE(GetObjectType(object), 0u);
    FMGlyphPayload p{{0x00100010, 0, reinterpret_cast<UINT_PTR>(object)}};
    pool->store(0, 'x', p, kGlyphMonoBitmap);
    pool->store(0, 'x', owned_payload(kGlyphGreyBitmap, 1), kGlyphGreyBitmap);
    EXPECT_EQ(GetObjectType(object), 0u);
}

TEST(GlyphPayloadTest, ReleaseFreesTheWordsOfItsKindAndZeroesThem) {
    struct Case {
        int32_t kind;
        bool word1, word2;
    } cases[] = {{kGlyphGreyBitmap, false, true},
                 {kGlyphPolygons, true, false},
                 {kGlyphOutline, true, true},
                 {kGlyphFineOutline, true, true},
                 {kGlyphNone, false, false}};
    for (const auto &c : cases) {
        FMGlyphPayload p = owned_payload(c.kind, 9);
        UINT_PTR w1 = p.words[1], w2 = p.words[2];
        FMReleaseGlyphPayload(c.kind, p);
        EXPECT_EQ(p.words[0], 9u) << c.kind;
        EXPECT_EQ(p.words[1], c.word1 ? 0u : w1) << c.kind;
        EXPECT_EQ(p.words[2], c.word2 ? 0u : w2) << c.kind;
    }
}

// A plain model of the pool: the occupied keys in usage order with their payload ids.
class Model {
public:
    bool fetch(int slot, int code, int32_t kind, UINT_PTR *id) {
        auto it = find(slot, code);
        if (it == usage_.end())
            return false;
        usage_.splice(usage_.end(), usage_, it);
        if (it->kind != kind)
            return false;
        *id = it->id;
        return true;
    }
    void store(int slot, int code, int32_t kind, UINT_PTR id) {
        auto it = find(slot, code);
        if (it != usage_.end()) {
            usage_.splice(usage_.end(), usage_, it);
            it->kind = kind;
            it->id = id;
            return;
        }
        if (int(usage_.size()) == kFMGlyphEntries)
            usage_.pop_front();
        usage_.push_back({slot, code, kind, id});
    }
    void release_slot(int slot) {
        usage_.remove_if([slot](const Item &i) { return i.slot == slot; });
    }
    std::vector<std::pair<int, int>> usage() const {
        std::vector<std::pair<int, int>> keys;
        for (const auto &i : usage_)
            keys.emplace_back(i.slot, i.code);
        return keys;
    }

private:
    struct Item {
        int slot, code;
        int32_t kind;
        UINT_PTR id;
    };
    std::list<Item>::iterator find(int slot, int code) {
        return std::find_if(usage_.begin(), usage_.end(),
                            [&](const Item &i) { return i.slot == slot && i.code == code; });
    }
    std::list<Item> usage_;
};

TEST_F(GlyphPoolTest, ALongRandomWorkloadMatchesThePlainModel) {
    std::mt19937 random(20261231);
    Model model;
    UINT_PTR nextId = 1;
    for (int step = 0; step < 6000; ++step) {
        int slot = int(random() % kFMGlyphSlots);
        // A narrow code range for half the steps, so that fetches hit and trees shrink.
        int code = int(random() % (step % 2 ? 40 : 600));
        int32_t kind = random() % 4 ? kGlyphOutline : kGlyphPolygons;
        unsigned action = random() % 100;
        if (action < 55) {
            FMGlyphPayload p{};
            UINT_PTR expected = 0;
            bool hit = model.fetch(slot, code, kind, &expected);
            ASSERT_EQ(pool->fetch(slot, uint16_t(code), kind, &p), hit) << "step " << step;
            if (hit) {
                ASSERT_EQ(p.words[0], expected) << "step " << step;
            }
        } else if (action < 99) {
            UINT_PTR id = nextId++;
            model.store(slot, code, kind, id);
            pool->store(slot, uint16_t(code), owned_payload(kind, id), kind);
        } else {
            model.release_slot(slot);
            pool->release_slot(slot);
        }
        ASSERT_EQ(usage_of(*pool), model.usage()) << "step " << step;
        expect_consistent(*pool);
        if (HasFailure())
            return;
    }
    expect_consistent(*pool);
}

} // namespace
