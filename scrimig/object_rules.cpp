// Object rules: each closes the object block with ".EndObject", and their first line depends
// on whether the script was written for the bitmap editor of release 7.
#include <cmath>
#include <string>

#include "scrimig/orvane89_changes.h"
#include "scrimig/script_numbers.h"

namespace scrimig {
namespace {

constexpr double kDegreesPerRadian = 57.29577951307855;
constexpr double kRadiansPerDegree = 0.017453292519944444;

struct ShadowPlacement {
    int32_t angle;
    int32_t distance;
};

// The old shadow is given by a direction code and an x, y offset; release 10 wants an angle
// in degrees and a distance.
ShadowPlacement PlaceShadow(int32_t direction, int32_t x, int32_t y) {
    double angle = x == 0 ? 0.0 : std::atan(static_cast<double>(y) / x) * kDegreesPerRadian;
    bool cosineSet = false;
    double cosine = 1.0;
    switch (direction) {
    case 0:
        angle += 90;
        if (y == 0) {
            angle = 180;
            cosine = std::cos(180 * kRadiansPerDegree);
            cosineSet = true;
        }
        break;
    case 2:
        angle += 180;
        if (x == 0) {
            angle = 270;
            cosineSet = true;
        }
        break;
    case 3:
        angle += 270;
        if (y == 0) {
            angle = 0;
            cosineSet = true;
        }
        break;
    default:
        if (x == 0) {
            angle = 90;
            cosineSet = true;
        }
        break;
    }
    if (!cosineSet && angle != 90 && angle != 270)
        cosine = std::cos(angle * kRadiansPerDegree);
    const double offset = x != 0 ? x : y;
    // Both values go through the nine-decimal rounding: 3 / cos(53.13°) is 4.9999999999999991
    // and atan(1) in degrees 44.999999999997 in doubles, where the script means 5 and 45.
    return {TruncateNearWhole(angle), TruncateNearWhole(std::fabs(offset / cosine))};
}

} // namespace

void Orvane89Changes::WriteEndObject(bool withPrefix) {
    WriteLine({withPrefix ? std::string_view(prefix) : std::string_view{}, ".EndObject"});
}

void Orvane89Changes::ObjectAlignRule() {
    if (bitmapRelease7)
        WriteLine({line, ", FALSE, TRUE, FALSE, TRUE, TRUE, TRUE, 0, 0"});
    else
        WriteLine({line, ", TRUE, 0, 0"});
    WriteEndObject(true);
    ReportFixedDefault();
}

void Orvane89Changes::ObjectVisibleRule() {
    if (bitmapRelease7)
        WriteLine({prefix, command, GetArgRange(0, 1), ", ", Arg(1), ", ", Arg(2)});
    else
        WriteLine({line});
    WriteEndObject(false);
    ReportFixedDefault();
}

void Orvane89Changes::DropShadowRule() {
    // The placement arguments are read in every release, so that a line without them is
    // reported; only release 7 needs the placement.
    const std::string_view direction = Arg(1), x = Arg(2), y = Arg(3);
    const int count = ArgumentCount();
    if (bitmapRelease7) {
        ShadowPlacement placement =
            PlaceShadow(ReadInteger(direction), ReadInteger(x), ReadInteger(y));
        IntegerDigits angle, distance;
        WriteLine({prefix, command, " 1, ", IntegerText(angle, placement.angle), ", ",
                   IntegerText(distance, placement.distance), ", ", GetArgRange(4, 7),
                   ", 0, 0, 0, ", GetArgRange(8, count)});
    } else {
        WriteLine({prefix, command, " ", GetArgRange(1, 8), ", ", Arg(10), ", 0, 1.0, ",
                   GetArgRange(11, count)});
    }
    WriteEndObject(false);
    ReportFixedDefault();
}

void Orvane89Changes::ObjectRotateRule() {
    IntegerDigits digits;
    const std::string_view degrees = RotationDegrees(digits);
    if (bitmapRelease7)
        WriteLine({prefix, command, GetArgRange(0, 2), ", ", degrees, ", ", GetArgRange(4, 5)});
    else
        WriteLine({line});
    WriteEndObject(true);
    ReportFixedDefault();
}

// The skew angles in tenths of a degree become degrees with one decimal.
void Orvane89Changes::ObjectSkewRule() {
    // Both angles are read in every release, so that a line without them is reported.
    const std::string_view xTenths = Arg(1), yTenths = Arg(2);
    if (bitmapRelease7) {
        std::string x = FormatFixed(ReadDecimal(xTenths) * 0.1, 2, 1);
        std::string y = FormatFixed(ReadDecimal(yTenths) * 0.1, 2, 1);
        WriteLine({prefix, command, " ", x, " , ", y, ", ", GetArgRange(3, ArgumentCount())});
    } else {
        WriteLine({line});
    }
    WriteEndObject(false);
    ReportFixedDefault();
}

} // namespace scrimig
