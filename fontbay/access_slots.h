// The twenty font-access slots, kept as a font cache after their accesses end, the pool of 400
// glyph entries they share, the scratch buffer of text work, and the `gasp` table of a font.
#pragma once

#include <cstdint>

#include "fontbay/style_word.h"
#include "tvxutl/cgi.h"
#include "tvxutl/matrix.h"

inline constexpr int kFMSlotCount = 20;
inline constexpr int kFMGlyphEntries = 400;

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

// A font's TrueType `gasp` table: which sizes are drawn with grey levels. Shared by the slots
// that show the font, counted.
class FMGaspTable {
public:
    // Reads the table of the font selected into the DC; without one the object answers by the
    // default rule.
    explicit FMGaspTable(HDC dc);
    ~FMGaspTable();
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
    Range *ranges_ = nullptr;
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
    void *heapBlock; // the access's metric caches: widths, kerning pairs, buffers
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
    FMGaspTable *gasp;
    uint16_t glyphRoot; // root entry index + 1; 0 = no glyphs cached
};

// One cached glyph product of a slot.
struct FMGlyphEntry {
    uint16_t key;
    int16_t owner; // slot index; -1 in no tree
    int16_t newer, older;
    int16_t left, right;
    int16_t balance;
    int16_t parent;
    int32_t kind; // 0 nothing; 1 to 5 as produced
    UINT_PTR payload[3];
};

struct FMCaches {
    FMAccessSlot slots[kFMSlotCount];
    FMGlyphEntry entries[kFMGlyphEntries];
    int16_t leastRecent = 0; // the next entry to reuse
    int16_t mostRecent = kFMGlyphEntries - 1;
    uint32_t usageCounter = 0;
    struct {
        int slot = -1;
        uint16_t code = 0;
        int16_t parent = -1;
    } lastMiss;
    void *scratch = nullptr;
    size_t scratchCapacity = 0;
    bool scratchBusy = false;

    FMCaches();
    // The library going away frees the memory the slots hold (their fonts are the platform's).
    ~FMCaches();
    FMCaches(const FMCaches &) = delete;
    FMCaches &operator=(const FMCaches &) = delete;

    static FMCaches &the();
};

// Empties every slot and glyph entry (nothing is freed).
void FMInitCaches();
// Frees every slot whose access has ended; how many.
int FMReleaseIdleSlots();
// Frees the scratch buffer and everything every slot holds, in use or not.
void FMFreeCaches();
// The number of slots with an open access.
int FMSlotsInUse();
void FMSlotTouch(int slot);
// Frees and clears the least recently used idle slot; its index, or -1 when all are in use.
int FMSlotEvict();
// The tag (-1 to -20) of the slot reserved for a LOGFONT, reserving one when none is; 0 when
// every slot is in use.
FMFontId FMSlotForLogfont(const LOGFONTA *logfont);
// A buffer of at least `size` bytes: the shared scratch buffer unless `own` or it is busy.
void *FMScratchAlloc(size_t size, int own);
void FMScratchFree(void *buffer);
