// shell32: dropping files on a window.
#pragma once

#include "win32/types.h"

extern "C" {
TVX_EXPORT void WINAPI DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFFFFFF gives the count; a null buffer gives the length of one name.
TVX_EXPORT UINT WINAPI DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size);
TVX_EXPORT BOOL WINAPI DragQueryPoint(HDROP drop, LPPOINT point);
TVX_EXPORT void WINAPI DragFinish(HDROP drop);
}
