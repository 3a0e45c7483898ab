// The own scan converter: lines of the flattened outline toggle the pixels from their crossing
// of each row centre to the row's end (even-odd), and their crossings of row and column centres,
// kept in two lists sorted by line and position into pairs, give thin stems ink and edge pixels
// partial coverage.
#include "fontbay/scan_converter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "fontbay/access_slots.h"
#include "fontbay/font_access.h"
#include "fontbay/glyph_images.h"
#include "fontbay/outline_nodes.h"

using namespace fontbay;

namespace {

constexpr int kUnit = 16;        // sixteenths of a pixel
constexpr int kHalf = 8;         // a pixel centre lies half a pixel into it
constexpr int kFlatLeg = 32;     // a curve is flat once every control leg is below two pixels
constexpr int kMaxHalvings = 16; // enough for any curve inside the largest image
constexpr int kStemGap = 32;     // crossings closer than two pixels make a thin stem
constexpr size_t kMinCrossings = 2048;
constexpr int kSlopeShift = 8; // slopes in 8-bit fixed point
constexpr uint8_t kNoEdge = 15;
constexpr size_t kOutside = ~size_t(0);

// Rounded to whole pixels by arithmetic shift, wide enough for any 32-bit coordinate.
int whole_pixel(LONG v) {
    return int((int64_t(v) + kHalf) >> 4);
}

// One crossing of a row centre (line = row, at = x) or a column centre (line = column, at = y),
// in sixteenths from the image's corner; `partial` when its fraction counts for coverage.
struct Crossing {
    int16_t line;
    int16_t at;
    int16_t partial;
};
static_assert(sizeof(Crossing) == 6);

// Sorts a list by (line, at): counted into its lines (`lines` of them), then each line's few
// crossings by insertion. Linear in the crossings, where a comparison sort of a large glyph's
// thousands of crossings would cost more than the rest of the conversion.
void sort_crossings(Crossing *list, size_t n, int lines) {
    if (n < 2)
        return;
    std::vector<uint32_t> starts(size_t(lines) + 1, 0);
    for (size_t i = 0; i < n; ++i)
        ++starts[size_t(list[i].line) + 1];
    for (int k = 0; k < lines; ++k)
        starts[size_t(k) + 1] += starts[size_t(k)];
    std::vector<Crossing> sorted(n);
    std::vector<uint32_t> next(starts.begin(), starts.end() - 1);
    for (size_t i = 0; i < n; ++i)
        sorted[next[size_t(list[i].line)]++] = list[i];
    for (int k = 0; k < lines; ++k)
        for (uint32_t i = starts[size_t(k)] + 1; i < starts[size_t(k) + 1]; ++i) {
            Crossing c = sorted[i];
            uint32_t j = i;
            for (; j > starts[size_t(k)] && c.at < sorted[j - 1].at; --j)
                sorted[j] = sorted[j - 1];
            sorted[j] = c;
        }
    std::copy(sorted.begin(), sorted.end(), list);
}

// The working buffers of one glyph, in one block: the toggles of the even-odd fill, the codes of
// edge pixels (grey levels), and the crossing lists growing toward each other from either end
// of the crossing room.
class Raster {
public:
    Raster(int width, int height, bool grey)
        : width_(width), height_(height), grey_(grey),
          capacity_(std::max(kMinCrossings, size_t(width) * size_t(height) * 2 / 10)),
          hold_(pixels() * 2 + capacity_ * sizeof(Crossing)) {
        if (!hold_.get())
            return;
        auto *base = static_cast<uint8_t *>(hold_.get());
        toggles_ = base;
        edges_ = base + pixels();
        crossings_ = reinterpret_cast<Crossing *>(base + pixels() * 2);
        std::memset(toggles_, 0, pixels());
        std::memset(edges_, kNoEdge, pixels());
    }
    bool ready() const { return toggles_ != nullptr; }

    void line(int x0, int y0, int x1, int y1) {
        int dx = x1 - x0, dy = y1 - y0;
        bool steep = std::abs(dy) >= std::abs(dx);
        if (dy != 0)
            row_crossings(x0, y0, x1, y1, steep);
        if (dx != 0)
            column_crossings(x0, y0, x1, y1, !steep);
    }

