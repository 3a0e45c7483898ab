// The font manager's global state between the first initialisation and the last shutdown: the
// reference count, the font-source options, the default fonts and the values kept for hosts.
#pragma once

#include "fontbay/style_word.h"
#include "tvxutl/matrix.h"

struct FMGlobals {
    int referenceCount = 0;
    int noGdiFonts = 0;
    int noAtmFonts = 0; // also forced on when the type manager is not properly loaded
    int simulateStyles = 0;
    LONG_PTR includeScreenOemFonts = 0;
    bool atmVersion4 = false;
    bool fontSmoothing = false;
    MATRIX identity = {1, 0, 0, 0, 1, 0};
    int bitmapCache = 0;
    int fontsCreatedAfterStartUp = 0; // 1 once the first initialisation has finished

    FMFontId defaultFont = 0; // 0 = not chosen yet
    FMStyleWord defaultStyle = 0;
    FMFontId defaultRomanFont = 0; // Far East Windows only
    FMStyleWord defaultRomanStyle = 0;
    FMFontId defaultFarEastFont = 0;
    FMFontId defaultRtlFont = 0;

    LONG_PTR callingApplication = 0;
    int fontNavigatorAccess = 0;
    int pendingTemporaryChanges = 0;
    int installingTemporaryFonts = 0;
    HINSTANCE moduleInstance = nullptr;

    static FMGlobals &the();

    bool initialised() const { return referenceCount > 0; }
    bool both_sources_off() const { return noGdiFonts && noAtmFonts; }
};
