// The suite's curve nodes: the node-type codes, the buffer that collects an outline while a font
// source reports it, the conversions of 16.16 coordinates, and the pass that marks closed
// contours and smooth nodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "fontbay/heap_array.h"
#include "win32/types.h"

namespace fontbay {

// Node-type byte: bits 6-7 the node kind, then the marks of the marking pass.
inline constexpr BYTE kNodeKindMask = 0xC0;
inline constexpr BYTE kNodeKindMove = 0x00;
inline constexpr BYTE kNodeKindLine = 0x40;
inline constexpr BYTE kNodeKindCurveEnd = 0x80;
inline constexpr BYTE kNodeKindControl = 0xC0;
inline constexpr BYTE kNodeClosed = 0x08;      // first and last node of a closed contour
inline constexpr BYTE kNodeSmooth = 0x10;      // a smooth join
inline constexpr BYTE kNodeSpare = 0x20;       // always cleared by the marking pass
inline constexpr BYTE kNodeFirstOfList = 0x02; // the first node of a list handed to a caller

// Base codes of the nodes as the sources report them.
inline constexpr BYTE kGdiMoveCode = 0x08;
inline constexpr BYTE kAtmMoveCode = 0x0C;
inline constexpr BYTE kLineCode = 0x44;
inline constexpr BYTE kControlCode = 0xC0;
inline constexpr BYTE kCurveEndCode = 0x84;

// The most nodes a list may hold: its count is a 16-bit field of the outline memory block.
inline constexpr size_t kMaxOutlineNodes = 65535;

inline constexpr BYTE node_kind(BYTE type) {
    return BYTE(type & kNodeKindMask);
}
// The code of the line that closes a contour begun with `moveCode`.
inline constexpr BYTE closing_line_code(BYTE moveCode) {
    return BYTE((moveCode & 0x3F) | kNodeKindLine);
}

// A coordinate while it is collected: 16.16 values or whole units, wide enough for the
// arithmetic of points far outside the em.
struct FMNodePoint {
    int64_t x = 0;
    int64_t y = 0;
    friend bool operator==(const FMNodePoint &, const FMNodePoint &) = default;
};

// A finished node list: n points and n node-type bytes, each array in a heap block that can be
// handed over to an owner that frees it.
struct FMCurveNodes {
    FMHeapArray<POINT> points;
    FMHeapArray<BYTE> types;
    size_t size() const { return types.size(); }
    bool empty() const { return types.empty(); }
};

// A unit count cut to the 32-bit range of a POINT.
inline int32_t FMNarrowUnits(int64_t units) {
    return int32_t(units < INT32_MIN ? INT32_MIN : units > INT32_MAX ? INT32_MAX : units);
}
// The unit an outline buffer stores a collected coordinate in: (v + bias) >> shift, cut to the
// 32-bit range. The default keeps values that are already whole units.
struct FMStoredUnits {
    int64_t bias = 0;
    int shift = 0;
    int32_t operator()(int64_t v) const { return FMNarrowUnits((v + bias) >> shift); }
};
// Whole units of 16.16 values rounded half up (the native outline's rule), and sixteenths.
inline constexpr FMStoredUnits kWholeUnitsRoundingUp{0x8000, 16};
inline constexpr FMStoredUnits kSixteenthsOfUnits{0, 12};

// Whole units of a 16.16 value, rounded half away from zero (the type manager's rule), or
// sixteenths of a unit with fine precision.
inline int32_t FMFixedToUnitsRoundingAway(int64_t fixed, bool finePrecision) {
    if (finePrecision)
        return FMNarrowUnits(fixed >> 12);
    return FMNarrowUnits(fixed >= 0 ? (fixed + 0x8000) >> 16 : -((-fixed + 0x8000) >> 16));
}

// Marks the contours of a node list: the first and last node of every contour with at least two
// distinct nodes get kNodeClosed, and joins whose direction turns by less than 15 degrees get
// kNodeSmooth (others lose it); kNodeSpare is cleared on every node the pass looks at.
void FMMarkNodes(const POINT *points, BYTE *types, size_t count);
// The same for a list known to hold one contour: no move follows its first node.
void FMMarkContour(const POINT *points, BYTE *types, size_t count);

// Collects the nodes of one outline. Points arrive in the caller's units (16.16 values or whole
// units) and are stored as `FMStoredUnits` gives them, while every comparison (a closed
// contour, a repeated move) is made on the values as they arrived. Consecutive moves collapse
// into the last one, so a contour without segments leaves nothing behind when another follows.
// Every call that adds a node fails (and the buffer is emptied) when memory runs out.
class FMOutlineBuffer {
public:
    explicit FMOutlineBuffer(FMStoredUnits units = {}) : units_(units) {}
    FMOutlineBuffer(const FMOutlineBuffer &) = delete;
    FMOutlineBuffer &operator=(const FMOutlineBuffer &) = delete;

