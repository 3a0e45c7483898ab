// The ATL-like layer's objects: object roots with their interface maps, CComObject and its
// aggregated, contained and cached forms (each counts as a live object of the run time and in
// its module's lock count), creators, the class factory, CComCoClass, and IDispatchImpl, which
// answers IDispatch from the module's type library through a type-information holder.
//
//   class CThing : public CComObjectRootEx<CComSingleThreadModel>,
//                  public CComCoClass<CThing, &CLSID_Thing>,
//                  public IDispatchImpl<IThing, &IID_IThing, &LIBID_Thing> {
//   public:
//       DECLARE_REGISTRY_RESOURCEID(101)
//       BEGIN_COM_MAP(CThing)
//           COM_INTERFACE_ENTRY(IThing)
//           COM_INTERFACE_ENTRY(IDispatch)
//       END_COM_MAP()
//   };
#pragma once

#include "atl/atlbase.h"

// ---- interface maps

// One interface of a class: its id and how to reach it from the object (the class with the
// map). The first entry is the object's identity; a null `cast` ends the map.
struct AtlInterfaceMapEntry {
    const IID *piid;
    void *(*cast)(void *object);
};

extern "C" {
// Answers `iid` from an interface map (IID_IUnknown with the first entry), adding a reference.
TVX_EXPORT HRESULT WINAPI AtlInternalQueryInterface(void *object,
                                                    const AtlInterfaceMapEntry *entries, REFIID iid,
                                                    void **answer);
}

namespace tvx::atl {

// The Release of an object that counts its own references.
template <class Object> ULONG release_own(Object *object) {
    ULONG left = object->InternalRelease();
    if (left == 0)
        delete object;
    return left;
}

template <class Class, class Interface> void *interface_cast(void *object) {
    return static_cast<Interface *>(static_cast<Class *>(object));
}

// An interface that two bases of the class derive from, reached through `Through`.
template <class Class, class Interface, class Through> void *interface_cast_through(void *object) {
    return static_cast<Interface *>(static_cast<Through *>(static_cast<Class *>(object)));
}

} // namespace tvx::atl

