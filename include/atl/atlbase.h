// The ATL-like layer's base: thread models and critical sections, the smart holders CComPtr,
// CComBSTR and CComVariant, and the server module CComModule with its object map.
//
// A server defines its module and object map once:
//   CComModule _Module;
//   BEGIN_OBJECT_MAP(ObjectMap) OBJECT_ENTRY(CLSID_Thing, CThing) END_OBJECT_MAP()
// calls _Module.Init(ObjectMap, instance, &LIBID_Thing) on process attach and _Module.Term() on
// detach, and answers its exports through _Module (GetClassObject, GetLockCount,
// RegisterServer, UnregisterServer).
#pragma once

#include <new>
#include <utility>

#include "atl/atlconv.h"
#include "atl/registrar.h"
#include "com/objbase.h"
#include "com/oleauto.h"
#include "win32/kernel32.h"

// ---- thread models

class CComCriticalSection {
public:
    void Init() { InitializeCriticalSection(&m_sec); }
    void Term() { DeleteCriticalSection(&m_sec); }
    void Lock() { EnterCriticalSection(&m_sec); }
    void Unlock() { LeaveCriticalSection(&m_sec); }
    CRITICAL_SECTION m_sec{};
};

class CComAutoCriticalSection : public CComCriticalSection {
public:
    CComAutoCriticalSection() { Init(); }
    ~CComAutoCriticalSection() { Term(); }
    CComAutoCriticalSection(const CComAutoCriticalSection &) = delete;
    CComAutoCriticalSection &operator=(const CComAutoCriticalSection &) = delete;
};

class CComFakeCriticalSection {
public:
    void Init() {}
    void Term() {}
    void Lock() {}
    void Unlock() {}
};

class CComSingleThreadModel {
public:
    static ULONG WINAPI Increment(LONG *p) { return ULONG(++*p); }
    static ULONG WINAPI Decrement(LONG *p) { return ULONG(--*p); }
    typedef CComFakeCriticalSection AutoCriticalSection;
    typedef CComFakeCriticalSection CriticalSection;
    typedef CComSingleThreadModel ThreadModelNoCS;
};

class CComMultiThreadModel {
public:
    static ULONG WINAPI Increment(LONG *p) { return ULONG(InterlockedIncrement(p)); }
    static ULONG WINAPI Decrement(LONG *p) { return ULONG(InterlockedDecrement(p)); }
    typedef CComAutoCriticalSection AutoCriticalSection;
    typedef CComCriticalSection CriticalSection;
    typedef CComMultiThreadModel ThreadModelNoCS;
};

// Objects are apartment-threaded; class factories may be reached from any thread.
typedef CComSingleThreadModel CComObjectThreadModel;
typedef CComMultiThreadModel CComGlobalsThreadModel;

// ---- holders

// An interface pointer that holds one reference.
template <class T> class CComPtr {
public:
    CComPtr() = default;
    CComPtr(T *p) : p(p) {
        if (p)
            p->AddRef();
    }
    CComPtr(const CComPtr &other) : CComPtr(other.p) {}
    CComPtr(CComPtr &&other) noexcept : p(std::exchange(other.p, nullptr)) {}
    CComPtr &operator=(CComPtr other) noexcept {
        std::swap(p, other.p);
        return *this;
    }
    ~CComPtr() { Release(); }

    void Release() {
        if (p)
            std::exchange(p, nullptr)->Release();
    }
    operator T *() const { return p; }
    T *operator->() const { return p; }
    // For an out parameter; the pointer must be empty.
    T **operator&() { return &p; }
    void Attach(T *other) {
        Release();
        p = other;
    }
    T *Detach() { return std::exchange(p, nullptr); }
    template <class Q> HRESULT QueryInterface(REFIID iid, Q **out) const {
        return p->QueryInterface(iid, reinterpret_cast<void **>(out));
    }

    T *p = nullptr;
};

// A BSTR that frees itself. From ANSI text it converts from code page 1252.
class CComBSTR {
public:
    CComBSTR() = default;
    CComBSTR(LPCOLESTR text) : m_str(SysAllocString(text)) {}
    CComBSTR(int length, LPCOLESTR text) : m_str(SysAllocStringLen(text, UINT(length))) {}
    CComBSTR(LPCSTR text) : CComBSTR(CA2W(text)) {}
    CComBSTR(int length, LPCSTR text) {
        CA2W wide(text, size_t(length));
        m_str = SysAllocStringLen(wide, UINT(wide.length()));
    }
    CComBSTR(const CComBSTR &other) : m_str(other.Copy()) {}
    CComBSTR(CComBSTR &&other) noexcept : m_str(std::exchange(other.m_str, nullptr)) {}
    CComBSTR &operator=(CComBSTR other) noexcept {
        std::swap(m_str, other.m_str);
        return *this;
    }
    ~CComBSTR() { SysFreeString(m_str); }

