// GDI objects selected into a DC for the length of a scope: the DC gets its previous object back
// and the object is deleted at the end.
#pragma once

#include "win32/gdi32.h"

class SelectedObject {
public:
    // Takes `owned` (null when making it failed) and selects it into `dc`.
    SelectedObject(HDC dc, HGDIOBJ owned) : dc_(dc), object_(owned) {
        if (!object_)
            return;
        HGDIOBJ old = SelectObject(dc_, object_);
        previous_ = old == HGDI_ERROR ? nullptr : old;
    }
    ~SelectedObject() {
        if (previous_)
            SelectObject(dc_, previous_);
        if (object_)
            DeleteObject(object_);
    }
    SelectedObject(const SelectedObject &) = delete;
    SelectedObject &operator=(const SelectedObject &) = delete;
    bool selected() const { return previous_ != nullptr; }
    HGDIOBJ get() const { return object_; }

private:
    HDC dc_;
    HGDIOBJ object_;
    HGDIOBJ previous_ = nullptr;
};

// A font made from a LOGFONT and selected.
class SelectedFont : public SelectedObject {
public:
    SelectedFont(HDC dc, const LOGFONTA &logfont)
        : SelectedObject(dc, CreateFontIndirectA(&logfont)) {}
};
