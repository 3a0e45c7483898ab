// The typeface catalogue's records and lookups: faces by id and by name, catalogue-order
// iteration, the nearest available style of a face, the family counters and the reset.
#include "fontbay/catalogue.h"

#include <cstring>

#include "fontbay/font_manager_state.h"

using namespace fontbay;

// Keeps the families and faces in one global catalogue and answers lookups against it. An id is
// split into a 1-based array index and a character set; the index leads to a typeface, and the
// character set to a face in its map. Name search and the iterator go the other way and build ids
// from those two parts. Array positions are therefore part of the ids, and resetting the catalogue
// makes earlier ids and face pointers stale. The style functions start from a face's style mask,
// and the exported functions are thin entries to these lookups.
void *FMFrameworkMemory::operator new(size_t size) {
    return tvx::mfc::allocate(size);
}
void FMFrameworkMemory::operator delete(void *block) noexcept {
    tvx::mfc::release(block);
}

PHYSTYPEFACE::PHYSTYPEFACE() : name{}, kind(kKindGdi), flags(0), documentId(0), faces(10) {}

// The map holds plain pointers, so the faces are deleted here before the map goes. The family
// counters are not lowered; FMResetCatalogue sets them to 0 itself.
PHYSTYPEFACE::~PHYSTYPEFACE() {
    for_each_face([](BYTE, PHYSFACEDATA &face) { delete &face; });
}

PHYSFACEDATA *PHYSTYPEFACE::face(BYTE charset) const {
    PHYSFACEDATA *found = nullptr;
    return faces.Lookup(charset, found) ? found : nullptr;
}

// The charset is written only when a face is found, so the caller's value survives a null result.
PHYSFACEDATA *PHYSTYPEFACE::first_face(BYTE *charset) const {
    POSITION position = faces.GetStartPosition();
    while (position) {
        BYTE key = 0;
        PHYSFACEDATA *face = nullptr;
        faces.GetNextAssoc(position, key, face);
        if (face) {
            if (charset)
                *charset = key;
            return face;
        }
    }
    return nullptr;
}

FMFontCatalogue::FMFontCatalogue() { typefaces.SetSize(0, 10); }

// The body runs before the members are destroyed, so the typeface array is still usable while the
// reset empties it.
FMFontCatalogue::~FMFontCatalogue() { FMResetCatalogue(); }

FMFontCatalogue &FMFontCatalogue::the() {
    static FMFontCatalogue catalogue;
    return catalogue;
}

// What was counted is noted in the face, so a later change of its flags cannot make uncount_face
// lower the wrong counter.
void FMFontCatalogue::count_face(PHYSFACEDATA &face) {
    if (face.flags & kFaceSymbol) {
        ++numberOfSymbolFamilies;
        face.countedAs |= kFaceSymbol;
    } else {
        ++numberOfFamilies;
        face.countedAs |= kFaceNonSymbol;
    }
}

void FMFontCatalogue::uncount_face(PHYSFACEDATA &face) {
    if ((face.countedAs & kFaceSymbol) && numberOfSymbolFamilies > 0)
        --numberOfSymbolFamilies;
    if ((face.countedAs & kFaceNonSymbol) && numberOfFamilies > 0)
        --numberOfFamilies;
    // With the note cleared, a second call for the same face lowers nothing.
    face.countedAs = 0;
}

// The buffer is zeroed first and at most 31 bytes are copied, so the last byte stays the
// terminator; a null source gives an empty name.
void FMCopyName(char (&to)[kFMNameSize], const char *from) {
    std::memset(to, 0, sizeof to);
    if (from)
        std::strncpy(to, from, kFMNameSize - 1);
}

// Two names that differ only after their 31st character count as equal, which lets a long name
// find its shortened record.
bool FMNameEquals(const char *typefaceName, const char *name) {
    return std::strncmp(typefaceName, name, kFMNameSize - 1) == 0;
}

// The typeface output is written only when the face exists too.
PHYSFACEDATA *FMFaceFromId(FMFontId id, PHYSTYPEFACE **typeface) {
    PHYSTYPEFACE *found = FMFontCatalogue::the().typeface(font_id_index(id));
    if (!found)
        return nullptr;
    PHYSFACEDATA *face = found->face(font_id_charset(id));
    if (face && typeface)
        *typeface = found;
    return face;
}

bool FMIsValidFontId(FMFontId id) {
    return FMFaceFromId(id) != nullptr;
}

// An unknown id still yields a usable mask, kRegular, together with the result 0.
int FMGetFaceStyles(FMFontId id, int *mask) {
    PHYSFACEDATA *face = FMFaceFromId(id);
    if (mask)
        *mask = face ? face->styleMask : int(kRegular);
    return face ? 1 : 0;
}

