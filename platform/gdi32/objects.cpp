// The object table with the stock objects, and the object calls: GetStockObject, SelectObject,
// DeleteObject, GetObject, GetObjectType, GetCurrentObject. The drawing objects themselves are
// made and described in their own files.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "charsets.h"
#include "gdi_objects.h"
#include "raster_objects.h"
#include "tvxplat/faults.h"
#include "win32/kernel32.h"

namespace tvx::gdi {
namespace {

// One row of the stock font list. The Table constructor turns each row into a FontObject and files
// its handle under index, so index must be a stock object number no greater than DEFAULT_GUI_FONT.
struct StockFont {
    int index;
    LONG height, width, weight;
    BYTE charset, pitch_and_family;
    const char16_t *face;
};

// The stock fonts of the platform, as their LOGFONTs read.
constexpr StockFont kStockFonts[] = {
    {OEM_FIXED_FONT, 12, 8, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, u"Terminal"},
    {ANSI_FIXED_FONT, 12, 9, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, u"Courier"},
    {ANSI_VAR_FONT, 12, 9, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, u"MS Sans Serif"},
    {SYSTEM_FONT, 16, 7, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, u"System"},
    {DEVICE_DEFAULT_FONT, 16, 7, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, u"System"},
    {SYSTEM_FIXED_FONT, 15, 8, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, u"Fixedsys"},
    {DEFAULT_GUI_FONT, -11, 0, FW_NORMAL, DEFAULT_CHARSET, DEFAULT_PITCH, u"MS Shell Dlg"},
};

// The objects by handle: open addressing over a power-of-two array kept at most half full,
// probed linearly from the handle's sequence number. Handles are given out 4 apart, so live
// handles mostly sit in their own slots and a look-up is an index and a compare.
class HandleMap {
public:
    // The caller must pass a non-zero handle that is not in the map yet: zero marks an empty slot,
    // and duplicates are not looked for.
    void insert(uintptr_t handle, std::shared_ptr<GdiObject> object) {
        // Growing before the probe guarantees an empty slot, which is what ends the loops here, in
        // index_of and in close_gap. With 256 slots, the insert made when 128 are live asks for
        // 258 and doubles the array first; an empty map goes straight to 256.
        if ((live_ + 1) * 2 > slots_.size())
            grow();
        size_t i = home(handle);
        while (slots_[i].handle)
            i = next(i);
        slots_[i] = {handle, std::move(object)};
        ++live_;
    }
    // The pointer leads into the slot array, so it holds only until the next insert or erase,
    // either of which may move entries. Copy the shared_ptr to keep the object for longer.
    const std::shared_ptr<GdiObject> *find(uintptr_t handle) const {
        size_t i = index_of(handle);
        return i == kNowhere ? nullptr : &slots_[i].object;
    }
    // The object leaves the table and goes to the caller, so that its own clean-up, when it
    // goes, finds the table whole.
    std::shared_ptr<GdiObject> erase(uintptr_t handle) {
        size_t i = index_of(handle);
        if (i == kNowhere)
            return nullptr;
        // The object is moved out before the gap is closed, because close_gap may fill this same
        // slot with a later entry.
        std::shared_ptr<GdiObject> gone = std::move(slots_[i].object);
        slots_[i].handle = 0;
        --live_;
        close_gap(i);
        return gone;
    }

private:
    static constexpr size_t kNowhere = SIZE_MAX;
    static constexpr size_t kFirstSlots = 256;
    struct Slot {
        uintptr_t handle = 0; // 0: empty
        std::shared_ptr<GdiObject> object;
    };

    // Drops the two low bits, which are zero in every handle given out, and masks to the array
    // size. With 256 slots 0x10000 goes to slot 0 and 0x10004 to slot 1, while 0x10400 wraps round
    // to slot 0 again.
    size_t home(uintptr_t handle) const { return (handle >> 2) & (slots_.size() - 1); }
    size_t next(size_t i) const { return (i + 1) & (slots_.size() - 1); }
    size_t index_of(uintptr_t handle) const {
        // Handle 0 has to be refused here, since it would compare equal to an empty slot. The test
        // for an empty array keeps home from masking with a size of zero.
        if (!handle || slots_.empty())
            return kNowhere;
        for (size_t i = home(handle);; i = next(i)) {
            if (slots_[i].handle == handle)
                return i;
            if (!slots_[i].handle)
                return kNowhere;
        }
    }
    // Moves back the entries after an emptied slot that could not sit there while it was taken,
    // so that no probe stops short of its entry.
    void close_gap(size_t gap) {
        // The walk ends at the first empty slot, because no probe goes past one. Each move leaves
        // a new gap at i, which the rest of the walk tries to fill in turn.
        for (size_t i = next(gap); slots_[i].handle; i = next(i)) {
            size_t want = home(slots_[i].handle);
            // An entry may move to the gap unless its home lies after the gap and up to i, going
            // round the end of the array. With the gap at 5, an entry at 6 whose home is 5 moves,
            // but one whose home is 6 stays. With the gap at 255, an entry at 0 whose home is 255
            // moves.
            bool movable = gap <= i ? (want <= gap || want > i) : (want <= gap && want > i);
            if (!movable)
                continue;
            slots_[gap] = std::move(slots_[i]);
            slots_[i].handle = 0;
            gap = i;
        }
    }
    // Every entry is placed afresh, since its home depends on the array size. The size stays a
    // power of two, as the masks in home and next require; live_ does not change.
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_ = std::vector<Slot>(std::max(kFirstSlots, old.size() * 2));
        for (Slot &slot : old) {
            if (!slot.handle)
                continue;
            size_t i = home(slot.handle);
            while (slots_[i].handle)
                i = next(i);
            slots_[i] = std::move(slot);
        }
    }

