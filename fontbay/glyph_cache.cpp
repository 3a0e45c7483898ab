// The glyph pool: its usage list, the per-slot AVL trees with their insertion and removal, the
// one-entry memory of the last failed lookup, and the release of payloads by kind.
#include "fontbay/glyph_cache.h"

#include <cstdlib>
#include <cstring>

#include "win32/gdi32.h"

namespace {

// Ends both the usage list and the trees. Links are int16_t indices into entries_, and 0 is a real
// entry, so -1 has to mean "no entry".
constexpr int16_t kNone = -1;

} // namespace

FMGlyphPool &FMGlyphPool::the() {
    static FMGlyphPool pool;
    return pool;
}

// Chains the whole pool into one usage list, with entry 0 as the oldest and first to be taken. The
// link fields are set after the memset, because a zero there would name entry 0.
void FMGlyphPool::reset() {
    for (int i = 0; i < kFMGlyphEntries; ++i) {
        FMGlyphEntry &e = entries_[i];
        std::memset(&e, 0, sizeof e);
        e.owner = e.left = e.right = e.parent = kNone;
        e.older = int16_t(i - 1);
        e.newer = i + 1 < kFMGlyphEntries ? int16_t(i + 1) : kNone;
    }
    // A zero word in roots_ stands for a slot without a tree; release_slot() leaves the same value
    // behind.
    std::memset(roots_, 0, sizeof roots_);
    leastRecent_ = 0;
    mostRecent_ = kFMGlyphEntries - 1;
    lastMiss_ = {};
}

// ---- usage list

void FMGlyphPool::unlink(int16_t i) {
    FMGlyphEntry &e = entries_[i];
    if (e.older != kNone)
        entries_[e.older].newer = e.newer;
    else
        leastRecent_ = e.newer;
    if (e.newer != kNone)
        entries_[e.newer].older = e.older;
    else
        mostRecent_ = e.older;
    e.newer = e.older = kNone;
}

// Moves an entry to the young end of the usage list. The entry has to be in the list already,
// since unlink() repairs its neighbours first; no entry ever leaves the list for good, owned or
// not.
void FMGlyphPool::make_most_recent(int16_t i) {
    if (mostRecent_ == i)
        return;
    unlink(i);
    FMGlyphEntry &e = entries_[i];
    e.older = mostRecent_;
    if (mostRecent_ != kNone)
        entries_[mostRecent_].newer = i;
    mostRecent_ = i;
    if (leastRecent_ == kNone)
        leastRecent_ = i;
}

// The counterpart for freed entries: at the old end they are what store() takes next, before a
// glyph still in use is evicted.
void FMGlyphPool::make_least_recent(int16_t i) {
    if (leastRecent_ == i)
        return;
    unlink(i);
    FMGlyphEntry &e = entries_[i];
    e.newer = leastRecent_;
    if (leastRecent_ != kNone)
        entries_[leastRecent_].older = i;
    leastRecent_ = i;
    if (mostRecent_ == kNone)
        mostRecent_ = i;
}

// ---- lookup

void FMGlyphPool::forget_miss_of(int slot) {
    if (lastMiss_.slot == slot)
        lastMiss_ = {};
}

// Searches the slot's tree by code. On a miss, parent is the last entry visited, the one a new
// entry for this code must hang from, or kNone for an empty tree. Remembering it lets the usual
// sequence of a failed fetch() and then store() of the same code walk the tree once.
FMGlyphPool::Lookup FMGlyphPool::lookup(int slot, uint16_t code) {
    if (lastMiss_.slot == slot && lastMiss_.code == code)
        return {kNone, lastMiss_.parent};
    Lookup result;
    for (int16_t at = int16_t(root(slot)); at != kNone;) {
        const FMGlyphEntry &e = entries_[at];
        if (e.key == code) {
            result.found = at;
            break;
        }
        result.parent = at;
        at = code > e.key ? e.right : e.left;
    }
    if (result.found != kNone) {
        lastMiss_ = {};
        make_most_recent(result.found);
    } else {
        lastMiss_ = {slot, code, result.parent};
    }
    return result;
}

