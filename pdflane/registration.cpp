// pdflane's own registration as a component of the drawing host.
#include "pdflane/registration.h"

#include <string>

#include "hosts/component.h"
#include "win32/advapi32.h"

namespace pdflane {
namespace {

// Deletes a key without subkeys; true when it is gone, whether or not it was there.
bool remove_key(HKEY root, const std::string &path) {
    LONG error = RegDeleteKeyA(root, path.c_str());
    return error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND;
}

} // namespace

int RegisterMasterComponent(HINSTANCE instance) {
    return toolframe::RegisterComponent(instance, kComponentRegistration);
}

int UnregisterMasterComponent() {
    const std::string classKey = std::string("CLSID\\") + kComponentClassId;
    bool removed = remove_key(HKEY_LOCAL_MACHINE, std::string(TAVIX_COMPONENT_LIST_KEY) + "\\" +
                                                      kComponentRegistration.progId);
    removed = remove_key(HKEY_CLASSES_ROOT, classKey + "\\InprocServer32") && removed;
    removed = remove_key(HKEY_CLASSES_ROOT, classKey) && removed;
    return removed ? 1 : 0;
}

} // namespace pdflane