    // Starts a contour: a move node at `start`, remembered with its code for the closing line.
    bool FMBeginContour(FMNodePoint start, BYTE moveCode) {
        start_ = start;
        startCode_ = moveCode;
        return FMOutlineBufferAppend(start, moveCode);
    }
    bool FMOutlineBufferAppend(FMNodePoint point, BYTE type);
    // A line node, and a curve's two controls and end: the same as appending them one by one,
    // with one check for room.
    bool FMAppendLine(FMNodePoint to) {
        if (!has_room(1))
            return FMOutlineBufferAppend(to, kLineCode);
        put(to, kLineCode);
        return segment_done(to);
    }
    bool FMAppendCurve(FMNodePoint control1, FMNodePoint control2, FMNodePoint end) {
        if (!has_room(3))
            return FMOutlineBufferAppend(control1, kControlCode) &&
                   FMOutlineBufferAppend(control2, kControlCode) &&
                   FMOutlineBufferAppend(end, kCurveEndCode);
        put_curve(control1, control2, end);
        return segment_done(end);
    }
    // Appends the line back to the contour's start unless the last point is the start.
    bool FMCloseContour() {
        return last_ == start_ || FMOutlineBufferAppend(start_, closing_line_code(startCode_));
    }

    size_t size() const { return count_; }
    // Runs the marking pass over the nodes from `first` on, a contour just closed (its move and
    // no other): its marks depend on its own nodes only, so they are those a pass over the
    // finished list would give, and it is marked while its nodes are at hand.
    void mark_from(size_t first) {
        if (first < count_)
            FMMarkContour(points_ + first, types_ + first, count_ - first);
    }
    // Room for `count` nodes, so that appending them allocates nothing; false without memory.
    bool reserve(size_t count);
    // The nodes as a list of their own, and the buffer emptied; nullopt without memory.
    std::optional<FMCurveNodes> take();

private:
    bool has_room(size_t n) const { return room_ - count_ >= n; }
    // Stores a node in the room there is.
    void put(FMNodePoint p, BYTE type) {
        points_[count_] = POINT{units_(p.x), units_(p.y)};
        types_[count_] = type;
        ++count_;
    }
    // Stores a curve's three nodes in the room there is: everything is read before the type
    // bytes are written, as they could alias any of it.
    void put_curve(FMNodePoint c1, FMNodePoint c2, FMNodePoint end) {
        const FMStoredUnits units = units_;
        const size_t at = count_;
        POINT *points = points_ + at;
        BYTE *types = types_ + at;
        points[0] = POINT{units(c1.x), units(c1.y)};
        points[1] = POINT{units(c2.x), units(c2.y)};
        points[2] = POINT{units(end.x), units(end.y)};
        count_ = at + 3;
        types[0] = kControlCode;
        types[1] = kControlCode;
        types[2] = kCurveEndCode;
    }
    bool segment_done(FMNodePoint last) {
        lastWasMove_ = false;
        last_ = last;
        return true;
    }

    FMStoredUnits units_;
    // Room for `room_` nodes, never cleared: the first `count_` are the nodes. The buffer's own
    // room holds most outlines; a larger one is taken from the heap.
    static constexpr size_t kLocalRoom = 512;
    POINT localPoints_[kLocalRoom];
    BYTE localTypes_[kLocalRoom];
    std::unique_ptr<POINT[]> heapPoints_;
    std::unique_ptr<BYTE[]> heapTypes_;
    POINT *points_ = localPoints_;
    BYTE *types_ = localTypes_;
    size_t room_ = kLocalRoom, count_ = 0;
    FMNodePoint start_{};
    BYTE startCode_ = kGdiMoveCode;
    bool lastWasMove_ = false;
    FMNodePoint last_{-16000, -16000};
};

} // namespace fontbay
