// TWAIN's fixed-point numbers and measurement units: FIX32 to and from real numbers, and
// lengths and resolutions between inches and the units of ICAP_UNITS.
#pragma once

#include <cmath>
#include <cstdint>

#include "twain/twain.h"

namespace tvx::twain {

inline double fix32_to_double(TW_FIX32 value) {
    return value.Whole + value.Frac / 65536.0;
}

// Rounds to the nearest 1/65536, half away from zero, as TWAIN's own conversion does.
inline TW_FIX32 double_to_fix32(double value) {
    double scaled = std::round(value * 65536.0);
    scaled = std::fmax(-2147483648.0, std::fmin(2147483647.0, scaled));
    int32_t raw = int32_t(scaled);
    TW_FIX32 fix;
    fix.Whole = TW_INT16(raw >> 16);
    fix.Frac = TW_UINT16(raw & 0xFFFF);
    return fix;
}

// A FIX32 as the 32-bit item word of a container (Whole in the high half).
inline TW_UINT32 fix32_word(TW_FIX32 value) {
    return (TW_UINT32(TW_UINT16(value.Whole)) << 16) | value.Frac;
}
inline TW_FIX32 word_fix32(TW_UINT32 word) {
    TW_FIX32 fix;
    fix.Whole = TW_INT16(TW_UINT16(word >> 16));
    fix.Frac = TW_UINT16(word & 0xFFFF);
    return fix;
}

// How many of `unit` make an inch; for TWUN_PIXELS the resolution (pixels per inch) decides.
inline double units_per_inch(TW_UINT16 unit, double dotsPerInch) {
    switch (unit) {
    case TWUN_CENTIMETERS:
        return 2.54;
    case TWUN_PICAS:
        return 6.0;
    case TWUN_POINTS:
        return 72.0;
    case TWUN_TWIPS:
        return 1440.0;
    case TWUN_PIXELS:
        return dotsPerInch > 0 ? dotsPerInch : 1.0;
    default:
        return 1.0;
    }
}

// A resolution given in pixels per inch, expressed per `unit` (TWUN_PIXELS: 1 pixel per pixel).
inline double resolution_in_units(double dotsPerInch, TW_UINT16 unit) {
    if (unit == TWUN_PIXELS)
        return 1.0;
    return dotsPerInch / units_per_inch(unit, dotsPerInch);
}

// A resolution given per `unit`, in pixels per inch; TWUN_PIXELS keeps `currentDpi`.
inline double resolution_in_inches(double perUnit, TW_UINT16 unit, double currentDpi) {
    if (unit == TWUN_PIXELS)
        return currentDpi;
    return perUnit * units_per_inch(unit, currentDpi);
}

} // namespace tvx::twain
