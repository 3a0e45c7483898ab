// The font-access core's entry while the access core is not part of the library: no access can
// be opened, so every request fails as an access without a free slot would.
#include "fontbay/access_entry.h"

int FMBeginFontAccess(LPCGIDC, FMFontId, FMStyleWord, int, const MATRIX *, int, int) {
    return 0;
}
