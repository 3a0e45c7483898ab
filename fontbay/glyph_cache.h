// The glyph cache: a pool of 400 entries shared by the twenty access slots, holding per slot and
// character code the products of the glyph routines. Each slot's entries form an AVL tree on the
// code; all entries stand on one usage list, and a store reuses the least recently used entry,
// whichever slot holds it.
//
// A payload handed out by a fetch stays owned by the cache and is valid only until the next
// store into any slot: that store may reuse the entry and release its memory.
#pragma once

#include <cstdint>

#include "win32/types.h"

inline constexpr int kFMGlyphEntries = 400;
inline constexpr int kFMGlyphSlots = 20;

// What a payload holds, and so what its release frees.
enum FMGlyphKind : int32_t {
    kGlyphNone = 0,
    kGlyphMonoBitmap = 1,  // image header (two words), monochrome bitmap handle (deleted)
    kGlyphGreyBitmap = 2,  // image header (two words), heap block of run-coded coverage (freed)
    kGlyphPolygons = 3,    // polygon count, heap block of points and counts (freed), counts
    kGlyphOutline = 4,     // point count, heap block of points, heap block of types (both freed)
    kGlyphFineOutline = 5, // the same taken at raised precision
};

struct FMGlyphPayload {
    UINT_PTR words[3];
};

struct FMGlyphEntry {
    uint16_t key;    // character code
    int16_t owner;   // slot whose tree holds the entry; -1 in no tree
    int16_t newer;   // toward the most recently used end; -1 none
    int16_t older;   // toward the least recently used end; -1 none
    int16_t left;    // smaller keys; -1 none
    int16_t right;   // larger keys; -1 none
    int16_t balance; // height of the left subtree minus that of the right: -1, 0 or +1
    int16_t parent;  // -1 for a root
    int32_t kind;    // FMGlyphKind
    FMGlyphPayload payload;
};

class FMGlyphPool {
public:
    static FMGlyphPool &the();

    FMGlyphPool() { reset(); }
    FMGlyphPool(const FMGlyphPool &) = delete;
    FMGlyphPool &operator=(const FMGlyphPool &) = delete;

    // Every entry in no tree and empty, the usage list in index order (entry 0 least recently
    // used), every tree empty, the lookup memory cleared. Nothing is freed.
    void reset();
    // True with the payload when the slot's tree holds `code` with exactly `kind`; the entry
    // becomes the most recently used.
    bool fetch(int slot, uint16_t code, int32_t kind, FMGlyphPayload *payload);
    // Stores a payload under `code` in the slot's tree, taking ownership of its memory; an
    // entry already there is reused and its old payload released first.
    void store(int slot, uint16_t code, const FMGlyphPayload &payload, int32_t kind);
    // Releases every entry of the slot's tree; they become the first to be reused.
    void release_slot(int slot);
    // Clears the memory of the last failed lookup (every flush of the caches does).
    void forget_last_miss() { lastMiss_ = {}; }

    // Views for checks.
    const FMGlyphEntry &entry(int index) const { return entries_[index]; }
    int root(int slot) const { return int(roots_[slot]) - 1; }
    int least_recent() const { return leastRecent_; }
    int most_recent() const { return mostRecent_; }

private:
    struct Lookup {
        int16_t found = -1;  // the entry holding the code
        int16_t parent = -1; // otherwise the entry under which it would be inserted
    };
    Lookup lookup(int slot, uint16_t code);
    void forget_miss_of(int slot);

    void unlink(int16_t e);
    void make_most_recent(int16_t e);
    void make_least_recent(int16_t e);

    void set_root(int slot, int16_t e) { roots_[slot] = uint16_t(e + 1); }
    void replace_child(int16_t parent, int16_t old, int16_t now, int slot);
    int16_t rotate_left(int16_t p, int slot);
    int16_t rotate_right(int16_t p, int slot);
    void insert(int slot, int16_t e, int16_t parent);
    void rebalance_after_insert(int slot, int16_t e);
    void remove(int16_t e);
    void swap_with_predecessor(int16_t e, int slot);
    void rebalance_after_remove(int slot, int16_t parent, bool leftShrank);
    void release(int16_t e);

    FMGlyphEntry entries_[kFMGlyphEntries];
    uint16_t roots_[kFMGlyphSlots]; // root entry index + 1; 0 = empty tree
    int16_t leastRecent_ = 0;
    int16_t mostRecent_ = kFMGlyphEntries - 1;
    struct {
        int slot = -1;
        uint16_t code = 0;
        int16_t parent = -1;
    } lastMiss_;
};

// Frees what a payload owns by its kind (kind 1 deletes its bitmap, kind 2 frees word 2, kind 3
// word 1, kinds 4 and 5 words 1 and 2) and zeroes the freed words.
void FMReleaseGlyphPayload(int32_t kind, FMGlyphPayload &payload);

// The pool of the library, through the names the glyph routines use.
int FMGlyphCacheFetch(int slot, uint16_t code, FMGlyphPayload *payload, int32_t kind);
void FMGlyphCacheStore(int slot, uint16_t code, const FMGlyphPayload &payload, int32_t kind);
