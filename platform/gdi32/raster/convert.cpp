// Raw-value maps between pixel formats and area conversion.
#include "convert.h"

#include <cstring>

namespace tvx::gdi::raster {
namespace {

// Decides whether raw values can be copied unchanged. Two monochrome device bitmaps match whatever
// their colour tables hold, while other indexed surfaces need equal tables.
bool same_format(const Surface &a, const Surface &b) {
    if (a.bits_per_pixel != b.bits_per_pixel || a.monochrome_device != b.monochrome_device)
        return false;
    if (a.indexed())
        return a.monochrome_device || a.colors == b.colors;
    return a.bits_per_pixel == 24 || a.masks == b.masks;
}

} // namespace

// Pointers to both surfaces are kept and read on later calls, so the surfaces must outlive the
// map.
PixelMap::PixelMap(const Surface &source, const Surface &destination,
                   std::optional<MonoColors> dcColors)
    : source_(&source), destination_(&destination) {
    if (same_format(source, destination))
        return;
    MonoColors mono = dcColors.value_or(MonoColors{0, 0xFFFFFF});
    bool monoRule = dcColors.has_value();
    // Tested ahead of the indexed case, so that a palette source also goes by the background rule
    // instead of getting a table.
    if (monoRule && destination.monochrome_device && !source.monochrome_device) {
        kind_ = Kind::ToMonochrome;
        // Passing the background through the source's own format gives the colour its pixels would
        // hold for it. The comparison in operator() is exact, so a background the format cannot
        // represent would otherwise match no pixel.
        background_ = source.color_of(source.value_of(mono.background));
        return;
    }
    if (source.indexed()) {
        kind_ = Kind::Table;
        uint32_t count = 1u << source.bits_per_pixel;
        table_.resize(count);
        for (uint32_t v = 0; v < count; ++v) {
            COLORREF c = source.color_of(v);
            if (source.monochrome_device && monoRule)
                c = v ? mono.background : mono.text;
            table_[v] = destination.value_of(c);
        }
        return;
    }
    kind_ = Kind::Direct;
}

uint32_t PixelMap::operator()(uint32_t v) const {
    switch (kind_) {
    case Kind::Identity:
        return v;
    case Kind::Table:
        return table_[v & source_->value_mask()];
    case Kind::ToMonochrome:
        return source_->color_of(v) == background_ ? 1 : 0;
    case Kind::Direct:
        break;
    }
    if (!destination_->indexed())
        return destination_->value_of(source_->color_of(v));
    // The cache is filled from a const call, so threads must not share one map without a lock.
    // Each distinct source value is matched to the destination's colours once.
    auto [it, fresh] = cache_.try_emplace(v, 0);
    if (fresh)
        it->second = destination_->value_of(source_->color_of(v));
    return it->second;
}

void convert_area(const Surface &source, int sx, int sy, const Surface &destination, int dx, int dy,
                  int width, int height, std::optional<MonoColors> dcColors) {
    PixelMap map(source, destination, dcColors);
    // Below 8 bits several pixels share a byte, so even an identity map goes pixel by pixel there.
    bool bytewise = map.identity() && source.bits_per_pixel >= 8;
    size_t rowBytes = size_t(width) * size_t(source.bits_per_pixel / 8);
    for (int y = 0; y < height; ++y) {
        const uint8_t *from = source.row(sy + y);
        uint8_t *to = destination.row(dy + y);
        if (bytewise) {
            // memmove allows the two ranges to overlap within a row. At 24 bits, 10 pixels are 30
            // bytes.
            std::memmove(to + size_t(dx) * (source.bits_per_pixel / 8),
                         from + size_t(sx) * (source.bits_per_pixel / 8), rowBytes);
            continue;
        }
        for (int x = 0; x < width; ++x)
            destination.write_pixel(to, dx + x, map(source.read_pixel(from, sx + x)));
    }
}

} // namespace tvx::gdi::raster
