// Style words: one-hot style bits, LOGFONT weights, the walk to the nearest available style bit,
// and the older four-flag form.
#include "fontbay/style_word.h"

#include "tvxi18n/tvxi18n.h"
#include "win32/kernel32.h"

namespace fontbay {
namespace {

// The upright bit of each weight class, 100 to 900.
constexpr FMStyleWord kClassBits[9] = {0x1, 0x4, 0x10, 0x40, 0x100, 0x400, 0x1000, 0x4000, 0x10000};
// Rows follow kClassBits, as class_of supplies the index; the second column is the italic.
constexpr const char *kSuffixes[9][2] = {
    {"-Thin", "-ThinItalic"},     {"-ExtraLight", "-ExtraLightItalic"},
    {"-Light", "-LightItalic"},   {"-Normal", "-Italic"},
    {"-Medium", "-MediumItalic"}, {"-SemiBold", "-SemiBoldItalic"},
    {"-Bold", "-BoldItalic"},     {"-ExtraBold", "-ExtraBoldItalic"},
    {"-Black", "-BlackItalic"}};

// The class (0 = 100 ... 8 = 900) of a one-hot style bit, or -1.
int class_of(FMStyleWord bit) {
    // An italic bit lies one above its upright: 0x2000 becomes 0x1000, class 6. Several bits
    // together match no class and end in -1.
    FMStyleWord upright = is_italic_style(bit) ? bit >> 1 : bit;
    for (int i = 0; i < 9; ++i)
        if (kClassBits[i] == upright)
            return i;
    return -1;
}

// GetVersion sets its top bit on the Windows 95 family and leaves it clear on NT.
bool korean_older_windows() {
    return I18NGetWindowsLanguage() == I18N_LANG_KOREAN && (GetVersion() & 0x80000000u) != 0;
}

} // namespace

// Any nonzero flag counts as kind 1. The results, 0x40000 and 0x1000000, lie above kStyleBits, so
// they can be ORed onto a style bit without changing it.
FMStyleWord logfont_decorations(const LOGFONTA &logfont) {
    FMStyleWord decorations = 0;
    if (logfont.lfUnderline)
        decorations |= FMStyleWord(1) << kUnderlineShift;
    if (logfont.lfStrikeOut)
        decorations |= FMStyleWord(1) << kStrikeOutShift;
    return decorations;
}

const char *style_suffix(FMStyleWord style) {
    FMStyleWord bits = style & kStyleBits;
    // This check also keeps class_of from returning -1 as an index, since each single bit of 0 to
    // 17 belongs to a class.
    if (!FMIsSingleStyle(bits))
        return "-Normal";
    return kSuffixes[class_of(bits)][is_italic_style(bits) ? 1 : 0];
}

} // namespace fontbay

using namespace fontbay;

bool FMIsSingleStyle(FMStyleWord style) {
    FMStyleWord bits = style & kStyleBits;
    // Subtracting 1 and masking clears the lowest set bit, so anything left means a second one:
    // 0x1040 leaves 0x1000. Decorations are masked off first and do not count.
    return bits != 0 && (bits & (bits - 1)) == 0;
}

FMStyleWord FMStyleFromWeight(const LOGFONTA *logfont) {
    LONG w = logfont->lfWeight;
    if (w < 100)
        return 0x1;
    // Weights between classes round down, 650 to the 600 class (0x400), and those above 900 count
    // as 900.
    int weightClass = w >= 900 ? 8 : int(w / 100) - 1;
    FMStyleWord bit = kClassBits[weightClass];
    return logfont->lfItalic ? bit << 1 : bit;
}

// Only the weight and italic fields are written. For 0x2000 the upright bit is 0x1000 at index 6,
// giving 700 and italic.
void FMWeightFromStyle(const FMStyleWord *style, LOGFONTA *logfont) {
    FMStyleWord bits = *style & kStyleBits;
    bool italic = is_italic_style(bits);
    FMStyleWord upright = italic ? bits >> 1 : bits;
    LONG weight = 400;
    for (int i = 0; i < 9; ++i)
        if (kClassBits[i] == upright)
            weight = LONG(i + 1) * 100;
    // On Korean Windows of the 95 family every style gets weight 400; the italic flag is still
    // passed on.
    if (korean_older_windows())
        weight = 400;
    logfont->lfWeight = weight;
    logfont->lfItalic = italic ? 1 : 0;
}

