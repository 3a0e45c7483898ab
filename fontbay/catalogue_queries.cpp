// The catalogue's face record for hosts, also for the LOGFONT access slots, and the enumeration
// of its faces with a callback.
#include <cstring>

#include "fontbay/access_slots.h"
#include "fontbay/face_lookup.h"
#include "mfc/afxwin.h"

using namespace fontbay;

namespace {

constexpr FMFontId kLastLogfontSlotId = -kFMSlotCount;

bool is_logfont_slot_id(FMFontId id) {
    return id < 0 && id >= kLastLogfontSlotId;
}

// The record of a LOGFONT access slot: 1 when slot (-id - 1) is reserved under that id.
int fill_logfont_slot_info(FMFontId id, FMFaceInfo *info) {
    std::memset(info, 0, sizeof *info);
    const FMAccessSlot &slot = FMCaches::the().slots[-id - 1];
    if (slot.fontId != id)
        return 0;
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, slot.logfont.lfFaceName, LF_FACESIZE);
    FMCopyName(info->typefaceName, face);
    info->fontId = id;
    info->styleMask = int(FMStyleFromWeight(&slot.logfont) | logfont_decorations(slot.logfont));
    return 1;
}

} // namespace

extern "C" {

TVX_EXPORT int WINAPI XFMGetFace(FMFontId id, FMFaceInfo *info) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!info)
        return 0;
    if (is_logfont_slot_id(id))
        return fill_logfont_slot_info(id, info);
    return FMFillFaceInfo(id, info);
}

TVX_EXPORT int WINAPI XFMEnumFace(FMFaceEnumProc callback, LPARAM user, int symbol) {
    return XFMEnumFaceEx(callback, user, symbol, 0);
}

TVX_EXPORT int WINAPI XFMEnumFaceEx(FMFaceEnumProc callback, LPARAM user, int symbol,
                                    int documentId) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!callback)
        return 1;
    FMForEachListedFace(symbol ? kFaceSymbol : kFaceNonSymbol, documentId,
                        [&](FMFaceInfo &info) { return callback(&info, user) != 0; });
    return 1;
}

} // extern "C"
