// Document fonts: found again by name and document, merged, reused in cleared families or
// appended, aliased to installed fonts, and cleared with their document.
#include "fontbay/document_fonts.h"

#include <cstring>
#include <memory>

#include "fontbay/font_manager_state.h"
#include "fontbay/panose_hooks.h"

using namespace fontbay;

namespace {

// Keeps the fonts a document names as catalogue families that carry kTypefaceDocument and the
// document's id. An add looks first for the document's own family of that name, then for a family
// emptied by an earlier removal, and only then appends to the array. Removal deletes the faces but
// leaves the families in place, because a font id is made from a family's 1-based position and a
// charset, and shifting the array would change what other ids refer to.
constexpr BYTE kDocumentPitchAndFamily = 2;

// Gives a document family its name, kind and document, and adds its face for the charset.
FMFontId FMAddDocumentFace(PHYSTYPEFACE &typeface, int index, const char *name, BYTE charset,
                           FMStyleWord style, int documentId, const int *kind) {
    FMFontCatalogue &catalogue = FMFontCatalogue::the();
    int faceKind = kind ? *kind : kKindGdi;
    std::unique_ptr<PHYSFACEDATA> face(new PHYSFACEDATA);
    std::memset(face.get(), 0, sizeof *face);
    face->styleMask = int(style & kStyleBits);
    face->charset = charset;
    face->state = kFaceAvailable;
    face->linkId = kNoFont;
    face->pitchAndFamily = kDocumentPitchAndFamily;
    // A Type 1 face carries both flags, so lists of symbol fonts and lists of non-symbol fonts can
    // both take it.
    face->flags = kFaceNonSymbol | (faceKind == kKindAtm ? kFaceSymbol : 0);
    // This step can raise the memory exception, so the unique_ptr still owns the face here, and
    // the family's name, kind and document id are written only afterwards.
    typeface.faces.SetAt(charset, face.get());
    PHYSFACEDATA *stored = face.release();
    FMCopyName(typeface.name, name);
    typeface.kind = faceKind;
    typeface.documentId = documentId;
    typeface.flags = kTypefacePermanent | kTypefaceDocument;
    ++catalogue.numberOfFaces;
    catalogue.count_face(*stored);
    return make_font_id(index, charset);
}

// Appends an empty family, then fills it. Add returns a zero-based position while ids count from
// 1, so a family stored at position 0 gets index 1. If its face cannot be made, the family is
// taken out and deleted again before the exception goes on to FMAddDocumentFont.
FMFontId FMNewDocumentTypeface(const char *name, BYTE charset, FMStyleWord style, int documentId,
                               const int *kind) {
    FMFontCatalogue &catalogue = FMFontCatalogue::the();
    std::unique_ptr<PHYSTYPEFACE> typeface(new PHYSTYPEFACE);
    int index = catalogue.typefaces.Add(typeface.get()) + 1;
    PHYSTYPEFACE &added = *typeface.release();
    try {
        return FMAddDocumentFace(added, index, name, charset, style, documentId, kind);
    } catch (CMemoryException *) {
        catalogue.typefaces.RemoveAt(index - 1);
        delete &added;
        throw;
    }
}

FMFontId add_document_font(const char *name, BYTE charset, FMStyleWord style, int documentId,
                           const int *kind, int mergeStyle) {
    FMFontCatalogue &catalogue = FMFontCatalogue::the();
    // The document's own family of that name, if it has one.
    int ownIndex = 0;
    // Returning true continues the walk and false ends it, so the first match wins. A null kind
    // matches a family of either kind.
    catalogue.for_each_typeface([&](int index, const PHYSTYPEFACE &typeface) {
        if (!FMNameEquals(typeface.name, name) || !typeface.is_document() ||
            typeface.documentId != documentId || (kind && typeface.kind != *kind))
            return true;
        ownIndex = index;
        return false;
    });
    if (ownIndex) {
        PHYSTYPEFACE &own = *catalogue.typefaces[ownIndex - 1];
        BYTE faceCharset = charset;
        PHYSFACEDATA *face = own.face(charset);
        if (!face)
            face = own.first_face(&faceCharset);
        // A cleared family keeps its name but has document id 0 and no faces, so a call with id 0
        // and that name can arrive here and refill it.
        if (!face)
            return FMAddDocumentFace(own, ownIndex, name, charset, style, documentId, kind);
        // With mergeStyle a face of another charset will do, and the id returned then names that
        // face's charset, not the one asked for. With mergeStyle 0, as FMAddDocumentFontAlias
        // passes it, control goes on below, so the alias link is put on a face made by that call.
        if (mergeStyle) {
            face->styleMask |= int(style & kStyleBits);
            return make_font_id(ownIndex, faceCharset);
        }
    }
    // A cleared document family is reused before the array grows.
    int freeIndex = 0;
    catalogue.for_each_typeface([&](int index, const PHYSTYPEFACE &typeface) {
        if (!typeface.is_document() || typeface.documentId != 0 || !typeface.faces.IsEmpty())
            return true;
        freeIndex = index;
        return false;
    });
    if (freeIndex)
        return FMAddDocumentFace(*catalogue.typefaces[freeIndex - 1], freeIndex, name, charset,
                                 style, documentId, kind);
    return FMNewDocumentTypeface(name, charset, style, documentId, kind);
}

} // namespace

