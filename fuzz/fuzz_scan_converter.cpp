// Reads arbitrary bytes as a glyph outline for the own scan converter (five bytes a node: the
// kind, then x and y in sixteenths of a pixel as little-endian 16-bit values) and converts it
// with and without grey levels: every image must have the size its box gives, codes of 0 to 15,
// and coverage that the reader takes whole after run-coding.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fontbay/coverage_runs.h"
#include "fontbay/glyph_images.h"
#include "fontbay/outline_nodes.h"
#include "fontbay/scan_converter.h"

namespace {

constexpr size_t kNodeBytes = 5;
constexpr BYTE kKinds[4] = {fontbay::kGdiMoveCode, fontbay::kLineCode, fontbay::kControlCode,
                            fontbay::kCurveEndCode};

void check(const std::vector<POINT> &points, const std::vector<BYTE> &types, bool grey) {
    auto image = FMScanConvertOutline(points.data(), types.data(), points.size(), grey);
    if (!image)
        return;
    if (image->empty()) {
        if (!points.empty() || !image->pixels.empty())
            std::abort();
        return;
    }
    if (image->width < 3 || image->height < 3)
        std::abort();
    size_t want = grey ? size_t(image->width) * size_t(image->height)
                       : FMMonoRowBytes(image->width) * size_t(image->height);
    if (image->pixels.size() != want)
        std::abort();
    if (!grey)
        return;
    for (uint8_t code : image->pixels)
        if (code > kCoverageNone)
            std::abort();
    auto coded = FMRunCodeCoverage(image->pixels.data(), image->width, image->height, image->width);
    if (!FMCheckCoverage(FMCoverage{coded.data(), coded.size(), image->width, image->height}))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<POINT> points;
    std::vector<BYTE> types;
    for (size_t at = 0; at + kNodeBytes <= size; at += kNodeBytes) {
        types.push_back(kKinds[data[at] % 4]);
        auto value = [&](size_t i) { return LONG(int16_t(uint16_t(data[i] | data[i + 1] << 8))); };
        points.push_back({value(at + 1), value(at + 3)});
    }
    check(points, types, true);
    check(points, types, false);
    return 0;
}
