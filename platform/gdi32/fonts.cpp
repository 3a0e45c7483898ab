// Logical fonts: CreateFontIndirectA/W. The face is chosen later, when a DC first needs it.
#include <cstring>

#include "charsets.h"
#include "gdi_objects.h"
#include "tvxplat/faults.h"

namespace tvx::gdi {
namespace {

HFONT create_font(LOGFONTW lf) {
    if (TvxFaultShouldFail(TVX_FAULT_FONT_CREATE))
        return nullptr;
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(add_object(std::make_shared<FontObject>(lf)));
}

} // namespace
} // namespace tvx::gdi

using namespace tvx::gdi;

extern "C" {

TVX_EXPORT HFONT WINAPI CreateFontIndirectW(const LOGFONTW *logfont) {
    if (!logfont)
        return nullptr;
    return create_font(*logfont);
}

TVX_EXPORT HFONT WINAPI CreateFontIndirectA(const LOGFONTA *logfont) {
    if (!logfont)
        return nullptr;
    LOGFONTW lf{};
    std::memcpy(&lf, logfont, offsetof(LOGFONTA, lfFaceName));
    std::u16string face = widen(logfont->lfFaceName, LF_FACESIZE - 1);
    std::memcpy(lf.lfFaceName, face.c_str(), face.size() * sizeof(WCHAR));
    return create_font(lf);
}

} // extern "C"