FMFontId FMAddDocumentFont(const char *name, BYTE charset, FMStyleWord style, int documentId,
                           const int *kind, int mergeStyle) {
    if (!name)
        return kNoFont;
    try {
        return add_document_font(name, charset, style, documentId, kind, mergeStyle);
    } catch (CMemoryException *e) {
        e->Delete();
        return kNoFont;
    }
}

FMFontId FMAddDocumentFontChecked(const char *name, BYTE charset, FMStyleWord style, int documentId,
                                  const int *kind) {
    if (FMGlobals::the().noAtmFonts && kind && *kind == kKindAtm)
        return kNoFont;
    return FMAddDocumentFont(name, charset, style, documentId, kind, 1);
}

FMFontId FMAddDocumentFontAlias(const char *name, BYTE charset, FMStyleWord style,
                                FMFontId installedId, int documentId) {
    PHYSTYPEFACE *installed = nullptr;
    // FMFaceFromId has to come first, since it sets the pointer that is_document reads. Id 0 is
    // refused because it marks cleared families, and refusing document fonts keeps one alias from
    // linking to another.
    if (!FMFaceFromId(installedId, &installed) || documentId == 0 || installed->is_document())
        return kNoFont;
    FMFontId id = FMAddDocumentFont(name, charset, style, documentId, nullptr, 0);
    PHYSTYPEFACE *alias = nullptr;
    PHYSFACEDATA *face = FMFaceFromId(id, &alias);
    if (!face)
        return kNoFont;
    FMCopyName(alias->name, name);
    alias->documentId = documentId;
    alias->flags |= kTypefaceDocument;
    face->linkId = installedId;
    return id;
}

int FMRemoveDocumentFonts(int documentId) {
    FMFontCatalogue &catalogue = FMFontCatalogue::the();
    bool cleared = false;
    catalogue.for_each_typeface([&](int, PHYSTYPEFACE &typeface) {
        if (!typeface.is_document() || typeface.documentId != documentId)
            return true;
        typeface.for_each_face([&](BYTE, PHYSFACEDATA &face) {
            // The face's counts are taken back while it still exists; the map is emptied only
            // after the walk, when its pointers are no longer needed.
            catalogue.uncount_face(face);
            delete &face;
            cleared = true;
        });
        typeface.faces.RemoveAll();
        // Id 0 together with an empty face map is what add_document_font looks for when it reuses
        // a family.
        typeface.documentId = 0;
        return true;
    });
    if (cleared)
        PanoseFreeAvailableFonts();
    return 1;
}
