// Rectangle helpers over inclusive pixel rectangles whose top is the larger y.
#include <algorithm>

#include "ovxrip/rrect.h"

extern "C" {

TVX_EXPORT void RIPMakeGoodRRect(RRect *rect) {
    if (!rect)
        return;
    if (rect->left > rect->right)
        std::swap(rect->left, rect->right);
    if (rect->bottom > rect->top)
        std::swap(rect->bottom, rect->top);
}

TVX_EXPORT BOOL RIPIsRRectEmpty(const RRect *rect) {
    return !rect || rect->right < rect->left || rect->top < rect->bottom;
}

TVX_EXPORT BOOL RIPIntersectRRect(RRect *out, const RRect *a, const RRect *b) {
    if (!out || !a || !b)
        return FALSE;
    RRect common{std::max(a->left, b->left), std::min(a->top, b->top), std::min(a->right, b->right),
                 std::max(a->bottom, b->bottom)};
    if (RIPIsRRectEmpty(&common)) {
        *out = RRect{0, -1, -1, 0};
        return FALSE;
    }
    *out = common;
    return TRUE;
}

TVX_EXPORT void RIPInflateRRect(RRect *rect, LONG dx, LONG dy) {
    if (!rect)
        return;
    rect->left -= dx;
    rect->right += dx;
    rect->bottom -= dy;
    rect->top += dy;
}

TVX_EXPORT BOOL RIPRPtInRRect(const RRect *rect, const POINT *point) {
    return rect && point && point->x >= rect->left && point->x <= rect->right &&
           point->y >= rect->bottom && point->y <= rect->top;
}

TVX_EXPORT void RIPSetDevRect(RRect *rect, LONG width, LONG height) {
    if (rect)
        *rect = RRect{0, height - 1, width - 1, 0};
}

TVX_EXPORT BOOL RIPGetBoundingRRect(RRect *out, const POINT *points, int count) {
    if (!out || !points || count <= 0)
        return FALSE;
    RRect box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
        box.left = std::min(box.left, points[i].x);
        box.right = std::max(box.right, points[i].x);
        box.bottom = std::min(box.bottom, points[i].y);
        box.top = std::max(box.top, points[i].y);
    }
    *out = box;
    return TRUE;
}
}
