// Face information and the lookups by family name that fall back to the default fonts.
#pragma once

#include "fontbay/catalogue.h"

// Fills the host's face record; 0 (record untouched) for an invalid id or a null record.
int FMFillFaceInfo(FMFontId id, FMFaceInfo *info);
// 1 with the font of that name and charset; 0 with the default font (the right-to-left default
// for charsets 177 and 178) when there is none. Either output may be null.
int FMFindFaceOrDefault(const char *name, BYTE charset, FMFontId *id, int *styleMask);
// The face of that name and charset (document fonts only of the given nonzero document), else
// the default font with usedDefault = 1; the result of filling the record.
int FMGetFaceFromName(const char *name, BYTE charset, FMFaceInfo *info, int *usedDefault,
                      int documentId);
// The font a mapping session may use for a name, charset and one-hot style, or -1.
FMFontId FMFindMappableFont(const char *name, BYTE charset, const FMStyleWord *style,
                            int subsetOnly, int documentId, FMStyleWord *nearestStyle);

// Calls fn(info) with the record of every face whose flags hold one of `faceFlags` (kFaceSymbol,
// kFaceNonSymbol) and whose family is no document font or one of the nonzero documentId, in
// catalogue order; stops when fn returns false.
template <class Fn> void FMForEachListedFace(int faceFlags, int documentId, Fn fn) {
    FMForEachFace([&](FMFontId id, PHYSTYPEFACE &typeface, PHYSFACEDATA &face) {
        if (!(face.flags & faceFlags))
            return true;
        if (typeface.is_document() && (documentId == 0 || typeface.documentId != documentId))
            return true;
        FMFaceInfo info;
        if (!FMFillFaceInfo(id, &info))
            return true;
        return fn(info);
    });
}
