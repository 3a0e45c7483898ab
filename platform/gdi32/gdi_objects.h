// The GDI object table of the process: fonts, bitmaps, drawing objects and device contexts behind
// their handles, the device context state, and the one lock that guards them.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "raster_state.h"
#include "win32/gdi32.h"

namespace tvx::gdi {

class RealizedFont;

// Guards the object table and every DC's state. The font store has its own lock, always taken
// after this one; no callback into the caller runs while it is held.
std::recursive_mutex &gdi_lock();

struct GdiObject {
    explicit GdiObject(DWORD t) : type(t) {}
    virtual ~GdiObject() = default;
    const DWORD type; // OBJ_FONT, OBJ_BITMAP, OBJ_DC, OBJ_MEMDC
    bool stock = false;
    int selections = 0; // how many DC states (current or saved) hold the object
};

struct FontObject : GdiObject {
    static bool is(DWORD t) { return t == OBJ_FONT; }
    explicit FontObject(const LOGFONTW &l) : GdiObject(OBJ_FONT), logfont(l) {}
    const LOGFONTW logfont;
    // Realisations of this font under the transforms it met, newest first.
    std::vector<std::shared_ptr<const RealizedFont>> realized;
};

struct BitmapPixels;
struct PathRecord;

struct BitmapObject : GdiObject {
    static bool is(DWORD t) { return t == OBJ_BITMAP; }
    explicit BitmapObject(const BITMAP &b) : GdiObject(OBJ_BITMAP), bitmap(b) {}
    BITMAP bitmap;
    std::shared_ptr<BitmapPixels> pixels;
};

enum class DcKind { Display, Information, Memory };

// What SaveDC keeps and RestoreDC brings back.
struct DcState {
    int map_mode = MM_TEXT;
    SIZE window_ext{1, 1};
    SIZE viewport_ext{1, 1};
    POINT window_org{0, 0};
    POINT viewport_org{0, 0};
    int graphics_mode = GM_COMPATIBLE;
    XFORM world{1, 0, 0, 1, 0, 0};
    HGDIOBJ font = nullptr;
    HGDIOBJ bitmap = nullptr; // memory DCs only
    RasterState raster;
};

struct DcObject : GdiObject {
    static bool is(DWORD t) { return t == OBJ_DC || t == OBJ_MEMDC; }
    explicit DcObject(DcKind k) : GdiObject(k == DcKind::Memory ? OBJ_MEMDC : OBJ_DC), kind(k) {}
    const DcKind kind;
    DcState state;
    std::vector<DcState> saved;
    std::shared_ptr<const RealizedFont> realized; // the selected font under the current state
    std::shared_ptr<PathRecord> path;             // the path bracket's figures, when any

    // Back to the state of a DC just made, for reuse of the object under a new handle; every
    // member above that a DC changes is reset here.
    void reset() {
        state = DcState{};
        saved.clear();
        realized.reset();
        path.reset();
        selections = 0;
    }
};

// Adds an object to the table and gives its new handle.
HGDIOBJ add_object(std::shared_ptr<GdiObject> object);
// The object of a handle, or null (under gdi_lock()).
std::shared_ptr<GdiObject> find_object(HGDIOBJ handle);
template <class T> std::shared_ptr<T> find_as(HGDIOBJ handle) {
    auto object = find_object(handle);
    return object && T::is(object->type) ? std::static_pointer_cast<T>(std::move(object)) : nullptr;
}
inline std::shared_ptr<DcObject> find_dc(HDC dc) {
    return find_as<DcObject>(dc);
}
// The same without a share of ownership, for a caller that holds gdi_lock() for as long as it
// uses the object: the pointer never leaves the lock.
GdiObject *locked_object(HGDIOBJ handle);
template <class T> T *locked_as(HGDIOBJ handle) {
    GdiObject *object = locked_object(handle);
    return object && T::is(object->type) ? static_cast<T *>(object) : nullptr;
}
void remove_object(HGDIOBJ handle);

// Counts a DC state's objects as selected (delta +1) or released (-1), under gdi_lock().
void count_selections(const DcState &state, int delta);

// A fresh DC of a kind in its default state; null when DC creation is made to fail.
HDC create_dc(DcKind kind);
// Takes a DC out of the table under gdi_lock(), its selections already released; its handle is
// never valid again, while the object's memory may serve a later DC.
void remove_dc(HDC handle);

// Device surface size of a DC in pixels.
SIZE surface_size(const DcObject &dc);

// The older platform (Windows 9x) is reported by GetVersion.
bool older_platform();

} // namespace tvx::gdi
