// The native outline parser: every record is checked against the buffer and its polygon before
// it is read, and the spline arithmetic runs on 16.16 values in 64 bits.
#include "fontbay/tt_polygons.h"

#include <cstdint>
#include <cstring>

#include "win32/gdi32.h"

namespace fontbay {
namespace {

constexpr size_t kPolygonHeaderSize = 16; // cb, dwType, pfxStart
constexpr size_t kCurveHeaderSize = 4;    // wType, cpfx
constexpr size_t kPointSize = 8;          // two FIXED values

int64_t fixed_at(const uint8_t *p) {
    FIXED f;
    std::memcpy(&f, p, sizeof f);
    return int64_t(int32_t(uint32_t(uint16_t(f.value)) << 16 | f.fract));
}

FMNodePoint point_at(const uint8_t *p) {
    return {fixed_at(p), fixed_at(p + 4)};
}

FMNodePoint midpoint(const FMNodePoint &a, const FMNodePoint &b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// The cubic control that stands two thirds of the way from `from` to the quadratic control `q`.
FMNodePoint cubic_control(const FMNodePoint &from, const FMNodePoint &q) {
    return {from.x + 2 * (q.x - from.x) / 3, from.y + 2 * (q.y - from.y) / 3};
}

class PolygonParser {
public:
    PolygonParser(const uint8_t *data, size_t size, bool finePrecision)
        : data_(data), size_(size),
          buffer_(finePrecision ? kSixteenthsOfUnits : kWholeUnitsRoundingUp) {}

    bool parse() {
        // A point gives at most three nodes (a spline's two controls and end), a polygon a
        // move and a closing line more.
        if (!buffer_.reserve(size_ / kPointSize * 3 + size_ / kPolygonHeaderSize * 2))
            return false;
        size_t at = 0;
        while (at < size_) {
            if (size_ - at < kPolygonHeaderSize)
                return false;
            DWORD cb;
            std::memcpy(&cb, data_ + at, sizeof cb);
            if (cb < kPolygonHeaderSize || cb > size_ - at)
                return false;
            if (!polygon(at, at + cb))
                return false;
            at += cb;
        }
        return true;
    }

    FMOutlineBuffer &nodes() { return buffer_; }

private:
    bool polygon(size_t begin, size_t end) {
        current_ = point_at(data_ + begin + 8);
        if (!buffer_.FMBeginContour(current_, kGdiMoveCode))
            return false;
        size_t move = buffer_.size() - 1;
        size_t at = begin + kPolygonHeaderSize;
        while (at < end) {
            if (end - at < kCurveHeaderSize)
                return false;
            WORD type, count;
            std::memcpy(&type, data_ + at, 2);
            std::memcpy(&count, data_ + at + 2, 2);
            at += kCurveHeaderSize;
            if (size_t(count) * kPointSize > end - at)
                return false;
            const uint8_t *points = data_ + at;
            at += size_t(count) * kPointSize;
            if (type == TT_PRIM_LINE && !lines(points, count))
                return false;
            if (type == TT_PRIM_QSPLINE && !spline(points, count))
                return false;
        }
        if (!buffer_.FMCloseContour() || buffer_.size() > kMaxOutlineNodes)
            return false;
        buffer_.mark_from(move);
        return true;
    }

    bool lines(const uint8_t *points, WORD count) {
        for (WORD i = 0; i < count; ++i) {
            current_ = point_at(points + i * kPointSize);
            if (!buffer_.FMAppendLine(current_))
                return false;
        }
        return true;
    }

    // B1..Bm: each off-curve point Bi but the last ends at the midpoint to Bi+1, the last
    // segment at Bm itself.
    bool spline(const uint8_t *points, WORD count) {
        if (count < 2)
            return false;
        for (WORD i = 0; i + 1 < count; ++i) {
            FMNodePoint q = point_at(points + i * kPointSize);
            FMNodePoint following = point_at(points + (i + 1) * kPointSize);
            FMNodePoint end = i + 2 == count ? following : midpoint(q, following);
            if (!buffer_.FMAppendCurve(cubic_control(current_, q), cubic_control(end, q), end))
                return false;
            current_ = end;
        }
        return true;
    }

    const uint8_t *data_;
    size_t size_;
    FMOutlineBuffer buffer_;
    FMNodePoint current_{};
};

} // namespace

std::optional<FMCurveNodes> ParseTTPolygons(const void *buffer, size_t size, bool finePrecision) {
    if (!buffer && size)
        return std::nullopt;
    PolygonParser parser(static_cast<const uint8_t *>(buffer), size, finePrecision);
    if (!parser.parse())
        return std::nullopt;
    return parser.nodes().take();
}

} // namespace fontbay
