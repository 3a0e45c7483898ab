// ovxcrv, the curve library: hit tests of a path's nodes and segments, the control-node lookup,
// the freehand recorder, and the drawing record that tools hand to the host's path objects.
// A path is an array of points with one node-type byte each (ovxrip/rcontext.h): a sub-path
// starts with a move, lines follow, a cubic segment is two control points and its curve end, and
// the closing flag on a sub-path's last node joins it back to its move.
#pragma once

#include "ovxrip/rcontext.h"
#include "win32/types.h"

// Where the host's path objects draw for a tool: the device context the host attaches
// (SetDrawingDC) while the tool draws, null between draws.
struct CRV_DRAWINGINFO {
    HDC dc;
    DWORD flags;
};

// A recording of pointer positions (opaque; made and freed by the calls below).
struct CRV_FREEHANDINFO;

// Cubic segments are tested as this many straight pieces.
#define CRV_CURVE_PIECES 16

extern "C" {

// The first node (any kind but a control point) inside the rectangle, edges included; -1 when
// none is, or for a null rectangle, points or types. The rectangle's edges may come in either
// order.
TVX_EXPORT int CRV_NodeHit(const RECT *rect, const POINT *points, const NODETYPE *types, int count);
// The first segment that passes through the rectangle: the index of its end node (for a closing
// segment, the sub-path's last node); -1 when none does. *t (when not null) gets the parameter,
// 0 to 1 along the segment, of the segment's point nearest `point`.
TVX_EXPORT int CRV_PathHit(const RECT *rect, POINT point, double *t, const POINT *points,
                           const NODETYPE *types, int count);
// The first control point next to node `index`: the first of the two that end at it when it
// ends a cubic segment, else the first of the two that leave it; -1 when neither segment is a
// cubic one or the index is out of range.
TVX_EXPORT int NNControl(const NODETYPE *types, int index, int count);

// A new, empty recorder of at most `capacity` points; null for a capacity below 1 or out of
// memory. `flags` is kept for the caller and changes nothing.
TVX_EXPORT CRV_FREEHANDINFO *CRV_FreehandInfoConstruct(int capacity, int flags);
TVX_EXPORT void CRV_FreehandInfoDestruct(CRV_FREEHANDINFO *info);
// Appends a point of free drawing (or the corner of a straight piece); 0 when it is refused: it
// equals the last point accepted, the recorder is full, or there is no recorder.
TVX_EXPORT int CRV_FreehandInfoAppendPoint(CRV_FREEHANDINFO *info, LONG x, LONG y);
TVX_EXPORT int CRV_FreehandInfoAppendPointForLine(CRV_FREEHANDINFO *info, LONG x, LONG y);
// The last point accepted into *point; 0 (and nothing stored) when there is none.
TVX_EXPORT int CRV_FreehandInfoGetLastPoint(const CRV_FREEHANDINFO *info, POINT *point);
// Replaces the last point accepted; 0 when there is none.
TVX_EXPORT int CRV_FreehandInfoSetLastPoint(CRV_FREEHANDINFO *info, LONG x, LONG y);
// How many points were accepted (0 without a recorder), and one of them: its position and
// whether it was a straight piece's corner; 0 for an index out of range.
TVX_EXPORT int CRV_FreehandInfoGetCount(const CRV_FREEHANDINFO *info);
TVX_EXPORT int CRV_FreehandInfoGetPoint(const CRV_FREEHANDINFO *info, int index, POINT *point,
                                        int *forLine);
}
