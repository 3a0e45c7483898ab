// Subset flags: set per face, cleared for all, or set on the families that begin with the
// utility library's five generic family names (or their alternatives, for names not found).
#include "fontbay/subsets.h"

#include <cctype>
#include <cstring>

#include "fontbay/catalogue.h"
#include "fontbay/panose_hooks.h"
#include "tvxutl/utlstr.h"

using namespace fontbay;

namespace {

constexpr UINT kGenericFamilyNames = 25232;
constexpr UINT kAlternativeFamilyNames = 25237;
constexpr int kGenericSlots = 5;

// The name begins with the prefix, letters compared without case.
bool begins_with_folded(const char *name, const char *prefix) {
    for (; *prefix; ++name, ++prefix)
        if (std::toupper(static_cast<unsigned char>(*name)) !=
            std::toupper(static_cast<unsigned char>(*prefix)))
            return false;
    return true;
}

void set_family_subset(PHYSTYPEFACE &typeface) {
    typeface.for_each_face([](BYTE, PHYSFACEDATA &face) { face.flags |= kFaceInSubset; });
}

// Fills each empty slot with the first family that begins with the slot's name; the count of
// slots filled.
int fill_slots(bool (&filled)[kGenericSlots], UINT firstName) {
    int count = 0;
    FMFontCatalogue::the().for_each_typeface([&](int, PHYSTYPEFACE &typeface) {
        for (int i = 0; i < kGenericSlots; ++i) {
            if (filled[i])
                continue;
            LPCSTR generic = UTLLoadString(firstName + UINT(i));
            if (!generic || !begins_with_folded(typeface.name, generic))
                continue;
            set_family_subset(typeface);
            filled[i] = true;
            ++count;
        }
        return true;
    });
    return count;
}

} // namespace

void FMClearSubsetFlags() {
    FMForEachFace([](FMFontId, PHYSTYPEFACE &, PHYSFACEDATA &face) {
        face.flags &= ~kFaceInSubset;
        return true;
    });
}

void FMBuildHTMLSubset() {
    FMClearSubsetFlags();
    bool filled[kGenericSlots] = {};
    if (fill_slots(filled, kGenericFamilyNames) < kGenericSlots)
        fill_slots(filled, kAlternativeFamilyNames);
    PanoseFreeAvailableFonts();
}

int FMSetSubsetFlag(FMFontId id, int on) {
    PHYSFACEDATA *face = FMFaceFromId(id);
    if (!face)
        return 0;
    if (on)
        face->flags |= kFaceInSubset;
    else
        face->flags &= ~kFaceInSubset;
    return 1;
}

extern "C" {

TVX_EXPORT int WINAPI XFMAddToSubset(FMFontId id, int on) {
    int result = FMSetSubsetFlag(id, on);
    PanoseFreeAvailableFonts();
    return result;
}

TVX_EXPORT int WINAPI XFMClearSubset(void) {
    FMClearSubsetFlags();
    PanoseFreeAvailableFonts();
    return 1;
}

TVX_EXPORT int WINAPI XFMCreateHTMLSubset(void) {
    FMBuildHTMLSubset();
    return 1;
}

} // extern "C"
