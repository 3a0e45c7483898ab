// Character metrics: the slot's text metrics and width table, read once; kerning pairs loaded,
// sorted and searched; widths, spacing, positions and extents in requested-size units.
#include "fontbay/char_metrics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "fontbay/catalogue.h"
#include "fontbay/font_access.h"
#include "fontbay/font_manager_state.h"
#include "fontbay/glyph_outline.h"
#include "tvxi18n/tvxi18n.h"
#include "tvxutl/cgi.h"
#include "tvxutl/utlstr.h"
#include "win32/kernel32.h"
#include "win32/user32.h"

namespace {

// Measures characters for an access slot and keeps what it reads in that slot. Text metrics come
// first, since they give the character range and character set that the width reads use; the width
// table and the sorted kerning pairs share one heap block, and slot flags mark which parts are
// loaded. Metrics are divided by the slot's scale when stored, whereas widths and kerning amounts
// stay as GDI gave them and are divided on the way out. Spacing builds on widths, and positions
// build on both. In a small-capitals pair, lower-case ASCII letters are measured as capitals in
// the chained companion slot.
constexpr int kCapsShift = 29;
constexpr FMStyleWord kCapsBits = 3;
constexpr int kTableCodes = 256;
constexpr UINT kHangeulCodePage = 949;
constexpr DWORD kUseGlyphChars = 0x4; // MB_USEGLYPHCHARS
constexpr UINT kHalfWidthKatakanaFirst = 161, kHalfWidthKatakanaLast = 223;
constexpr WCHAR kHalfWidthKatakanaUnicode = 0xFF61;

// The metric caches of a slot, in its heap block (freed with the slot): the width table at the
// codes of the font's range and the kerning pairs, which follow the record.
struct MetricCache {
    // Indexed by the character code itself, not by its distance from the font's first character.
    int widths[kTableCodes];
    int pairCount;
};

// The pairs start directly behind the record, so the address is usable only after
// FMLoadKerningPairs has enlarged the block.
KERNINGPAIR *pairs_of(MetricCache *cache) {
    return reinterpret_cast<KERNINGPAIR *>(reinterpret_cast<char *>(cache) + sizeof(MetricCache));
}

// The block is made on first need and starts zeroed, so unread widths and the pair count are 0.
// FMLoadKerningPairs can replace the block, so a pointer from here must not be kept across that
// call.
MetricCache *cache_of(FMAccessSlot &s) {
    if (!s.heapBlock) {
        s.heapBlock = FMCacheAlloc(sizeof(MetricCache));
        if (s.heapBlock)
            *static_cast<MetricCache *>(s.heapBlock) = {};
    }
    return static_cast<MetricCache *>(s.heapBlock);
}

// Metric calls are made in MM_TEXT when the DC has a mapping mode and the DC layer asks for it
// (compatibility mode 2); the mode and both extents come back afterwards.
class TextModeGuard {
public:
    explicit TextModeGuard(HDC dc) : dc_(dc) {
        if (!dc || CgiGetCompatibilityMode() != 2)
            return;
        mode_ = GetMapMode(dc);
        // GetMapMode returns 0 on failure; there is then nothing to restore, and the DC is left
        // alone.
        if (mode_ == MM_TEXT || mode_ == 0)
            return;
        // The extents are read before the switch, because MM_TEXT sets its own.
        GetWindowExtEx(dc, &window_);
        GetViewportExtEx(dc, &viewport_);
        SetMapMode(dc, MM_TEXT);
        active_ = true;
    }
    ~TextModeGuard() {
        if (!active_)
            return;
        // The mode has to come back first, because GDI ignores extents set in MM_TEXT. The window
        // extent precedes the viewport extent, which MM_ISOTROPIC adjusts to the window.
        SetMapMode(dc_, mode_);
        SetWindowExtEx(dc_, window_.cx, window_.cy, nullptr);
        SetViewportExtEx(dc_, viewport_.cx, viewport_.cy, nullptr);
    }
    // A copy would restore the DC a second time.
    TextModeGuard(const TextModeGuard &) = delete;
    TextModeGuard &operator=(const TextModeGuard &) = delete;

private:
    HDC dc_;
    int mode_ = 0;
    SIZE window_{}, viewport_{};
    bool active_ = false;
};

HDC dc_of(const FMAccessSlot &s) {
    return s.dc ? s.dc->hdc : nullptr;
}

// The width table of a slot, read once after its metrics; null when either cannot be read.
MetricCache *width_table(int slot) {
    if (!FMGetAccessMetrics(slot))
        return nullptr;
    FMAccessSlot &s = FMSlotAt(slot);
    MetricCache *cache = cache_of(s);
    if (!cache)
        return nullptr;
    if (s.flags & kSlotWidthsRead)
        return cache;
    // Only the codes of the table: a range that goes past 255 is read up to 255.
    UINT first = s.textMetrics.tmFirstChar;
    UINT last = std::min<UINT>(s.textMetrics.tmLastChar, kTableCodes - 1);
    // Starting at widths + first puts each width at its own code: a range of 30 to 255 fills
    // entries 30 to 255. A failed read leaves the flag unset, so the next call tries again.
    if (first <= last && !FMGetRawCharWidths(slot, first, last, cache->widths + first))
        return nullptr;
    s.flags |= kSlotWidthsRead;
    return cache;
}

int scaled(int value, double scale) {
    return scale == 1.0 ? value : FMDivideByScale(value, scale);
}

// The first character fills the high half, so keys order by first and then by second character: 65
// and 86 give 0x00410056. The cast comes before the shift to keep the shift unsigned.
uint32_t pair_key(WORD first, WORD second) {
    return uint32_t(first) << 16 | second;
}

// The kerning amount of a pair at the effective size, or nullopt.
std::optional<int> kerning_of(int slot, UINT first, UINT second) {
    if (!FMLoadKerningPairs(slot))
        return std::nullopt;
    FMAccessSlot &s = FMSlotAt(slot);
    // The block is fetched from the slot only now, since loading the pairs may have replaced it.
    MetricCache *cache = static_cast<MetricCache *>(s.heapBlock);
    if (!cache || cache->pairCount <= 0 || first > 0xFFFF || second > 0xFFFF)
        return std::nullopt;
    KERNINGPAIR *pairs = pairs_of(cache);
    KERNINGPAIR *end = pairs + cache->pairCount;
    uint32_t key = pair_key(WORD(first), WORD(second));
    // lower_bound stops at the first pair not below the key, so among duplicates the one GDI
    // listed first is used.
    KERNINGPAIR *found = std::lower_bound(pairs, end, key, [](const KERNINGPAIR &p, uint32_t k) {
        return pair_key(p.wFirst, p.wSecond) < k;
    });
    if (found == end || pair_key(found->wFirst, found->wSecond) != key)
        return std::nullopt;
    return found->iKernAmount;
}

// Takes the width per character, but ascent and descent from the font as a whole. The metrics in
// the slot are valid by then because XFMGetCharWidths loads them.
int char_extents(int handle, const WORD *chars, int count, FMCharExtent *extents, bool exact) {
    int slot = FMAccessSlotFromHandle(handle);
    if (slot < 0 || count < 0 || (count > 0 && (!chars || !extents)))
        return 0;
    const FMAccessSlot &s = FMSlotAt(slot);
    // In this case a failed width stays 0 and the run goes on; otherwise one failed width fails
    // the call.
    bool tolerateWidths = I18NIsRightToLeftSupportOn() && FMGlyphOutputOn(s);
    for (int i = 0; i < count; ++i) {
        int width = 0;
        if (!XFMGetCharWidths(handle, &chars[i], 1, &width) && !tolerateWidths)
            return 0;
        FMCharExtent e = {0, s.textMetrics.tmAscent, width, s.textMetrics.tmDescent};
        // Only the first character gets its own outline's height. A box from 700 down to -200
        // gives ascent 700 and descent 200; a glyph wholly above the baseline gets descent 0.
        // Without a usable outline the font's values stand.
        if (exact && i == 0) {
            auto outline = FMOutlineForChar(handle, chars[i], false);
            RECT box{};
            if (outline && !outline->empty() &&
                UTLGetBBox(outline->points.data(), int(outline->size()), &box)) {
                e.ascent = std::max<LONG>(box.top, 0);
                e.descent = std::abs(std::min<LONG>(box.bottom, 0));
            }
        }
        // A shift enlarges the side it moves towards: y = 50 adds 50 to the ascent, y = -20 adds
        // 20 to the descent. The opposite side is not reduced.
        if (s.superSubVector.y >= 1)
            e.ascent += s.superSubVector.y;
        else if (s.superSubVector.y < 0)
            e.descent -= s.superSubVector.y;
        extents[i] = e;
    }
    return 1;
}

} // namespace

