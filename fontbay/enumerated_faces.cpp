// Adding enumerated faces to the catalogue: new faces from a record (with simulated styles),
// merging a record into an existing face, and new families.
#include "fontbay/enumerated_faces.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

using namespace fontbay;

namespace {

bool is_right_to_left(BYTE charset) {
    return charset >= 177 && charset <= 179;
}

// A new face from a record; it is not counted until it is stored.
std::unique_ptr<PHYSFACEDATA> FMInitFaceData(const FMEnumRecord &record) {
    std::unique_ptr<PHYSFACEDATA> face(new PHYSFACEDATA);
    std::memset(face.get(), 0, sizeof *face);
    const LOGFONTA &lf = *record.logfont;
    FMCopyName(face->name, record.scriptName);
    face->styleMask = record.styleMask;
    face->state = record.state;
    char familyName[kFMNameSize];
    FMCopyName(familyName, lf.lfFaceName);
    face->flags = (record.symbol ? kFaceSymbol : kFaceNonSymbol) |
                  (record.farEast ? kFaceFarEast : 0) |
                  (FMIsBarcodeFontName(familyName) ? kFaceBarcode : 0);
    face->linkId = kNoFont;
    face->rightToLeft = is_right_to_left(lf.lfCharSet) ? 1 : 0;
    face->charset = lf.lfCharSet;
    face->pitchAndFamily = lf.lfPitchAndFamily;
    if (record.simulateStyles) {
        for (FMStyleWord simulated : {kBold, kBoldItalic, kItalic}) {
            if (!(FMStyleWord(face->styleMask) & simulated)) {
                face->styleMask |= int(simulated);
                face->simulatedStyles |= int(simulated);
            }
        }
    }
    return face;
}

void FMMergeFaceData(FMFontCatalogue &catalogue, PHYSFACEDATA &face, const FMEnumRecord &record) {
    face.linkId = kNoFont;
    if (!(face.flags & kFaceNonSymbol) && !record.symbol) {
        face.flags |= kFaceNonSymbol;
        ++catalogue.numberOfFamilies;
        face.countedAs |= kFaceNonSymbol;
    }
    if (!(face.flags & kFaceSymbol) && record.symbol && record.permanent) {
        face.flags |= kFaceSymbol;
        ++catalogue.numberOfSymbolFamilies;
        face.countedAs |= kFaceSymbol;
    }
    if (record.farEast)
        face.flags |= kFaceFarEast;
    if (is_right_to_left(record.logfont->lfCharSet))
        face.rightToLeft = 1;
    face.styleMask |= record.styleMask & int(kStyleBits);
    face.state = record.state;
    // A real style replaces the simulated styles at and below it.
    if (record.styleMask & int(kBold))
        face.simulatedStyles &= ~0x1FFF;
    if (record.styleMask & int(kBoldItalic))
        face.simulatedStyles &= ~0x3FFF;
    if (record.styleMask & int(kItalic))
        face.simulatedStyles &= ~0xFF;
}

bool is_record_typeface(const PHYSTYPEFACE &typeface, const char *name, const FMEnumRecord &r) {
    int device = r.device ? kTypefaceDevice : 0;
    return FMNameEquals(typeface.name, name) && (typeface.flags & kTypefaceDevice) == device &&
           typeface.kind == r.kind;
}

} // namespace

// The catalogue's typefaces by name, in array order, as they stood at the last check: the array
// itself, so that any change to it that did not come through the index shows.
struct FMEnumerationIndex::Names {
    std::unordered_map<std::string, std::vector<int>> positions; // 1-based
    std::vector<const PHYSTYPEFACE *> seen;

    explicit Names(const FMFontCatalogue &catalogue) {
        catalogue.for_each_typeface([&](int index, const PHYSTYPEFACE &typeface) {
            note(index, typeface);
            return true;
        });
    }
    bool broken = false; // memory ran out while it was kept: the walk serves

    void note(int index, const PHYSTYPEFACE &typeface) {
        try {
            std::string name(typeface.name, strnlen(typeface.name, kFMNameSize - 1));
            positions[name].push_back(index);
            seen.push_back(&typeface);
        } catch (const std::bad_alloc &) {
            broken = true;
        }
    }
    // The array as the index saw it: same size and the same typeface at its end.
    bool current(const FMFontCatalogue &catalogue) const {
        return !broken && int(seen.size()) == catalogue.size() &&
               (seen.empty() || seen.back() == catalogue.typeface(catalogue.size()));
    }
};