#define BEGIN_COM_MAP(x)                                                                           \
public:                                                                                            \
    typedef x _ComMapClass;                                                                        \
    IUnknown *GetUnknown() {                                                                       \
        return static_cast<IUnknown *>(_GetEntries()[0].cast(this));                               \
    }                                                                                              \
    HRESULT _InternalQueryInterface(REFIID iid, void **answer) {                                   \
        return InternalQueryInterface(this, _GetEntries(), iid, answer);                           \
    }                                                                                              \
    static const AtlInterfaceMapEntry *_GetEntries() {                                             \
        static const AtlInterfaceMapEntry entries[] = {
#define COM_INTERFACE_ENTRY(x) {&IID_##x, &tvx::atl::interface_cast<_ComMapClass, x>},
#define COM_INTERFACE_ENTRY_IID(iid, x) {&iid, &tvx::atl::interface_cast<_ComMapClass, x>},
#define COM_INTERFACE_ENTRY2(x, through)                                                           \
    {&IID_##x, &tvx::atl::interface_cast_through<_ComMapClass, x, through>},
#define END_COM_MAP()                                                                              \
    { nullptr, nullptr }                                                                           \
    }                                                                                              \
    ;                                                                                              \
    return entries;                                                                                \
    }

// ---- object roots

class CComObjectRootBase {
public:
    CComObjectRootBase() { m_dwRef = 0; }
    HRESULT FinalConstruct() { return S_OK; }
    void FinalRelease() {}
    void SetVoid(void *) {}
    void InternalFinalConstructAddRef() {}
    void InternalFinalConstructRelease() {}
    static void WINAPI ObjectMain(bool) {}

    static HRESULT WINAPI InternalQueryInterface(void *object, const AtlInterfaceMapEntry *entries,
                                                 REFIID iid, void **answer) {
        return AtlInternalQueryInterface(object, entries, iid, answer);
    }
    // An object contained in an aggregate answers through its outer object.
    ULONG OuterAddRef() { return m_pOuterUnknown->AddRef(); }
    ULONG OuterRelease() { return m_pOuterUnknown->Release(); }
    HRESULT OuterQueryInterface(REFIID iid, void **answer) {
        return m_pOuterUnknown->QueryInterface(iid, answer);
    }

    union {
        LONG m_dwRef;              // an object of its own: its reference count
        IUnknown *m_pOuterUnknown; // a contained object: its outer object
    };
};

template <class ThreadModel> class CComObjectRootEx : public CComObjectRootBase {
public:
    typedef ThreadModel _ThreadModel;
    ULONG InternalAddRef() { return ThreadModel::Increment(&m_dwRef); }
    ULONG InternalRelease() { return ThreadModel::Decrement(&m_dwRef); }
    void Lock() { m_critsec.Lock(); }
    void Unlock() { m_critsec.Unlock(); }

private:
    typename ThreadModel::AutoCriticalSection m_critsec;
};

typedef CComObjectRootEx<CComObjectThreadModel> CComObjectRoot;

// ---- objects

// An object of its own: counted in its module's lock count while it lives.
template <class Base> class CComObject : public Base {
public:
    typedef Base _BaseClass;
    CComObject(void * = nullptr) {
        _Module.Lock();
        TvxComTrackObject(1);
    }
    virtual ~CComObject() {
        this->m_dwRef = 1;
        this->FinalRelease();
        TvxComTrackObject(-1);
        _Module.Unlock();
    }
    STDMETHOD_(ULONG, AddRef)() override { return this->InternalAddRef(); }
    STDMETHOD_(ULONG, Release)() override { return tvx::atl::release_own(this); }
    STDMETHOD(QueryInterface)(REFIID iid, void **answer) override {
        return this->_InternalQueryInterface(iid, answer);
    }
    // A new object with no reference yet, its FinalConstruct run.
    static HRESULT WINAPI CreateInstance(CComObject **made) {
        if (!made)
            return E_POINTER;
        *made = new (std::nothrow) CComObject;
        if (!*made)
            return E_OUTOFMEMORY;
        (*made)->InternalFinalConstructAddRef();
        HRESULT result = (*made)->FinalConstruct();
        (*made)->InternalFinalConstructRelease();
        if (FAILED(result)) {
            delete *made;
            *made = nullptr;
        }
        return result;
    }
};

// The class part of an aggregated object: its IUnknown methods are the outer object's.
template <class Base> class CComContainedObject : public Base {
public:
    typedef Base _BaseClass;
    CComContainedObject(void *outer) { this->m_pOuterUnknown = static_cast<IUnknown *>(outer); }
    STDMETHOD_(ULONG, AddRef)() override { return this->OuterAddRef(); }
    STDMETHOD_(ULONG, Release)() override { return this->OuterRelease(); }
    STDMETHOD(QueryInterface)(REFIID iid, void **answer) override {
        return this->OuterQueryInterface(iid, answer);
    }
    IUnknown *GetControllingUnknown() { return this->m_pOuterUnknown; }
};

// An object made for an outer object: its own IUnknown (the inner one the outer holds) answers
// the class's interfaces, whose IUnknown methods go to the outer object.
template <class Contained>
class CComAggObject : public IUnknown,
                      public CComObjectRootEx<typename Contained::_ThreadModel::ThreadModelNoCS> {
public:
    typedef Contained _BaseClass;
    CComAggObject(void *outer) : m_contained(outer) {
        _Module.Lock();
        TvxComTrackObject(1);
    }
    virtual ~CComAggObject() {
        this->m_dwRef = 1;
        FinalRelease();
        TvxComTrackObject(-1);
        _Module.Unlock();
    }
    HRESULT FinalConstruct() { return m_contained.FinalConstruct(); }
    void FinalRelease() { m_contained.FinalRelease(); }

    STDMETHOD_(ULONG, AddRef)() override { return this->InternalAddRef(); }
    STDMETHOD_(ULONG, Release)() override { return tvx::atl::release_own(this); }
    STDMETHOD(QueryInterface)(REFIID iid, void **answer) override {
        if (!answer)
            return E_POINTER;
        *answer = nullptr;
        if (iid == IID_IUnknown) {
            *answer = static_cast<IUnknown *>(this);
            AddRef();
            return S_OK;
        }
        return m_contained._InternalQueryInterface(iid, answer);
    }

    CComContainedObject<Contained> m_contained;
};

// A class factory the module keeps: only references beyond the module's own lock the module.
template <class Base> class CComObjectCached : public Base {
public:
    typedef Base _BaseClass;
    CComObjectCached(void * = nullptr) { TvxComTrackObject(1); }
    virtual ~CComObjectCached() {
        this->m_dwRef = 1;
        this->FinalRelease();
        TvxComTrackObject(-1);
    }
    STDMETHOD_(ULONG, AddRef)() override {
        ULONG count = this->InternalAddRef();
        if (count == 2)
            _Module.Lock();
        return count;
    }
    STDMETHOD_(ULONG, Release)() override {
        ULONG left = this->InternalRelease();
        if (left == 0)
            delete this;
        else if (left == 1)
            _Module.Unlock();
        return left;
    }
    STDMETHOD(QueryInterface)(REFIID iid, void **answer) override {
        return this->_InternalQueryInterface(iid, answer);
    }
};

// ---- creators

template <class T> class CComCreator {
public:
    static HRESULT WINAPI CreateInstance(void *pv, REFIID riid, LPVOID *answer) {
        if (!answer)
            return E_POINTER;
        *answer = nullptr;
        T *made = new (std::nothrow) T(pv);
        if (!made)
            return E_OUTOFMEMORY;
        made->SetVoid(pv);
        made->InternalFinalConstructAddRef();
        HRESULT result = made->FinalConstruct();
        made->InternalFinalConstructRelease();
        if (result == S_OK)
            result = made->QueryInterface(riid, answer);
        if (result != S_OK)
            delete made;
        return result;
    }
};

// Without an outer object (pv null) the first creator, with one the second.
template <class Alone, class Aggregated> class CComCreator2 {
public:
    static HRESULT WINAPI CreateInstance(void *pv, REFIID riid, LPVOID *answer) {
        return pv ? Aggregated::CreateInstance(pv, riid, answer)
                  : Alone::CreateInstance(pv, riid, answer);
    }
};

template <HRESULT Failure> class CComFailCreator {
public:
    static HRESULT WINAPI CreateInstance(void *, REFIID, LPVOID *answer) {
        if (answer)
            *answer = nullptr;
        return Failure;
    }
};

#define DECLARE_AGGREGATABLE(x)                                                                    \
public:                                                                                            \
    typedef CComCreator2<CComCreator<CComObject<x>>, CComCreator<CComAggObject<x>>> _CreatorClass;
#define DECLARE_NOT_AGGREGATABLE(x)                                                                \
public:                                                                                            \
    typedef CComCreator2<CComCreator<CComObject<x>>, CComFailCreator<CLASS_E_NOAGGREGATION>>       \
        _CreatorClass;
#define DECLARE_CLASSFACTORY()                                                                     \
    typedef CComCreator<CComObjectCached<CComClassFactory>> _ClassFactoryCreatorClass;
#define DECLARE_REGISTRY_RESOURCEID(id)                                                            \
    static HRESULT WINAPI UpdateRegistry(BOOL registering) {                                       \
        return _Module.UpdateRegistryFromResource(id, registering);                                \
    }
#define DECLARE_NO_REGISTRY()                                                                      \
    static HRESULT WINAPI UpdateRegistry(BOOL) {                                                   \
        return S_OK;                                                                               \
    }

// ---- the class factory

class CComClassFactory : public IClassFactory, public CComObjectRootEx<CComGlobalsThreadModel> {
public:
    BEGIN_COM_MAP(CComClassFactory)
    COM_INTERFACE_ENTRY(IClassFactory)
    END_COM_MAP()

    STDMETHOD(CreateInstance)(LPUNKNOWN outer, REFIID riid, void **object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer && riid != IID_IUnknown)
            return CLASS_E_NOAGGREGATION; // an aggregate takes the inner IUnknown only
        return m_pfnCreateInstance(outer, riid, object);
    }
    STDMETHOD(LockServer)(BOOL lock) override {
        if (lock)
            _Module.Lock();
        else
            _Module.Unlock();
        return S_OK;
    }
    // The creator of the class's objects, given by the module when it makes the factory.
    void SetVoid(void *pv) { m_pfnCreateInstance = reinterpret_cast<AtlCreatorFunc *>(pv); }

    AtlCreatorFunc *m_pfnCreateInstance = nullptr;
};

