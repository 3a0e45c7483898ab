// The demo's look-up of a catalogued face: the font id of a family in its regular style.
#pragma once

#include <cstring>

#include "fontbay/fontbay.h"
#include "win32/windows.h"

namespace demo {

// The catalogue's id of the family's regular face, or a value <= 0 when it has none.
inline FMFontId catalogue_font(const char *family) {
    LOGFONTA lf = {};
    std::strncpy(lf.lfFaceName, family, LF_FACESIZE - 1);
    lf.lfWeight = 400;
    FMFontId id = -1;
    FMStyleWord style = 0;
    XFMGetIndexStyleFromLogFont(nullptr, &lf, 0, &id, &style, nullptr);
    return id;
}

} // namespace demo
