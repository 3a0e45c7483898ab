// The framework's OLE drag-and-drop classes as the suite uses them: a data source that runs a
// drag, and the drop source that watches it.
#pragma once

#include "win32/types.h"

typedef DWORD DROPEFFECT;
#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4

// Watches a drag; its state says whether the pointer still drags after the drop (a drag that
// came back into its own window).
class TVX_EXPORT_CLASS COleDropSource {
public:
    COleDropSource();
    virtual ~COleDropSource();
    virtual int IsDragActive();             // the state
    virtual void SetDragActive(int active); // sets it

    int dragActive = 0;
};

// What a drag offers. DoDragDrop runs the drag until the drop and returns the effect the target
// chose among `effects` (DROPEFFECT_NONE when it was cancelled).
class TVX_EXPORT_CLASS COleDataSource {
public:
    COleDataSource();
    virtual ~COleDataSource();
    DROPEFFECT DoDragDrop(DWORD effects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          const RECT *startRect = nullptr, COleDropSource *dropSource = nullptr);
};
