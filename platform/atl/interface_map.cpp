// Interface queries through an object's interface map.
#include "atl/atlcom.h"

extern "C" {

TVX_EXPORT HRESULT WINAPI AtlInternalQueryInterface(void *object,
                                                    const AtlInterfaceMapEntry *entries, REFIID iid,
                                                    void **answer) {
    if (!answer)
        return E_POINTER;
    *answer = nullptr;
    if (!object || !entries || !entries[0].cast)
        return E_INVALIDARG;
    for (const AtlInterfaceMapEntry *entry = entries; entry->cast; ++entry) {
        // The first entry is also the object's identity, its IUnknown.
        bool identity = entry == entries && iid == IID_IUnknown;
        if (!identity && *entry->piid != iid)
            continue;
        auto *found = static_cast<IUnknown *>(entry->cast(object));
        found->AddRef();
        *answer = found;
        return S_OK;
    }
    return E_NOINTERFACE;
}

} // extern "C"
