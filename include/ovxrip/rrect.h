// ovxrip rectangles: inclusive pixel rectangles whose top is the larger y (image rows grow
// upward), so that a rectangle is right - left + 1 pixels wide and top - bottom + 1 high.
#pragma once

#include "win32/types.h"

extern "C" {

typedef RECT RRect;

// Orders the edges so that left <= right and bottom <= top.
TVX_EXPORT void RIPMakeGoodRRect(RRect *rect);
// TRUE when the rectangle holds no pixel (right < left or top < bottom).
TVX_EXPORT BOOL RIPIsRRectEmpty(const RRect *rect);
// The common pixels of two good rectangles; FALSE (and an empty `out`) when there are none.
TVX_EXPORT BOOL RIPIntersectRRect(RRect *out, const RRect *a, const RRect *b);
// Moves the left and bottom edges out by dx and dy and the right and top edges likewise.
TVX_EXPORT void RIPInflateRRect(RRect *rect, LONG dx, LONG dy);
TVX_EXPORT BOOL RIPRPtInRRect(const RRect *rect, const POINT *point);
// The rectangle of an image `width` by `height` pixels: (0, height - 1, width - 1, 0).
TVX_EXPORT void RIPSetDevRect(RRect *rect, LONG width, LONG height);
// The smallest good rectangle holding every point; FALSE for no points.
TVX_EXPORT BOOL RIPGetBoundingRRect(RRect *out, const POINT *points, int count);
}
