// The reference count and interface query that COM objects of the platform layer share: the run
// time's own and the stand-in servers' (TrackedComObject, counted among the live objects).
#pragma once

#include <atomic>

#include "com/objbase.h"
#include "com/unknwn.h"

namespace tvx::com {

// An object answering one interface (and those it derives from), destroyed by its last Release.
template <typename Interface> class ComObject : public Interface {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~ComObject() = default;

    // Answers IUnknown and the interface ids listed with this object.
    template <typename... More>
    HRESULT answer(REFIID riid, void **object, const IID &first, const More &...more) {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (riid != IID_IUnknown && riid != first && ((riid != more) && ...))
            return E_NOINTERFACE;
        *object = static_cast<Interface *>(this);
        AddRef();
        return S_OK;
    }

private:
    std::atomic<ULONG> references_{1};
};

// A ComObject that counts among the run time's live objects while it exists.
template <typename Interface> class TrackedComObject : public ComObject<Interface> {
public:
    TrackedComObject() { TvxComTrackObject(1); }

protected:
    ~TrackedComObject() override { TvxComTrackObject(-1); }
};

} // namespace tvx::com
