// Drives the typeface catalogue with arbitrary records as font enumeration, mapping sessions and
// hosts hand them over: LOGFONTs with unterminated names and any charset, document fonts, aliases
// and removals, then lookups, the LOGFONT entry and catalogue-order iteration.
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "fontbay/access_slots.h"
#include "fontbay/catalogue.h"
#include "fontbay/document_fonts.h"
#include "fontbay/enumerated_faces.h"
#include "fontbay/face_lookup.h"
#include "fontbay/subsets.h"
#include "tvxplat/root.h"

namespace {

// A record is a LOGFONTA followed by eight control bytes: the first picks the operation, and the
// others are its arguments, read differently in each case.
constexpr size_t kRecordSize = sizeof(LOGFONTA) + 8;

void run_record(const uint8_t *record) {
    LOGFONTA lf;
    // Copied out because a record can start at any offset in the input, aligned or not.
    std::memcpy(&lf, record, sizeof lf);
    const uint8_t *control = record + sizeof lf;
    // An 18-bit style: control bytes 1, 2, 3 give 0x30201.
    int style = int(control[1] | control[2] << 8 | (control[3] & 3) << 16);
    // Only ids 0 to 3, so that records often meet the same document.
    int documentId = control[4] & 3;
    // The extra zero byte ends a name that fills all LF_FACESIZE bytes; lf itself keeps the
    // unterminated form for cases 0 and 4.
    char name[LF_FACESIZE + 1] = {};
    std::memcpy(name, lf.lfFaceName, LF_FACESIZE);
    // The style takes bits 0 to 17 and control[5] the top byte; bits 18 to 23 stay zero.
    FMStyleWord wanted = FMStyleWord(style) | FMStyleWord(control[5]) << 24;
    switch (control[0] % 8) {
    case 0: {
        char script[9] = {};
        // Four script bytes and a terminator; they overlap control[5], which also supplies the
        // flags below.
        std::memcpy(script, control + 4, 4);
        FMEnumRecord enumerated = {&lf,
                                   script,
                                   style,
                                   control[5] & 1,
                                   control[5] & 2,
                                   control[5] & 4,
                                   control[5] & 8,
                                   control[5] & 16,
                                   (control[5] & 32) ? 0 : 1,
                                   1};
        FMAddEnumeratedFace(&enumerated);
        break;
    }
    case 1: {
        int kind = control[6] & 1;
        FMAddDocumentFont(name, lf.lfCharSet, wanted, documentId,
                          (control[6] & 2) ? &kind : nullptr, control[6] & 4);
        break;
    }
    case 2:
        // The id's low byte comes from control[6] and bits 16 to 23 from control[7], so 5 and 2
        // give 0x020005, whether or not such a font was added.
        FMAddDocumentFontAlias(name, lf.lfCharSet, wanted, FMFontId(control[6] | control[7] << 16),
                               documentId);
        break;
    case 3:
        FMRemoveDocumentFonts(documentId);
        break;
    case 4: {
        // Zeroed so that the fill below gets a defined id even if the lookup sets none.
        FMFontId id = 0;
        FMStyleWord found = 0;
        int got = 0;
        XFMGetIndexStyleFromLogFont(nullptr, &lf, control[6] & 1, &id, &found, &got);
        FMFaceInfo info;
        FMFillFaceInfo(id, &info);
        break;
    }
    case 5: {
        FMStyleWord nearest = 0;
        FMFindMappableFont(name, lf.lfCharSet, &wanted, control[6] & 1, documentId, &nearest);
        FMFaceInfo info;
        int usedDefault = 0;
        FMGetFaceFromName(name, lf.lfCharSet, &info, &usedDefault, documentId);
        break;
    }
    case 6: {
        FMFontId id = FMFontId(control[6] | control[7] << 16);
        FMNearestAvailableStyle(id, &wanted);
        FMSetSubsetFlag(id, control[5] & 1);
        break;
    }
    default: {
        FMIterator it;
        for (PHYSFACEDATA *face = FMFirstFontId(&it); face; face = FMNextFontId(&it))
            FMIsValidFontId(it.fontId);
        FMBuildHTMLSubset();
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool ready = [] {
        char tmpl[] = "/tmp/tvxfuzz-fontbay-XXXXXX";
        TvxSetRoot(::mkdtemp(tmpl));
        return true;
    }();
    (void)ready;
    // Each input starts from a reset catalogue, while its records share one, so later lookups and
    // removals meet what earlier records added.
    FMResetCatalogue();
    FMInitCaches();
    // Leftover bytes too few for a whole record are ignored, which keeps every read in run_record
    // inside the input.
    for (size_t at = 0; at + kRecordSize <= size; at += kRecordSize)
        run_record(data + at);
    return 0;
}
