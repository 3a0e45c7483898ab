// WPDFVBASettings: the automation object PDFVBASettings, which scripts drive through
// IPDFVBASettings. Every property maps to a pair of its own settings object's operations;
// ShowDialog and PublishToPDF use the settings dialog and the engine that the component gives
// it (an object made by ProgID has neither). CFilterComTypeInfoHolder answers its IDispatch
// half from the module's type library, with a cache of the member names.
#pragma once

#include "atl/atlcom.h"
#include "ovxpdf/pdfengine.h"
#include "pdflane/com_settings.h"
#include "pdflane/vba_settings.h"

#define IDR_PDFVBA_REGISTRY 22275 // the registry script of the class (type "REGISTRY")

// The type information of IPDFVBASettings, loaded once per module on first use under the
// module's type-information lock, with (name, length, dispatch id) of every function; both go
// with the module's termination list.
class CFilterComTypeInfoHolder {
public:
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo **info);
    // One name found in the cache (exact case) is answered from it; every other request goes
    // whole to the type information.
    HRESULT GetIDsOfNames(LPOLESTR *names, UINT count, DISPID *ids);
    HRESULT Invoke(IDispatch *object, DISPID member, WORD flags, DISPPARAMS *params,
                   VARIANT *result, EXCEPINFO *exception, UINT *argumentError);

private:
    struct CachedName {
        CComBSTR name;
        UINT length;
        DISPID id;
    };
    HRESULT EnsureTI();
    HRESULT BuildCache();
    static void WINAPI Cleanup(DWORD_PTR holder);

    CComTypeInfoHolder info_{&IID_IPDFVBASettings, &LIBID_OvxPDFVBA, 1, 0, nullptr};
    CachedName *names_ = nullptr;
    UINT nameCount_ = 0;
};

#define PDFVBA_OVERRIDE_PROPERTY(n, Name, Type, vt, typeName, param)                               \
    STDMETHOD(put_##Name)(Type value) override;                                                    \
    STDMETHOD(get_##Name)(Type * value) override;
#define PDFVBA_OVERRIDE_PUT_ONLY(n, Name, Type, vt, typeName)                                      \
    STDMETHOD(put_##Name)(Type value) override;
#define PDFVBA_OVERRIDE_GET_ONLY(n, Name, Type, vt, typeName, param)                               \
    STDMETHOD(get_##Name)(Type * value) override;

class WPDFVBASettings : public CComObjectRootEx<CComSingleThreadModel>,
                        public CComCoClass<WPDFVBASettings, &CLSID_PDFVBASettings>,
                        public IPDFVBASettings {
public:
    DECLARE_REGISTRY_RESOURCEID(IDR_PDFVBA_REGISTRY)

    BEGIN_COM_MAP(WPDFVBASettings)
    COM_INTERFACE_ENTRY(IPDFVBASettings)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    // Makes the object's settings: E_OUTOFMEMORY when they cannot be made.
    HRESULT FinalConstruct();
    // Lets go of the engine, the dialog and the settings, in that order.
    void FinalRelease();
    // Keeps the engine and the dialog that the component made (one reference each).
    void Attach(IPDFEngine *engine, IPDFSettingsDialog *dialog);

    STDMETHOD(GetTypeInfoCount)(UINT *count) override;
    STDMETHOD(GetTypeInfo)(UINT index, LCID lcid, ITypeInfo **info) override;
    STDMETHOD(GetIDsOfNames)
    (REFIID riid, LPOLESTR *names, UINT count, LCID lcid, DISPID *ids) override;
    STDMETHOD(Invoke)
    (DISPID member, REFIID riid, LCID lcid, WORD flags, DISPPARAMS *params, VARIANT *result,
     EXCEPINFO *exception, UINT *argumentError) override;

    STDMETHOD(Reset)() override;
    STDMETHOD(Load)(BSTR SettingName, VARIANT_BOOL *Result) override;
    STDMETHOD(Save)(BSTR SettingName, VARIANT_BOOL *Result) override;
    STDMETHOD(ShowDialog)(VARIANT_BOOL *Result) override;
    STDMETHOD(PublishToPDF)(BSTR FileName) override;
    PDFVBA_PROPERTIES(PDFVBA_OVERRIDE_PROPERTY, PDFVBA_OVERRIDE_PUT_ONLY, PDFVBA_OVERRIDE_GET_ONLY)

    IPDFSettings *settings() const { return settings_; }

private:
    // The mapped pairs of the settings interface.
    using IntPut = HRESULT (STDMETHODCALLTYPE IPDFSettings::*)(int);
    using IntGet = HRESULT (STDMETHODCALLTYPE IPDFSettings::*)(int *);
    using Map = int (*)(int);
    HRESULT PutFlag(IntPut put, VARIANT_BOOL value);
    HRESULT GetFlag(IntGet get, VARIANT_BOOL *value);
    HRESULT PutMapped(IntPut put, LONG value, Map map);
    template <class T> HRESULT GetMapped(IntGet get, T *value, Map map);
    HRESULT PutNumber(IntPut put, LONG value);

    IPDFSettings *settings_ = nullptr;
    WPDFComSettings *record_ = nullptr; // the same object, as the record it is
    IPDFEngine *engine_ = nullptr;
    IPDFSettingsDialog *dialog_ = nullptr;
};

#undef PDFVBA_OVERRIDE_PROPERTY
#undef PDFVBA_OVERRIDE_PUT_ONLY
#undef PDFVBA_OVERRIDE_GET_ONLY
