// The ATL sample server: two classes in the object map (AtlSample, aggregatable, with a dual
// interface answered through the module's type library; AtlPlain, not aggregatable), and the
// server exports over the module.
#include "atl/atlbase.h"

// Builds an in-process COM server from two classes listed in an object map. DllMain hands the map,
// the instance and the type library id to the module on loading, and the exported functions pass
// their work on to that module. Its lock count decides whether the library may be unloaded.
CComModule _Module;

#include "atl/atlcom.h"
#include "atl_sample_server.h"

namespace {

// IDispatchImpl answers IDispatch calls from the type library named here, the same id that DllMain
// gives to the module.
class CAtlSample : public CComObjectRootEx<CComSingleThreadModel>,
                   public CComCoClass<CAtlSample, &CLSID_AtlSample>,
                   public IDispatchImpl<IAtlSample, &IID_IAtlSample, &LIBID_AtlSampleLibrary>,
                   public IAtlExtra {
public:
    DECLARE_REGISTRY_RESOURCEID(101)

    BEGIN_COM_MAP(CAtlSample)
    COM_INTERFACE_ENTRY(IAtlSample)
    COM_INTERFACE_ENTRY(IDispatch)
    COM_INTERFACE_ENTRY(IAtlExtra)
    END_COM_MAP()

    STDMETHOD(put_Label)(BSTR label) override {
        // Copies by stored length, so zeros inside the label survive. A null BSTR has length 0.
        label_ = CComBSTR(int(SysStringLen(label)), label);
        return S_OK;
    }
    // CopyTo returns a new string, which the caller must free.
    STDMETHOD(get_Label)(BSTR *label) override { return label_.CopyTo(label); }
    STDMETHOD(Add)(LONG a, LONG b, LONG *sum) override {
        *sum = a + b;
        return S_OK;
    }
    STDMETHOD(Twice)(LONG value, LONG *result) override {
        *result = 2 * value;
        return S_OK;
    }

private:
    CComBSTR label_;
};

// Offers the same interface as CAtlSample but refuses an outer object. Twice(4) gives 12 here and
// 8 there.
class CAtlPlain : public CComObjectRootEx<CComSingleThreadModel>,
                  public CComCoClass<CAtlPlain, &CLSID_AtlPlain>,
                  public IAtlExtra {
public:
    DECLARE_REGISTRY_RESOURCEID(102)
    DECLARE_NOT_AGGREGATABLE(CAtlPlain)

    BEGIN_COM_MAP(CAtlPlain)
    COM_INTERFACE_ENTRY(IAtlExtra)
    END_COM_MAP()

    STDMETHOD(Twice)(LONG value, LONG *result) override {
        *result = 3 * value; // not twice: tells the classes apart
        return S_OK;
    }
};

BEGIN_OBJECT_MAP(ObjectMap)
OBJECT_ENTRY(CLSID_AtlSample, CAtlSample)
OBJECT_ENTRY(CLSID_AtlPlain, CAtlPlain)
END_OBJECT_MAP()

} // namespace

extern "C" {

TVX_EXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    // Returning FALSE when Init fails makes the load itself fail. Thread notifications fall
    // through to TRUE.
    if (reason == DLL_PROCESS_ATTACH)
        return SUCCEEDED(_Module.Init(ObjectMap, instance, &LIBID_AtlSampleLibrary));
    if (reason == DLL_PROCESS_DETACH)
        _Module.Term();
    return TRUE;
}

TVX_EXPORT HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID *object) {
    return _Module.GetClassObject(clsid, riid, object);
}

TVX_EXPORT HRESULT WINAPI DllCanUnloadNow(void) {
    // The factories the module keeps for itself do not count, so they do not hold the library in
    // memory.
    return _Module.GetLockCount() == 0 ? S_OK : S_FALSE;
}

TVX_EXPORT HRESULT WINAPI DllRegisterServer(void) {
    // TRUE includes the type library in the registration; unregistering passes it too, so both are
    // undone together.
    return _Module.RegisterServer(TRUE);
}

TVX_EXPORT HRESULT WINAPI DllUnregisterServer(void) {
    return _Module.UnregisterServer(TRUE);
}

} // extern "C"
