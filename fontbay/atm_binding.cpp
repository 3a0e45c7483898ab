// The type manager's binding while the type manager is not part of this installation: it is
// never loaded, so Type 1 fonts are never enumerated and never selected.
#include "fontbay/atm_binding.h"

bool AtmLoad() {
    return false;
}
int AtmGetVersion() {
    return 0;
}
int AtmFontAvailable(const char *, LONG, BYTE, BYTE, BYTE, int *outFlags) {
    if (outFlags)
        *outFlags = 0;
    return 0;
}
bool AtmSelectFont(HDC, HFONT, HGDIOBJ *) {
    return false;
}
void AtmRelease() {}
