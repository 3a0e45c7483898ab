// The four functions through which the PDF engine reports while it publishes. The engine gets
// the component as their context; each passes its report to the host document as a notification
// whose argument is a VARIANT array.
#pragma once

#include <cstdint>

#include "win32/types.h"

namespace pdflane {

// Notify(0, [VT_I4 a, VT_I4 b, VT_BOOL flag]) to `object`.
void WINAPI OnEngineEvent(void *context, void *object, int a, int b, int16_t flag);
// Notify(4, [VT_I4 a, b, c, d, e]) to `object`; 1, or 0 when context or object is null.
int WINAPI OnEngineEvent2(void *context, void *object, int a, int b, int c, int d, int e);
// The object count of page `pageNumber` (1-based) of `object`'s page list; 0 when the entry is
// missing or not of the expected types.
int WINAPI GetPageObjectCount(void *context, void *object, int pageNumber, int reserved);
// Notify(2, [VT_I2 percent, VT_BSTR "", VT_BOOL 0]) to the host's active document; the VT_BOOL
// that the host leaves in element 2 (sign-extended), else 0.
int WINAPI ReportProgress(void *context, int percent);

} // namespace pdflane
