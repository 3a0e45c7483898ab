// The sample server: one class factory made on the first request and kept until the module is
// unloaded, Sample objects whose IDispatch goes through the type information of the module's
// own description, and the server's unload answer.
#include <atomic>
#include <new>
#include <string>

#include "com/objbase.h"
#include "com/oleauto.h"
#include "sample_server.h"
#include "tvxplat/cp1252.h"
#include "tvxplat/resources.h"
#include "win32/kernel32.h"

namespace {

// Counts factories built, one in each SampleFactory constructor. It never goes down and plays no
// part in the unload answer; SampleServerState reports it so that a test can see whether a second
// request made a second factory.
std::atomic<LONG> g_factoriesMade{0};
// Raised by Sample's constructor and lowered by its destructor, so it follows object lifetimes and
// not reference counts. Its address also serves load_sample_info as a known spot inside this
// module.
std::atomic<LONG> g_objects{0};
std::atomic<LONG> g_locks{0};

// The type information of ISample from this module's own file.
HRESULT load_sample_info(ITypeInfo **info) {
    char path[4096];
    // GetModuleFileNameA returns the buffer size when it has to cut the path short, so a length of
    // 4096 counts as failure just as 0 does; a cut path would name some other file.
    DWORD length = GetModuleFileNameA(TvxModuleFromAddress(&g_objects), path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return E_FAIL;
    ITypeLib *library = nullptr;
    HRESULT result = LoadTypeLib(tvx::cp1252::widen(path).c_str(), &library);
    if (FAILED(result))
        return result;
    // The type information handed out carries its own reference, so the library's is dropped
    // whether or not the lookup succeeds.
    result = library->GetTypeInfoOfGuid(IID_ISample, info);
    library->Release();
    return result;
}

class Sample final : public ISample {
public:
    Sample() { ++g_objects; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // All three accepted ids get the same ISample pointer, which is sound because ISample
        // derives singly from IDispatch and that from IUnknown. It also keeps the IUnknown pointer
        // the same on each query, as COM identity demands.
        if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_ISample)
            return E_NOINTERFACE;
        *object = static_cast<ISample *>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The new count is kept in a local because references_ is gone once the object has deleted
        // itself.
        ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override {
        if (!count)
            return E_POINTER;
        *count = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo **info) override {
        if (!info)
            return E_POINTER;
        *info = nullptr;
        // GetTypeInfoCount reports one description, so index 0 is the only valid one.
        if (index != 0)
            return DISP_E_BADINDEX;
        if (HRESULT result = type_info(); FAILED(result))
            return result;
        // This reference is the caller's. The one in info_ stays with the object until its
        // destructor.
        info_->AddRef();
        *info = info_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *names, UINT count, LCID,
                                            DISPID *ids) override {
        if (HRESULT result = type_info(); FAILED(result))
            return result;
        return info_->GetIDsOfNames(names, count, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS *params,
                                     VARIANT *result, EXCEPINFO *exception,
                                     UINT *argumentError) override {
        if (HRESULT r = type_info(); FAILED(r))
            return r;
        // The type information calls through the pointer it is given, so this must be the ISample
        // interface whose members the description lists. The thunks there unpack params and end up
        // in the methods below.
        return info_->Invoke(static_cast<ISample *>(this), member, flags, params, result, exception,
                             argumentError);
    }

    HRESULT STDMETHODCALLTYPE Describe(BSTR label, LONG count, BSTR *text) override {
        std::u16string joined;
        // SysStringLen counts the stored length, so embedded nulls survive. Label "ab" with count
        // 3 gives "ab-ab-ab"; a count of 0 or less skips the loop and gives an empty but allocated
        // string.
        for (LONG i = 0; i < count; ++i)
            joined += (i ? u"-" : u"") + std::u16string(label, SysStringLen(label));
        *text = SysAllocStringLen(joined.data(), UINT(joined.size()));
        return *text ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE Split(BSTR text, BSTR *head, LONG *length,
                                    VARIANT_BOOL *empty) override {
        std::u16string all(text, SysStringLen(text));
        // Without a blank, find returns npos and substr takes the whole text. "ab cd" gives "ab",
        // length 2 and VARIANT_FALSE; " cd" gives an empty head, length 0 and VARIANT_TRUE.
        std::u16string first = all.substr(0, all.find(u' '));
        *head = SysAllocStringLen(first.data(), UINT(first.size()));
        *length = LONG(first.size());
        *empty = first.empty() ? VARIANT_TRUE : VARIANT_FALSE;
        return *head ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE put_Name(BSTR name) override {
        name_.assign(name, SysStringLen(name));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Name(BSTR *name) override {
        *name = SysAllocStringLen(name_.data(), UINT(name_.size()));
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE put_Mode(SampleMode mode) override {
        // The enumeration's underlying type is LONG, so a caller can pass 3 or -1. Both are
        // refused here and the earlier mode stays.
        if (mode < SampleOff || mode > SampleFast)
            return E_INVALIDARG;
        mode_ = mode;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Mode(SampleMode *mode) override {
        *mode = mode_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Enabled(VARIANT_BOOL enabled) override {
        enabled_ = enabled;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Enabled(VARIANT_BOOL *enabled) override {
        *enabled = enabled_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scale(DOUBLE factor, VARIANT amount, DOUBLE *result) override {
        VARIANT real;
        // VariantChangeType clears its destination first, so the variant must hold a valid type
        // before the call.
        VariantInit(&real);
        // A string "4" with factor 2.5 becomes 4.0 and yields 10.0. When the conversion fails, its
        // error goes back and result is left unwritten. A VT_R8 owns nothing, so real needs no
        // clearing.
        if (HRESULT r = VariantChangeType(&real, &amount, 0, VT_R8); FAILED(r))
            return r;
        *result = factor * real.dblVal;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Fail() override { return SAMPLE_E_FAILED; }

private:
    // Private, so that an object can end only through Release and never live on the stack.
    ~Sample() {
        if (info_)
            info_->Release();
        --g_objects;
    }

    // Loads on first use and keeps the pointer for the object's life. A load that fails before the
    // lookup leaves info_ null, so the next call tries again.
    HRESULT type_info() { return info_ ? S_OK : load_sample_info(&info_); }

    // Starts at 1 for the creator; CreateInstance gives that reference back.
    std::atomic<ULONG> references_{1};
    ITypeInfo *info_ = nullptr;
    std::u16string name_;
    SampleMode mode_ = SampleOff;
    VARIANT_BOOL enabled_ = VARIANT_FALSE;
};

class SampleFactory final : public IClassFactory {
public:
    SampleFactory() { ++g_factoriesMade; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (riid != IID_IUnknown && riid != IID_IClassFactory)
            return E_NOINTERFACE;
        *object = static_cast<IClassFactory *>(this);
        AddRef();
        return S_OK;
    }
    // The module keeps the factory: references do not decide its life.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, REFIID riid, void **object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto *sample = new (std::nothrow) Sample;
        if (!sample)
            return E_OUTOFMEMORY;
        // With a supported id the count goes 1, 2, 1 and the caller holds the last reference. With
        // an unsupported one it goes 1, 0: Release destroys the object and object stays null.
        HRESULT result = sample->QueryInterface(riid, object);
        sample->Release();
        return result;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        g_locks += lock ? 1 : -1;
        return S_OK;
    }
};

SampleFactory *g_factory = nullptr;

} // namespace

extern "C" {

TVX_EXPORT BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_DETACH) {
        // Release never frees the factory, so this is where it ends. Deleting null is harmless if
        // no request ever came.
        delete g_factory;
        g_factory = nullptr;
    }
    return TRUE;
}

TVX_EXPORT HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID *object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Checked before the factory is made, so a request for another class leaves g_factoriesMade
    // alone.
    if (clsid != CLSID_Sample)
        return CLASS_E_CLASSNOTAVAILABLE;
    if (!g_factory)
        g_factory = new (std::nothrow) SampleFactory;
    if (!g_factory)
        return E_OUTOFMEMORY;
    return g_factory->QueryInterface(riid, object);
}

TVX_EXPORT HRESULT WINAPI DllCanUnloadNow(void) {
    // The factory itself does not count. A client that holds nothing but the factory must call
    // LockServer to keep the answer at S_FALSE.
    return g_objects == 0 && g_locks == 0 ? S_OK : S_FALSE;
}

// All three pointers must be valid. The counters are read one after another, not as one snapshot.
TVX_EXPORT void WINAPI SampleServerState(LONG *factoriesMade, LONG *objects, LONG *locks) {
    *factoriesMade = g_factoriesMade;
    *objects = g_objects;
    *locks = g_locks;
}

} // extern "C"
