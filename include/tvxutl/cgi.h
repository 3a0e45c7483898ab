// tvxutl's device-context layer: a record that begins with the Windows DC, and one call for each
// GDI call the suite makes through it. Each Cgi... call acts on the record's DC like the GDI
// call of its name. The drawing calls of the layer come with the raster part of GDI.
#pragma once

#include "win32/gdi32.h"
#include "win32/types.h"

// A DC of the layer. `hdc` comes first: callers read the Windows DC through the pointer.
typedef struct tagCGIDC {
    HDC hdc;
    HWND window; // the window a CgiGetDC record was made for (null for the screen)
    int kind;    // CGIDC_WINDOW, CGIDC_INFORMATION or CGIDC_MEMORY
} CGIDC, *LPCGIDC;

#define CGIDC_WINDOW 1
#define CGIDC_INFORMATION 2
#define CGIDC_MEMORY 3

extern "C" {

// Counted: each CgiInitialize wants one CgiShutdown; the count never goes below 0.
TVX_EXPORT BOOL WINAPI CgiInitialize(void);
TVX_EXPORT void WINAPI CgiShutdown(void);
// 2: metrics and font selection must be made in MM_TEXT, so callers switch a DC with a mapping
// mode to MM_TEXT around them.
TVX_EXPORT int WINAPI CgiGetCompatibilityMode(void);

// Records made here are freed by CgiDeleteDC (information contexts and memory DCs) or
// CgiReleaseDC (window DCs); null on failure.
TVX_EXPORT LPCGIDC WINAPI CgiCreateIC(LPCSTR driver, LPCSTR device, LPCSTR output,
                                      const void *init);
// A memory DC compatible with `dc` (the screen when null).
TVX_EXPORT LPCGIDC WINAPI CgiCreateCompatibleDC(LPCGIDC dc);
// CgiGetDC(0) is the screen DC.
TVX_EXPORT LPCGIDC WINAPI CgiGetDC(HWND window);
TVX_EXPORT int WINAPI CgiReleaseDC(HWND window, LPCGIDC dc);
TVX_EXPORT BOOL WINAPI CgiDeleteDC(LPCGIDC dc);
TVX_EXPORT int WINAPI CgiSaveDC(LPCGIDC dc);
TVX_EXPORT BOOL WINAPI CgiRestoreDC(LPCGIDC dc, int level);

TVX_EXPORT int WINAPI CgiGetMapMode(LPCGIDC dc);
TVX_EXPORT int WINAPI CgiSetMapMode(LPCGIDC dc, int mode);
TVX_EXPORT BOOL WINAPI CgiGetWindowExt(LPCGIDC dc, LPSIZE size);
TVX_EXPORT BOOL WINAPI CgiSetWindowExt(LPCGIDC dc, int x, int y, LPSIZE previous);
TVX_EXPORT BOOL WINAPI CgiGetViewportExt(LPCGIDC dc, LPSIZE size);
TVX_EXPORT BOOL WINAPI CgiSetViewportExt(LPCGIDC dc, int x, int y, LPSIZE previous);
TVX_EXPORT BOOL WINAPI CgiGetWindowOrg(LPCGIDC dc, LPPOINT point);
TVX_EXPORT BOOL WINAPI CgiSetWindowOrg(LPCGIDC dc, int x, int y, LPPOINT previous);
TVX_EXPORT BOOL WINAPI CgiGetViewportOrg(LPCGIDC dc, LPPOINT point);
TVX_EXPORT BOOL WINAPI CgiSetViewportOrg(LPCGIDC dc, int x, int y, LPPOINT previous);
TVX_EXPORT BOOL WINAPI CgiLPtoDP(LPCGIDC dc, LPPOINT points, int count);
TVX_EXPORT BOOL WINAPI CgiDPtoLP(LPCGIDC dc, LPPOINT points, int count);
TVX_EXPORT int WINAPI CgiGetDeviceCaps(LPCGIDC dc, int index);
TVX_EXPORT int WINAPI CgiGetClipBox(LPCGIDC dc, LPRECT rect);

// A logical height or width in device units through the mapping mode only (the world transform
// is not applied): |h × viewport extent y / window extent y| rounded half away from zero, and
// the same in x. Without a DC the length is its magnitude.
TVX_EXPORT int WINAPI CgiGetHeightDP(LPCGIDC dc, int height);
TVX_EXPORT int WINAPI CgiGetWidthDP(LPCGIDC dc, int width);

// Drawing through the layer; `source` of CgiStretchBlt is a record of the layer too.
TVX_EXPORT BOOL WINAPI CgiPatBlt(LPCGIDC dc, int x, int y, int width, int height, DWORD rop);
TVX_EXPORT BOOL WINAPI CgiStretchBlt(LPCGIDC dc, int x, int y, int width, int height,
                                     LPCGIDC source, int sx, int sy, int sourceWidth,
                                     int sourceHeight, DWORD rop);
TVX_EXPORT int WINAPI CgiStretchDIBits(LPCGIDC dc, int x, int y, int width, int height, int sx,
                                       int sy, int sourceWidth, int sourceHeight, const void *bits,
                                       const BITMAPINFO *info, UINT usage, DWORD rop);
TVX_EXPORT BOOL WINAPI CgiTextOut(LPCGIDC dc, int x, int y, LPCSTR text, int count);
TVX_EXPORT BOOL WINAPI CgiTavExtTextOut(LPCGIDC dc, int x, int y, UINT options, const RECT *rect,
                                        LPCSTR text, UINT count, const INT *dx);
TVX_EXPORT BOOL WINAPI CgiTavExtTextOutW(LPCGIDC dc, int x, int y, UINT options, const RECT *rect,
                                         LPCWSTR text, UINT count, const INT *dx);
TVX_EXPORT BOOL WINAPI CgiPolygon(LPCGIDC dc, const POINT *points, int count);
TVX_EXPORT BOOL WINAPI CgiPolyPolygon(LPCGIDC dc, const POINT *points, const INT *counts,
                                      int polygons);

} // extern "C"
