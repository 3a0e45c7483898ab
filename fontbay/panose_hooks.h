// Where the font manager tells the PANOSE engine that its picture of the fonts changed. The
// engine's glue fills these in; until then they have nothing to tell.
#pragma once

// The catalogue's faces or subset flags changed: the engine drops its list of available fonts.
void PanoseFreeAvailableFonts();
// The default font changed: the engine takes the font manager's current default as its own.
void PanoseSeedDefaultFont();
// The last shutdown: the engine closes (and saves its settings when they changed).
void PanoseShutdown();