// A slot holds one entry per code, whatever its kind, so an entry of another kind counts as a miss
// here. It has still been made most recent by then, and *payload stays untouched.
bool FMGlyphPool::fetch(int slot, uint16_t code, int32_t kind, FMGlyphPayload *payload) {
    if (slot < 0 || slot >= kFMGlyphSlots || !payload)
        return false;
    Lookup found = lookup(slot, code);
    if (found.found == kNone || entries_[found.found].kind != kind)
        return false;
    *payload = entries_[found.found].payload;
    return true;
}

// Takes over the blocks and handles the payload refers to. An entry already present for the code
// is overwritten in place, even by another kind. For a slot out of range nothing is taken over.
void FMGlyphPool::store(int slot, uint16_t code, const FMGlyphPayload &payload, int32_t kind) {
    if (slot < 0 || slot >= kFMGlyphSlots)
        return;
    Lookup found = lookup(slot, code);
    int16_t target = found.found;
    if (target == kNone) {
        // Every entry is always in the usage list, so there is one to take. An owned one is first
        // removed from its tree, which may belong to another slot.
        target = leastRecent_;
        if (entries_[target].owner != kNone)
            remove(target);
        // Taking the entry may have reshaped this slot's tree.
        Lookup again = lookup(slot, code);
        // The key must be set before insert(), which compares it with the parent's key to choose
        // the side.
        entries_[target].key = code;
        insert(slot, target, again.parent);
    }
    FMGlyphEntry &e = entries_[target];
    // Frees what a replaced entry held. A freshly taken entry was already emptied, so this does
    // nothing for it.
    FMReleaseGlyphPayload(e.kind, e.payload);
    e.kind = kind;
    e.payload = payload;
}

// ---- tree shape

void FMGlyphPool::replace_child(int16_t parent, int16_t old, int16_t now, int slot) {
    if (now != kNone)
        entries_[now].parent = parent;
    if (parent == kNone) {
        set_root(slot, now);
        return;
    }
    FMGlyphEntry &p = entries_[parent];
    if (p.left == old)
        p.left = now;
    else
        p.right = now;
}

// Lifts the right child above `p` and returns it. Its left subtree, with keys between the two,
// becomes the right subtree of `p`, which keeps the order. Balances are left to the caller.
int16_t FMGlyphPool::rotate_left(int16_t p, int slot) {
    FMGlyphEntry &pe = entries_[p];
    int16_t r = pe.right;
    FMGlyphEntry &re = entries_[r];
    replace_child(pe.parent, p, r, slot);
    pe.right = re.left;
    if (re.left != kNone)
        entries_[re.left].parent = p;
    re.left = p;
    pe.parent = r;
    return r;
}

int16_t FMGlyphPool::rotate_right(int16_t p, int slot) {
    FMGlyphEntry &pe = entries_[p];
    int16_t l = pe.left;
    FMGlyphEntry &le = entries_[l];
    replace_child(pe.parent, p, l, slot);
    pe.left = le.right;
    if (le.right != kNone)
        entries_[le.right].parent = p;
    le.right = p;
    pe.parent = l;
    return l;
}

void FMGlyphPool::insert(int slot, int16_t i, int16_t parent) {
    FMGlyphEntry &e = entries_[i];
    e.owner = int16_t(slot);
    e.left = e.right = kNone;
    e.balance = 0;
    e.parent = parent;
    if (parent == kNone) {
        set_root(slot, i);
    } else {
        FMGlyphEntry &p = entries_[parent];
        if (p.key < e.key)
            p.right = i;
        else
            p.left = i;
        rebalance_after_insert(slot, i);
    }
    forget_miss_of(slot);
    make_most_recent(i);
}

