// The font and glyph caches: the slots of ended accesses kept with their fonts, stamped by use
// and evicted least recently used first, LOGFONT reservations, the glyph pool's usage list and
// the release of a slot's glyph tree, the scratch buffer, and `gasp` tables.
#include "fontbay/access_slots.h"

#include <cstdlib>
#include <cstring>

#include "win32/bytes.h"

namespace {

// 'gasp' as GetFontData wants the tag: its bytes in file order read as a little-endian word.
constexpr DWORD kGaspTag = DWORD('g') | DWORD('a') << 8 | DWORD('s') << 16 | DWORD('p') << 24;
constexpr uint32_t kLastStamp = 0xFFFFFFFFu;

FMGlyphEntry &entry(int16_t index) {
    return FMCaches::the().entries[index];
}

void unlink_from_usage(int16_t index) {
    FMCaches &caches = FMCaches::the();
    FMGlyphEntry &e = entry(index);
    if (e.older >= 0)
        entry(e.older).newer = e.newer;
    else
        caches.leastRecent = e.newer;
    if (e.newer >= 0)
        entry(e.newer).older = e.older;
    else
        caches.mostRecent = e.older;
    e.newer = e.older = -1;
}

// Puts an entry at the least recently used end, to be reused first.
void make_least_recent(int16_t index) {
    FMCaches &caches = FMCaches::the();
    unlink_from_usage(index);
    FMGlyphEntry &e = entry(index);
    e.newer = caches.leastRecent;
    if (caches.leastRecent >= 0)
        entry(caches.leastRecent).older = index;
    caches.leastRecent = index;
    if (caches.mostRecent < 0)
        caches.mostRecent = index;
}

// Frees what the payload owns by its kind.
void release_payload(FMGlyphEntry &e) {
    switch (e.kind) {
    case 1:
        if (e.payload[2])
            DeleteObject(reinterpret_cast<HGDIOBJ>(e.payload[2]));
        e.payload[2] = 0;
        break;
    case 2:
        std::free(reinterpret_cast<void *>(e.payload[2]));
        e.payload[2] = 0;
        break;
    case 3:
        std::free(reinterpret_cast<void *>(e.payload[1]));
        e.payload[1] = 0;
        break;
    case 4:
    case 5:
        std::free(reinterpret_cast<void *>(e.payload[1]));
        std::free(reinterpret_cast<void *>(e.payload[2]));
        e.payload[1] = e.payload[2] = 0;
        break;
    default:
        break;
    }
    e.kind = 0;
}

// Releases a slot's glyph tree in post order, each entry to the least recently used end.
void release_tree(int slot) {
    FMCaches &caches = FMCaches::the();
    FMAccessSlot &s = caches.slots[slot];
    int16_t current = int16_t(s.glyphRoot) - 1;
    while (current >= 0) {
        FMGlyphEntry &e = entry(current);
        if (e.left >= 0) {
            current = e.left;
            continue;
        }
        if (e.right >= 0) {
            current = e.right;
            continue;
        }
        int16_t parent = e.parent;
        release_payload(e);
        e.owner = e.parent = -1;
        e.balance = 0;
        make_least_recent(current);
        if (parent >= 0) {
            FMGlyphEntry &p = entry(parent);
            if (p.left == current)
                p.left = -1;
            else
                p.right = -1;
        }
        current = parent;
    }
    s.glyphRoot = 0;
    if (caches.lastMiss.slot == slot)
        caches.lastMiss = {};
}

bool slot_holds_anything(const FMAccessSlot &s) {
    return s.font || s.heapBlock || s.gasp || s.glyphRoot || s.fontId;
}

// Frees everything a slot holds and clears it.
void free_slot(int slot) {
    FMAccessSlot &s = FMCaches::the().slots[slot];
    std::free(s.heapBlock);
    if (s.font)
        DeleteObject(s.font);
    if (s.gasp)
        s.gasp->Release();
    release_tree(slot);
    std::memset(&s, 0, sizeof s);
}

bool in_use(const FMAccessSlot &s) {
    return (s.flags & kSlotInUse) != 0;
}

// Every glyph entry in no tree, the usage list in index order (entry 0 least recently used).
void reset_glyph_pool(FMCaches &caches) {
    for (int i = 0; i < kFMGlyphEntries; ++i) {
        FMGlyphEntry &e = caches.entries[i];
        std::memset(&e, 0, sizeof e);
        e.owner = e.left = e.right = e.parent = -1;
        e.older = int16_t(i - 1);
        e.newer = i + 1 < kFMGlyphEntries ? int16_t(i + 1) : int16_t(-1);
    }
    caches.leastRecent = 0;
    caches.mostRecent = kFMGlyphEntries - 1;
    caches.lastMiss = {};
}

} // namespace

FMCaches::FMCaches() : slots{}, entries{} { reset_glyph_pool(*this); }

FMCaches::~FMCaches() {
    std::free(scratch);
    for (FMAccessSlot &s : slots)
        std::free(s.heapBlock);
}

FMCaches &FMCaches::the() {
    static FMCaches caches;
    return caches;
}