    operator BSTR() const { return m_str; }
    // For an out parameter; the string must be empty.
    BSTR *operator&() { return &m_str; }
    UINT Length() const { return SysStringLen(m_str); }
    BSTR Copy() const {
        return m_str
                   ? SysAllocStringByteLen(reinterpret_cast<LPCSTR>(m_str), SysStringByteLen(m_str))
                   : nullptr;
    }
    HRESULT CopyTo(BSTR *out) const {
        if (!out)
            return E_POINTER;
        *out = Copy();
        return *out || !m_str ? S_OK : E_OUTOFMEMORY;
    }
    void Attach(BSTR text) {
        SysFreeString(m_str);
        m_str = text;
    }
    BSTR Detach() { return std::exchange(m_str, nullptr); }
    void Empty() { Attach(nullptr); }

    BSTR m_str = nullptr;
};

// A VARIANT that clears itself.
class CComVariant : public VARIANT {
public:
    CComVariant() { VariantInit(this); }
    CComVariant(LONG value) : CComVariant() {
        vt = VT_I4;
        lVal = value;
    }
    CComVariant(bool value) : CComVariant() {
        vt = VT_BOOL;
        boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    }
    CComVariant(double value) : CComVariant() {
        vt = VT_R8;
        dblVal = value;
    }
    CComVariant(LPCOLESTR text) : CComVariant() {
        vt = VT_BSTR;
        bstrVal = SysAllocString(text);
    }
    CComVariant(const VARIANT &other) : CComVariant() { VariantCopy(this, &other); }
    CComVariant(const CComVariant &other) : CComVariant() { VariantCopy(this, &other); }
    CComVariant &operator=(const CComVariant &other) {
        VariantCopy(this, &other);
        return *this;
    }
    ~CComVariant() { VariantClear(this); }

    HRESULT Clear() { return VariantClear(this); }
    HRESULT Copy(const VARIANT *from) { return VariantCopy(this, from); }
    HRESULT ChangeType(VARTYPE type, const VARIANT *from = nullptr) {
        return VariantChangeType(this, from ? from : this, 0, type);
    }
};

// ---- the server module

struct AtlTermFuncNode;
typedef void(WINAPI AtlTermFunc)(DWORD_PTR data);
// Makes an object (or, for a class-factory creator, a class factory handed `pv`, the object
// creator) and answers `riid` from it.
typedef HRESULT(WINAPI AtlCreatorFunc)(void *pv, REFIID riid, LPVOID *object);
typedef HRESULT(WINAPI AtlUpdateRegistryFunc)(BOOL registering);
typedef LPCSTR(WINAPI AtlDescriptionFunc)();
typedef void(WINAPI AtlObjectMainFunc)(bool starting);

// One class of a module: made through its class factory, which the module makes once, under
// its lock, on the first request, and keeps until the module ends.
struct AtlObjectMapEntry {
    const CLSID *pclsid; // null ends the map
    AtlUpdateRegistryFunc *pfnUpdateRegistry;
    AtlCreatorFunc *pfnGetClassObject;
    AtlCreatorFunc *pfnCreateInstance;
    IUnknown *pCF;
    DWORD dwRegister;
    AtlDescriptionFunc *pfnGetObjectDescription;
    AtlObjectMainFunc *pfnObjectMain;
};

// A module's state, kept by the module itself (each server has its own).
struct AtlModuleData {
    UINT cbSize;
    HINSTANCE m_hInst;
    HINSTANCE m_hInstResource;
    HINSTANCE m_hInstTypeLib;
    AtlObjectMapEntry *m_pObjMap;
    LONG m_nLockCnt; // live objects and server locks
    const GUID *m_plibid;
    CRITICAL_SECTION m_csTypeInfoHolder; // loading of cached type information
    CRITICAL_SECTION m_csObjMap;         // making of class factories
    AtlTermFuncNode *m_pTermFuncs;       // run newest first when the module ends
};

