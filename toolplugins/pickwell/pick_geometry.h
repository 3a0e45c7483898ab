// Small geometry rules of the pick tools: rectangles, corners, the drag threshold and the
// actions that leave a transform pending.
#pragma once

#include <cstdlib>

#include "hosts/tool.h"
#include "tvxutl/matrix.h"
#include "win32/types.h"

namespace pickwell {

// The empty XOR rectangle.
inline constexpr RECT kEmptyRect = {0, 0, -1, 0};
// A press becomes a drag once the pointer is more than this many view points away in x or y.
inline constexpr LONG kDragThreshold = 5;

// Stretch, rotate, skew, distort and perspective leave a transform pending at their release.
inline bool is_transform_action(tagE_PCKACTION action) {
    return action == PCK_STRETCH || action == PCK_ROTATE || action == PCK_SKEW ||
           action == PCK_DISTORT || action == PCK_PERSPECTIVE;
}

// The corners of image bounds (top is the larger y): top-left, top-right, bottom-right,
// bottom-left.
inline void rect_corners(const RECT &r, POINT *corners) {
    corners[0] = POINT{r.left, r.top};
    corners[1] = POINT{r.right, r.top};
    corners[2] = POINT{r.right, r.bottom};
    corners[3] = POINT{r.left, r.bottom};
}

// A view rectangle without area (the XOR rectangles, a click's rubber band).
inline bool is_empty(const RECT &r) {
    return r.right <= r.left || r.bottom <= r.top;
}

inline bool beyond_threshold(POINT from, POINT to) {
    return std::labs(long(to.x) - from.x) > kDragThreshold ||
           std::labs(long(to.y) - from.y) > kDragThreshold;
}

// Sum divided by 2, truncated toward zero.
inline POINT midpoint(POINT a, POINT b) {
    return POINT{(a.x + b.x) / 2, (a.y + b.y) / 2};
}

inline MATRIX identity_matrix() {
    MATRIX m;
    UTLGetIdentityMatrix(&m);
    return m;
}

} // namespace pickwell