void FMInitCaches() {
    FMCaches &caches = FMCaches::the();
    std::memset(caches.slots, 0, sizeof caches.slots);
    reset_glyph_pool(caches);
}

int FMReleaseIdleSlots() {
    FMCaches &caches = FMCaches::the();
    int released = 0;
    for (int i = 0; i < kFMSlotCount; ++i) {
        if (in_use(caches.slots[i]))
            continue;
        if (slot_holds_anything(caches.slots[i]))
            ++released;
        free_slot(i);
    }
    return released;
}

void FMFreeCaches() {
    FMCaches &caches = FMCaches::the();
    std::free(caches.scratch);
    caches.scratch = nullptr;
    caches.scratchCapacity = 0;
    caches.scratchBusy = false;
    for (int i = 0; i < kFMSlotCount; ++i)
        free_slot(i);
}

int FMSlotsInUse() {
    int count = 0;
    for (const FMAccessSlot &s : FMCaches::the().slots)
        count += in_use(s) ? 1 : 0;
    return count;
}

void FMSlotTouch(int slot) {
    FMCaches &caches = FMCaches::the();
    FMAccessSlot &s = caches.slots[slot];
    if (s.useStamp == caches.usageCounter && caches.usageCounter != 0)
        return;
    if (++caches.usageCounter == kLastStamp) {
        for (FMAccessSlot &other : caches.slots)
            other.useStamp = 0;
        caches.usageCounter = 1;
    }
    s.useStamp = caches.usageCounter;
}

int FMSlotEvict() {
    FMCaches &caches = FMCaches::the();
    int chosen = -1;
    for (int i = 0; i < kFMSlotCount; ++i) {
        const FMAccessSlot &s = caches.slots[i];
        if (!in_use(s) && (chosen < 0 || s.useStamp < caches.slots[chosen].useStamp))
            chosen = i;
    }
    if (chosen >= 0)
        free_slot(chosen);
    return chosen;
}

FMFontId FMSlotForLogfont(const LOGFONTA *logfont) {
    if (!logfont)
        return 0;
    FMCaches &caches = FMCaches::the();
    for (int i = 0; i < kFMSlotCount; ++i) {
        const FMAccessSlot &s = caches.slots[i];
        if (s.fontId >= -kFMSlotCount && s.fontId <= -1 &&
            std::memcmp(&s.logfont, logfont, sizeof s.logfont) == 0) {
            FMSlotTouch(i);
            return s.fontId;
        }
    }
    int slot = FMSlotEvict();
    if (slot < 0)
        return 0;
    FMAccessSlot &s = caches.slots[slot];
    std::memcpy(&s.logfont, logfont, sizeof s.logfont);
    s.fontId = -(slot + 1);
    FMSlotTouch(slot);
    return s.fontId;
}

void *FMScratchAlloc(size_t size, int own) {
    FMCaches &caches = FMCaches::the();
    if (own || caches.scratchBusy)
        return std::malloc(size ? size : 1);
    if (caches.scratchCapacity < size || !caches.scratch) {
        std::free(caches.scratch);
        caches.scratch = std::malloc(size ? size : 1);
        caches.scratchCapacity = caches.scratch ? size : 0;
        if (!caches.scratch)
            return nullptr;
    }
    caches.scratchBusy = true;
    return caches.scratch;
}

void FMScratchFree(void *buffer) {
    FMCaches &caches = FMCaches::the();
    if (buffer && buffer == caches.scratch)
        caches.scratchBusy = false;
    else
        std::free(buffer);
}

FMGaspTable::FMGaspTable(HDC dc) {
    uint8_t header[4];
    if (GetFontData(dc, kGaspTag, 0, header, sizeof header) != sizeof header)
        return;
    version_ = tvx::bytes::get_u16_be(header);
    uint16_t count = tvx::bytes::get_u16_be(header + 2);
    if (count == 0)
        return;
    auto *raw = static_cast<uint8_t *>(std::malloc(size_t(count) * 4));
    ranges_ = static_cast<Range *>(std::malloc(sizeof(Range) * count));
    if (raw && ranges_ && GetFontData(dc, kGaspTag, 4, raw, DWORD(count) * 4) == DWORD(count) * 4) {
        for (uint16_t i = 0; i < count; ++i)
            ranges_[i] = {tvx::bytes::get_u16_be(raw + 4 * i),
                          tvx::bytes::get_u16_be(raw + 4 * i + 2)};
        rangeCount_ = count;
    } else {
        std::free(ranges_);
        ranges_ = nullptr;
    }
    std::free(raw);
}

FMGaspTable::~FMGaspTable() {
    std::free(ranges_);
}

void FMGaspTable::Release() {
    if (--references_ == 0)
        delete this;
}

bool FMGaspTable::WantsGray(int pixelsPerEm) const {
    for (uint16_t i = 0; i < rangeCount_; ++i)
        if (ranges_[i].maxPixelsPerEm >= pixelsPerEm || ranges_[i].maxPixelsPerEm == 0xFFFF)
            return (ranges_[i].behaviour & 0x0002) != 0;
    return pixelsPerEm <= 8 || pixelsPerEm >= 14;
}