extern "C" {
// Sets up the module: its instance (also for resources and the type library), its object map
// and library id, its locks; each class's ObjectMain(true). E_INVALIDARG for a wrong cbSize.
TVX_EXPORT HRESULT WINAPI AtlModuleInit(AtlModuleData *module, AtlObjectMapEntry *map,
                                        HINSTANCE instance, const GUID *libid);
// Releases the cached class factories, calls ObjectMain(false), runs the termination list
// (newest first) and deletes the locks.
TVX_EXPORT HRESULT WINAPI AtlModuleTerm(AtlModuleData *module);
// The class factory of a class of the map (made once and cached) answering `riid`;
// CLASS_E_CLASSNOTAVAILABLE for a class the map lacks.
TVX_EXPORT HRESULT WINAPI AtlModuleGetClassObject(AtlModuleData *module, REFCLSID clsid,
                                                  REFIID riid, LPVOID *object);
// Each class's (or only `clsid`'s) UpdateRegistry(TRUE), then with `typeLibrary` the module's
// type library; stops at the first failure.
TVX_EXPORT HRESULT WINAPI AtlModuleRegisterServer(AtlModuleData *module, BOOL typeLibrary,
                                                  const CLSID *clsid);
// Each class's UpdateRegistry(FALSE), then with `typeLibrary` UnRegisterTypeLib, looked up in
// "oleaut32.dll".
TVX_EXPORT HRESULT WINAPI AtlModuleUnregisterServer(AtlModuleData *module, BOOL typeLibrary,
                                                    const CLSID *clsid);
// Runs the module's "REGISTRY" script `id` through the registrar, with %MODULE% = the module's
// file path, every single quote doubled, then the caller's replacements (may be null).
TVX_EXPORT HRESULT WINAPI AtlModuleUpdateRegistryFromResource(
    AtlModuleData *module, UINT id, BOOL registering, const AtlRegistrarReplacement *replacements);
// The type library of the module's file ("\<index>" appended when given).
TVX_EXPORT HRESULT WINAPI AtlModuleLoadTypeLib(AtlModuleData *module, LPCOLESTR index, BSTR *path,
                                               ITypeLib **library);
// RegisterTypeLib of that library with its path and the module's folder as help folder.
TVX_EXPORT HRESULT WINAPI AtlModuleRegisterTypeLib(AtlModuleData *module, LPCOLESTR index);
// UnRegisterTypeLib, looked up at run time in "oleaut32.dll", of that library's version,
// locale and system.
TVX_EXPORT HRESULT WINAPI AtlModuleUnRegisterTypeLib(AtlModuleData *module, LPCOLESTR index);
// Adds a function to the termination list.
TVX_EXPORT HRESULT WINAPI AtlModuleAddTermFunc(AtlModuleData *module, AtlTermFunc *function,
                                               DWORD_PTR data);
}

class CComModule : public AtlModuleData {
public:
    CComModule() : AtlModuleData{} {}
    CComModule(const CComModule &) = delete;
    CComModule &operator=(const CComModule &) = delete;

    HRESULT Init(AtlObjectMapEntry *map, HINSTANCE instance, const GUID *libid = nullptr) {
        cbSize = sizeof(AtlModuleData);
        return AtlModuleInit(this, map, instance, libid);
    }
    void Term() { AtlModuleTerm(this); }

    LONG Lock() { return InterlockedIncrement(&m_nLockCnt); }
    LONG Unlock() { return InterlockedDecrement(&m_nLockCnt); }
    LONG GetLockCount() const { return m_nLockCnt; }

    HINSTANCE GetModuleInstance() const { return m_hInst; }
    HINSTANCE GetResourceInstance() const { return m_hInstResource; }
    HINSTANCE GetTypeLibInstance() const { return m_hInstTypeLib; }

    HRESULT AddTermFunc(AtlTermFunc *function, DWORD_PTR data) {
        return AtlModuleAddTermFunc(this, function, data);
    }
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, LPVOID *object) {
        return AtlModuleGetClassObject(this, clsid, riid, object);
    }
    HRESULT RegisterServer(BOOL typeLibrary = FALSE, const CLSID *clsid = nullptr) {
        return AtlModuleRegisterServer(this, typeLibrary, clsid);
    }
    HRESULT UnregisterServer(BOOL typeLibrary = FALSE, const CLSID *clsid = nullptr) {
        return AtlModuleUnregisterServer(this, typeLibrary, clsid);
    }
    HRESULT UpdateRegistryFromResource(UINT id, BOOL registering,
                                       const AtlRegistrarReplacement *replacements = nullptr) {
        return AtlModuleUpdateRegistryFromResource(this, id, registering, replacements);
    }
    HRESULT RegisterTypeLib() { return AtlModuleRegisterTypeLib(this, nullptr); }
    HRESULT UnRegisterTypeLib() { return AtlModuleUnRegisterTypeLib(this, nullptr); }
};

// The server's module, defined once by each server (and by a program that builds objects of
// this layer).
extern CComModule _Module;

#define BEGIN_OBJECT_MAP(x) static AtlObjectMapEntry x[] = {
#define OBJECT_ENTRY(clsid, x)                                                                     \
    {&clsid,                                                                                       \
     x::UpdateRegistry,                                                                            \
     x::_ClassFactoryCreatorClass::CreateInstance,                                                 \
     x::_CreatorClass::CreateInstance,                                                             \
     nullptr,                                                                                      \
     0,                                                                                            \
     x::GetObjectDescription,                                                                      \
     x::ObjectMain},
#define END_OBJECT_MAP()                                                                           \
    { nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr }                           \
    }                                                                                              \
    ;
