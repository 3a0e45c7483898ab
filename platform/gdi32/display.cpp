// The screen's pixels and format, read from the root's setting once per root.
#include "display.h"

#include <string>

#include "gdi_objects.h"
#include "raster/palette.h"
#include "tvxplat/root.h"
#include "win32/kernel32.h"

namespace tvx::gdi {
namespace {

// Builds the display state from the `bitspixel` setting in the root's platform.ini and hands out
// one shared instance. display() replaces that instance when the root generation has changed,
// which ends the life of references returned earlier. screen_format() reads the depth and colours
// through it.
std::string settings_file() {
    return std::string(TvxGetRoot()) + "/platform.ini";
}

struct DisplayHolder {
    std::unique_ptr<Display> current;
    uint32_t root_generation = 0;

    void rebuild() {
        auto d = std::make_unique<Display>();
        // A missing setting counts as 32, and only 8 selects the palette display.
        d->palette =
            GetPrivateProfileIntA("display", "bitspixel", 32, settings_file().c_str()) == 8;
        if (d->palette) {
            d->system_palette = raster::initial_system_palette(kPaletteSize);
            d->taken.assign(kPaletteSize, false);
            d->screen = raster::OwnedSurface(kScreenWidth, kScreenHeight, 8);
            d->screen.surface().colors = d->system_palette;
        }
        current = std::move(d);
        root_generation = TvxRootGeneration();
    }
};

DisplayHolder &holder() {
    static DisplayHolder h;
    return h;
}

} // namespace

Display &display() {
    std::lock_guard guard(gdi_lock());
    auto &h = holder();
    if (!h.current || h.root_generation != TvxRootGeneration())
        h.rebuild();
    return *h.current;
}

raster::Surface screen_format() {
    const Display &d = display();
    raster::Surface s;
    s.width = 1;
    s.height = 1;
    s.bits_per_pixel = d.bits_per_pixel();
    s.colors = d.system_palette;
    return s;
}

} // namespace tvx::gdi

extern "C" {

TVX_EXPORT void TvxGdiUsePaletteDisplay(BOOL on) {
    std::lock_guard guard(tvx::gdi::gdi_lock());
    WritePrivateProfileStringA("display", "bitspixel", on ? "8" : "32",
                               tvx::gdi::settings_file().c_str());
    // The setting must be written first, because rebuild() reads it back. The direct call is
    // needed since display() compares only the root generation, not the setting.
    tvx::gdi::holder().rebuild();
}

} // extern "C"