template <class T, const CLSID *pclsid = &CLSID_NULL> class CComCoClass {
public:
    DECLARE_CLASSFACTORY()
    DECLARE_AGGREGATABLE(T)
    static const CLSID &WINAPI GetObjectCLSID() { return *pclsid; }
    static LPCSTR WINAPI GetObjectDescription() { return nullptr; }
};

// ---- dispatch through type information

struct CComTypeInfoHolder;

extern "C" {
// Loads a holder's type information from the module's type library, once, and puts its
// release on the module's termination list.
TVX_EXPORT HRESULT WINAPI AtlTypeInfoHolderLoad(AtlModuleData *module, CComTypeInfoHolder *holder);
}

// The type information of one interface of the module's type library, loaded on first use
// under the module's type-information lock and released when the module ends.
struct CComTypeInfoHolder {
    const GUID *m_pguid;
    const GUID *m_plibid;
    WORD m_wMajor;
    WORD m_wMinor;
    ITypeInfo *m_pInfo; // ITypeInfo2 where the type information answers it

    HRESULT EnsureTI() { return m_pInfo ? S_OK : AtlTypeInfoHolderLoad(&_Module, this); }
    HRESULT GetTI(LCID, ITypeInfo **info) {
        if (!info)
            return E_POINTER;
        *info = nullptr;
        if (HRESULT result = EnsureTI(); FAILED(result))
            return result;
        m_pInfo->AddRef();
        *info = m_pInfo;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo **info) {
        if (index != 0)
            return DISP_E_BADINDEX;
        return GetTI(lcid, info);
    }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR *names, UINT count, LCID, DISPID *ids) {
        if (HRESULT result = EnsureTI(); FAILED(result))
            return result;
        return m_pInfo->GetIDsOfNames(names, count, ids);
    }
    HRESULT Invoke(IDispatch *object, DISPID member, REFIID, LCID, WORD flags, DISPPARAMS *params,
                   VARIANT *result, EXCEPINFO *exception, UINT *argumentError) {
        if (HRESULT r = EnsureTI(); FAILED(r))
            return r;
        return m_pInfo->Invoke(object, member, flags, params, result, exception, argumentError);
    }
};