// The subtree of `child` grew by one level; walks up until a parent absorbs it.
void FMGlyphPool::rebalance_after_insert(int slot, int16_t child) {
    for (int16_t p = entries_[child].parent; p != kNone; child = p, p = entries_[p].parent) {
        FMGlyphEntry &pe = entries_[p];
        // Balance is the height of the left subtree minus that of the right, kept within -1 to 1.
        // `grew` is the change the taller side brings.
        int16_t grew = pe.left == child ? 1 : -1;
        if (pe.balance == 0) {
            pe.balance = grew;
            continue;
        }
        if (pe.balance == -grew) {
            pe.balance = 0;
            return;
        }
        // The parent leans twice to the side that grew: rotate.
        FMGlyphEntry &ce = entries_[child];
        // Outer case. Inserting 30, 20, 10 gives 30 and 20 a balance of 1, and 10 then makes 30
        // lean twice; rotating right puts 20 on top with both balances 0. The subtree is back at
        // its former height, so the walk ends.
        if (ce.balance == grew) {
            grew > 0 ? rotate_right(p, slot) : rotate_left(p, slot);
            pe.balance = ce.balance = 0;
            return;
        }
        // Inner case, as with 30, 10, 20: the grandchild 20 comes out on top after two rotations.
        // It exists because a child leaning the other way has a subtree there.
        int16_t g = grew > 0 ? ce.right : ce.left;
        int16_t gb = entries_[g].balance;
        if (grew > 0) {
            rotate_left(child, slot);
            rotate_right(p, slot);
        } else {
            rotate_right(child, slot);
            rotate_left(p, slot);
        }
        // The grandchild's two subtrees are shared out between `child` and `p`. If it leaned to
        // the grown side, `p` gets the shorter one and leans away; if it leaned the other way,
        // `child` gets it and leans to the grown side.
        pe.balance = gb == grew ? int16_t(-grew) : 0;
        ce.balance = gb == -grew ? grew : 0;
        entries_[g].balance = 0;
        return;
    }
}

// Exchanges the tree places (links and balances) of an entry with two children and its in-order
// predecessor, the rightmost entry of its left subtree.
void FMGlyphPool::swap_with_predecessor(int16_t i, int slot) {
    int16_t q = entries_[i].left;
    while (entries_[q].right != kNone)
        q = entries_[q].right;
    FMGlyphEntry &e = entries_[i];
    FMGlyphEntry &pe = entries_[q];
    // Copied first, because the relinking below overwrites these fields in both entries.
    int16_t eParent = e.parent, eLeft = e.left, eRight = e.right, eBalance = e.balance;
    int16_t qParent = pe.parent, qLeft = pe.left, qBalance = pe.balance;

    replace_child(eParent, i, q, slot);
    pe.right = eRight;
    entries_[eRight].parent = q;
    if (qParent == i) {
        pe.left = i; // the predecessor was the entry's own left child
        e.parent = q;
    } else {
        pe.left = eLeft;
        entries_[eLeft].parent = q;
        entries_[qParent].right = i;
        e.parent = qParent;
    }
    e.left = qLeft;
    if (qLeft != kNone)
        entries_[qLeft].parent = i;
    e.right = kNone;
    pe.balance = eBalance;
    e.balance = qBalance;
}

// Places are swapped rather than contents, so index `i` itself is the one freed, as store() relies
// on. After the swap it has at most one child, which takes its place.
void FMGlyphPool::remove(int16_t i) {
    int slot = entries_[i].owner;
    if (entries_[i].left != kNone && entries_[i].right != kNone)
        swap_with_predecessor(i, slot);
    FMGlyphEntry &e = entries_[i];
    int16_t child = e.left != kNone ? e.left : e.right;
    int16_t parent = e.parent;
    // Must be read before replace_child(), which overwrites the parent's link.
    bool leftShrank = parent != kNone && entries_[parent].left == i;
    replace_child(parent, i, child, slot);
    if (parent != kNone)
        rebalance_after_remove(slot, parent, leftShrank);
    forget_miss_of(slot);
    release(i);
    make_least_recent(i);
}

