// The COM tests' view of the sample server: a fixture that registers it as an installer would,
// and the server's own state.
#pragma once

#include "com_test.h"
#include "sample_server.h"
#include "win32/kernel32.h"

namespace tvx::testing {

class SampleServerTest : public ComTest {
protected:
    // Registers the sample server: its class id with its module path, "Tvx.Sample.1" naming the
    // class id and "Tvx.Sample" naming that version.
    static void register_sample_server(const std::string &path = COM_SAMPLE_SERVER) {
        set_class_key("CLSID\\{6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E02}", "Sample Class");
        set_class_key("CLSID\\{6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E02}\\InprocServer32", path);
        set_class_key("Tvx.Sample.1\\CLSID", "{6B0F8A10-3C1E-4D7A-9E21-5A1C0B7D3E02}");
        set_class_key("Tvx.Sample\\CurVer", "Tvx.Sample.1");
    }

    // The sample server's own state: factories made, objects and locks held.
    struct ServerState {
        LONG factoriesMade = 0, objects = 0, locks = 0;
    };
    static ServerState sample_server_state() {
        ServerState state;
        HMODULE module = GetModuleHandleA(COM_SAMPLE_SERVER);
        auto query = reinterpret_cast<SampleServerStateFunction>(
            reinterpret_cast<void *>(GetProcAddress(module, "SampleServerState")));
        if (query)
            query(&state.factoriesMade, &state.objects, &state.locks);
        return state;
    }
    static bool sample_server_loaded() { return GetModuleHandleA(COM_SAMPLE_SERVER) != nullptr; }
};

} // namespace tvx::testing
