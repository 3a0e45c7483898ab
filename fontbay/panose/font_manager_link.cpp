// The font manager's calls as the engine's dialogs reach them.
#include "fontbay/panose/font_manager_link.h"

namespace {

int no_fonts(PanoseAvailableFontProc, LPARAM) {
    return 0;
}
int no_access() {
    return 0;
}
LONG_PTR no_application() {
    return 0;
}
int not_in_catalogue(const char *, int, int, char *, int) {
    return 0;
}
int not_installed(const char *, int) {
    return 0;
}

PanoseFontManagerLink &link() {
    // Built on the first call to link(), so it is ready however early that comes.
    static PanoseFontManagerLink calls{no_fonts, no_access, no_application, not_in_catalogue,
                                       not_installed};
    return calls;
}

template <class Fn> void take(Fn &slot, Fn given) {
    // A null entry keeps the call already in place, so a partly filled link is allowed.
    if (given)
        slot = given;
}

} // namespace

void PanoseSetFontManagerLink(const PanoseFontManagerLink &given) {
    PanoseFontManagerLink &calls = link();
    take(calls.enumAvailableFonts, given.enumAvailableFonts);
    take(calls.catalogueAccess, given.catalogueAccess);
    take(calls.callingApplication, given.callingApplication);
    take(calls.isInCatalogue, given.isInCatalogue);
    take(calls.installFamily, given.installFamily);
}

const PanoseFontManagerLink &PanoseFontManager() {
    return link();
}
