// The demo's font manager: the library loaded and started for one step, and the look-up of a
// catalogued face (the font id of a family in its regular style).
#pragma once

#include <cstdio>
#include <cstring>

#include "fontbay/fontbay.h"
#include "win32/windows.h"

namespace demo {

// The font manager loaded as its library (so that its module entry runs) and started; shut down
// and unloaded with the holder. It says so when it could not start.
class FontManagerSession {
public:
    FontManagerSession() : module_(LoadLibraryA("fontbay")) {
        started_ = module_ && XFMInitFontManager();
        if (!started_)
            std::printf("   the font manager could not start\n");
    }
    ~FontManagerSession() {
        if (started_)
            XFMShutdownFontManager();
        if (module_)
            FreeLibrary(module_);
    }
    FontManagerSession(const FontManagerSession &) = delete;
    FontManagerSession &operator=(const FontManagerSession &) = delete;
    bool ok() const { return started_; }

private:
    HMODULE module_;
    bool started_ = false;
};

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
