// tvxutl user-interface services without windows: the list bitmap cache, the wait cursor, the
// fatal-error report and the help file's name.
#pragma once

#include "win32/types.h"

extern "C" {

// Starts a bitmap cache over bitmap resources 1 and 2 of `module`; its handle (above 0), or 0
// when the module lacks either bitmap or one is no valid device-independent bitmap.
TVX_EXPORT int WINAPI BMBInit(HINSTANCE module);
// Ends a cache; FALSE for a handle that is not live.
TVX_EXPORT BOOL WINAPI BMBShutdown(int handle);

// Draws a list entry into `rect`: the background (the highlight colour when selected), the cell
// (cellX, cellY, cellWidth, cellHeight) of the first bitmap of cache `bitmapCache` at the left,
// vertically centred, and `text` (at most 255 characters read) after it, grey when disabled.
// FALSE for a null DC or rectangle; a missing cache or a cell outside its bitmap leaves the
// cell's place empty.
TVX_EXPORT BOOL WINAPI UTLDrawLBItemBitmapsAndText(HDC dc, int bitmapCache, int cellX, int cellY,
                                                   int cellWidth, int cellHeight, LPCSTR text,
                                                   const RECT *rect, BOOL selected, BOOL disabled);
// The same with the first `hilitedChars` characters of the text (0 to its length) standing out:
// in the highlight colours on an unselected entry, in the window colours on a selected one.
TVX_EXPORT BOOL WINAPI UTLDrawLBItemBitmapsAndTextPartHilited(HDC dc, int bitmapCache, int cellX,
                                                              int cellY, int cellWidth,
                                                              int cellHeight, LPCSTR text,
                                                              const RECT *rect, BOOL selected,
                                                              BOOL disabled, int hilitedChars);

// Shows the wait cursor; the calls nest, and the last reset brings the normal cursor back.
TVX_EXPORT void WINAPI UICUR_SetWaitCursor(void);
TVX_EXPORT void WINAPI UICUR_ResetWaitCursor(void);

// Reports a fatal error of a source unit at a line: the report is kept and shown in a stop box
// captioned with `moduleText`. `flags` is kept with the report.
TVX_EXPORT void WINAPI UIMSG_FatalError(int code, LPCSTR unit, int line, LPCSTR moduleText,
                                        int flags);

// The path of the suite's help file, as the folder getters write it (the file need not exist).
TVX_EXPORT int WINAPI UTLGetHelpFileName(LPSTR buffer, int size);

} // extern "C"
