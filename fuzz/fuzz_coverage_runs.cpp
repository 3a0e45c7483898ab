// Reads arbitrary bytes as a glyph's run-coded coverage (the first two bytes give its width and
// height): every span must stay inside the glyph, the 8-bit mask must take it without a write
// outside its rows, and what the reader made must come back through the writer unchanged but for
// the one rule of the writer (a 12 after a 4 becomes 11). The same bytes, taken as pixel codes,
// must survive the writer and the reader.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fontbay/coverage_composite.h"
#include "fontbay/coverage_runs.h"

namespace {

bool decode(const std::vector<uint8_t> &codes, int width, int height, std::vector<uint8_t> *out) {
    out->clear();
    FMCoverage c{codes.data(), codes.size(), width, height};
    return FMWalkCoverage(c, height, [&](const FMCoverageSpan &s) {
        if (s.count < 1 || s.x < 0 || s.x + s.count > width || s.y < 0 || s.y >= height ||
            s.x != int(out->size() % size_t(width)) || s.value < 0 || s.value > 15)
            std::abort();
        out->insert(out->end(), size_t(s.count), uint8_t(s.value));
    });
}

std::vector<uint8_t> with_writer_rule(std::vector<uint8_t> pixels) {
    for (size_t i = pixels.size(); i-- > 1;)
        if (pixels[i] == 12 && pixels[i - 1] == 4)
            pixels[i] = 11;
    return pixels;
}

void round_trip(const std::vector<uint8_t> &pixels, int width, int height) {
    std::vector<uint8_t> coded = FMRunCodeCoverage(pixels.data(), width, height, width);
    std::vector<uint8_t> back;
    if (!decode(coded, width, height, &back) || back != with_writer_rule(pixels))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2)
        return 0;
    int width = 1 + data[0];
    int height = 1 + data[1] % 64;
    std::vector<uint8_t> codes(data + 2, data + size);

    std::vector<uint8_t> pixels;
    bool ok = decode(codes, width, height, &pixels);
    if (ok != FMCheckCoverage(FMCoverage{codes.data(), codes.size(), width, height}))
        std::abort();
    if (ok) {
        if (pixels.size() != size_t(width) * size_t(height))
            std::abort();
        round_trip(pixels, width, height);
    }

    // The mask: a 40 x 20 grey image with a guard after its rows, the glyph at an offset taken
    // from the data.
    constexpr int kMaskWidth = 40, kMaskHeight = 20, kGuard = 64;
    std::vector<uint8_t> mask(sizeof(BITMAPINFOHEADER) + kMaskWidth * kMaskHeight + kGuard, 0xA5);
    BITMAPINFOHEADER h{
        sizeof h, kMaskWidth, (data[0] & 1) ? kMaskHeight : -kMaskHeight, 1, 8, BI_RGB, 0, 0, 0,
        0,        0};
    std::memcpy(mask.data(), &h, sizeof h);
    int left = int(data[0] % 80) - 40, top = int(data[1] % 40) - 20;
    FMComposeMask8(nullptr, left, top, left + width, top + height,
                   FMCoverage{codes.data(), codes.size(), width, height},
                   (data[1] & 1) ? SRCAND : SRCCOPY, mask.data());
    for (size_t i = mask.size() - kGuard; i < mask.size(); ++i)
        if (mask[i] != 0xA5)
            std::abort();

    // The bytes as pixel codes, one per byte.
    std::vector<uint8_t> raw(codes.size());
    for (size_t i = 0; i < codes.size(); ++i)
        raw[i] = codes[i] % 16 < 2 ? 0 : codes[i] % 16 < 4 ? 15 : codes[i] % 16;
    int rows = int(raw.size()) / width;
    raw.resize(size_t(rows) * size_t(width));
    if (rows > 0)
        round_trip(raw, width, rows);
    return 0;
}
