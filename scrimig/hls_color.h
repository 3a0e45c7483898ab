// The colour record of the colour-replacement rule and its HLS to RGB conversion, in the
// integer arithmetic the converted scripts' values depend on.
#pragma once

#include <cstdint>

namespace scrimig {

enum ColorModel : uint16_t {
    ColorModelNone = 0,
    ColorModelRgb = 5,
    ColorModelHls = 7,
};

// model, a word set to 5, two zero bytes, a zero word, then four value bytes: for HLS the
// hue as a signed 16-bit number of degrees (low byte first), lightness and saturation
// (0 to 255); for RGB blue, green and red.
struct ColorRecord {
    uint16_t model = ColorModelNone;
    uint16_t word = 5;
    uint8_t zeroBytes[2] = {0, 0};
    uint16_t zeroWord = 0;
    uint8_t value[4] = {0, 0, 0, 0};
};

struct RgbValues {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

ColorRecord MakeHlsRecord(int16_t hue, uint8_t lightness, uint8_t saturation);
RgbValues RgbOf(const ColorRecord &record);

// An RGB record for an HLS one; any other model gives model 0 and no colour.
ColorRecord HlsToRgb(const ColorRecord &record);
// Hue in degrees, lightness and saturation 0 to 255.
RgbValues HlsToRgbValues(int hue, int lightness, int saturation);
// One channel between m1 and m2 for a hue in degrees.
int HueToValue(int m1, int m2, int hue);

} // namespace scrimig
