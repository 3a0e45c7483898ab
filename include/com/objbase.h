// The COM library: apartments, class objects from the registry's class keys and from
// registrations, ProgIDs, GUID strings and the task allocator. Servers are in process only.
#pragma once

#include "com/objidl.h"
#include "com/unknwn.h"

// Apartment models of CoInitializeEx.
#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_DISABLE_OLE1DDE 0x4
#define COINIT_SPEED_OVER_MEMORY 0x8

// Class contexts.
#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_REMOTE_SERVER 0x10
#define CLSCTX_INPROC (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER)

// Registration flags of CoRegisterClassObject.
#define REGCLS_SINGLEUSE 0
#define REGCLS_MULTIPLEUSE 1
#define REGCLS_MULTI_SEPARATE 2
#define REGCLS_SUSPENDED 4

// Errors.
#define RPC_E_CHANGED_MODE ((HRESULT)0x80010106L)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110L)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111L)
#define REGDB_E_READREGDB ((HRESULT)0x80040150L)
#define REGDB_E_WRITEREGDB ((HRESULT)0x80040151L)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154L)
#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0L)
#define CO_E_CLASSSTRING ((HRESULT)0x800401F3L)
#define CO_E_DLLNOTFOUND ((HRESULT)0x800401F8L)
#define CO_E_ERRORINDLL ((HRESULT)0x800401F9L)
#define CO_E_OBJNOTREG ((HRESULT)0x800401FBL)

// The length of a GUID's string form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with its zero.
#define CHARS_IN_GUID 39

typedef struct _COSERVERINFO COSERVERINFO;

// A server's exports, as CoGetClassObject and CoFreeUnusedLibraries call them.
typedef HRESULT(WINAPI *LPFNGETCLASSOBJECT)(REFCLSID, REFIID, LPVOID *);
typedef HRESULT(WINAPI *LPFNCANUNLOADNOW)(void);

extern "C" {
// Enters the calling thread into an apartment: S_OK the first time, S_FALSE when it is already
// in one of that model (each success wants its CoUninitialize), RPC_E_CHANGED_MODE when it is
// in one of the other model (nothing to balance). `reserved` must be null.
TVX_EXPORT HRESULT WINAPI CoInitializeEx(LPVOID reserved, DWORD coInit);
// CoInitializeEx for an apartment-threaded (single-threaded) apartment.
TVX_EXPORT HRESULT WINAPI CoInitialize(LPVOID reserved);
// Balances one successful CoInitialize(Ex) of the calling thread; does nothing beyond them.
TVX_EXPORT void WINAPI CoUninitialize(void);

// A class object: first the registrations of CoRegisterClassObject, then the registry's
// HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32, whose module is loaded (and kept loaded until
// CoFreeUnusedLibraries finds it unused) and asked through its DllGetClassObject. A context
// without CLSCTX_INPROC_SERVER gives REGDB_E_CLASSNOTREG; a thread outside every apartment
// CO_E_NOTINITIALIZED; a module that does not load CO_E_DLLNOTFOUND, one without the export
// CO_E_ERRORINDLL.
TVX_EXPORT HRESULT WINAPI CoGetClassObject(REFCLSID clsid, DWORD context, COSERVERINFO *server,
                                           REFIID riid, LPVOID *object);
// An object through its class object's IClassFactory::CreateInstance.
TVX_EXPORT HRESULT WINAPI CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context,
                                           REFIID riid, LPVOID *object);
// Makes a class object available to CoGetClassObject (with a reference added) until revoked;
// `cookie` receives the registration's number.
TVX_EXPORT HRESULT WINAPI CoRegisterClassObject(REFCLSID clsid, LPUNKNOWN object, DWORD context,
                                                DWORD flags, LPDWORD cookie);
// Ends a registration and releases its class object; CO_E_OBJNOTREG for an unknown cookie.
TVX_EXPORT HRESULT WINAPI CoRevokeClassObject(DWORD cookie);
// Asks each module that CoGetClassObject loaded through its DllCanUnloadNow and frees those that
// answer S_OK. A module without the export stays loaded.
TVX_EXPORT void WINAPI CoFreeUnusedLibraries(void);

// The class id of a ProgID: HKEY_CLASSES_ROOT\<progid>\CurVer is followed to the current
// version's ProgID, whose CLSID subkey holds it. CO_E_CLASSSTRING for an unknown ProgID.
TVX_EXPORT HRESULT WINAPI CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid);
// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hex digits of either case).
TVX_EXPORT HRESULT WINAPI CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
TVX_EXPORT HRESULT WINAPI IIDFromString(LPCOLESTR text, LPIID iid);
// Writes the braced upper-case form; returns the characters written with the zero, or 0 when
// `size` is below CHARS_IN_GUID.
TVX_EXPORT int WINAPI StringFromGUID2(REFGUID guid, LPOLESTR out, int size);
// The braced form in a block of the task allocator, which the caller frees.
TVX_EXPORT HRESULT WINAPI StringFromCLSID(REFCLSID clsid, LPOLESTR *out);

// The task allocator. Allocations fail (null) under TVX_FAULT_HEAP_ALLOC; freeing null does
// nothing.
TVX_EXPORT LPVOID WINAPI CoTaskMemAlloc(SIZE_T bytes);
TVX_EXPORT LPVOID WINAPI CoTaskMemRealloc(LPVOID block, SIZE_T bytes);
TVX_EXPORT void WINAPI CoTaskMemFree(LPVOID block);

// The platform's count of live COM objects (tests read it through tvxplat/com_testing.h): the
// platform's own BSTRs, SAFEARRAYs, type libraries, type information and class registrations
// count themselves; objects of the ATL-like layer report their birth (+1) and end (-1) here.
TVX_EXPORT void WINAPI TvxComTrackObject(LONG change);
}
