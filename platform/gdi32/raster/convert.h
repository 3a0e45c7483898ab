// Pixel conversion between formats: a map from raw source values to raw destination values,
// with the rule by which colours meet monochrome device bitmaps, and whole-area conversion.
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "surface.h"

namespace tvx::gdi::raster {

// The DC colours by which a monochrome device bitmap meets colour: as a source its 0 bits
// become the text colour and its 1 bits the background colour; as a destination a pixel of the
// background colour becomes 1 and every other pixel 0.
struct MonoColors {
    COLORREF text = 0;
    COLORREF background = 0xFFFFFF;
};

class PixelMap {
public:
    // Without DC colours a monochrome device bitmap is black (0) and white (1).
    PixelMap(const Surface &source, const Surface &destination,
             std::optional<MonoColors> dcColors = std::nullopt);

    uint32_t operator()(uint32_t sourceValue) const;
    bool identity() const { return kind_ == Kind::Identity; }

private:
    enum class Kind { Identity, Table, ToMonochrome, Direct };
    Kind kind_ = Kind::Identity;
    const Surface *source_;
    const Surface *destination_;
    std::vector<uint32_t> table_; // indexed sources: one destination value per source value
    COLORREF background_ = 0;     // ToMonochrome: the colour that becomes 1
    mutable std::unordered_map<uint32_t, uint32_t> cache_; // Direct to indexed
};

// Copies a width x height area from (sx, sy) of `source` to (dx, dy) of `destination`,
// converting each pixel; the area must lie inside both.
void convert_area(const Surface &source, int sx, int sy, const Surface &destination, int dx, int dy,
                  int width, int height, std::optional<MonoColors> dcColors = {});

} // namespace tvx::gdi::raster
