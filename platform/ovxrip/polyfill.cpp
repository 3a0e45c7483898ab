// The rasteriser's curve filler: contours of moves, lines and cubic segments are mapped to
// device pixels, flattened to edges and filled row by row by winding or alternation.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ovxrip/rcontext.h"
#include "pixel_store.h"

using namespace ovxrip;

namespace {

struct Point {
    double x, y;
};

struct Edge {
    Point a, b;
};

// Straight pieces per cubic segment: enough that each spans about two device pixels.
int pieces_of(Point p0, Point p1, Point p2, Point p3) {
    double net = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                 std::hypot(p3.x - p2.x, p3.y - p2.y);
    return std::clamp(int(std::ceil(net / 2)), 1, 256);
}

class EdgeList {
public:
    void move(Point p) {
        close();
        start_ = current_ = p;
        open_ = true;
    }
    void line(Point p) {
        if (!open_)
            move(p);
        add(current_, p);
        current_ = p;
    }
    void cubic(Point c1, Point c2, Point end) {
        if (!open_)
            move(c1);
        Point p0 = current_;
        int n = pieces_of(p0, c1, c2, end);
        for (int i = 1; i <= n; ++i) {
            double t = double(i) / n, u = 1 - t;
            double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            line(Point{a * p0.x + b * c1.x + c * c2.x + d * end.x,
                       a * p0.y + b * c1.y + c * c2.y + d * end.y});
        }
    }
    void close() {
        if (open_)
            add(current_, start_);
        open_ = false;
    }
    const std::vector<Edge> &edges() const { return edges_; }

private:
    void add(Point a, Point b) {
        if (a.y != b.y)
            edges_.push_back(Edge{a, b});
    }
    std::vector<Edge> edges_;
    Point start_{}, current_{};
    bool open_ = false;
};

// The value PolyFill writes for the target's type.
uint64_t pixel_value(const RIMAGE &target, DWORD fill) {
    switch (target.type) {
    case RIP_IMAGE_RGB24:
        return uint64_t(GetBValue(fill)) | uint64_t(GetGValue(fill)) << 8 |
               uint64_t(GetRValue(fill)) << 16;
    case RIP_IMAGE_BW:
        return fill ? 1 : 0;
    default:
        return target.bitsPerPixel >= 32 ? fill : fill & ((1u << target.bitsPerPixel) - 1);
    }
}

struct Crossing {
    double x;
    int direction;
};

void fill_row(RIMAGE &image, LONG y, std::vector<Crossing> &crossings, bool winding,
              uint64_t value) {
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing &a, const Crossing &b) { return a.x < b.x; });
    int inside = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
        inside += winding ? crossings[i].direction : 1;
        if (winding ? inside == 0 : inside % 2 == 0)
            continue;
        double from = std::max<double>(std::ceil(crossings[i].x), image.clip.left);
        double to = std::min<double>(std::ceil(crossings[i + 1].x) - 1, image.clip.right);
        for (double x = from; x <= to; ++x)
            set_pixel(image, LONG(x), y, value);
    }
}

// Kept out of line: the assembler cannot name the cold part of a function whose name
// needs quoting, so the export under the decorated name only calls this.
[[gnu::noinline]] int poly_fill(CRasterizerContext *context, const POINT *points,
                                const NODETYPE *types, int count) {
    if (!context || !context->target || count < 0 || (count > 0 && (!points || !types)))
        return 0;
    RIMAGE &image = *context->target;
    auto device = [&](const POINT &p) {
        const auto &c = *context;
        return Point{c.deviceOrigin.x +
                         double(p.x - c.logicalOrigin.x) * c.deviceExtent.cx / c.logicalExtent.cx,
                     c.deviceOrigin.y +
                         double(p.y - c.logicalOrigin.y) * c.deviceExtent.cy / c.logicalExtent.cy};
    };
    EdgeList contours;
    std::vector<Point> controls;
    for (int i = 0; i < count; ++i) {
        Point p = device(points[i]);
        switch (RIP_NODE_KIND(types[i])) {
        case RIP_NODE_MOVE:
            contours.move(p);
            controls.clear();
            break;
        case RIP_NODE_CONTROL:
            controls.push_back(p);
            break;
        case RIP_NODE_CURVE:
            if (controls.size() >= 2)
                contours.cubic(controls[controls.size() - 2], controls.back(), p);
            else
                contours.line(p);
            controls.clear();
            break;
        default:
            contours.line(p);
            controls.clear();
        }
    }
    contours.close();
    if (contours.edges().empty())
        return 1;
    bool winding = context->windingFill != 0;
    uint64_t value = pixel_value(image, context->fillValue);
    std::vector<Crossing> crossings;
    for (LONG y = std::max<LONG>(image.clip.bottom, 0); y <= image.clip.top; ++y) {
        crossings.clear();
        for (const Edge &e : contours.edges()) {
            double low = std::min(e.a.y, e.b.y), high = std::max(e.a.y, e.b.y);
            if (y < low || y >= high)
                continue;
            double t = (y - e.a.y) / (e.b.y - e.a.y);
            crossings.push_back(Crossing{e.a.x + t * (e.b.x - e.a.x), e.b.y > e.a.y ? 1 : -1});
        }
        if (crossings.size() > 1)
            fill_row(image, y, crossings, winding, value);
    }
    return 1;
}

} // namespace

extern "C" {

TVX_EXPORT int RIPContextPolyFill(CRasterizerContext *context, const POINT *points,
                                  const NODETYPE *types, int count) {
    return poly_fill(context, points, types, count);
}
}
