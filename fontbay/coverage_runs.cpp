// Run-coded coverage: the checking walk and the writer.
#include "fontbay/coverage_runs.h"

namespace {

class CodeWriter {
public:
    // Room for `pixels` single codes, the most an image of that many pixels writes.
    explicit CodeWriter(size_t pixels) { out_.reserve((pixels + 1) / 2); }
    void put(int code) {
        if (odd_)
            out_.back() = uint8_t(out_.back() | code);
        else
            out_.push_back(uint8_t(code << 4));
        odd_ = !odd_;
        last_ = code;
    }
    // A single pixel: a 12 after a 4 would read as the start of a run.
    void put_single(int code) { put(code == 12 && last_ == 4 ? 11 : code); }
    void put_run(int n, int value) {
        put(4);
        put(12);
        put(n >> 4);
        put(n & 0x0F);
        put(value);
    }
    std::vector<uint8_t> take() { return std::move(out_); }

private:
    std::vector<uint8_t> out_;
    bool odd_ = false;
    int last_ = -1;
};

int run_length(const uint8_t *row, int x, int width) {
    int n = 1;
    while (x + n < width && n < kCoverageRunMax && row[x + n] == row[x])
        ++n;
    return n;
}

} // namespace

bool FMCheckCoverage(const FMCoverage &coverage) {
    return FMWalkCoverage(coverage, coverage.height, [](const FMCoverageSpan &) {});
}

std::vector<uint8_t> FMRunCodeCoverage(const uint8_t *pixels, int width, int height, int stride) {
    if (width < 0 || height < 0 || (width > 0 && height > 0 && (!pixels || stride < width)))
        return {};
    CodeWriter writer(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t *row = pixels + size_t(y) * size_t(stride);
        for (int x = 0; x < width;) {
            int code = row[x];
            if (code > kCoverageNone)
                return {};
            int n = run_length(row, x, width);
            bool runnable = code == kCoverageFull || code == kCoverageNone;
            if (runnable && n >= kCoverageRunMin) {
                writer.put_run(n, code);
                x += n;
                continue;
            }
            // Shorter stretches, and stretches of partial codes, are single pixels.
            for (int i = 0; i < n; ++i)
                writer.put_single(code);
            x += n;
        }
    }
    return writer.take();
}
