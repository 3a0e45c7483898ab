// Temporary installations from the Font Navigator catalogue: each font change fontbay causes is
// counted beforehand, so that the font-change message it brings is recognised as its own.
#include "fontbay/font_navigator.h"

#include "fn3api/fn3api.h"
#include "fontbay/catalogue.h"
#include "fontbay/font_enumeration.h"
#include "fontbay/font_manager_state.h"

// Installs a Font Navigator family as Type 1, else as TrueType, and removes the families without
// the permanent flag. Temporary installs and all removals raise pendingTemporaryChanges before the
// library call and lower it again if that fails. installingTemporaryFonts stays on until
// FMEnumerateFamily has returned, so the new faces are catalogued while it is set.
int FMInstallFromFontNavigator(const char *name, int temporary) {
    if (!name)
        return 0;
    FMGlobals &globals = FMGlobals::the();
    if (temporary) {
        ++globals.pendingTemporaryChanges;
        globals.installingTemporaryFonts = 1;
    }
    bool installed = fnInstallFontFamily(name, FN_FONT_TYPE1, 0, 0) == 0 ||
                     fnInstallFontFamily(name, FN_FONT_TRUETYPE, 0, 0) == 0;
    int result = installed ? FMEnumerateFamily(name) : 0;
    if (temporary) {
        globals.installingTemporaryFonts = 0;
        if (!installed && globals.pendingTemporaryChanges > 0)
            --globals.pendingTemporaryChanges;
    }
    return result;
}

void FMRemoveTemporaryFonts() {
    FMGlobals &globals = FMGlobals::the();
    FMFontCatalogue::the().for_each_typeface([&](int, const PHYSTYPEFACE &typeface) {
        if (typeface.is_permanent())
            return true;
        int type = typeface.kind == kKindAtm ? FN_FONT_TYPE1 : FN_FONT_TRUETYPE;
        ++globals.pendingTemporaryChanges;
        // A nonzero result means the removal failed, so no change is expected; the count never
        // drops below 0 here.
        if (fnRemoveFontFamily(typeface.name, type, 0) != 0 && globals.pendingTemporaryChanges > 0)
            --globals.pendingTemporaryChanges;
        return true;
    });
}
