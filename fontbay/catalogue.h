// The typeface catalogue: one PHYSTYPEFACE per family, holding one PHYSFACEDATA per character
// set, in one global array whose position names the family in every font id. Faces are found by
// id, by name and character set, and visited in catalogue order.
#pragma once

#include <cstddef>

#include "fontbay/style_word.h"
#include "mfc/afxtempl.h"

inline constexpr int kFMNameSize = 32; // 31 characters and the terminator

// Face flag bits.
enum : int {
    kFaceSymbol = 0x1,
    kFaceNonSymbol = 0x2,
    kFaceFarEast = 0x4,
    kFaceBarcode = 0x8,
    kFaceInSubset = 0x10,
    kFaceStoodIn = 0x20,
};

// Typeface flag bits.
enum : int {
    kTypefaceDevice = 0x1,
    kTypefacePermanent = 0x2,
    kTypefaceDocument = 0x4,
};

// Source kinds.
enum : int {
    kKindAtm = 0, // a Type 1 font through the type manager
    kKindGdi = 1, // a font that GDI realises (TrueType or device font)
};

// Face states.
enum : int {
    kFaceAvailable = 1,
    kFaceUnconfirmed = 2, // not confirmed since the fonts changed
};

// Records made with the framework's memory, so that a failed allocation raises its memory
// exception where collections and records grow.
struct FMFrameworkMemory {
    static void *operator new(size_t size);
    static void operator delete(void *block) noexcept;
};

// One face of a family for one character set.
struct PHYSFACEDATA : FMFrameworkMemory {
    char name[kFMNameSize]; // the script name enumeration gave for the character set
    int styleMask;          // styles that exist or are simulated
    int state;              // kFaceAvailable or kFaceUnconfirmed
    int flags;              // kFace... bits
    FMFontId linkId;        // -1 none; the installed font a document face stands for, or the
                            // font that replaced it at access (0 the default itself)
    int rightToLeft;        // 1 for charsets 177 to 179
    BYTE charset;
    BYTE pitchAndFamily;
    int simulatedStyles; // the bits of styleMask that exist only by simulation
    // Which family counters this face raised (kFaceSymbol, kFaceNonSymbol), so that removing it
    // lowers exactly those.
    int countedAs;
};

typedef CMap<BYTE, BYTE, PHYSFACEDATA *, PHYSFACEDATA *> FMFaceMap;

// One family: its faces keyed by character set (17 buckets, blocks of 10), owned.
struct PHYSTYPEFACE : FMFrameworkMemory {
    char name[kFMNameSize]; // compared case-sensitively
    int kind;               // kKindAtm or kKindGdi
    int flags;              // kTypeface... bits
    int documentId;         // the document a document font belongs to, else 0
    FMFaceMap faces;

    PHYSTYPEFACE();
    ~PHYSTYPEFACE();
    PHYSTYPEFACE(const PHYSTYPEFACE &) = delete;
    PHYSTYPEFACE &operator=(const PHYSTYPEFACE &) = delete;

    // The face of a character set, or null.
    PHYSFACEDATA *face(BYTE charset) const;
    // The first face in map order and its charset, or null.
    PHYSFACEDATA *first_face(BYTE *charset = nullptr) const;
    // Calls fn(charset, face) for every face in map order.
    template <class Fn> void for_each_face(Fn fn) const {
        POSITION position = faces.GetStartPosition();
        while (position) {
            BYTE charset = 0;
            PHYSFACEDATA *face = nullptr;
            faces.GetNextAssoc(position, charset, face);
            if (face)
                fn(charset, *face);
        }
    }
    bool is_document() const { return (flags & kTypefaceDocument) != 0; }
    bool is_permanent() const { return (flags & kTypefacePermanent) != 0; }
    bool is_device() const { return (flags & kTypefaceDevice) != 0; }
};

// The catalogue (one global instance).
struct FMFontCatalogue {
    CArray<PHYSTYPEFACE *, PHYSTYPEFACE *> typefaces; // grows by 10; position + 1 = id index
    int numberOfFaces = 0;                            // rises with every face made
    int numberOfFamilies = 0;                         // non-symbol families
    int numberOfSymbolFamilies = 0;

    FMFontCatalogue();
    // The library going away takes its typefaces with it.
    ~FMFontCatalogue();
    FMFontCatalogue(const FMFontCatalogue &) = delete;
    FMFontCatalogue &operator=(const FMFontCatalogue &) = delete;

    static FMFontCatalogue &the();

    int size() const { return typefaces.GetSize(); }
    // The typeface of a 1-based index, or null.
    PHYSTYPEFACE *typeface(int index) const {
        return index >= 1 && index <= size() ? typefaces[index - 1] : nullptr;
    }
    // Calls fn(index, typeface) for every typeface in array order; stops when fn returns false.
    template <class Fn> void for_each_typeface(Fn fn) const {
        for (int i = 1; i <= size(); ++i)
            if (!fn(i, *typefaces[i - 1]))
                return;
    }
    // Raises the family counters for a new face and records them in it.
    void count_face(PHYSFACEDATA &face);
    // Lowers exactly the counters a face raised, never below 0.
    void uncount_face(PHYSFACEDATA &face);
};

// Walks every (typeface, charset) pair: typefaces in array order, faces in map order.
struct FMIterator {
    int typeface;      // 1-based; 0 = finished
    POSITION position; // the next face in the typeface's map
    FMFontId fontId;   // the face last returned; -1 = finished
};

// Copies a name of at most 31 characters, always terminated.
void FMCopyName(char (&to)[kFMNameSize], const char *from);
// A typeface name equals a given name cut to 31 characters (case-sensitive).
bool FMNameEquals(const char *typefaceName, const char *name);

// Lookups.
PHYSFACEDATA *FMFaceFromId(FMFontId id, PHYSTYPEFACE **typeface = nullptr);
bool FMIsValidFontId(FMFontId id);
int FMGetFaceStyles(FMFontId id, int *mask);
FMFontId FMFindFontId(const char *name, BYTE charset);
PHYSFACEDATA *FMFirstFontId(FMIterator *it);
PHYSFACEDATA *FMNextFontId(FMIterator *it);
int FMNearestAvailableStyle(FMFontId id, FMStyleWord *style);
int FMValidateStyleForId(FMFontId id, FMStyleWord *style);
int FMResetCatalogue();

// Calls fn(id, typeface, face) for every face in catalogue order; stops when fn returns false.
template <class Fn> void FMForEachFace(Fn fn) {
    const FMFontCatalogue &catalogue = FMFontCatalogue::the();
    for (int i = 1; i <= catalogue.size(); ++i) {
        PHYSTYPEFACE &typeface = *catalogue.typefaces[i - 1];
        bool go = true;
        POSITION position = typeface.faces.GetStartPosition();
        while (go && position) {
            BYTE charset = 0;
            PHYSFACEDATA *face = nullptr;
            typeface.faces.GetNextAssoc(position, charset, face);
            if (face)
                go = fn(fontbay::make_font_id(i, charset), typeface, *face);
        }
        if (!go)
            return;
    }
}
