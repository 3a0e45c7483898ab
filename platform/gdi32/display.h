// The screen behind the display's DCs: 1024 x 768 pixels of 32 bits, or of 8 bits with a system
// palette when the root's setting asks for a palette display. Rebuilt for each platform root.
#pragma once

#include <vector>

#include "raster/surface.h"
#include "win32/gdi32.h"

namespace tvx::gdi {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kPaletteSize = 256;

struct Display {
    bool palette = false;
    std::vector<COLORREF> system_palette; // the palette display's 256 entries
    std::vector<bool> taken;              // entries a realised palette holds
    raster::OwnedSurface screen{kScreenWidth, kScreenHeight, 32};

    int bits_per_pixel() const { return palette ? 8 : 32; }
};

// The display of the current root (under gdi_lock()).
Display &display();

// A surface of the screen's format without pixels, for choosing colours like the screen does.
raster::Surface screen_format();

} // namespace tvx::gdi
