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

bool slot_holds_anything(int slot) {
    const FMAccessSlot &s = FMCaches::the().slots[slot];
    return s.font || s.heapBlock || s.gasp || s.fontId || FMGlyphPool::the().root(slot) >= 0;
}

// Frees everything a slot holds and clears it. The information context of an open access goes
// first, so that its font is no longer selected anywhere when it is deleted.
void free_slot(int slot) {
    FMAccessSlot &s = FMCaches::the().slots[slot];
    if (s.dc && (s.flags & kSlotOwnsInformationContext))
        CgiDeleteDC(s.dc);
    std::free(s.heapBlock);
    if (s.font)
        DeleteObject(s.font);
    if (s.gasp)
        s.gasp->Release();
    FMGlyphPool::the().release_slot(slot);
    std::memset(&s, 0, sizeof s);
}

bool in_use(const FMAccessSlot &s) {
    return (s.flags & kSlotInUse) != 0;
}

} // namespace

FMCaches::FMCaches() : slots{} {}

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
    std::free(caches.scratch);
    caches.scratch = nullptr;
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
    std::memcpy(&s.logfont, logfont, sizeof s.logfont);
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