// A scale of zero or NaN counts as no scaling, and results are clamped to the int range. Halves
// round away from zero: 7 by 2 gives 4 and -7 by 2 gives -4.
int FMDivideByScale(int64_t value, double scale) {
    if (!(scale != 0) || std::isnan(scale))
        return int(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    double q = std::round(double(value) / scale); // half away from zero
    if (std::isnan(q))
        return 0;
    return int(std::clamp(q, double(INT32_MIN), double(INT32_MAX)));
}

namespace {

UINT convert_case(UINT c, BYTE charset, DWORD(WINAPI *convert)(LPSTR, DWORD)) {
    // In a Far East character set a byte from 128 up may be half of a double-byte character, so
    // converting it alone could change it into another character.
    if (c > 0xFF || (c >= 128 && I18NIsFarEastCharset(charset)))
        return c;
    CHAR byte = CHAR(c);
    convert(&byte, 1);
    // Without the step through BYTE, a character such as 0xE9 would be sign-extended into a huge
    // UINT where CHAR is signed.
    return BYTE(byte);
}

} // namespace

UINT FMToUpper(UINT c, BYTE charset) {
    return convert_case(c, charset, CharUpperBuffA);
}

UINT FMToLower(UINT c, BYTE charset) {
    return convert_case(c, charset, CharLowerBuffA);
}

// Digits and signs are their own lower case too, so the letter test is needed: "a" passes, "A"
// fails the comparison and "1" fails the letter test.
bool FMIsAsciiLower(UINT c, BYTE charset) {
    return c < 128 && FMToLower(c, charset) == c && IsCharAlphaA(CHAR(c));
}

// Reads the metrics once per slot. A failure sets no flag, so a later call asks the DC again.
bool FMGetAccessMetrics(int slot) {
    if (slot < 0 || slot >= kFMSlotCount)
        return false;
    FMAccessSlot &s = FMSlotAt(slot);
    if (s.flags & kSlotMetricsRead)
        return true;
    HDC dc = dc_of(s);
    TEXTMETRICA tm{};
    {
        TextModeGuard guard(dc);
        if (!dc || !GetTextMetricsA(dc, &tm))
            return false;
    }
    // On NT a reported range of just two adjacent codes is replaced by 30 to 255, which also
    // widens the range that width_table reads.
    if (UTLIsPlatformNT() && int(tm.tmFirstChar) == int(tm.tmLastChar) - 1) {
        tm.tmFirstChar = 30;
        tm.tmLastChar = BYTE(255);
        tm.tmDefaultChar = 31;
        tm.tmBreakChar = 32;
    }
    // Only the fields that are sizes are divided; character codes and the weight must stay as they
    // are. At scale 2 a height of 33 becomes 17.
    for (LONG *field :
         {&tm.tmHeight, &tm.tmAscent, &tm.tmDescent, &tm.tmInternalLeading, &tm.tmExternalLeading,
          &tm.tmAveCharWidth, &tm.tmMaxCharWidth, &tm.tmOverhang})
        *field = FMDivideByScale(*field, s.scale);
    s.textMetrics = tm;
    s.flags |= kSlotMetricsRead;
    return true;
}

// Gives widths as the DC reports them, undivided. The slot's metrics should have been read before,
// because the character set tested below comes from them.
bool FMGetRawCharWidths(int slot, UINT first, UINT last, int *widths) {
    FMAccessSlot &s = FMSlotAt(slot);
    HDC dc = dc_of(s);
    if (!dc || !widths || first > last)
        return false;
    TextModeGuard guard(dc);
    if (UTLIsPlatformNT())
        return GetCharWidthA(dc, first, last, widths) != FALSE;
    BYTE charset = s.textMetrics.tmCharSet;
    // A single Hangeul code is turned into Unicode and measured with the wide call. 0xB0A1 is
    // passed as the bytes B0 and A1; a code up to 255 is passed as its low byte alone.
    if (charset == HANGEUL_CHARSET && first == last) {
        CHAR bytes[2] = {CHAR(first >> 8), CHAR(first & 0xFF)};
        bool pair = first > 0xFF;
        WCHAR wide = 0;
        if (MultiByteToWideChar(kHangeulCodePage, kUseGlyphChars, pair ? bytes : bytes + 1,
                                pair ? 2 : 1, &wide, 1) != 1)
            return false;
        return GetCharWidthW(dc, wide, wide, widths) != FALSE;
    }
    if (!GetCharWidthA(dc, first, last, widths))
        return false;
    // For a range of at least 64 codes starting at or below 161, the half-width katakana entries
    // are measured again as Unicode: code 177 becomes 0xFF71. The lower bound also keeps c - first
    // from going below zero.
    if (charset == SHIFTJIS_CHARSET && first <= kHalfWidthKatakanaFirst && last > first + 62) {
        UINT top = std::min(last, kHalfWidthKatakanaLast);
        for (UINT c = kHalfWidthKatakanaFirst; c <= top; ++c) {
            UINT wide = kHalfWidthKatakanaUnicode + (c - kHalfWidthKatakanaFirst);
            GetCharWidthW(dc, wide, wide, widths + (c - first));
        }
    }
    return true;
}

int FMQueryKerningPairs(int kind, HDC dc, int count, KERNINGPAIR *pairs) {
    if (!dc)
        return 0;
    TextModeGuard guard(dc);
    // The type manager before version 4 answered only through printer escapes, which this
    // platform does not have: its fonts then have no pairs.
    bool gdiPairs = kind == kKindGdi || (kind == kKindAtm && FMGlobals::the().atmVersion4);
    if (!gdiPairs)
        return 0;
    // With a null array GDI returns the number of pairs there are; with an array it returns the
    // number copied.
    DWORD n = GetKerningPairsA(dc, pairs ? DWORD(std::max(count, 0)) : 0, pairs);
    return n == GDI_ERROR ? 0 : int(std::min<DWORD>(n, INT32_MAX));
}

// Asks for the count, enlarges the slot's block, fetches the pairs and sorts them for the binary
// search in kerning_of. The flags are set only at the end, so a failure is tried again next time.
bool FMLoadKerningPairs(int slot) {
    FMAccessSlot &s = FMSlotAt(slot);
    if (s.flags & kSlotKerningLoaded)
        return true;
    MetricCache *cache = cache_of(s);
    if (!cache)
        return false;
    int wanted = FMQueryKerningPairs(s.kind, dc_of(s), 0, nullptr);
    // The count is cleared first, so every failure below leaves an empty list rather than a count
    // without pairs.
    cache->pairCount = 0;
    if (wanted <= 0) {
        // A font without pairs is marked as loaded as well, which saves asking GDI again for each
        // character pair.
        s.flags |= kSlotKerningLoaded | kSlotKerningSorted;
        return true;
    }
    // A KERNINGPAIR takes 8 bytes, so 100 pairs add 800 bytes behind the record.
    size_t bytes = sizeof(MetricCache) + size_t(wanted) * sizeof(KERNINGPAIR);
    void *grown = FMCacheGrow(s.heapBlock, sizeof(MetricCache), bytes);
    if (!grown)
        return false;
    // The slot takes the new block only on success, and the local pointer is renewed because the
    // block may have moved.
    s.heapBlock = grown;
    cache = static_cast<MetricCache *>(grown);
    KERNINGPAIR *pairs = pairs_of(cache);
    // The second query says how many pairs it copied: only those count.
    int got = FMQueryKerningPairs(s.kind, dc_of(s), wanted, pairs);
    if (got <= 0)
        return false;
    cache->pairCount = std::min(got, wanted);
    auto by_key = [](const KERNINGPAIR &a, const KERNINGPAIR &b) {
        return pair_key(a.wFirst, a.wSecond) < pair_key(b.wFirst, b.wSecond);
    };
    KERNINGPAIR *end = pairs + cache->pairCount;
    bool sorted = cache->pairCount >= 2 && std::is_sorted(pairs, end, by_key);
    // A stable sort keeps duplicates of a pair in the order GDI gave them.
    if (!sorted)
        std::stable_sort(pairs, end, by_key);
    s.flags |= kSlotKerningLoaded | kSlotKerningSorted;
    return true;
}

// Both reductions can apply, one after the other: 100 becomes 80 for a small-capitals companion
// and then 40 when it is also raised or lowered. A reduced size is at least 1, and the 64-bit
// product keeps large sizes from overflowing.
int FMEffectiveSize(FMStyleWord style, int size, int *effective) {
    if (!effective)
        return 0;
    if (((style >> kCapsShift) & kCapsBits) == FMStyleWord(kFMCapsCompanion))
        size = std::max(1, int(int64_t(size) * 8 / 10));
    FMStyleWord superSub = (style >> fontbay::kSuperSubShift) & fontbay::kSuperSubMask;
    if (superSub == 1 || superSub == 2)
        size = std::max(1, int(int64_t(size) * 5 / 10));
    *effective = size;
    return 1;
}

// The offset is taken from the size passed in, not from the reduced one: size 100 gives 50 upwards
// for value 1 and -20 for value 2.
void FMSuperSubVector(FMStyleWord style, int size, POINT *vector) {
    if (!vector)
        return;
    FMStyleWord superSub = (style >> fontbay::kSuperSubShift) & fontbay::kSuperSubMask;
    if (superSub == 1)
        *vector = {0, LONG(int64_t(size) * 5 / 10)};
    else if (superSub == 2)
        *vector = {0, LONG(-(int64_t(size) * 2) / 10)};
    else
        *vector = {0, 0};
}

extern "C" {

// Measures each character in the slot it would be drawn from. Codes below 256 normally come from
// the cached table; other codes, and all codes while glyph output is on, are asked from the DC one
// by one.
TVX_EXPORT int WINAPI XFMGetCharWidths(int handle, const WORD *chars, int count, int *widths) {
    int slot = FMAccessSlotFromHandle(handle);
    // The table is loaded even for a count of 0, so a successful call leaves the slot's metrics
    // ready.
    if (slot < 0 || count < 0 || (count > 0 && (!chars || !widths)) || !width_table(slot))
        return 0;
    FMAccessSlot &main = FMSlotAt(slot);
    int mode = FMCapsMode(main);
    int companion = -1;
    if (mode == kFMCapsPairMain) {
        companion = FMAccessSlotFromHandle(main.chainedHandle);
        if (companion < 0)
            return 0;
        // A companion whose table cannot be read fails the call only if it is a GDI font.
        if (!width_table(companion) && FMSlotAt(companion).kind == kKindGdi)
            return 0;
    }
    int result = 1;
    bool queryFailed = false;
    for (int i = 0; i < count; ++i) {
        UINT c = chars[i];
        int measured = slot;
        // A lower-case "a" is measured as "A" in the companion, while a capital stays in the main
        // slot.
        if (mode == kFMCapsPairMain && FMIsAsciiLower(c, main.textMetrics.tmCharSet))
            measured = companion;
        FMAccessSlot &s = FMSlotAt(measured);
        if (mode != 0)
            c = FMToUpper(c, s.textMetrics.tmCharSet);
        if (s.kind != kKindAtm && s.kind != kKindGdi)
            continue;
        const TEXTMETRICA &tm = s.textMetrics;
        int width = 0;
        if (c < UINT(kTableCodes) && !FMGlyphOutputOn(s)) {
            MetricCache *cache = static_cast<MetricCache *>(s.heapBlock);
            // A code outside the font's range gets width 0 without being an error.
            if (cache && c >= tm.tmFirstChar && c <= tm.tmLastChar)
                width = cache->widths[c];
        } else if (queryFailed || !FMGetRawCharWidths(measured, c, c, &width)) {
            // After one failed query, later codes that need the DC also get 0. Codes in the table
            // are still answered, so the array is filled although the result is 0.
            queryFailed = true; // no further character is asked for
            width = 0;
            result = 0;
        }
        // The scale is that of the slot measured, which for a small capital is the companion's.
        widths[i] = scaled(width, s.scale);
    }
    return result;
}

// Measures the character exactly as given, with no change of case and no companion slot.
TVX_EXPORT int WINAPI XFMGetABCCharWidth(int handle, UINT character, ABC *abc) {
    int slot = FMAccessSlotFromHandle(handle);
    if (slot < 0 || !abc || character >= UINT(kTableCodes))
        return 0;
    FMAccessSlot &s = FMSlotAt(slot);
    if (!(s.kind == kKindGdi || (s.kind == kKindAtm && UTLIsPlatformNT())))
        return 0;
    HDC dc = dc_of(s);
    if (!dc)
        return 0;
    BOOL ok;
    {
        TextModeGuard guard(dc);
        ok = GetCharABCWidthsA(dc, character, character, abc);
    }
    if (ok) {
        // The A and C parts can be negative where a glyph reaches beyond its cell, so they are
        // divided as signed values; B passes through int and back.
        abc->abcA = scaled(abc->abcA, s.scale);
        abc->abcB = UINT(scaled(int(abc->abcB), s.scale));
        abc->abcC = scaled(abc->abcC, s.scale);
    }
    return ok;
}

TVX_EXPORT int WINAPI XFMGetCharExtents(int handle, const WORD *chars, int count,
                                        FMCharExtent *extents) {
    return char_extents(handle, chars, count, extents, false);
}

TVX_EXPORT int WINAPI XFMGetExactCharExtents(int handle, const WORD *chars, int count,
                                             FMCharExtent *extents) {
    return char_extents(handle, chars, count, extents, true);
}

// Gives the advance from the first character to the second: its width plus the kerning of the
// pair. The plain width is stored before kerning is looked for, so each later return of 1 leaves a
// usable value.
TVX_EXPORT int WINAPI XFMGetNormalCharSpacing(int handle, UINT first, UINT second, int *spacing) {
    if (!spacing)
        return 0;
    *spacing = 0;
    int slot = FMAccessSlotFromHandle(handle);
    WORD c1 = WORD(first);
    int width = 0;
    // The range test matters because c1 holds only the low 16 bits of the code.
    if (slot < 0 || first > 0xFFFF || !XFMGetCharWidths(handle, &c1, 1, &width))
        return 0;
    *spacing = width;
    const FMAccessSlot &main = FMSlotAt(slot);
    int mode = FMCapsMode(main);
    BYTE charset = main.textMetrics.tmCharSet;
    int pairSlot = slot;
    if (mode == kFMCapsCompanion || mode == kFMCapsPairMain) {
        bool lower1 = FMIsAsciiLower(first, charset), lower2 = FMIsAsciiLower(second, charset);
        if (lower1 != lower2)
            return 1; // a small capital next to a capital is not kerned
        // In companion mode the slot is already the small-capitals font, so only the main slot has
        // to switch to its chained one.
        if (lower1 && mode == kFMCapsPairMain)
            pairSlot = FMAccessSlotFromHandle(main.chainedHandle);
        if (pairSlot < 0)
            return 1;
    }
    // The pair is looked up as it is drawn: "av" in small capitals uses the kerning of "AV".
    if (mode != 0) {
        first = FMToUpper(first, charset);
        second = FMToUpper(second, charset);
    }
    // A width of 600 with a kerning amount of -80 at scale 2 gives 600 - 40 = 560.
    if (auto kerning = kerning_of(pairSlot, first, second))
        *spacing = width + scaled(*kerning, FMSlotAt(pairSlot).scale);
    return 1;
}

// Each position is the end of its character, counted from the start of its word. Without kerning,
// widths of 10 and 12 before a space give 10, 22 and 0. After a failure the earlier entries are
// already written.
TVX_EXPORT int WINAPI XFMGetCharPositions(int handle, const WORD *chars, int count,
                                          int *positions) {
    if (FMAccessSlotFromHandle(handle) < 0 || count < 0 || (count > 0 && (!chars || !positions)))
        return 0;
    int64_t position = 0;
    for (int i = 0; i < count; ++i) {
        WORD c = chars[i];
        if (c <= 32) { // a separator: the next word starts again at 0
            positions[i] = 0;
            position = 0;
            continue;
        }
        int advance = 0;
        // The index is tested before the next character is read, and the last character of a word
        // takes its plain width.
        bool kerned = i + 1 < count && chars[i + 1] > 32;
        bool ok = kerned ? XFMGetNormalCharSpacing(handle, c, chars[i + 1], &advance)
                         : XFMGetCharWidths(handle, &c, 1, &advance);
        if (!ok)
            return 0;
        // The sum is kept in 64 bits and clamped only when stored, so a very long word cannot wrap
        // round.
        position += advance;
        positions[i] = int(std::clamp<int64_t>(position, INT32_MIN, INT32_MAX));
    }
    return 1;
}

// Works from the requested size and the slot's style; a null output makes FMEffectiveSize return
// 0.
TVX_EXPORT int WINAPI XFMGetSuperSubFontSize(int handle, int *size) {
    int slot = FMAccessSlotFromHandle(handle);
    if (slot < 0)
        return 0;
    const FMAccessSlot &s = FMSlotAt(slot);
    return FMEffectiveSize(s.style, s.requestedSize, size);
}

TVX_EXPORT int WINAPI XFMGetEffectiveFontSize(FMStyleWord style, int size) {
    int effective = size;
    return FMEffectiveSize(style, size, &effective) ? effective : size;
}

// Hands out the vector stored in the slot and does not work it out again.
TVX_EXPORT int WINAPI XFMGetSuperSubVector(int handle, POINT *vector) {
    int slot = FMAccessSlotFromHandle(handle);
    if (slot < 0 || !vector)
        return 0;
    *vector = FMSlotAt(slot).superSubVector;
    return 1;
}

} // extern "C"