    std::vector<Slot> slots_;
    size_t live_ = 0;
};

// DC objects that DeleteDC let go of and nothing else held, kept for the next DC of their kind:
// the next DC gets a fresh handle and a default state, and only the object's memory is reused.
class SpareDcs {
public:
    // Must be given a DC that nobody else holds, because it is reset here and later handed out as
    // a new one. Beyond four spares of a kind the DC is simply released.
    void keep(std::shared_ptr<DcObject> dc) {
        auto &spares = of(dc->kind);
        if (spares.size() >= kKeptPerKind)
            return;
        // Resetting on the way in means that take can hand out a spare as it is, and that the
        // spare does not hold on to its former state while it waits.
        dc->reset();
        spares.push_back(std::move(dc));
    }
    // A spare DC of `kind` in the state of a new one, or a new DC.
    std::shared_ptr<DcObject> take(DcKind kind) {
        auto &spares = of(kind);
        if (spares.empty())
            return std::make_shared<DcObject>(kind);
        std::shared_ptr<DcObject> dc = std::move(spares.back());
        spares.pop_back();
        return dc;
    }

private:
    static constexpr size_t kKeptPerKind = 4;
    std::vector<std::shared_ptr<DcObject>> &of(DcKind kind) { return spares_[size_t(kind)]; }
    // One list for each DcKind, indexed by its numeric value, so a further kind needs a larger
    // array.
    std::vector<std::shared_ptr<DcObject>> spares_[3];
};

// The state shared by all the calls: the handle map, the spare DCs, the next handle and the stock
// handles made here. It does no locking of its own; callers reach it through table() with gdi_lock
// held.
struct Table {
    HandleMap objects;
    SpareDcs spare_dcs;
    uintptr_t next = 0x10000;
    HGDIOBJ stock_fonts[DEFAULT_GUI_FONT + 1] = {};
    HGDIOBJ stock_bitmap = nullptr;

    // Registers through its own insert and not through add_object, which would call table() again
    // while that function's static is still being constructed.
    Table() {
        for (const auto &s : kStockFonts) {
            LOGFONTW lf{};
            lf.lfHeight = s.height;
            lf.lfWidth = s.width;
            lf.lfWeight = s.weight;
            lf.lfCharSet = s.charset;
            lf.lfPitchAndFamily = s.pitch_and_family;
            std::u16string face = s.face;
            // Copies the terminating zero as well, so each face name in kStockFonts must be
            // shorter than LF_FACESIZE.
            std::memcpy(lf.lfFaceName, face.c_str(), (face.size() + 1) * sizeof(WCHAR));
            auto font = std::make_shared<FontObject>(lf);
            font->stock = true;
            stock_fonts[s.index] = insert(font);
        }
        // A one by one monochrome bitmap. Its row takes 2 bytes because bitmap rows are padded to
        // a whole 16-bit word. create_dc selects it into each new memory DC.
        BITMAP mono{0, 1, 1, 2, 1, 1, nullptr};
        auto bitmap = std::make_shared<BitmapObject>(mono);
        bitmap->stock = true;
        bitmap->pixels = device_bitmap_pixels(1, 1, 1);
        stock_bitmap = insert(bitmap);
    }

    HGDIOBJ insert(std::shared_ptr<GdiObject> object) {
        // Handles only go up, so that of a deleted object is not passed on to the next one and a
        // stale handle finds nothing. The seven stock fonts take 0x10000 to 0x10018, and the stock
        // bitmap 0x1001C.
        uintptr_t handle = next;
        next += 4;
        objects.insert(handle, std::move(object));
        return reinterpret_cast<HGDIOBJ>(handle);
    }

