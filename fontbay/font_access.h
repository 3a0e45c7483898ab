// Font access: one catalogue font in one style, size, rotation and transform bound to a DC of the
// utility library's DC layer, or to a shared information context of the display, through one of
// the twenty slots of the font cache. What the rest of the font manager needs of an access.
#pragma once

#include "fontbay/access_slots.h"
#include "fontbay/fontbay.h"

// Largest effective size of an access, in device units.
inline constexpr int kFMMaxEffectiveSize = 6000;
// Millionths of a degree in a full turn.
inline constexpr int kFMFullTurn = 360000000;

// The slot index (0 to 19) of an access handle (1 to 20) whose slot is in use; -1 otherwise.
int FMAccessSlotFromHandle(int handle);
// The slot of an open access, or null.
FMAccessSlot *FMAccessFromHandle(int handle);

// Why the core of an access could not open one.
enum class FMOpenFailure {
    None,
    NoSlot,               // every slot holds an open access
    NoInformationContext, // the display's information context could not be made
    Font,                 // the face is unusable or its font could not be made or selected
};

// The core of an access. `logfont` (may be null) makes a LOGFONT access; `chained` marks the
// small-capitals companion. The handle, or 0 with the reason in `failure` (may be null).
int FMOpenFontAccess(LPCGIDC dc, FMFontId id, FMStyleWord style, int size, const MATRIX *matrix,
                     int angle, int reserved, const LOGFONTA *logfont, bool chained,
                     FMOpenFailure *failure);

// The transformed size of a requested size under a matrix and, when given, a DC's mapping mode:
// also the rotation (millionths of a degree), whether the transform is a rotation with a uniform
// scale, the DC's window and viewport extents and the scale (transformed / requested size).
// Every output may be null.
int FMComputeTransformedSize(int size, const MATRIX *matrix, LPCGIDC dc, int *rotation,
                             int *rotateScale, POINT *windowExt, POINT *viewportExt, double *scale);

// Marks a face as stood in for by the default font (flag bit 5, its link id the default font, 0
// for the default itself).
void FMSubstituteDefault(FMFontId id);

// Selects an access's font into a DC: through the type manager for its faces, else as a GDI
// object. True with the object it replaced in `previous` (when given); false, with `previous`
// untouched, when it could not be selected.
bool FMSelectAccessFont(HDC dc, const FMAccessSlot &s, HGDIOBJ *previous);

// Reads the text metrics of an open access's font when they are not read yet; true when they
// are at hand.
bool FMReadSlotMetrics(int slot);

// The `gasp` table object of a slot, made from its font on first use (null without a font, or
// when the object cannot be allocated).
FMGaspTable *FMSlotGaspTable(int slot);

// Whether a glyph image of a box in device pixels may be made: every coordinate within -1999 to
// 1999, width and height below 1997, and the image (3 pixels more each way) within 128000 bytes
// at 4 bits per pixel (grey levels) or 64000 bytes in 16-bit monochrome rows.
bool FMGlyphImageFits(const RECT &box, bool grey);

// The matrix of an open access from its DC's current mapping (window and viewport origins and
// extents, sx = viewport / window extent in each direction): identity stretched by (1 / sx,
// -1 / |sy|), then the access's caller matrix, then the translation of the origins
// (vx - wx sx, vy - wy sy). False for a slot without a DC.
bool FMSlotMappingMatrix(int slot, MATRIX *matrix);
// Scales points by the DC's extent ratios (vex / wex, -|vey / wey|), rounded half away from
// zero, then, unless `scaleOnly`, transforms them by FMSlotMappingMatrix. False for a slot
// without a DC.
bool FMScaleSlotPoints(int slot, POINT *points, int count, bool scaleOnly);

// The grey-level switch of XFMEnableAntiAliasing.
bool FMAntiAliasingAllowed();
