// The framework's value types over the platform's point, size and rectangle records.
#pragma once

#include "win32/types.h"

// Constructors, comparisons and small arithmetic are layered over the platform records without
// adding data or virtual functions, so an object can stand wherever its base record is expected.
class CSize : public tagSIZE {
public:
    CSize() : tagSIZE{0, 0} {}
    CSize(int x, int y) : tagSIZE{x, y} {}
    CSize(SIZE size) : tagSIZE(size) {}
    bool operator==(const SIZE &other) const { return cx == other.cx && cy == other.cy; }
};

class CPoint : public tagPOINT {
public:
    CPoint() : tagPOINT{0, 0} {}
    CPoint(int x, int y) : tagPOINT{x, y} {}
    CPoint(POINT point) : tagPOINT(point) {}
    bool operator==(const POINT &other) const { return x == other.x && y == other.y; }
    CPoint operator+(SIZE offset) const { return CPoint(x + offset.cx, y + offset.cy); }
    CPoint operator-(SIZE offset) const { return CPoint(x - offset.cx, y - offset.cy); }
};

class CRect : public tagRECT {
public:
    CRect() : tagRECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : tagRECT{l, t, r, b} {}
    CRect(const RECT &rect) : tagRECT(rect) {}
    // Signed and unnormalised: left 10 with right 4 gives -6.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // One collapsed or reversed axis is enough: (5, 5, 5, 9) is empty, though IsRectNull is false
    // for it.
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    void SetRectEmpty() { left = top = right = bottom = 0; }
    bool operator==(const RECT &other) const {
        return left == other.left && top == other.top && right == other.right &&
               bottom == other.bottom;
    }
    // Yields this object's own address, not a copy, so writes through the pointer change the
    // rectangle and the pointer must not outlive it.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};