// The requested style must be a single bit, as the walk shifts it and counts distance in bit
// positions. Weight classes are two positions apart, so even distances keep the slant and odd ones
// change it.
FMStyleWord FMNearestStyleBit(FMStyleWord requested, FMStyleWord available) {
    if (requested & available)
        return requested;
    struct Found {
        FMStyleWord bit = 0;
        int distance = 0;
    };
    // One walk outward from the requested bit: the first bit of the same slant ends it; the
    // first of the other slant is remembered.
    auto walk = [&](bool up, Found &same, Found &other) {
        for (int d = 1; d < 18; ++d) {
            FMStyleWord bit = up ? requested << d : requested >> d;
            if (bit == 0 || bit > kHeaviestStyle)
                return;
            if (!(bit & available))
                continue;
            if (same_slant(bit, requested)) {
                same = {bit, d};
                return;
            }
            // Only the first find is kept, being the nearest; the walk goes on because a farther
            // bit of the same slant still wins.
            if (!other.bit)
                other = {bit, d};
        }
    };
    Found sameDown, otherDown, sameUp, otherUp;
    walk(false, sameDown, otherDown);
    walk(true, sameUp, otherUp);
    // The nearer of two finds; on equal distance the lower bit (the one found walking down).
    auto nearer = [](const Found &down, const Found &up) -> FMStyleWord {
        // For 0x100 with 0x40 and 0x400 available, both are two away and the lighter 0x40 is
        // taken.
        if (down.bit && up.bit)
            return up.distance < down.distance ? up.bit : down.bit;
        return down.bit ? down.bit : up.bit;
    };
    // Slant outranks distance: for 0x1000 with 0x2040 available, 0x40 at distance 6 beats 0x2000
    // at distance 1.
    if (FMStyleWord same = nearer(sameDown, sameUp))
        return same;
    return nearer(otherDown, otherUp);
}

FMStyleWord FMStyleForWeight(FMStyleWord mask, LONG weight, BOOL italic) {
    FMStyleWord fallback = italic ? kItalic : kRegular;
    // A weight that is not an exact hundred from 100 to 900 skips the mask: 650 gives regular even
    // if the family has bold.
    if (weight < 100 || weight > 900 || weight % 100 != 0)
        return fallback;
    // The search never goes heavier. With mask 0x1040, weight 600 gives 0x40 and 900 gives 0x1000.
    // With mask 0x1000 alone, weight 400 finds nothing, so the fallback may be a bit the mask
    // lacks.
    for (int c = int(weight / 100) - 1; c >= 0; --c) {
        FMStyleWord bit = italic ? kClassBits[c] << 1 : kClassBits[c];
        if (mask & bit)
            return bit;
    }
    return fallback;
}

extern "C" {

TVX_EXPORT int WINAPI XFMConvertToOldStyle(const FMStyleWord *style, int *flags, int *superSub,
                                           int *underline, int *strikeOut) {
    if (!style)
        return 0;
    FMStyleWord s = *style;
    // Each output pointer may be null and is then skipped. The old flags know only regular, bold,
    // italic and bold italic, so a style such as 0x400 yields 0.
    if (flags) {
        *flags = 0;
        if (s & kRegular)
            *flags |= 1;
        if (s & kItalic)
            *flags |= 4;
        if (s & kBold)
            *flags |= 2;
        if (s & kBoldItalic)
            *flags |= 8;
    }
    if (superSub) {
        // The old form writes kinds 1 and 2 as 16 and 32; kind 3 has no counterpart and gives 0.
        FMStyleWord kind = (s >> kSuperSubShift) & kSuperSubMask;
        *superSub = kind == 1 ? 16 : kind == 2 ? 32 : 0;
    }
    if (underline)
        *underline = int((s >> kUnderlineShift) & kKindMask);
    if (strikeOut)
        *strikeOut = int((s >> kStrikeOutShift) & kKindMask);
    return 1;
}

TVX_EXPORT int WINAPI XFMConvertFromOldStyle(int flags, int superSub, int underline, int strikeOut,
                                             FMStyleWord *style) {
    if (!style)
        return 0;
    // Masking keeps an oversized kind out of the neighbouring fields: 9 becomes 1.
    FMStyleWord s = (FMStyleWord(underline) & kKindMask) << kUnderlineShift;
    s |= (FMStyleWord(strikeOut) & kKindMask) << kStrikeOutShift;
    // Each flag adds its own bit, so several flags give a style that FMIsSingleStyle rejects, and
    // none gives a word without style bits.
    if (flags & 1)
        s |= kRegular;
    if (flags & 4)
        s |= kItalic;
    if (flags & 2)
        s |= kBold;
    if (flags & 8)
        s |= kBoldItalic;
    // Values other than 16 and 32 leave the field at 0.
    if (superSub == 16)
        s |= FMStyleWord(1) << kSuperSubShift;
    else if (superSub == 32)
        s |= FMStyleWord(2) << kSuperSubShift;
    *style = s;
    return 1;
}

} // extern "C"