// One side of `p` lost a level; walks up until the height of a subtree stays.
void FMGlyphPool::rebalance_after_remove(int slot, int16_t p, bool leftShrank) {
    while (p != kNone) {
        FMGlyphEntry &pe = entries_[p];
        int16_t shrank = leftShrank ? 1 : -1; // the balance change that shrinking means
        int16_t top = p;
        if (pe.balance == shrank) {
            pe.balance = 0; // the subtree lost a level: go on
        } else if (pe.balance == 0) {
            pe.balance = int16_t(-shrank);
            return;
        } else {
            // The other side is now two levels higher: rotate toward the shrunk side.
            int16_t s = leftShrank ? pe.right : pe.left;
            FMGlyphEntry &se = entries_[s];
            // Arises only on removal. The subtree keeps its height after the rotation, so nothing
            // above needs a change.
            if (se.balance == 0) {
                leftShrank ? rotate_left(p, slot) : rotate_right(p, slot);
                pe.balance = int16_t(-shrank);
                se.balance = shrank;
                return;
            }
            // With 20 over 10 and 30, and 40 under 30, removing 10 leads here: 30 rises above 20
            // and 40. The subtree is now one level lower, so the walk goes on from its new top.
            if (se.balance == -shrank) {
                leftShrank ? rotate_left(p, slot) : rotate_right(p, slot);
                pe.balance = se.balance = 0;
                top = s;
            } else {
                int16_t g = leftShrank ? se.left : se.right;
                int16_t gb = entries_[g].balance;
                if (leftShrank) {
                    rotate_right(s, slot);
                    rotate_left(p, slot);
                } else {
                    rotate_left(s, slot);
                    rotate_right(p, slot);
                }
                pe.balance = gb == -shrank ? shrank : 0;
                se.balance = gb == shrank ? int16_t(-shrank) : 0;
                entries_[g].balance = 0;
                top = g;
            }
        }
        // Goes by the new top, since after a rotation `p` lies below it. The side is worked out
        // afresh for each level.
        int16_t up = entries_[top].parent;
        leftShrank = up != kNone && entries_[up].left == top;
        p = up;
    }
}

// Empties the entry without touching its neighbours in the tree, so callers detach it themselves.
// It also keeps its place in the usage list until moved.
void FMGlyphPool::release(int16_t i) {
    FMGlyphEntry &e = entries_[i];
    FMReleaseGlyphPayload(e.kind, e.payload);
    e.kind = kGlyphNone;
    e.owner = e.left = e.right = e.parent = kNone;
    e.balance = 0;
}

void FMGlyphPool::release_slot(int slot) {
    if (slot < 0 || slot >= kFMGlyphSlots)
        return;
    // Post order: down to an entry without children, release it, cut it from its parent and
    // go on from the parent.
    int16_t at = int16_t(root(slot));
    while (at != kNone) {
        FMGlyphEntry &e = entries_[at];
        if (e.left != kNone) {
            at = e.left;
            continue;
        }
        if (e.right != kNone) {
            at = e.right;
            continue;
        }
        // Read before release() clears the links. Balances are not maintained here, as the whole
        // tree goes.
        int16_t parent = e.parent;
        release(at);
        make_least_recent(at);
        if (parent != kNone) {
            FMGlyphEntry &p = entries_[parent];
            (p.left == at ? p.left : p.right) = kNone;
        }
        at = parent;
    }
    roots_[slot] = 0;
    forget_miss_of(slot);
}

// Frees only the words that hold a handle or heap block for the kind and zeroes them, so a second
// call does no harm. Heap blocks have to come from malloc. The caller resets the kind.
void FMReleaseGlyphPayload(int32_t kind, FMGlyphPayload &payload) {
    auto free_word = [&payload](int w) {
        std::free(reinterpret_cast<void *>(payload.words[w]));
        payload.words[w] = 0;
    };
    switch (kind) {
    case kGlyphMonoBitmap:
        if (payload.words[2])
            DeleteObject(reinterpret_cast<HGDIOBJ>(payload.words[2]));
        payload.words[2] = 0;
        break;
    case kGlyphGreyBitmap:
        free_word(2);
        break;
    case kGlyphPolygons:
        free_word(1);
        break;
    case kGlyphOutline:
    case kGlyphFineOutline:
        free_word(1);
        free_word(2);
        break;
    default:
        break;
    }
}

// The payload handed out is a copy of the words only; the blocks behind them stay the pool's, so
// the caller must not free them.
int FMGlyphCacheFetch(int slot, uint16_t code, FMGlyphPayload *payload, int32_t kind) {
    return FMGlyphPool::the().fetch(slot, code, kind, payload) ? 1 : 0;
}

void FMGlyphCacheStore(int slot, uint16_t code, const FMGlyphPayload &payload, int32_t kind) {
    FMGlyphPool::the().store(slot, code, payload, kind);
}