namespace {

FMEnumerationIndex::Names *&active_names() {
    static FMEnumerationIndex::Names *names = nullptr;
    return names;
}

// The first typeface of the record's name whose device flag and kind match, or 0.
int find_typeface(const FMFontCatalogue &catalogue, const FMEnumRecord &record) {
    char name[kFMNameSize];
    FMCopyName(name, record.logfont->lfFaceName);
    if (FMEnumerationIndex::Names *names = active_names(); names && names->current(catalogue)) {
        auto named = names->positions.find(name);
        if (named == names->positions.end())
            return 0;
        for (int index : named->second)
            if (is_record_typeface(*catalogue.typeface(index), name, record))
                return index;
        return 0;
    }
    int found = 0;
    catalogue.for_each_typeface([&](int index, const PHYSTYPEFACE &typeface) {
        if (!is_record_typeface(typeface, name, record))
            return true;
        found = index;
        return false;
    });
    return found;
}

// Stores a new face under its charset; the map may raise the memory exception.
void store_face(FMFontCatalogue &catalogue, PHYSTYPEFACE &typeface,
                std::unique_ptr<PHYSFACEDATA> face) {
    typeface.faces.SetAt(face->charset, face.get());
    PHYSFACEDATA *stored = face.release();
    ++catalogue.numberOfFaces;
    catalogue.count_face(*stored);
}

void add_to_typeface(FMFontCatalogue &catalogue, PHYSTYPEFACE &typeface,
                     const FMEnumRecord &record) {
    BYTE charset = record.logfont->lfCharSet;
    if (PHYSFACEDATA *face = typeface.face(charset)) {
        // An installed font replaces a document font of that name.
        typeface.flags &= ~kTypefaceDocument;
        typeface.documentId = 0;
        FMMergeFaceData(catalogue, *face, record);
    } else {
        if (typeface.faces.IsEmpty() && typeface.is_document()) {
            // A document family whose faces were removed becomes the installed family;
            // otherwise its installed faces would stay hidden as a document's.
            typeface.flags = (typeface.flags & ~(kTypefaceDocument | kTypefacePermanent)) |
                             (record.permanent ? kTypefacePermanent : 0);
            typeface.documentId = 0;
        }
        store_face(catalogue, typeface, FMInitFaceData(record));
    }
    if (record.kind == kKindAtm || record.kind == kKindGdi)
        typeface.kind = record.kind;
}

void add_typeface(FMFontCatalogue &catalogue, const FMEnumRecord &record) {
    std::unique_ptr<PHYSTYPEFACE> typeface(new PHYSTYPEFACE);
    FMCopyName(typeface->name, record.logfont->lfFaceName);
    typeface->kind = record.kind;
    typeface->flags =
        (record.device ? kTypefaceDevice : 0) | (record.permanent ? kTypefacePermanent : 0);
    std::unique_ptr<PHYSFACEDATA> face = FMInitFaceData(record);
    typeface->faces.SetAt(face->charset, face.get());
    PHYSFACEDATA *stored = face.release();
    FMEnumerationIndex::Names *names = active_names();
    bool indexed = names && names->current(catalogue);
    int index = catalogue.typefaces.Add(typeface.get()) + 1;
    const PHYSTYPEFACE &added = *typeface.release();
    if (indexed)
        names->note(index, added);
    ++catalogue.numberOfFaces;
    catalogue.count_face(*stored);
}

} // namespace

int FMAddEnumeratedFace(const FMEnumRecord *record) {
    if (!record || !record->logfont)
        return 0;
    FMFontCatalogue &catalogue = FMFontCatalogue::the();
    try {
        if (int index = find_typeface(catalogue, *record))
            add_to_typeface(catalogue, *catalogue.typefaces[index - 1], *record);
        else
            add_typeface(catalogue, *record);
        return 1;
    } catch (CMemoryException *e) {
        e->Delete();
        return 0;
    }
}

FMEnumerationIndex::FMEnumerationIndex() : outer_(active_names()) {
    try {
        names_ = std::make_unique<Names>(FMFontCatalogue::the());
    } catch (const std::bad_alloc &) {
        return; // the pass walks the catalogue instead
    }
    active_names() = names_.get();
}

FMEnumerationIndex::~FMEnumerationIndex() {
    if (names_ && active_names() == names_.get())
        active_names() = outer_;
}
