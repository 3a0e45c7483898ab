// A font made from a LOGFONT and selected into a DC for the length of a scope: the DC gets its
// previous font back and the font is deleted at the end.
#pragma once

#include "win32/gdi32.h"

class SelectedFont {
public:
    SelectedFont(HDC dc, const LOGFONTA &logfont) : dc_(dc), font_(CreateFontIndirectA(&logfont)) {
        if (font_)
            previous_ = SelectObject(dc_, font_);
        if (previous_ == HGDI_ERROR)
            previous_ = nullptr;
    }
    ~SelectedFont() {
        if (previous_)
            SelectObject(dc_, previous_);
        if (font_)
            DeleteObject(font_);
    }
    SelectedFont(const SelectedFont &) = delete;
    SelectedFont &operator=(const SelectedFont &) = delete;
    bool selected() const { return previous_ != nullptr; }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ previous_ = nullptr;
};
