// Test control of the framework's drag and drop: what the next drags end with.
#pragma once

#include "win32/types.h"

extern "C" {
// Every later COleDataSource::DoDragDrop returns `effect` (kept to the effects the source
// offered) and leaves its drop source's state at `stillDragging`.
TVX_EXPORT void TvxMfcScriptDrop(DWORD effect, int stillDragging);
// How many drags ran in the process.
TVX_EXPORT int TvxMfcDragCount(void);
}
