// The twenty font-access slots, kept as a font cache after their accesses end, the pool of 400
// glyph entries they share, the scratch buffer of text work, the `gasp` table of a font, and the
// heap memory of these caches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "fontbay/glyph_cache.h"
#include "fontbay/style_word.h"
#include "tvxutl/cgi.h"
#include "tvxutl/matrix.h"

inline constexpr int kFMSlotCount = kFMGlyphSlots;

// Slot flag bits.
enum : int {
    kSlotInUse = 0x1,
    kSlotOwnsInformationContext = 0x2,
    kSlotMetricsRead = 0x4,
    kSlotWidthsRead = 0x8,
    kSlotKerningLoaded = 0x10,
    kSlotKerningSorted = 0x20,
    kSlotExtTextOut = 0x40,
    kSlotFromLogfont = 0x80,
    kSlotAntiAliasing = 0x300,
    kSlotBitmapOutput = 0x400,
    kSlotAtmWithinLimits = 0x800,
};

// The memory of the caches (the slots' heap blocks, the scratch buffer, `gasp` tables) comes from
// the framework's heap, where an allocation can fail: null then. Blocks are not zero-filled.
void *FMCacheAlloc(size_t size);
// A block of `size` bytes that begins with the first `keep` bytes of `block` (may be null) and
// replaces it; null when it cannot be had, and `block` is left as it was.
void *FMCacheGrow(void *block, size_t keep, size_t size);
void FMCacheFree(void *block);

struct FMCacheRelease {
    void operator()(void *block) const noexcept { FMCacheFree(block); }
};
// A cache block given back with its holder.
template <class T> using FMCacheBlock = std::unique_ptr<T, FMCacheRelease>;

// A font's TrueType `gasp` table: which sizes are drawn with grey levels. Shared by the slots
// that show the font, counted.
class FMGaspTable {
public:
    // Made in the caches' memory: `new FMGaspTable(dc)` gives null when it cannot be had.
    static void *operator new(size_t size) noexcept;
    static void operator delete(void *block) noexcept;

    // Reads the table of the font selected into the DC; without one, or without the memory for
    // its ranges, the object answers by the default rule.
    explicit FMGaspTable(HDC dc);
    FMGaspTable(const FMGaspTable &) = delete;
    FMGaspTable &operator=(const FMGaspTable &) = delete;

    void AddRef() { ++references_; }
    // Frees the object when the last reference goes.
    void Release();
    bool WantsGray(int pixelsPerEm) const;
    int range_count() const { return rangeCount_; }

private:
    struct Range {
        uint16_t maxPixelsPerEm;
        uint16_t behaviour;
    };
    uint16_t version_ = 0;
    uint16_t rangeCount_ = 0;
    FMCacheBlock<Range[]> ranges_;
    int32_t references_ = 1;
};

// One font access; a closed slot keeps its font and caches for reuse.
struct FMAccessSlot {
    int flags;
    int styleSimulated;
    int nesting;
    FMFontId fontId; // -1 to -20 for a slot reserved by a LOGFONT
    FMStyleWord style;
    int kind;
    int effectiveSize;
    MATRIX callerMatrix;
    MATRIX fontMatrix;
    double scale;
    int angle;
    void *heapBlock; // the access's metric caches (widths, kerning pairs), a cache block
    LPCGIDC dc;
    TEXTMETRICA textMetrics;
    POINT superSubVector;
    HGDIOBJ previousFont;
    HFONT font;
    LOGFONTA logfont; // the LOGFONT key: zero unless made from a LOGFONT
    POINT windowExt, viewportExt, windowOrg, viewportOrg;
    int escapement;
    int requestedSize;
    int chainedHandle;
    uint32_t useStamp;
    int rightToLeftFlags;
    // Whether the access was asked for with grey levels: a reopen with the same request finds the
    // slot even when the output decision switched grey levels off for its font.
    bool antiAliasingAsked;
    FMGaspTable *gasp; // the slot's glyph tree is kept by FMGlyphPool under the slot's index
};

struct FMCaches {
    FMAccessSlot slots[kFMSlotCount];
    uint32_t usageCounter = 0;
    FMCacheBlock<void> scratch;
    size_t scratchCapacity = 0;
    bool scratchBusy = false;

    FMCaches();
    // The library going away frees the memory the slots hold (their fonts are the platform's).
    ~FMCaches();
    FMCaches(const FMCaches &) = delete;
    FMCaches &operator=(const FMCaches &) = delete;

    static FMCaches &the();
};

// Empties every slot and glyph entry (nothing is freed); the glyph pool's lookup memory is
// cleared.
void FMInitCaches();
// Frees every slot whose access has ended; how many.
int FMReleaseIdleSlots();
// Frees the scratch buffer and everything every slot holds, in use or not: an open access
// without a DC loses its information context, and its handle names no access afterwards.
void FMFreeCaches();
// The number of slots with an open access.
int FMSlotsInUse();
void FMSlotTouch(int slot);
// Frees and clears the least recently used idle slot; its index, or -1 when all are in use.
int FMSlotEvict();
// The tag (-1 to -20) of the slot reserved for a LOGFONT, reserving one when none is; 0 when
// every slot is in use.
FMFontId FMSlotForLogfont(const LOGFONTA *logfont);
// Frees everything a slot holds and clears it (an open access on it is lost: callers free only
// slots they took).
void FMSlotRelease(int slot);
// Two LOGFONTs are identical when their fields agree and their face names agree up to the NUL
// (within the 32 bytes of the name).
bool FMSameLogfont(const LOGFONTA &a, const LOGFONTA &b);
// A buffer of at least `size` bytes: the shared scratch buffer unless `own` or it is busy.
void *FMScratchAlloc(size_t size, int own);
void FMScratchFree(void *buffer);
// The scratch buffer (or a heap block while it is busy) held for one operation; null when
// neither can be had.
class FMScratchHold {
public:
    explicit FMScratchHold(size_t size) : block_(FMScratchAlloc(size, 0)) {}
    ~FMScratchHold() {
        if (block_)
            FMScratchFree(block_);
    }
    FMScratchHold(const FMScratchHold &) = delete;
    FMScratchHold &operator=(const FMScratchHold &) = delete;
    void *get() const { return block_; }

private:
    void *block_;
};
