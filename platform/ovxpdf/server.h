// What the two PDF servers share: the IDispatch slots of their dual interfaces (they offer no
// type information, so late binding finds nothing), the class factory each module keeps, and
// how a call is recorded and scripted through the drawing host.
#pragma once

#include <optional>

#include "com/com_object.h"
#include "com/objbase.h"
#include "hosts/drawing_host.h"

namespace tvx::ovxpdf {

template <class Interface> class DispatchObject : public tvx::com::TrackedComObject<Interface> {
public:
    STDMETHOD(GetTypeInfoCount)(UINT *count) override {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo **) override { return E_NOTIMPL; }
    STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override {
        return E_NOTIMPL;
    }
    STDMETHOD(Invoke)
    (DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *, UINT *) override {
        return E_NOTIMPL;
    }
};

// A new object of a server asked for one of its interfaces; E_OUTOFMEMORY when the object or
// the settings object it keeps cannot be made. `Object` offers `Object::Make()` (null when out
// of memory) and `ready()`.
template <class Object> HRESULT create_server_object(REFIID id, void **out) {
    Object *object = Object::Make();
    if (!object)
        return E_OUTOFMEMORY;
    if (!object->ready()) {
        object->Release();
        return E_OUTOFMEMORY;
    }
    HRESULT result = object->QueryInterface(id, out);
    object->Release();
    return result;
}

// The module's one factory: `Create(iid, out)` makes the object.
template <HRESULT (*Create)(REFIID, void **)> class ServerFactory final : public IClassFactory {
public:
    STDMETHOD(QueryInterface)(REFIID id, void **out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (id != IID_IUnknown && id != IID_IClassFactory)
            return E_NOINTERFACE;
        *out = static_cast<IClassFactory *>(this);
        return S_OK;
    }
    // The module keeps its factory: references do not decide its life.
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(CreateInstance)(IUnknown *outer, REFIID id, void **out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return Create(id, out);
    }
    STDMETHOD(LockServer)(BOOL) override { return S_OK; }
};

// DllGetClassObject of a module serving one class.
template <class Factory>
HRESULT class_object(REFCLSID clsid, const CLSID &served, Factory &factory, REFIID riid,
                     LPVOID *object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (clsid != served)
        return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(riid, object);
}

// The scripted result of a recorded call, as an HRESULT.
inline std::optional<HRESULT>
scripted_result(const std::optional<tvx::hosts::HostScript::Result> &r) {
    if (!r)
        return std::nullopt;
    return HRESULT(r->value);
}

} // namespace tvx::ovxpdf

// Records the call as "<object>.<method>(arguments)" and returns its scripted result, if any.
#define OVXPDF_RECORD(object, method, ...)                                                         \
    if (auto scripted = tvx::ovxpdf::scripted_result(                                              \
            tvx::hosts::drawing_call(object, #method __VA_OPT__(, ) __VA_ARGS__)))                 \
        return *scripted;
