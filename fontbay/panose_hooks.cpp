// The PANOSE engine's hooks while the engine's glue is not linked in: the engine keeps no list of
// available fonts, no default and no settings that these would have to update.
#include "fontbay/panose_hooks.h"

void PanoseFreeAvailableFonts() {}
void PanoseSeedDefaultFont() {}
void PanoseShutdown() {}
