// The ATL tests' view of the ATL sample server: its exports called as an installer calls them,
// whether it is loaded, and the registry keys around the ones it writes.
#pragma once

#include <string>

#include "atl_sample_server.h"
#include "tests/platform/com/com_test.h"
#include "win32/kernel32.h"

namespace tvx::testing {

class AtlServerTest : public ComTest {
protected:
    // Loads a server module, calls one of its HRESULT exports and frees it again.
    static HRESULT call_export(const char *name, const std::string &module = ATL_SAMPLE_SERVER) {
        return call_module_export(module, name);
    }
    static HRESULT register_server() { return call_export("DllRegisterServer"); }
    static HRESULT unregister_server() { return call_export("DllUnregisterServer"); }
    static bool server_loaded() { return GetModuleHandleA(ATL_SAMPLE_SERVER) != nullptr; }

    // What a machine already has around the keys the server writes.
    static void lay_out_machine() {
        set_class_key("CLSID\\{00000300-0000-0000-C000-000000000046}", "StdOleLink");
        set_class_key("TypeLib\\{00020430-0000-0000-C000-000000000046}\\2.0", "OLE Automation");
        set_class_key("Interface\\{00020400-0000-0000-C000-000000000046}", "IDispatch");
    }
    static std::string machine_dump() {
        std::string dump;
        for (const char *key :
             {"CLSID", "TypeLib", "Interface", "Tvx.AtlSample", "Tvx.AtlSample.1"})
            dump += registry_dump(HKEY_CLASSES_ROOT, key);
        return dump;
    }
};

} // namespace tvx::testing
