// The filtered walks over the catalogue: by symbol and source kind for the plain font lists, and
// by list request (options, language, vertical mode) for the lists hosts configure.
#include "fontbay/face_lists.h"

#include <cstdlib>

#include "fontbay/catalogue.h"
#include "fontbay/face_lookup.h"
#include "win32/kernel32.h"

namespace {

// Walks the catalogue and hands chosen faces to a host's callback, which ends the walk by
// returning 0. FMEnumFacesFiltered tests each face against plain flags. FMFillFaceList works from
// a list request: mode 0 considers every face of a family, while the other modes go through
// report_family_face, which settles on at most one face per family, guided by the charset of the
// request's language. Both end in report, which builds the record the callback sees.
constexpr BYTE kUnknownCharset = 255;
constexpr int kModeEveryFace = 0;
constexpr int kModeRightToLeftFallback = 2;
constexpr int kModeAnyFallback = 3;

bool kind_wanted(int kind, int gdi, int atm) {
    return (kind == kKindGdi && gdi) || (kind == kKindAtm && atm);
}

bool vertical_mode_passes(const PHYSTYPEFACE &typeface, const PHYSFACEDATA &face, int mode) {
    // This stands before the switch, so a family whose name begins with @ fails in every mode.
    if (typeface.name[0] == '@')
        return false;
    switch (mode) {
    case 0:
        return true;
    case 1:
        return (face.flags & kFaceFarEast) != 0;
    case 2:
        return face.rightToLeft != 0;
    default:
        return false;
    }
}

bool request_passes(const PHYSTYPEFACE &typeface, const PHYSFACEDATA &face,
                    const FMListOptions &options, int includeBarcode, int documentsOnly,
                    int verticalMode) {
    if (documentsOnly && !typeface.is_document())
        return false;
    if ((face.flags & kFaceBarcode) && !includeBarcode)
        return false;
    if (typeface.is_device() && options.excludeDevice)
        return false;
    // A face with both flags needs only one of the two pairings. An ATM face marked symbol and
    // non-symbol passes with nonSymbolAtm 0 and symbolAtm 1.
    bool wanted = ((face.flags & kFaceNonSymbol) &&
                   kind_wanted(typeface.kind, options.nonSymbolGdi, options.nonSymbolAtm)) ||
                  ((face.flags & kFaceSymbol) &&
                   kind_wanted(typeface.kind, options.symbolGdi, options.symbolAtm));
    return wanted && vertical_mode_passes(typeface, face, verticalMode);
}

// Fills the record of a face and calls back; false when the callback asks to stop.
bool report(FMFaceEnumProc callback, LPARAM user, FMFontId id, bool unavailable = false) {
    FMFaceInfo info;
    // A face whose record cannot be filled is passed over; true lets the list go on.
    if (!FMFillFaceInfo(id, &info))
        return true;
    if (unavailable) {
        info.fontId = -info.fontId;
        info.charset = kUnknownCharset;
    }
    return callback(&info, user) != 0;
}

// One family of a one-face-per-family list; false when the callback asks to stop.
bool report_family_face(FMFaceEnumProc callback, LPARAM user, int index,
                        const PHYSTYPEFACE &typeface, const FMListRequest &request, BYTE charset,
                        int includeBarcode, int documentsOnly, int verticalMode) {
    auto passes = [&](const PHYSFACEDATA &face) {
        return request_passes(typeface, face, *request.options, includeBarcode, documentsOnly,
                              verticalMode);
    };
    BYTE takenCharset = charset;
    const PHYSFACEDATA *taken = typeface.face(charset);
    // The symbol face is tried only when the family has no ANSI face either. For charset 238, a
    // family with just a symbol face yields that face, while one with ANSI and symbol faces yields
    // nothing here and depends on the fallback below.
    if (!taken && !typeface.face(ANSI_CHARSET)) {
        takenCharset = SYMBOL_CHARSET;
        taken = typeface.face(SYMBOL_CHARSET);
    }
    // Once a face is taken it decides for the family: if the filters refuse it, no other face is
    // tried.
    if (taken)
        return !passes(*taken) ||
               report(callback, user, fontbay::make_font_id(index, takenCharset));
    if (request.mode != kModeRightToLeftFallback && request.mode != kModeAnyFallback)
        return true;
    // Mode 2 marks its fallback face as unavailable; mode 3 reports it like any other face.
    bool unavailable = request.mode == kModeRightToLeftFallback;
    std::optional<BYTE> first;
    // This walk runs over all the faces, so the test of `first` is what keeps the earliest passing
    // one.
    typeface.for_each_face([&](BYTE faceCharset, const PHYSFACEDATA &face) {
        if (!first && passes(face))
            first = faceCharset;
    });
    if (first)
        return report(callback, user, fontbay::make_font_id(index, *first), unavailable);
    if (verticalMode == 0 && typeface.face(ANSI_CHARSET))
        return report(callback, user, fontbay::make_font_id(index, ANSI_CHARSET), unavailable);
    return true;
}

} // namespace

