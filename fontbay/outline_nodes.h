// The suite's curve nodes: the node-type codes, the buffer that collects an outline while a font
// source reports it, the conversions of 16.16 coordinates, and the pass that marks closed
// contours and smooth nodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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

// A finished node list: n points and n node-type bytes.
struct FMCurveNodes {
    std::vector<POINT> points;
    std::vector<BYTE> types;
    size_t size() const { return types.size(); }
    bool empty() const { return types.empty(); }
};

// A unit count cut to the 32-bit range of a POINT.
inline int32_t FMNarrowUnits(int64_t units) {
    return int32_t(units < INT32_MIN ? INT32_MIN : units > INT32_MAX ? INT32_MAX : units);
}
// Whole units of a 16.16 value, rounded half up (the native outline's rule), or sixteenths of a
// unit with fine precision.
inline int32_t FMFixedToUnitsRoundingUp(int64_t fixed, bool finePrecision) {
    return FMNarrowUnits(finePrecision ? fixed >> 12 : (fixed + 0x8000) >> 16);
}
// Whole units of a 16.16 value, rounded half away from zero (the type manager's rule), or
// sixteenths of a unit with fine precision.
inline int32_t FMFixedToUnitsRoundingAway(int64_t fixed, bool finePrecision) {
    if (finePrecision)
        return FMNarrowUnits(fixed >> 12);
    return FMNarrowUnits(fixed >= 0 ? (fixed + 0x8000) >> 16 : -((-fixed + 0x8000) >> 16));
}

// Collects the nodes of one outline. Consecutive moves collapse into the last one, so a
// contour without segments leaves nothing behind when another follows. Every call that adds a
// node fails (and the buffer is emptied) when memory runs out.
class FMOutlineBuffer {
public:
    // Starts a contour: a move node at `start`, remembered with its code for the closing line.
    bool FMBeginContour(FMNodePoint start, BYTE moveCode);
    bool FMOutlineBufferAppend(FMNodePoint point, BYTE type);
    // Appends the line back to the contour's start unless the last point is the start.
    bool FMCloseContour();

    size_t size() const { return types_.size(); }
    // Room for `count` nodes, so that appending them allocates nothing; false without memory.
    bool reserve(size_t count);
    const std::vector<FMNodePoint> &points() const { return points_; }
    const std::vector<BYTE> &types() const { return types_; }
    // Moves the nodes out, each point through `convert`, and empties the buffer.
    template <class Convert> FMCurveNodes take(Convert convert);

private:
    std::vector<FMNodePoint> points_;
    std::vector<BYTE> types_;
    FMNodePoint start_{};
    BYTE startCode_ = kGdiMoveCode;
    bool lastWasMove_ = false;
    FMNodePoint last_{-16000, -16000};
};

template <class Convert> FMCurveNodes FMOutlineBuffer::take(Convert convert) {
    FMCurveNodes nodes;
    nodes.points.reserve(points_.size());
    for (const FMNodePoint &p : points_)
        nodes.points.push_back(POINT{convert(p.x), convert(p.y)});
    nodes.types = std::move(types_);
    points_.clear();
    types_.clear();
    lastWasMove_ = false;
    last_ = {-16000, -16000};
    return nodes;
}

// Marks the contours of a node list: the first and last node of every contour with at least two
// distinct nodes get kNodeClosed, and joins whose direction turns by less than 15 degrees get
// kNodeSmooth (others lose it); kNodeSpare is cleared on every node the pass looks at.
void FMMarkNodes(const POINT *points, BYTE *types, size_t count);

} // namespace fontbay