    // Null for a handle the table never gave out or has let go.
    const std::shared_ptr<GdiObject> *find(HGDIOBJ handle) const {
        return objects.find(reinterpret_cast<uintptr_t>(handle));
    }
};

Table &table() {
    static Table t;
    return t;
}

// Indexes in range that belong to no font, such as WHITE_BRUSH, give null as well; GetStockObject
// relies on this to go on to the pens, brushes and palette.
HGDIOBJ stock_font(int index) {
    if (index < 0 || index > DEFAULT_GUI_FONT)
        return nullptr;
    return table().stock_fonts[index];
}

// Follows the rule of GetObject: a null buffer asks for the full size, and a short buffer gets as
// many bytes as fit. A 92-byte LOGFONTW with room for 60 copies 60 and returns 60.
int copy_out(const void *source, int size, int bufferSize, LPVOID buffer) {
    if (!buffer)
        return size;
    // Without this a negative size would become a huge count in the memcpy.
    if (bufferSize <= 0)
        return 0;
    int n = bufferSize < size ? bufferSize : size;
    std::memcpy(buffer, source, size_t(n));
    return n;
}

LOGFONTA narrow_logfont(const LOGFONTW &w) {
    LOGFONTA a{};
    // The two structures have the same layout up to the face name, so that part is copied whole
    // and only the name is converted.
    std::memcpy(&a, &w, offsetof(LOGFONTW, lfFaceName));
    std::string face = narrow(std::u16string(w.lfFaceName));
    // Copies at most LF_FACESIZE - 1 bytes into a zeroed array, so a name that is cut short still
    // ends in a zero.
    std::strncpy(a.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return a;
}

} // namespace

// Guards the table and the objects in it. It is recursive because the exported calls hold it while
// they use helpers that take it again, as DeleteObject does with find_object and remove_object.
std::recursive_mutex &gdi_lock() {
    static std::recursive_mutex lock;
    return lock;
}

HGDIOBJ add_object(std::shared_ptr<GdiObject> object) {
    std::lock_guard guard(gdi_lock());
    return table().insert(std::move(object));
}

// Returns a shared reference, so the object stays alive after the lock is released, even if its
// handle is removed meanwhile.
std::shared_ptr<GdiObject> find_object(HGDIOBJ handle) {
    std::lock_guard guard(gdi_lock());
    const std::shared_ptr<GdiObject> *found = table().find(handle);
    return found ? *found : nullptr;
}

// Takes no lock and no reference: the caller must hold gdi_lock, and the pointer is good only
// while the object stays in the table.
GdiObject *locked_object(HGDIOBJ handle) {
    const std::shared_ptr<GdiObject> *found = table().find(handle);
    return found ? found->get() : nullptr;
}

// Drops the table's reference only. An object held elsewhere lives on without a handle, and an
// unknown handle is ignored.
void remove_object(HGDIOBJ handle) {
    std::lock_guard guard(gdi_lock());
    table().objects.erase(reinterpret_cast<uintptr_t>(handle));
}

// Adds delta to the selection count of each object the state names, which is the count
// DeleteObject checks. Handles the table does not know, null among them, are skipped. The caller
// holds gdi_lock.
void count_selections(const DcState &state, int delta) {
    const Table &t = table();
    auto count = [&t, delta](HGDIOBJ h) {
        if (const std::shared_ptr<GdiObject> *object = t.find(h))
            (*object)->selections += delta;
    };
    count(state.font);
    count(state.bitmap);
    for (HGDIOBJ h : raster_selections(state.raster))
        count(h);
}

HDC create_dc(DcKind kind) {
    if (TvxFaultShouldFail(TVX_FAULT_DC_CREATE))
        return nullptr;
    std::lock_guard guard(gdi_lock());
    Table &t = table();
    std::shared_ptr<DcObject> dc = t.spare_dcs.take(kind);
    dc->state.font = stock_font(SYSTEM_FONT);
    if (kind == DcKind::Memory)
        dc->state.bitmap = t.stock_bitmap;
    // The pen, brush and palette have to be in place before the count below, or their selections
    // would be missed.
    init_raster_state(dc->state.raster);
    count_selections(dc->state, +1);
    return static_cast<HDC>(t.insert(std::move(dc)));
}

// The caller holds gdi_lock. After the erase, a use count of 1 means that this is the last
// reference. A DC that someone still holds must not become a spare, or its holder would see it
// reset and reused as another DC.
void remove_dc(HDC handle) {
    Table &t = table();
    std::shared_ptr<GdiObject> gone = t.objects.erase(reinterpret_cast<uintptr_t>(handle));
    if (gone && DcObject::is(gone->type) && gone.use_count() == 1)
        t.spare_dcs.keep(std::static_pointer_cast<DcObject>(std::move(gone)));
}

// A memory DC is as large as its selected bitmap, or 1 by 1 if that bitmap is not found; the other
// kinds report a fixed 1024 by 768.
SIZE surface_size(const DcObject &dc) {
    if (dc.kind == DcKind::Memory) {
        if (auto bitmap = find_as<BitmapObject>(dc.state.bitmap))
            return {bitmap->bitmap.bmWidth, bitmap->bitmap.bmHeight};
        return {1, 1};
    }
    return {1024, 768};
}

// GetVersion sets its high bit on the Windows 95 line and leaves it clear on the NT line.
bool older_platform() {
    return (GetVersion() & 0x80000000u) != 0;
}

} // namespace tvx::gdi

