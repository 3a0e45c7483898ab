// Conversion of base units (millionths of an inch) to the suite's measuring units.
#include "tvxutl/matrix.h"

extern "C" {

TVX_EXPORT double WINAPI UNITConvertBaseToUnit(int unit, double value, int, double resolution) {
    constexpr double kPerInch = 1e6;
    switch (unit) {
    case 0:
        return value;
    case 1:
        return value / kPerInch;
    case 2:
        return value * 25.4 / kPerInch;
    case 3:
        return value * 2.54 / kPerInch;
    case 4:
        return value * 72.0 / kPerInch;
    case 5:
        return value * 6.0 / kPerInch;
    case 6:
        return resolution > 0 ? value * resolution / kPerInch : 0.0;
    default:
        return 0.0;
    }
}

} // extern "C"
