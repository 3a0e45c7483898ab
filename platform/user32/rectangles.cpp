// Rectangle tests of user32.
#include "win32/winuser.h"

extern "C" {

// Left and top edges inside, right and bottom outside.
TVX_EXPORT BOOL WINAPI PtInRect(const RECT *rect, POINT point) {
    if (!rect)
        return FALSE;
    return point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
           point.y < rect->bottom;
}

} // extern "C"
