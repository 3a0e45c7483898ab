// Apartments: each thread enters one model (apartment or multithreaded) through balanced
// CoInitialize(Ex) and CoUninitialize calls, counted per thread.
#include "com/objbase.h"
#include "com_internal.h"

namespace tvx::com {
namespace {

struct Apartment {
    int entries = 0; // successful initialisations not yet balanced
    bool apartmentThreaded = false;
};

thread_local Apartment t_apartment;

} // namespace

bool in_apartment() {
    return t_apartment.entries > 0;
}

} // namespace tvx::com

using tvx::com::t_apartment;

extern "C" {

TVX_EXPORT HRESULT WINAPI CoInitializeEx(LPVOID reserved, DWORD coInit) {
    if (reserved)
        return E_INVALIDARG;
    bool apartmentThreaded = (coInit & COINIT_APARTMENTTHREADED) != 0;
    if (t_apartment.entries == 0) {
        t_apartment = {1, apartmentThreaded};
        return S_OK;
    }
    if (t_apartment.apartmentThreaded != apartmentThreaded)
        return RPC_E_CHANGED_MODE;
    ++t_apartment.entries;
    return S_FALSE;
}

TVX_EXPORT HRESULT WINAPI CoInitialize(LPVOID reserved) {
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

TVX_EXPORT void WINAPI CoUninitialize(void) {
    if (t_apartment.entries > 0)
        --t_apartment.entries;
}

} // extern "C"
