// pickwell's exported entries: the factories of its two pick tools. The module has no component
// object; the host makes the tools through these.
#include <new>

#include "mask_pick_tool.h"
#include "object_pick_tool.h"

extern "C" {

// A new mask pick tool, or null when out of memory; the host owns it.
TVX_EXPORT CMaskPickwell *CreateMaskPickwell() {
    return new (std::nothrow) CMaskPickwell;
}

// A new object pick tool, or null when out of memory; the host owns it.
TVX_EXPORT CObjectPickwell *CreateObjectPickwell() {
    return new (std::nothrow) CObjectPickwell;
}

} // extern "C"