    void curve(POINT p0, POINT c1, POINT c2, POINT p3, int depth = 0) {
        auto leg = [](POINT a, POINT b) { return std::abs(b.x - a.x) + std::abs(b.y - a.y); };
        if (depth >= kMaxHalvings ||
            (leg(p0, c1) < kFlatLeg && leg(c1, c2) < kFlatLeg && leg(c2, p3) < kFlatLeg)) {
            line(p0.x, p0.y, c1.x, c1.y);
            line(c1.x, c1.y, c2.x, c2.y);
            line(c2.x, c2.y, p3.x, p3.y);
            return;
        }
        auto mid = [](POINT a, POINT b) { return POINT{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
        POINT a = mid(p0, c1), b = mid(c1, c2), c = mid(c2, p3);
        POINT ab = mid(a, b), bc = mid(b, c), m = mid(ab, bc);
        curve(p0, a, ab, m, depth + 1);
        curve(m, bc, c, p3, depth + 1);
    }

    // The crossings sorted into pairs, then the image: monochrome rows (1 = ink) or codes.
    std::vector<uint8_t> finish() {
        Crossing *rows = crossings_;
        Crossing *columns = crossings_ + (capacity_ - columnCount_);
        sort_crossings(rows, rowCount_, height_);
        sort_crossings(columns, columnCount_, width_);
        if (grey_) {
            for_pairs(rows, rowCount_, [&](const Crossing &in, const Crossing &out) {
                edge_codes(in, out, [&](int at, int row) {
                    return at < width_ ? size_t(row) * width_ + at : kOutside;
                });
            });
            for_pairs(columns, columnCount_, [&](const Crossing &in, const Crossing &out) {
                edge_codes(in, out, [&](int at, int column) {
                    return at < height_ ? size_t(at) * width_ + column : kOutside;
                });
            });
            return grey_codes();
        }
        std::vector<uint8_t> out = mono_rows();
        size_t stride = FMMonoRowBytes(width_);
        auto ink = [&](int x, int y) {
            if (x >= 0 && x < width_ && y >= 0 && y < height_)
                out[size_t(y) * stride + size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
        };
        for_pairs(rows, rowCount_, [&](const Crossing &in, const Crossing &out) {
            if (out.at - in.at < kStemGap)
                ink(((in.at + out.at) / 2) >> 4, in.line);
        });
        for_pairs(columns, columnCount_, [&](const Crossing &in, const Crossing &out) {
            if (out.at - in.at < kStemGap)
                ink(in.line, ((in.at + out.at) / 2) >> 4);
        });
        return out;
    }

private:
    size_t pixels() const { return size_t(width_) * size_t(height_); }
    bool full() const { return rowCount_ + columnCount_ >= capacity_; }

    // At each pixel centre 16k + 8 of the `along` axis from the line's lower end there (included)
    // to its upper end, below `limit` lines: visit(k, the crossing on the other axis).
    template <class Visit>
    static void centre_crossings(int along0, int other0, int along1, int other1, int limit,
                                 Visit visit) {
        if (along0 > along1) {
            std::swap(along0, along1);
            std::swap(other0, other1);
        }
        int64_t slope = (int64_t(other1 - other0) << kSlopeShift) / (along1 - along0);
        for (int k = std::max(0, (along0 - kHalf + kUnit - 1) >> 4); k < limit; ++k) {
            int centre = k * kUnit + kHalf;
            if (centre >= along1)
                break;
            visit(k, other0 + int((int64_t(centre - along0) * slope) >> kSlopeShift));
        }
    }
    // Row crossings toggle their pixel and the rest of the row, and go into the row list.
    void row_crossings(int x0, int y0, int x1, int y1, bool partial) {
        centre_crossings(y0, x0, y1, x1, height_, [&](int k, int x) {
            int pixel = std::max(0, (x + kHalf - 1) >> 4);
            if (pixel < width_)
                toggles_[size_t(k) * width_ + pixel] ^= 1;
            if (!full())
                crossings_[rowCount_++] = {int16_t(k), int16_t(x), int16_t(partial)};
        });
    }
    // Column crossings go into the column list, which grows down from the end of the room.
    void column_crossings(int x0, int y0, int x1, int y1, bool partial) {
        centre_crossings(x0, y0, x1, y1, width_, [&](int j, int y) {
            if (full())
                return;
            ++columnCount_;
            crossings_[capacity_ - columnCount_] = {int16_t(j), int16_t(y), int16_t(partial)};
        });
    }

    // Each sorted line's crossings in pairs, first with second, third with fourth; a lone last
    // crossing (its partner dropped for room) pairs with nothing.
    template <class Visit> static void for_pairs(const Crossing *list, size_t n, Visit visit) {
        for (size_t i = 0; i + 1 < n;) {
            if (list[i].line != list[i + 1].line) {
                ++i;
                continue;
            }
            visit(list[i], list[i + 1]);
            i += 2;
        }
    }

    // The entering crossing's fraction f gives code f at its pixel, the leaving one 15 - f; a
    // crossing on a pixel boundary covers no pixel partly. A pixel keeps its smallest code.
    template <class Index> void edge_codes(const Crossing &in, const Crossing &out, Index index) {
        auto put = [&](const Crossing &c, bool entering) {
            int f = c.at & (kUnit - 1);
            int at = c.at >> 4;
            if (!c.partial || f == 0 || at < 0)
                return;
            size_t i = index(at, c.line);
            if (i == kOutside)
                return;
            uint8_t code = uint8_t(std::clamp(entering ? f : 15 - f, 1, 14));
            edges_[i] = std::min(edges_[i], code);
        };
        put(in, true);
        put(out, false);
    }

    // The even-odd fill row by row: covered pixels 0, others 15, edge pixels their code.
    std::vector<uint8_t> grey_codes() const {
        std::vector<uint8_t> codes(pixels());
        for (int y = 0; y < height_; ++y) {
            uint8_t inside = 0;
            size_t row = size_t(y) * width_;
            for (int x = 0; x < width_; ++x) {
                inside ^= toggles_[row + x];
                uint8_t edge = edges_[row + x];
                codes[row + x] = edge != kNoEdge ? edge : inside ? 0 : 15;
            }
        }
        return codes;
    }
    std::vector<uint8_t> mono_rows() const {
        size_t stride = FMMonoRowBytes(width_);
        std::vector<uint8_t> rows(stride * size_t(height_), 0);
        for (int y = 0; y < height_; ++y) {
            uint8_t inside = 0;
            const uint8_t *toggles = toggles_ + size_t(y) * width_;
            uint8_t *out = rows.data() + size_t(y) * stride;
            for (int x = 0; x < width_; ++x) {
                inside ^= toggles[x];
                if (inside)
                    out[x / 8] |= uint8_t(0x80 >> (x % 8));
            }
        }
        return rows;
    }

    int width_, height_;
    bool grey_;
    size_t capacity_;
    FMScratchHold hold_;
    uint8_t *toggles_ = nullptr;
    uint8_t *edges_ = nullptr;
    Crossing *crossings_ = nullptr;
    size_t rowCount_ = 0, columnCount_ = 0;
};

} // namespace

std::optional<FMScanImage> FMScanConvertOutline(const POINT *points, const BYTE *types,
                                                size_t count, bool grey) {
    FMScanImage image;
    if (count == 0)
        return image;
    if (!points || !types)
        return std::nullopt;
    RECT box{whole_pixel(points[0].x), whole_pixel(points[0].y), 0, 0};
    box.right = box.left;
    box.bottom = box.top;
    for (size_t i = 0; i < count; ++i) {
        int x = whole_pixel(points[i].x), y = whole_pixel(points[i].y);
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x);
        box.bottom = std::max<LONG>(box.bottom, y);
    }
    if (!FMGlyphImageFits(box, grey))
        return std::nullopt;
    image.left = box.left - 1;
    image.top = box.top - 1;
    image.width = box.right - box.left + 3;
    image.height = box.bottom - box.top + 3;
    Raster raster(image.width, image.height, grey);
    if (!raster.ready())
        return std::nullopt;

    // Points relative to the image's corner: every one lies at least half a pixel inside.
    auto at = [&](size_t i) {
        return POINT{points[i].x - image.left * kUnit, points[i].y - image.top * kUnit};
    };
    POINT start{}, current{};
    bool open = false;
    auto close = [&] {
        if (open)
            raster.line(current.x, current.y, start.x, start.y);
        open = false;
    };
    for (size_t i = 0; i < count; ++i) {
        POINT p = at(i);
        switch (node_kind(types[i])) {
        case kNodeKindMove:
            close();
            start = current = p;
            open = true;
            break;
        case kNodeKindLine:
            if (open)
                raster.line(current.x, current.y, p.x, p.y);
            else // a subpath without its move starts at its first point
                start = p, open = true;
            current = p;
            break;
        case kNodeKindCurveEnd:
            if (i < 2 || node_kind(types[i - 1]) != kNodeKindControl ||
                node_kind(types[i - 2]) != kNodeKindControl)
                return std::nullopt;
            if (open)
                raster.curve(current, at(i - 2), at(i - 1), p);
            else
                start = p, open = true;
            current = p;
            break;
        default: // control points are taken with their curve's end
            break;
        }
    }
    close();
    image.pixels = raster.finish();
    return image;
}
