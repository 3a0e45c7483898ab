// The unit-aware resolution and frame capabilities that every device builds on.
#include "device.h"

#include "units.h"

namespace tvx::twain {

// Wraps a model in dots per inch as one in the current unit. The unit is asked for on each call,
// so a change of unit shows at once, without rebuilding the capability.
std::unique_ptr<Capability> make_resolution(TW_UINT16 id, NumberModel dpi, UnitsOf units) {
    auto inUnits = [units](double v) { return resolution_in_units(v, units()); };
    NumberModel model;
    model.choices = [dpi, inUnits] {
        NumberChoices c = dpi.choices();
        c.minValue = inUnits(c.minValue);
        c.maxValue = inUnits(c.maxValue);
        c.step = inUnits(c.step);
        for (double &v : c.list)
            v = inUnits(v);
        return c;
    };
    model.current = [dpi, inUnits] { return inUnits(dpi.current()); };
    model.powerOn = [dpi, inUnits] { return inUnits(dpi.powerOn()); };
    model.apply = [dpi, units, inUnits](double perUnit) -> std::optional<double> {
        // The device works in inches, and its answer is converted back so that it can be compared
        // with the value asked for.
        auto taken = dpi.apply(resolution_in_inches(perUnit, units(), dpi.current()));
        if (!taken)
            return std::nullopt;
        return inUnits(*taken);
    };
    return make_number(id, std::move(model));
}

std::unique_ptr<Capability> make_area(AreaModel inches, UnitsOf units, std::function<double()> xDpi,
                                      std::function<double()> yDpi) {
    auto toFrame = [units, xDpi, yDpi](const Area &a) {
        // Each axis has its own factor, since a unit of pixels depends on that axis's resolution.
        // At 2.54 units per inch a width of 8.5 inches becomes 21.59; in pixels at 300 dpi it
        // becomes 2550.
        double x = units_per_inch(units(), xDpi()), y = units_per_inch(units(), yDpi());
        TW_FRAME f;
        f.Left = double_to_fix32(a.left * x);
        f.Top = double_to_fix32(a.top * y);
        f.Right = double_to_fix32(a.right * x);
        f.Bottom = double_to_fix32(a.bottom * y);
        return f;
    };
    auto toArea = [units, xDpi, yDpi](const TW_FRAME &f) {
        double x = units_per_inch(units(), xDpi()), y = units_per_inch(units(), yDpi());
        return Area{fix32_to_double(f.Left) / x, fix32_to_double(f.Top) / y,
                    fix32_to_double(f.Right) / x, fix32_to_double(f.Bottom) / y};
    };
    FrameModel model;
    model.current = [inches, toFrame] { return toFrame(inches.current()); };
    model.powerOn = [inches, toFrame] { return toFrame(inches.powerOn()); };
    model.apply = [inches, toFrame, toArea](const TW_FRAME &f) -> std::optional<TW_FRAME> {
        Area wanted = toArea(f);
        // Refuses an empty or inverted frame before the device is touched. Written as a negation
        // so that a NaN, which fails every comparison, is refused as well.
        if (!(wanted.right > wanted.left && wanted.bottom > wanted.top))
            return std::nullopt;
        auto taken = inches.apply(wanted);
        if (!taken)
            return std::nullopt;
        // The area that the device took, which may differ from the one wanted.
        return toFrame(*taken);
    };
    return make_frame(ICAP_FRAMES, std::move(model));
}

} // namespace tvx::twain