// Goes from language to ANSI code page to charset. A language whose code page is 1250 gives the
// text "1250", then the number 1250, then charset 238.
std::optional<BYTE> FMCharsetOfLanguage(int languageId) {
    char codePage[8] = {};
    if (!GetLocaleInfoA(LCID(languageId & 0xffff), LOCALE_IDEFAULTANSICODEPAGE, codePage,
                        int(sizeof codePage)))
        return std::nullopt;
    CHARSETINFO info = {};
    // With TCI_SRCCODEPAGE the function expects the code page number itself in its pointer
    // parameter, not the address of one, hence the cast.
    auto source = reinterpret_cast<DWORD *>(UINT_PTR(std::strtoul(codePage, nullptr, 10)));
    if (!TranslateCharsetInfo(source, &info, TCI_SRCCODEPAGE))
        return std::nullopt;
    return BYTE(info.ciCharset);
}

int FMEnumFacesFiltered(FMFaceEnumProc callback, LPARAM user, int symbol, int nonSymbol, int gdi,
                        int atm, int includeBarcode, int documentsOnly) {
    if (!callback)
        return 0;
    FMForEachFace([&](FMFontId id, const PHYSTYPEFACE &typeface, const PHYSFACEDATA &face) {
        if (documentsOnly && !typeface.is_document())
            return true;
        if ((face.flags & kFaceBarcode) && !includeBarcode)
            return true;
        if (!kind_wanted(typeface.kind, gdi, atm))
            return true;
        bool wanted =
            ((face.flags & kFaceSymbol) && symbol) || ((face.flags & kFaceNonSymbol) && nonSymbol);
        // An unwanted face yields true without a call, so only the callback's own answer can end
        // the walk.
        return !wanted || report(callback, user, id);
    });
    return 0;
}

int FMFillFaceList(FMFaceEnumProc callback, LPARAM user, const FMListRequest *request,
                   int includeBarcode, int documentsOnly, int verticalMode) {
    if (!callback || !request || !request->options)
        return 1;
    // An unknown language does not end the call; the lookup goes on with 255. Mode 0 does not use
    // the charset.
    BYTE charset = FMCharsetOfLanguage(request->languageId).value_or(kUnknownCharset);
    FMFontCatalogue::the().for_each_typeface([&](int index, const PHYSTYPEFACE &typeface) {
        if (request->mode != kModeEveryFace)
            return report_family_face(callback, user, index, typeface, *request, charset,
                                      includeBarcode, documentsOnly, verticalMode);
        // The walk over a family's faces cannot be cut short, so `go` prevents further callbacks
        // after a stop and then carries the stop to the walk over families.
        bool go = true;
        typeface.for_each_face([&](BYTE faceCharset, const PHYSFACEDATA &face) {
            if (go && request_passes(typeface, face, *request->options, includeBarcode,
                                     documentsOnly, verticalMode))
                go = report(callback, user, fontbay::make_font_id(index, faceCharset));
        });
        return go;
    });
    return 1;
}