// A dual interface's IDispatch answered by the holder class's type information. A holder class
// of the server's own is initialised as {piid, plibid, wMajor, wMinor, nullptr} and offers
// GetTI, GetTypeInfo, GetIDsOfNames and Invoke as CComTypeInfoHolder does.
template <class T, const IID *piid, const GUID *plibid, WORD wMajor = 1, WORD wMinor = 0,
          class tihclass = CComTypeInfoHolder>
class IDispatchImpl : public T {
public:
    typedef tihclass _tihclass;

    STDMETHOD(GetTypeInfoCount)(UINT *count) override {
        if (!count)
            return E_POINTER;
        *count = 1;
        return S_OK;
    }
    STDMETHOD(GetTypeInfo)(UINT index, LCID lcid, ITypeInfo **info) override {
        return _tih.GetTypeInfo(index, lcid, info);
    }
    STDMETHOD(GetIDsOfNames)
    (REFIID riid, LPOLESTR *names, UINT count, LCID lcid, DISPID *ids) override {
        return _tih.GetIDsOfNames(riid, names, count, lcid, ids);
    }
    STDMETHOD(Invoke)
    (DISPID member, REFIID riid, LCID lcid, WORD flags, DISPPARAMS *params, VARIANT *result,
     EXCEPINFO *exception, UINT *argumentError) override {
        return _tih.Invoke(static_cast<IDispatch *>(this), member, riid, lcid, flags, params,
                           result, exception, argumentError);
    }

protected:
    static tihclass _tih;
    static HRESULT GetTI(LCID lcid, ITypeInfo **info) { return _tih.GetTI(lcid, info); }
};

template <class T, const IID *piid, const GUID *plibid, WORD wMajor, WORD wMinor, class tihclass>
tihclass IDispatchImpl<T, piid, plibid, wMajor, wMinor, tihclass>::_tih = {piid, plibid, wMajor,
                                                                           wMinor, nullptr};
