// ovxrip's rasteriser context: the mapping between a view's logical coordinates and the device
// pixels of a target image, the conversions through it, and the curve filler that draws into
// the target.
#pragma once

#include <cstddef>

#include "ovxrip/rimage.h"
#include "ovxrip/rrect.h"
#include "win32/types.h"

// A curve node's type byte, shared by the editor's path, the curve library and PolyFill: bits 6-7
// are its kind; the low bits are flags that only the path editing reads.
typedef BYTE NODETYPE;
#define RIP_NODE_KIND(type) ((type)&0xC0)
#define RIP_NODE_MOVE 0x00
#define RIP_NODE_LINE 0x40
#define RIP_NODE_CURVE 0x80   // end point of a cubic segment
#define RIP_NODE_CONTROL 0xC0 // two control points precede every curve end
#define RIP_NODE_CLOSED 0x08  // the last node of a closed sub-path
#define RIP_NODE_DRAGGED 0x04 // a node made by a press-and-drag

// Logical x maps to device x as deviceOrigin.x + (x - logicalOrigin.x) * deviceExtent.cx /
// logicalExtent.cx, and y likewise; extents are never 0. A new context maps one to one.
class CRasterizerContext {
public:
    POINT logicalOrigin{0, 0};
    POINT deviceOrigin{0, 0};
    SIZE logicalExtent{1, 1};
    SIZE deviceExtent{1, 1};
    // The image PolyFill draws into, and what it writes there: a grey level, a bit (nonzero is
    // 1) or a COLORREF, by the image's type.
    RIMAGE *target = nullptr;
    DWORD fillValue = 0xFF;
    BYTE reserved[84] = {};
    // Fill rule of PolyFill: 1 fills by nonzero winding, 0 by alternation (even-odd).
    LONG windingFill = 0;

    // The mapping's two points and two sizes, in the order above.
    void GetMappingMode(POINT &logical, POINT &device, SIZE &logicalSize, SIZE &deviceSize);
    // Fills the closed contours of a curve (moves, lines, cubic segments) given in logical
    // coordinates; each contour is closed back to its move. Device pixel (x, y) is inside when
    // the point (x, y) is. Nonzero on success; 0 without a target of a fillable type.
    int PolyFill(const POINT *points, const NODETYPE *types, int count);
};
static_assert(offsetof(CRasterizerContext, windingFill) == 128,
              "callers set the fill rule at byte 128 of the context");

extern "C" {

// The two members above as exported entries that take the context first: the types of what
// GetProcAddress returns for RIP_GETMAPPINGMODE_NAME and RIP_POLYFILL_NAME. ELF cannot carry '@'
// in an export, so the library spells each '@' of those decorated names '$', and GetProcAddress
// looks a name up that way.
typedef void (*RIPGetMappingModeEntry)(CRasterizerContext *context, POINT &logical, POINT &device,
                                       SIZE &logicalSize, SIZE &deviceSize);
typedef int (*RIPPolyFillEntry)(CRasterizerContext *context, const POINT *points,
                                const NODETYPE *types, int count);
#define RIP_GETMAPPINGMODE_NAME                                                                    \
    "?GetMappingMode@CRasterizerContext@@QAEXAAUtagPOINT@@0AAUtagSIZE@@1@Z"
#define RIP_POLYFILL_NAME "?PolyFill@CRasterizerContext@@QAEHPBUtagPOINT@@PBUNODETYPE@@H@Z"

#if defined(__clang__)
#define RIP_EXPORT_NAME(name) __asm__(name)
#else
#define RIP_EXPORT_NAME(name) __asm__("\"" name "\"")
#endif
TVX_EXPORT void RIPContextGetMappingMode(CRasterizerContext *context, POINT &logical, POINT &device,
                                         SIZE &logicalSize, SIZE &deviceSize)
    RIP_EXPORT_NAME("?GetMappingMode$CRasterizerContext$$QAEXAAUtagPOINT$$0AAUtagSIZE$$1$Z");
TVX_EXPORT int RIPContextPolyFill(CRasterizerContext *context, const POINT *points,
                                  const NODETYPE *types, int count)
    RIP_EXPORT_NAME("?PolyFill$CRasterizerContext$$QAEHPBUtagPOINT$$PBUNODETYPE$$H$Z");

// Sets the context's mapping; FALSE (and nothing changed) for a zero extent.
TVX_EXPORT BOOL RIPSetMappingMode(CRasterizerContext *context, POINT logical, POINT device,
                                  SIZE logicalSize, SIZE deviceSize);

// Conversions through a context, rounded to the nearest integer, halves away from zero.
// Points convert in place; a device (image) point goes to the view and back.
TVX_EXPORT void RIPDevPtToLogPt(const CRasterizerContext *context, POINT *points, int count);
TVX_EXPORT void RIPLogPtToDevPt(const CRasterizerContext *context, POINT *points, int count);
// Rectangles convert their two corners in place; each edge keeps its name.
TVX_EXPORT void RIPDevRectToLogRect(const CRasterizerContext *context, RRect *rect);
TVX_EXPORT void RIPLogRectToDevRect(const CRasterizerContext *context, RRect *rect);
// The logical rectangle that covers every logical pixel the device pixels of `rect` touch.
TVX_EXPORT void RIPDevRectToLargestLogRect(const CRasterizerContext *context, RRect *rect);
// Distances: horizontal ones through the x extents, vertical ones through the y extents.
TVX_EXPORT LONG RIPLogHIntToDevInt(const CRasterizerContext *context, LONG distance);
TVX_EXPORT LONG RIPDevHIntToLogInt(const CRasterizerContext *context, LONG distance);
TVX_EXPORT LONG RIPDevVIntToLogInt(const CRasterizerContext *context, LONG distance);
}

inline void CRasterizerContext::GetMappingMode(POINT &logical, POINT &device, SIZE &logicalSize,
                                               SIZE &deviceSize) {
    RIPContextGetMappingMode(this, logical, device, logicalSize, deviceSize);
}

inline int CRasterizerContext::PolyFill(const POINT *points, const NODETYPE *types, int count) {
    return RIPContextPolyFill(this, points, types, count);
}
