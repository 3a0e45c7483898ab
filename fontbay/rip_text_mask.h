// The rendering library's text mask: ovxrip bound by name from the suite's programs folder on
// first use, and a run's glyph outlines gathered into one curve that its rasteriser context fills.
#pragma once

#include "fontbay/fontbay.h"
#include "ovxrip/rcontext.h"

// Frees ovxrip when it is bound (the library going away).
void FMUnbindRipLibrary();

extern "C" {

// Fills the run's outlines through the rasteriser `context` (logical coordinates of its
// mapping, each glyph's origin at its position): 1 on success, also for a run without ink; 0
// without a context, codes or positions, for an access without grey levels or a DC, when ovxrip
// cannot be bound, its mapping has a zero size, or filling fails.
TVX_EXPORT int WINAPI XFMGetTextMaskFromRIP(int handle, int count, const WORD *codes,
                                            const POINT *positions, CRasterizerContext *context);

} // extern "C"
