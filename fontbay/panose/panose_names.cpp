// Engine font names: style suffixes, the weight code of a style word and back, and the
// normalised form under which the databases file a name.
#include "fontbay/panose/panose_number.h"

#include <algorithm>
#include <cstring>

namespace {

struct WeightClassNames {
    int weightClass;
    FMStyleWord upright; // the upright one-hot bit; the italic one is the next bit up
    const char *suffix;
    const char *italicSuffix;
};

// In the order in which suffixes are recognised (italic ones first, then upright ones).
constexpr WeightClassNames kClasses[] = {
    {2, 0x1, "-Thin", "-ThinItalic"},        {3, 0x4, "-ExtraLight", "-ExtraLightItalic"},
    {4, 0x10, "-Light", "-LightItalic"},     {5, kFMStyleRegular, "-Normal", "-Italic"},
    {6, 0x100, "-Medium", "-MediumItalic"},  {7, 0x400, "-SemiBold", "-SemiBoldItalic"},
    {8, 0x1000, "-Bold", "-BoldItalic"},     {9, 0x4000, "-ExtraBold", "-ExtraBoldItalic"},
    {10, 0x10000, "-Black", "-BlackItalic"},
};

const WeightClassNames &names_of_class(int weightClass) {
    if (weightClass == 11) // the heaviest classes share the black suffix
        weightClass = 10;
    for (const auto &c : kClasses)
        if (c.weightClass == weightClass)
            return c;
    return kClasses[3]; // regular
}

// Copies at most size - 1 bytes of text and terminates; nothing for a zero size.
void copy_bounded(std::string_view text, char *buffer, size_t size) {
    if (!buffer || size == 0)
        return;
    size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

} // namespace

PanoseWeight PanoseWeightFromStyle(FMStyleWord style) {
    FMStyleWord bits = style & kFMStyleBits;
    int weightClass = kPanoseRegularClass;
    for (const auto &c : kClasses)
        if (c.weightClass != kPanoseRegularClass && (bits == c.upright || bits == c.upright << 1))
            weightClass = c.weightClass;
    return PanoseMakeWeight(weightClass, (style & kFMItalicBits) != 0);
}

FMStyleWord StyleFromPanoseWeight(PanoseWeight weight, FMStyleWord style) {
    const auto &c = names_of_class(PanoseWeightClass(weight));
    FMStyleWord upright = PanoseWeightClass(weight) == c.weightClass ? c.upright : kFMStyleRegular;
    FMStyleWord bit = PanoseWeightIsItalic(weight) ? upright << 1 : upright;
    return (style & ~kFMStyleBits) | bit;
}

void PanoseStyleSuffix(int weightClass, bool italic, char *buffer, size_t size) {
    const auto &c = names_of_class(weightClass);
    copy_bounded(italic ? c.italicSuffix : c.suffix, buffer, size);
}

void PanoseBuildFontName(const char *family, FMStyleWord style, char *buffer, size_t size) {
    PanoseWeight weight = PanoseWeightFromStyle(style);
    const auto &c = names_of_class(PanoseWeightClass(weight));
    std::string name = family ? family : "";
    name += PanoseWeightIsItalic(weight) ? c.italicSuffix : c.suffix;
    copy_bounded(name, buffer, size);
}

bool PanoseParseStyleSuffix(const char *name, int *weightClass, bool *italic, char *family,
                            size_t familySize, int *weight) {
    std::string_view whole = name ? name : "";
    int foundClass = kPanoseRegularClass;
    bool foundItalic = false;
    size_t familyLength = whole.size();
    bool found = false;
    for (bool tryItalic : {true, false}) {
        for (const auto &c : kClasses) {
            std::string_view suffix = tryItalic ? c.italicSuffix : c.suffix;
            if (found || !whole.ends_with(suffix))
                continue;
            found = true;
            foundClass = c.weightClass;
            foundItalic = tryItalic;
            familyLength = whole.size() - suffix.size();
        }
    }
    if (weightClass)
        *weightClass = foundClass;
    if (italic)
        *italic = foundItalic;
    if (weight)
        *weight = 100 * (foundClass - 1);
    copy_bounded(whole.substr(0, familyLength), family, familySize);
    return found;
}

std::string PanoseNormaliseName(std::string_view name) {
    std::string out;
    PanoseNormalisedCursor cursor(name);
    out.reserve(cursor.remaining());
    while (!cursor.done())
        out += cursor.next();
    return out;
}
