// The font and glyph caches: the slots of ended accesses kept with their fonts, stamped by use
// and evicted least recently used first, LOGFONT reservations, the glyph pool's usage list and
// the release of a slot's glyph tree, the scratch buffer, `gasp` tables, and the framework heap
// that their memory comes from.
#include "fontbay/access_slots.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "mfc/afx.h"
#include "win32/bytes.h"

namespace {

// 'gasp' as GetFontData wants the tag: its bytes in file order read as a little-endian word.
constexpr DWORD kGaspTag = DWORD('g') | DWORD('a') << 8 | DWORD('s') << 16 | DWORD('p') << 24;
// The table's version and range count, then per range its size limit and behaviour flags.
constexpr DWORD kGaspHeaderSize = 4;
constexpr DWORD kGaspRangeSize = 4;
constexpr uint32_t kLastStamp = 0xFFFFFFFFu;

bool slot_holds_anything(int slot) {
    const FMAccessSlot &s = FMCaches::the().slots[slot];
    return s.font || s.heapBlock || s.gasp || s.fontId || FMGlyphPool::the().root(slot) >= 0;
}

// Frees everything a slot holds and clears it: the one place that gives back what the slot
// record owns. The information context of an open access goes first, so that its font is no
// longer selected anywhere when it is deleted.
void free_slot(int slot) {
    FMAccessSlot &s = FMCaches::the().slots[slot];
    if (s.dc && (s.flags & kSlotOwnsInformationContext))
        CgiDeleteDC(s.dc);
    FMCacheFree(s.heapBlock);
    if (s.font)
        DeleteObject(s.font);
    if (s.gasp)
        s.gasp->Release();
    FMGlyphPool::the().release_slot(slot);
    s = {};
}

bool in_use(const FMAccessSlot &s) {
    return (s.flags & kSlotInUse) != 0;
}

} // namespace

FMCaches::FMCaches() : slots{} {}

FMCaches::~FMCaches() {
    for (FMAccessSlot &s : slots)
        FMCacheFree(s.heapBlock);
}

FMCaches &FMCaches::the() {
    static FMCaches caches;
    return caches;
}

void FMInitCaches() {
    FMCaches &caches = FMCaches::the();
    std::fill(std::begin(caches.slots), std::end(caches.slots), FMAccessSlot{});
    FMGlyphPool::the().reset();
}

int FMReleaseIdleSlots() {
    FMCaches &caches = FMCaches::the();
    int released = 0;
    for (int i = 0; i < kFMSlotCount; ++i) {
        if (in_use(caches.slots[i]))
            continue;
        if (slot_holds_anything(i))
            ++released;
        free_slot(i);
    }
    FMGlyphPool::the().forget_last_miss();
    return released;
}

void FMFreeCaches() {
    FMCaches &caches = FMCaches::the();
    caches.scratch.reset();
    caches.scratchCapacity = 0;
    caches.scratchBusy = false;
    for (int i = 0; i < kFMSlotCount; ++i)
        free_slot(i);
    FMGlyphPool::the().forget_last_miss();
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
        if (s.fontId >= -kFMSlotCount && s.fontId <= -1 && FMSameLogfont(s.logfont, *logfont)) {
            FMSlotTouch(i);
            return s.fontId;
        }
    }
    int slot = FMSlotEvict();
    if (slot < 0)
        return 0;
    FMAccessSlot &s = caches.slots[slot];
    s.logfont = *logfont;
    s.fontId = -(slot + 1);
    FMSlotTouch(slot);
    return s.fontId;
}

void FMSlotRelease(int slot) {
    if (slot >= 0 && slot < kFMSlotCount)
        free_slot(slot);
}

bool FMSameLogfont(const LOGFONTA &a, const LOGFONTA &b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight &&
           a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline &&
           a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

void *FMScratchAlloc(size_t size, int own) {
    FMCaches &caches = FMCaches::the();
    if (own || caches.scratchBusy)
        return FMCacheAlloc(size);
    if (caches.scratchCapacity < size || !caches.scratch) {
        caches.scratch.reset(); // the old buffer goes before the new one is asked for
        caches.scratch.reset(FMCacheAlloc(size));
        caches.scratchCapacity = caches.scratch ? size : 0;
        if (!caches.scratch)
            return nullptr;
    }
    caches.scratchBusy = true;
    return caches.scratch.get();
}

void FMScratchFree(void *buffer) {
    FMCaches &caches = FMCaches::the();
    if (buffer && buffer == caches.scratch.get())
        caches.scratchBusy = false;
    else
        FMCacheFree(buffer);
}

void *FMCacheAlloc(size_t size) {
    return tvx::mfc::try_allocate(size);
}

void *FMCacheGrow(void *block, size_t keep, size_t size) {
    void *grown = FMCacheAlloc(size);
    if (!grown)
        return nullptr;
    if (block)
        std::memcpy(grown, block, std::min(keep, size));
    FMCacheFree(block);
    return grown;
}

void FMCacheFree(void *block) {
    tvx::mfc::release(block);
}

void *FMGaspTable::operator new(size_t size) noexcept {
    return FMCacheAlloc(size);
}

void FMGaspTable::operator delete(void *block) noexcept {
    FMCacheFree(block);
}

FMGaspTable::FMGaspTable(HDC dc) {
    static_assert(sizeof(Range) == kGaspRangeSize);
    uint8_t header[kGaspHeaderSize];
    if (GetFontData(dc, kGaspTag, 0, header, sizeof header) != sizeof header)
        return;
    version_ = tvx::bytes::get_u16_be(header);
    uint16_t count = tvx::bytes::get_u16_be(header + 2);
    if (count == 0)
        return;
    DWORD bytes = DWORD(count) * kGaspRangeSize;
    FMCacheBlock<Range[]> ranges(static_cast<Range *>(FMCacheAlloc(bytes)));
    if (!ranges || GetFontData(dc, kGaspTag, kGaspHeaderSize, ranges.get(), bytes) != bytes)
        return;
    // The ranges are read in file order and converted in place: each one's bytes are taken
    // before it is written.
    const auto *raw = reinterpret_cast<const uint8_t *>(ranges.get());
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t *at = raw + size_t(i) * kGaspRangeSize;
        Range range = {tvx::bytes::get_u16_be(at), tvx::bytes::get_u16_be(at + 2)};
        ranges[i] = range;
    }
    ranges_ = std::move(ranges);
    rangeCount_ = count;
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
