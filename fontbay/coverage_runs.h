// Run-coded coverage, the glyph format of grey-level rendering: 4-bit codes two to a byte (high
// half first), 0 fully covered to 15 uncovered, and runs of 0 or 15 written as 4, 12, two length
// codes and the value. The reader walks a glyph's codes row by row; the writer makes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int kCoverageFull = 0;    // the fill replaces the pixel
inline constexpr int kCoverageNone = 15;   // the pixel stays
inline constexpr int kCoverageLevels = 16; // the divisor of partial coverage
inline constexpr int kCoverageRunMin = 7;
inline constexpr int kCoverageRunMax = 255;

// One glyph's coverage as its reader sees it: its own size and the bytes that hold its codes.
struct FMCoverage {
    const uint8_t *codes = nullptr;
    size_t bytes = 0;
    int width = 0;
    int height = 0;
};

// A stretch of one row: `count` pixels from column `x` of row `y`, all of code `value`.
struct FMCoverageSpan {
    int y;
    int x;
    int count;
    int value;
};

// Calls `visit(span)` for every single pixel and every run of rows 0 to `rowLimit` - 1, in order.
// False when the codes end before width x height pixels (or before `rowLimit` rows), a run has
// length 0 or crosses the end of its row, or the size is negative; spans visited before the
// fault have been visited.
template <typename Visit>
bool FMWalkCoverage(const FMCoverage &coverage, int rowLimit, Visit &&visit);

// Whether the codes hold exactly a well-formed width x height image (codes after the last pixel
// are ignored).
bool FMCheckCoverage(const FMCoverage &coverage);

// Run-codes a width x height image of codes 0 to 15, one byte a pixel, rows `stride` bytes apart.
// A 12 that would follow a single 4 is written as 11. Empty when a code is above 15 or the size
// is negative.
std::vector<uint8_t> FMRunCodeCoverage(const uint8_t *pixels, int width, int height, int stride);

// The blend of one component under code v (1 to 14): fill + (destination - fill) x v / 16,
// truncated toward zero.
constexpr int FMBlendComponent(int fill, int destination, int v) {
    return fill + (destination - fill) * v / kCoverageLevels;
}

// ---- The reader ------------------------------------------------------------------------------

class FMCoverageCodes {
public:
    explicit FMCoverageCodes(const FMCoverage &c) : codes_(c.codes), count_(c.bytes * 2) {}
    bool at_end() const { return next_ >= count_; }
    // The next code, or -1 past the end.
    int take() { return next_ < count_ ? peek_at(next_++) : -1; }
    int peek() const { return next_ < count_ ? peek_at(next_) : -1; }

private:
    int peek_at(size_t i) const {
        uint8_t b = codes_[i / 2];
        return (i % 2) ? (b & 0x0F) : (b >> 4);
    }
    const uint8_t *codes_;
    size_t count_;
    size_t next_ = 0;
};

template <typename Visit>
bool FMWalkCoverage(const FMCoverage &coverage, int rowLimit, Visit &&visit) {
    if (coverage.width < 0 || coverage.height < 0 || (!coverage.codes && coverage.bytes))
        return false;
    int rows = rowLimit < coverage.height ? rowLimit : coverage.height;
    FMCoverageCodes codes(coverage);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < coverage.width;) {
            int code = codes.take();
            if (code < 0)
                return false;
            if (code == 4 && codes.peek() == 12) {
                codes.take();
                int high = codes.take();
                int low = codes.take();
                int value = codes.take();
                if (value < 0)
                    return false;
                int n = high * 16 + low;
                if (n == 0 || n > coverage.width - x)
                    return false;
                visit(FMCoverageSpan{y, x, n, value});
                x += n;
                continue;
            }
            visit(FMCoverageSpan{y, x, 1, code});
            ++x;
        }
    }
    return true;
}
