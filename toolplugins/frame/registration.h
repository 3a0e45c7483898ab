// Self-registration of a plug-in component: the host finds it under the component list and its
// module through the class id.
#pragma once

#include "win32/types.h"

namespace toolframe {

struct Registration {
    const char *progId;         // the key name under the component list
    const char *classId;        // "{...}"
    const char *displayName;    // the class id key's default value
    const char *hostId;         // "1" for the bitmap editor
    bool nameUnderComponentKey; // the display name is also the component key's default value
};

// Writes the component's keys for the module:
//   HKLM\Software\TAVIX\MasterComponentList\<progId>: "CLSID", "HostID" (and the display name)
//   HKCR\CLSID\<classId>: the display name; its "InprocServer32": the module's path.
// 1 on success, 0 at the first failure (then the later keys are not written). Every key it opens
// is closed again; a module path that fills the 512-character buffer counts as a failure.
int RegisterComponent(HINSTANCE module, const Registration &registration);

} // namespace toolframe
