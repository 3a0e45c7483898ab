// Device contexts of the display: the DC and information context of "DISPLAY", memory DCs, the
// save stack, the device capabilities (those of the palette display when the root asks for it)
// and the clip box.
#include <strings.h>

#include <algorithm>
#include <cmath>

#include "coordinates.h"
#include "display.h"
#include "drawing.h"
#include "gdi_objects.h"
#include "raster/palette.h"

namespace tvx::gdi {
namespace {

// Creates, saves, restores and deletes device contexts, and answers capability queries for a fixed
// 1024 by 768 display at 96 dpi. A DC's current state and each copy on its save stack hold their
// own count on the selected objects. SaveDC adds a count with the copy, and release_state() takes
// it back when a state is dropped, so code that copies or discards a state must keep the two in
// step.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kDpi = 96;
constexpr int kBitsPerPixel = 32;

bool is_display(LPCSTR driver) {
    return driver && ::strcasecmp(driver, "DISPLAY") == 0;
}

// Rounds to the nearest millimetre: 1024 pixels give 1024 * 25.4 / 96 = 270.9, reported as 271,
// and 768 pixels give 203.
int millimetres(int pixels) {
    return int(std::lround(pixels * 25.4 / kDpi));
}

int device_caps(int index) {
    bool palette = display().palette;
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        return millimetres(kWidth);
    case VERTSIZE:
        return millimetres(kHeight);
    case HORZRES:
    case DESKTOPHORZRES:
        return kWidth;
    case VERTRES:
    case DESKTOPVERTRES:
        return kHeight;
    case BITSPIXEL:
        return palette ? 8 : kBitsPerPixel;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
        return -1;
    case NUMCOLORS:
        return palette ? raster::kStaticColorCount : -1;
    case SIZEPALETTE:
        return palette ? kPaletteSize : 0;
    case NUMRESERVED:
        return palette ? raster::kStaticColorCount : 0;
    case CURVECAPS:
        return 0x1FF;
    case LINECAPS:
        return 0xFE;
    case POLYGONALCAPS:
        return 0xFF;
    case TEXTCAPS:
        return 0x7E07;
    case CLIPCAPS:
        return 1;
    case RASTERCAPS:
        return 0x7E99 | (palette ? RC_PALETTE : 0);
    case ASPECTX:
    case ASPECTY:
        return 36;
    case ASPECTXY:
        return 51;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return kDpi;
    case COLORRES:
        return palette ? 18 : 24;
    case VREFRESH:
        return 60;
    default:
        return 0;
    }
}

void release_state(const DcState &state) {
    count_selections(state, -1);
}

} // namespace

} // namespace tvx::gdi

using namespace tvx::gdi;

extern "C" {

TVX_EXPORT HDC WINAPI CreateDCA(LPCSTR driver, LPCSTR, LPCSTR, const void *) {
    return is_display(driver) ? create_dc(DcKind::Display) : nullptr;
}

TVX_EXPORT HDC WINAPI CreateICA(LPCSTR driver, LPCSTR, LPCSTR, const void *) {
    return is_display(driver) ? create_dc(DcKind::Information) : nullptr;
}

TVX_EXPORT HDC WINAPI CreateCompatibleDC(HDC hdc) {
    // A null handle is accepted and skips the lookup; only a handle that is given but unknown
    // fails.
    if (hdc && !find_dc(hdc))
        return nullptr;
    return create_dc(DcKind::Memory);
}

TVX_EXPORT BOOL WINAPI DeleteDC(HDC hdc) {
    std::lock_guard guard(gdi_lock());
    auto *dc = locked_as<DcObject>(hdc);
    if (!dc)
        return FALSE;
    // The saved copies hold counts of their own, so they are released along with the current
    // state. This comes before remove_dc(), because it still reads the DC.
    release_state(dc->state);
    for (const auto &saved : dc->saved)
        release_state(saved);
    remove_dc(hdc);
    return TRUE;
}

TVX_EXPORT int WINAPI SaveDC(HDC hdc) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    if (!dc)
        return 0;
    dc->saved.push_back(dc->state);
    // The copy refers to the same objects a second time, so they are counted again. The returned
    // level is the new stack depth, 1 for the first save.
    count_selections(dc->state, +1);
    return int(dc->saved.size());
}

TVX_EXPORT BOOL WINAPI RestoreDC(HDC hdc, int level) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    int depth = int(dc->saved.size());
    // Negative levels count back from the top: at depth 3, -1 gives 3 and -3 gives 1, while -4
    // gives 0 and is refused.
    int target = level < 0 ? depth + level + 1 : level;
    if (level == 0 || target < 1 || target > depth)
        return FALSE;
    while (int(dc->saved.size()) > target) {
        release_state(dc->saved.back());
        dc->saved.pop_back();
    }
    // The current state gives up its counts before it is overwritten. The saved copy's counts pass
    // to the current state with the assignment, so nothing is counted up again and the pop
    // releases nothing.
    release_state(dc->state);
    dc->state = dc->saved.back();
    dc->saved.pop_back();
    dc->realized.reset();
    return TRUE;
}

TVX_EXPORT int WINAPI GetDeviceCaps(HDC hdc, int index) {
    if (!find_dc(hdc))
        return 0;
    return device_caps(index);
}

TVX_EXPORT int WINAPI GetClipBox(HDC hdc, LPRECT rect) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    if (!dc || !rect)
        return ERROR;
    auto to_logical = world_to_device(dc->state).inverse();
    if (!to_logical)
        return ERROR;
    // The surface cut by the clip region; a DC without pixels has the screen's size.
    SIZE size = surface_size(*dc);
    raster::IntRect box{0, 0, size.cx, size.cy};
    int kind = SIMPLEREGION;
    if (auto surface = surface_of(*dc)) {
        raster::Region visible = visible_region(*dc, *surface);
        box = visible.bounds();
        kind = visible.empty()               ? NULLREGION
               : visible.rects().size() == 1 ? SIMPLEREGION
                                             : COMPLEXREGION;
    }
    // All four corners are mapped because a rotation or a negative extent can make any of them the
    // extreme one. In MM_LOMETRIC with zero origins and no world transform, a box of 1024 by 768
    // pixels becomes left 0, top -2032, right 2709, bottom 0.
    double xs[2] = {double(box.left), double(box.right)};
    double ys[2] = {double(box.top), double(box.bottom)};
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    for (double x : xs)
        for (double y : ys) {
            double lx = to_logical->x(x, y), ly = to_logical->y(x, y);
            left = std::min(left, lx);
            right = std::max(right, lx);
            top = std::min(top, ly);
            bottom = std::max(bottom, ly);
        }
    *rect = {round_to_long(left), round_to_long(top), round_to_long(right), round_to_long(bottom)};
    return kind;
}

} // extern "C"
