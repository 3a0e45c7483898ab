// The colour record of the colour-replacement rule and its HLS to RGB conversion, in the
// integer arithmetic the converted scripts' values depend on.
#pragma once

#include <cstdint>

#include "win32/bytes.h"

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

// One channel between m1 and m2 for a hue in degrees.
inline int HueToValue(int m1, int m2, int hue) {
    if (hue >= 360)
        hue -= 360;
    else if (hue < 0)
        hue += 360;
    if (hue < 60)
        return m1 + (m2 - m1) * hue / 60;
    if (hue < 180)
        return m2;
    if (hue < 240)
        return m1 + (m2 - m1) * (240 - hue) / 60;
    return m1;
}

// Hue in degrees, lightness and saturation 0 to 255.
inline RgbValues HlsToRgbValues(int hue, int lightness, int saturation) {
    const int l = lightness;
    const int s = saturation;
    if (s == 0) {
        auto grey = static_cast<uint8_t>(l);
        return {grey, grey, grey};
    }
    const int m2 = l <= 127 ? l * (255 + s) / 255 : l + s - l * s / 255;
    const int m1 = 2 * l - m2;
    return {static_cast<uint8_t>(HueToValue(m1, m2, hue + 120)),
            static_cast<uint8_t>(HueToValue(m1, m2, hue)),
            static_cast<uint8_t>(HueToValue(m1, m2, hue - 120))};
}

// The conversions are small and run for each colour of a line: they are defined here, so
// that a rule's colours are worked out without a call per step.
inline ColorRecord MakeHlsRecord(int16_t hue, uint8_t lightness, uint8_t saturation) {
    ColorRecord record;
    record.model = ColorModelHls;
    tvx::bytes::put_u16(record.value, static_cast<uint16_t>(hue));
    record.value[2] = lightness;
    record.value[3] = saturation;
    return record;
}

inline RgbValues RgbOf(const ColorRecord &record) {
    return {record.value[2], record.value[1], record.value[0]};
}

// An RGB record for an HLS one; any other model gives model 0 and no colour.
inline ColorRecord HlsToRgb(const ColorRecord &record) {
    ColorRecord rgb;
    if (record.model != ColorModelHls)
        return rgb;
    RgbValues values =
        HlsToRgbValues(tvx::bytes::get_i16(record.value), record.value[2], record.value[3]);
    rgb.model = ColorModelRgb;
    rgb.value[0] = values.blue;
    rgb.value[1] = values.green;
    rgb.value[2] = values.red;
    return rgb;
}

} // namespace scrimig