using namespace tvx::gdi;

extern "C" {

TVX_EXPORT HGDIOBJ WINAPI GetStockObject(int index) {
    std::lock_guard guard(gdi_lock());
    if (HGDIOBJ font = stock_font(index))
        return font;
    return raster_stock_object(index);
}

TVX_EXPORT HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ object) {
    std::lock_guard guard(gdi_lock());
    auto *dc = locked_as<DcObject>(hdc);
    GdiObject *selected = locked_object(object);
    if (!dc || !selected)
        return nullptr;
    // A region becomes the clip region instead of a selected object: no selection is counted here,
    // and the value returned is the result code of select_clip_region in the form of a handle.
    if (selected->type == OBJ_REGION)
        return reinterpret_cast<HGDIOBJ>(intptr_t(
            select_clip_region(*dc, &static_cast<RegionObject &>(*selected).region, RGN_COPY)));
    // Points at the field of the DC state that the object's type belongs to. It stays null, and
    // the call fails, for a bitmap on a DC that is not a memory DC and for a palette, which goes
    // through SelectPalette.
    HGDIOBJ *slot = nullptr;
    if (selected->type == OBJ_FONT)
        slot = &dc->state.font;
    else if (selected->type == OBJ_BITMAP && dc->kind == DcKind::Memory)
        slot = &dc->state.bitmap;
    else if (PenObject::is(selected->type))
        slot = &dc->state.raster.pen;
    else if (selected->type == OBJ_BRUSH)
        slot = &dc->state.raster.brush;
    if (!slot)
        return nullptr;
    HGDIOBJ previous = *slot;
    // Selecting the current object again leaves the counts and the realized font as they are.
    if (previous == object)
        return previous;
    if (GdiObject *old = locked_object(previous))
        --old->selections;
    ++selected->selections;
    *slot = object;
    // The realized font was made for the former selection and must not outlast it.
    if (selected->type == OBJ_FONT)
        dc->realized.reset();
    return previous;
}

// DCs are refused here; remove_dc takes them out of the table. A stock object reports success but
// stays, and a selected one is refused until it has been selected out of every DC.
TVX_EXPORT BOOL WINAPI DeleteObject(HGDIOBJ handle) {
    std::lock_guard guard(gdi_lock());
    auto object = find_object(handle);
    if (!object || object->type == OBJ_DC || object->type == OBJ_MEMDC)
        return FALSE;
    if (object->stock)
        return TRUE;
    if (object->selections > 0)
        return FALSE;
    remove_object(handle);
    return TRUE;
}

// Fonts are narrowed first, so both the size reported and the bytes copied are those of LOGFONTA.
// The other types give the same answer as in GetObjectW.
TVX_EXPORT int WINAPI GetObjectA(HGDIOBJ handle, int size, LPVOID buffer) {
    std::lock_guard guard(gdi_lock());
    auto object = find_object(handle);
    if (!object)
        return 0;
    if (auto font = find_as<FontObject>(handle)) {
        LOGFONTA a = narrow_logfont(font->logfont);
        return copy_out(&a, sizeof a, size, buffer);
    }
    return get_raster_object(*object, size, buffer);
}

TVX_EXPORT int WINAPI GetObjectW(HGDIOBJ handle, int size, LPVOID buffer) {
    std::lock_guard guard(gdi_lock());
    auto object = find_object(handle);
    if (!object)
        return 0;
    if (auto font = find_as<FontObject>(handle))
        return copy_out(&font->logfont, sizeof(LOGFONTW), size, buffer);
    return get_raster_object(*object, size, buffer);
}

// Needs no guard of its own, since the reference from find_object keeps the object alive while its
// type is read.
TVX_EXPORT DWORD WINAPI GetObjectType(HGDIOBJ handle) {
    auto object = find_object(handle);
    return object ? object->type : 0;
}

TVX_EXPORT HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_FONT:
        return dc->state.font;
    case OBJ_BITMAP:
        return dc->state.bitmap;
    case OBJ_PEN:
        return dc->state.raster.pen;
    case OBJ_BRUSH:
        return dc->state.raster.brush;
    case OBJ_PAL:
        return dc->state.raster.palette;
    default:
        return nullptr;
    }
}

} // extern "C"