// A null name gives 0, whereas a name that is not found gives kNoFont. A typeface of the right
// name without the character set is passed over, and the search goes on.
FMFontId FMFindFontId(const char *name, BYTE charset) {
    if (!name)
        return 0;
    FMFontId found = kNoFont;
    FMFontCatalogue::the().for_each_typeface([&](int index, const PHYSTYPEFACE &typeface) {
        if (!FMNameEquals(typeface.name, name) || !typeface.face(charset))
            return true;
        found = make_font_id(index, charset);
        return false;
    });
    return found;
}

PHYSFACEDATA *FMFirstFontId(FMIterator *it) {
    const FMFontCatalogue &catalogue = FMFontCatalogue::the();
    it->typeface = 1;
    it->position =
        catalogue.size() > 0 ? catalogue.typefaces[0]->faces.GetStartPosition() : nullptr;
    it->fontId = kNoFont;
    return FMNextFontId(it);
}

// GetNextAssoc moves the saved position on before a face is returned, so the next call resumes
// after it. The position points into the map, so the face it stands at must not be removed between
// calls.
PHYSFACEDATA *FMNextFontId(FMIterator *it) {
    const FMFontCatalogue &catalogue = FMFontCatalogue::the();
    while (it->typeface >= 1 && it->typeface <= catalogue.size()) {
        const PHYSTYPEFACE &typeface = *catalogue.typefaces[it->typeface - 1];
        while (it->position) {
            BYTE charset = 0;
            PHYSFACEDATA *face = nullptr;
            typeface.faces.GetNextAssoc(it->position, charset, face);
            if (face) {
                it->fontId = make_font_id(it->typeface, charset);
                return face;
            }
        }
        if (++it->typeface <= catalogue.size())
            it->position = catalogue.typefaces[it->typeface - 1]->faces.GetStartPosition();
    }
    *it = {0, nullptr, kNoFont};
    return nullptr;
}

// Reduces the style to its lowest style bit and writes it back even when the face has it (result
// 1). Otherwise a substitute is written and the result is 0; the bits outside kStyleBits are kept
// either way.
int FMNearestAvailableStyle(FMFontId id, FMStyleWord *style) {
    FMStyleWord bits = lowest_bit(*style & kStyleBits);
    FMStyleWord rest = *style & ~kStyleBits;
    int mask = 0;
    FMGetFaceStyles(id, &mask);
    FMStyleWord available = FMStyleWord(mask);
    *style = rest | bits;
    if (bits & available)
        return 1;
    FMStyleWord replacement = 0;
    if (bits) {
        FMStyleWord up = 0, down = 0;
        int upSteps = 0, downSteps = 0;
        // Moving two bits at a time keeps an odd or even bit position as it was.
        for (FMStyleWord s = bits << 2; s && s <= kHeaviestStyle && !up; s <<= 2) {
            ++upSteps;
            if (s & available)
                up = s;
        }
        for (FMStyleWord s = bits; s >= 4 && !down;) {
            s >>= 2;
            ++downSteps;
            if (s & available)
                down = s;
        }
        // The nearer neighbour wins and a tie goes up: one step each way gives the upper style,
        // three up against one down gives the lower.
        if (up && down)
            replacement = downSteps < upSteps ? down : up;
        else
            replacement = up ? up : down;
    }
    if (!replacement)
        replacement = (available & kRegular) ? kRegular : lowest_bit(available & kStyleBits);
    *style = rest | replacement;
    return 0;
}

int FMValidateStyleForId(FMFontId id, FMStyleWord *style) {
    return FMNearestAvailableStyle(id, style);
}

int FMResetCatalogue() {
    FMFontCatalogue &catalogue = FMFontCatalogue::the();
    for (int i = 0; i < catalogue.size(); ++i)
        delete catalogue.typefaces[i];
    catalogue.typefaces.RemoveAll();
    catalogue.numberOfFaces = 0;
    catalogue.numberOfFamilies = 0;
    catalogue.numberOfSymbolFamilies = 0;
    return 1;
}

extern "C" {

TVX_EXPORT int WINAPI XFMGetTypefaceStyles(FMFontId id, int *mask) {
    return FMGetFaceStyles(id, mask);
}

TVX_EXPORT int WINAPI XFMValidateFontStyle(FMFontId id, FMStyleWord *style) {
    return style ? FMValidateStyleForId(id, style) : 0;
}

TVX_EXPORT int WINAPI XFMNumberOfFontFamilies(void) {
    return FMFontCatalogue::the().numberOfFamilies;
}

TVX_EXPORT int WINAPI XFMNumberOfSymbolFamilies(void) {
    return FMFontCatalogue::the().numberOfSymbolFamilies;
}

} // extern "C"
