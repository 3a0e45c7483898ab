// HLS to RGB conversion of colour records.
#include "scrimig/hls_color.h"

#include "win32/bytes.h"

namespace scrimig {

// The cast keeps the bits of a negative hue: -30 is stored as E2 FF, and get_i16 in HlsToRgb reads
// -30 again.
ColorRecord MakeHlsRecord(int16_t hue, uint8_t lightness, uint8_t saturation) {
    ColorRecord record;
    record.model = ColorModelHls;
    tvx::bytes::put_u16(record.value, static_cast<uint16_t>(hue));
    record.value[2] = lightness;
    record.value[3] = saturation;
    return record;
}

RgbValues RgbOf(const ColorRecord &record) {
    return {record.value[2], record.value[1], record.value[0]};
}

ColorRecord HlsToRgb(const ColorRecord &record) {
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

// m2 is the highest channel value and m1 the lowest, with l midway. Hue 0, lightness 127 and
// saturation 255 give m2 = 127 * 510 / 255 = 254 and m1 = 0, so red is 254 and the others 0.
// Multiplying before dividing keeps the precision.
RgbValues HlsToRgbValues(int hue, int lightness, int saturation) {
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

// The hue is wrapped only once, so it must lie from -360 to 719; with the shifts of 120,
// HlsToRgbValues can take -240 to 599.
int HueToValue(int m1, int m2, int hue) {
    if (hue >= 360)
        hue -= 360;
    else if (hue < 0)
        hue += 360;
    if (hue < 60)
        return m1 + (m2 - m1) * hue / 60;
    if (hue < 180)
        return m2;
    // The falling slope: hue 210 gives the value halfway between m1 and m2.
    if (hue < 240)
        return m1 + (m2 - m1) * (240 - hue) / 60;
    return m1;
}

} // namespace scrimig
