// The drawing bracket of the path tool: wherever it draws outside OnDraw, a device context of
// the view's window is attached to the tool's drawing record for the time of the drawing.
#pragma once

#include "hosts/app_services.h"
#include "win32/winuser.h"

namespace nodix {

// A device context of the view's window attached to the tool's drawing record for as long as
// it lives.
class DrawingBracket {
public:
    DrawingBracket(IBzlAppServices *services, CRV_DRAWINGINFO *info, HWND window)
        : services_(services), info_(info), window_(window), dc_(GetDC(window)) {
        services_->SetDrawingDC(info_, dc_);
    }
    ~DrawingBracket() {
        services_->SetDrawingDC(info_, nullptr);
        if (dc_)
            ReleaseDC(window_, dc_);
    }
    DrawingBracket(const DrawingBracket &) = delete;
    DrawingBracket &operator=(const DrawingBracket &) = delete;
    HDC dc() const { return dc_; }

private:
    IBzlAppServices *services_;
    CRV_DRAWINGINFO *info_;
    HWND window_;
    HDC dc_;
};

} // namespace nodix
