// Glyph outlines of an open access as the suite's curve nodes: taken on a screen DC through the
// platform's native outline (GDI fonts) or the type manager (Type 1 fonts), magnified where a
// size is too small or too large for the source, cached per slot, and handed to callers in a
// utility-library memory block or in heap buffers.
#pragma once

#include <optional>

#include "fontbay/outline_nodes.h"
#include "tvxutl/matrix.h"
#include "tvxutl/memman.h"

// An angle in millionths of a degree rounded to whole degrees, within one turn: the rotation
// the platform gives a font made with that escapement.
LONG FMWholeDegrees(int escapement);

// The outline of a character of an access in device units of its effective size, transformed
// by `output` (null = none); with `scaleUpSmall` a small size is magnified while it is read. The
// first node carries kNodeFirstOfList. nullopt for an invalid access, an undefined character or
// a source failure.
std::optional<fontbay::FMCurveNodes> FMGetGlyphOutlineCore(int handle, UINT character,
                                                           const MATRIX *output, bool finePrecision,
                                                           bool scaleUpSmall);
// The outline in requested-size units, offset by the access's superscript or subscript.
std::optional<fontbay::FMCurveNodes> FMOutlineForChar(int handle, UINT character,
                                                      bool finePrecision);
// The outline in device space: offset, the access's font matrix and the DC's extent ratios.
std::optional<fontbay::FMCurveNodes> FMOutlineInDeviceSpace(int handle, UINT character,
                                                            bool finePrecision);

// A cached outline: count, points and types owned by the glyph cache until its next store.
struct FMCachedOutline {
    size_t count = 0;
    const POINT *points = nullptr;
    const BYTE *types = nullptr;
};
// The slot's cached outline of a character in requested-size units (sixteenths of a unit with
// fine precision, kept apart), read and stored on a miss.
std::optional<FMCachedOutline> FMCachedGlyphOutline(int handle, UINT character,
                                                    bool finePrecision);

extern "C" {

// The outline of a character in requested-size units, from the slot's cache when it is there:
// 1 with a locked block of n × 9 + 12 bytes (16-bit count n, two bytes of padding, n points of
// two 32-bit values, n node-type bytes) in `*block`, which the caller frees through the utility
// library; 0 when there is no outline or no memory.
TVX_EXPORT int WINAPI XFMGetCharOutline(int handle, UINT character, MEMCONTEXT context,
                                        MEMHANDLE *block);
// The same outline in two fresh heap buffers the caller frees with free(): 1 (count 0 and null
// buffers for an empty glyph) or 0.
TVX_EXPORT int WINAPI XFMGetCharOutlineQuickly(int handle, UINT character, POINT **points,
                                               BYTE **types, unsigned *count);
// The outline at the effective size (only offset), never cached, in heap buffers as above.
TVX_EXPORT int WINAPI XFMGetCharOutlineScaled(int handle, UINT character, POINT **points,
                                              BYTE **types, int *count);

} // extern "C"
