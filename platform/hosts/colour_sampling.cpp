// The editor's colour sampling.
#include "colour_sampling.h"

#include <cstdint>
#include <vector>

#include "ovxrip/ovxrip.h"

namespace tvx::hosts {

// Averages an image's pixels by reading the clipped rectangle one row at a time and summing its
// channels; a failed row read gives up the whole average.
std::optional<CLR_COLORSPEC> average_colour(const RIMAGE *image, RECT rect) {
    if (!image)
        return std::nullopt;
    int type = RIPGetImageType(image);
    if (type != RIP_IMAGE_RGB24 && type != RIP_IMAGE_GRAY8)
        return std::nullopt;
    RRect whole, inside;
    RIPSetDevRect(&whole, RIPGetImageWidth(image), RIPGetImageHeight(image));
    RIPMakeGoodRRect(&rect);
    if (!RIPIntersectRRect(&inside, &rect, &whole))
        return std::nullopt;
    // Both edges belong to the rectangle: left 2 and right 4 make 3 pixels.
    const LONG width = inside.right - inside.left + 1;
    const int bytes = type == RIP_IMAGE_RGB24 ? 3 : 1;
    // Rows are padded to 4 bytes: 5 RGB pixels take 15 bytes, so the buffer has 16.
    std::vector<BYTE> row(size_t((width * bytes + 3) / 4 * 4));
    uint64_t sum[3] = {0, 0, 0}; // red, green, blue
    uint64_t count = 0;
    for (LONG y = inside.bottom; y <= inside.top; ++y) {
        if (!RIPGetImageData(image, inside.left, y, width, 1, row.data()))
            return std::nullopt;
        for (LONG x = 0; x < width; ++x) {
            const BYTE *pixel = &row[size_t(x * bytes)];
            // RGB pixels are stored blue, green, red.
            for (int c = 0; c < 3; ++c)
                sum[c] += bytes == 3 ? pixel[2 - c] : pixel[0];
            ++count;
        }
    }
    CLR_COLORSPEC colour;
    colour.kind = kColourKindRgb;
    colour.model = kColourModelRgb;
    // Adding half the count rounds: a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3. The count is
    // above zero because the intersection was not empty.
    for (int c = 0; c < 3; ++c)
        colour.values[c] = DWORD((sum[c] + count / 2) / count);
    return colour;
}

} // namespace tvx::hosts
