// Face information for hosts and the lookups by name: plain, with the default fonts as fallback,
// skipping other documents' fonts, and the mapping session's lookup with its nearest style.
#include "fontbay/face_lookup.h"

#include <cstring>

#include "fontbay/font_manager_state.h"
#include "tvxi18n/tvxi18n.h"

using namespace fontbay;

namespace {

// 177 and 178 are the Windows values HEBREW_CHARSET and ARABIC_CHARSET.
bool is_right_to_left_charset(BYTE charset) {
    return charset == 177 || charset == 178;
}

// A document typeface of another document than the one asked for.
bool belongs_to_other_document(const PHYSTYPEFACE &typeface, int documentId) {
    // With a documentId of 0, a document typeface counts as foreign if its own id is nonzero.
    return typeface.is_document() && typeface.documentId != documentId;
}

int face_info_flags(const PHYSTYPEFACE &typeface, const PHYSFACEDATA &face) {
    int flags = 0;
    if (face.flags & kFaceSymbol)
        flags |= FM_FACE_SYMBOL;
    if (face.flags & kFaceNonSymbol)
        flags |= FM_FACE_NONSYMBOL;
    if (typeface.is_device())
        flags |= FM_FACE_DEVICE;
    if (face.flags & kFaceBarcode)
        flags |= FM_FACE_BARCODE;
    // Availability is a state, not a flag bit. Opening an access tests the same state and uses the
    // default font for a face in any other.
    if (face.state == kFaceAvailable)
        flags |= FM_FACE_AVAILABLE;
    if (face.flags & kFaceInSubset)
        flags |= FM_FACE_IN_SUBSET;
    if (typeface.is_document())
        flags |= FM_FACE_DOCUMENT;
    if (typeface.is_permanent())
        flags |= FM_FACE_PERMANENT;
    // FMSubstituteDefault sets this bit after XFMBeginFontAccess could not open the face.
    if (face.flags & kFaceStoodIn)
        flags |= FM_FACE_STOOD_IN;
    return flags;
}

} // namespace

int FMFillFaceInfo(FMFontId id, FMFaceInfo *info) {
    PHYSTYPEFACE *typeface = nullptr;
    PHYSFACEDATA *face = FMFaceFromId(id, &typeface);
    if (!face || !info)
        return 0;
    std::memset(info, 0, sizeof *info);
    FMCopyName(info->typefaceName, typeface->name);
    FMCopyName(info->faceName, face->name);
    // The id is rebuilt from its index and charset parts, not copied from the argument.
    info->fontId = make_font_id(font_id_index(id), font_id_charset(id));
    info->styleMask = face->styleMask;
    info->kind = typeface->kind;
    info->charset = face->charset;
    info->pitchAndFamily = face->pitchAndFamily;
    info->flags = face_info_flags(*typeface, *face);
    info->documentId = typeface->is_document() ? typeface->documentId : 0;
    // The link is reported just for document and non-permanent typefaces, the ones whose link
    // make_request follows. An installed face that was stood in for reports kNoFont here, and its
    // stood-in flag tells the host instead.
    bool installed = typeface->is_permanent() && !typeface->is_document();
    info->linkId = installed ? kNoFont : face->linkId;
    info->simulatedStyles = face->simulatedStyles & int(kStyleBits);
    return 1;
}

int FMFindFaceOrDefault(const char *name, BYTE charset, FMFontId *id, int *styleMask) {
    FMFontId found = FMFindFontId(name, charset);
    int result = 1;
    // Zero counts as not found, like a negative id. An unknown name with charset 178 therefore
    // yields defaultRtlFont and the result 0.
    if (found <= 0) {
        const FMGlobals &globals = FMGlobals::the();
        found = is_right_to_left_charset(charset) ? globals.defaultRtlFont : globals.defaultFont;
        result = 0;
    }
    if (id)
        *id = found;
    // After a fallback these are the default font's styles, not those of the name asked for.
    if (styleMask)
        FMGetFaceStyles(found, styleMask);
    return result;
}

int FMGetFaceFromName(const char *name, BYTE charset, FMFaceInfo *info, int *usedDefault,
                      int documentId) {
    FMFontId found = kNoFont;
    if (name) {
        FMFontCatalogue::the().for_each_typeface([&](int index, const PHYSTYPEFACE &typeface) {
            if (!FMNameEquals(typeface.name, name))
                return true;
            // Stricter than belongs_to_other_document: a documentId of 0 rules out every document
            // font.
            if (typeface.is_document() && (documentId == 0 || typeface.documentId != documentId))
                return true;
            // The walk goes on, since a later typeface of the same name may have this charset.
            if (!typeface.face(charset))
                return true;
            found = make_font_id(index, charset);
            return false;
        });
    }
    if (usedDefault)
        *usedDefault = found == kNoFont ? 1 : 0;
    // The fallback here is defaultFont even for right-to-left charsets. The result is 1 for a
    // filled default too, so only usedDefault tells the two apart.
    return FMFillFaceInfo(found == kNoFont ? FMGlobals::the().defaultFont : found, info);
}

FMFontId FMFindMappableFont(const char *name, BYTE charset, const FMStyleWord *style,
                            int subsetOnly, int documentId, FMStyleWord *nearestStyle) {
    if (!name || !style)
        return kNoFont;
    FMStyleWord requested = *style & kStyleBits;
    bool nearestWritten = false;
    FMFontId found = kNoFont;
    FMFontCatalogue::the().for_each_typeface([&](int index, const PHYSTYPEFACE &typeface) {
        if (!FMNameEquals(typeface.name, name))
            return true;
        BYTE faceCharset = charset;
        PHYSFACEDATA *face = typeface.face(charset);
        if (!face) {
            // Only DEFAULT_CHARSET accepts a face of another charset. first_face then writes the
            // charset that goes into the returned id.
            if (charset != DEFAULT_CHARSET || belongs_to_other_document(typeface, documentId))
                return true;
            face = typeface.first_face(&faceCharset);
            if (!face)
                return true;
        }
        if (belongs_to_other_document(typeface, documentId))
            return true;
        // A request without exactly one style bit qualifies no face, so the result is kNoFont and
        // nearestStyle stays unwritten.
        bool qualifies = face->state == kFaceAvailable && FMIsSingleStyle(requested) &&
                         (!subsetOnly || (face->flags & kFaceInSubset));
        if (!qualifies)
            return true;
        // A requested bit of 4 against a mask of 3 gives 0, so the style is missing. The first
        // such face supplies nearestStyle and the search continues; a later match is still
        // returned, with nearestStyle left written. With right-to-left support on, a missing style
        // does not reject the face.
        if (!(FMStyleWord(face->styleMask) & requested) && !I18NIsRightToLeftSupportOn()) {
            if (!nearestWritten && nearestStyle)
                *nearestStyle = FMNearestStyleBit(requested, FMStyleWord(face->styleMask));
            nearestWritten = true;
            return true;
        }
        found = make_font_id(index, faceCharset);
        return false;
    });
    return found;
}
