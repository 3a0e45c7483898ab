// The reference count and interface query that every platform stream shares.
#pragma once

#include <atomic>

#include "com/objidl.h"

namespace tvx::com {

class StreamObject : public IStream {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (riid != IID_IUnknown && riid != IID_ISequentialStream && riid != IID_IStream)
            return E_NOINTERFACE;
        *object = static_cast<IStream *>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~StreamObject() = default;

    // The position a Seek asks for, or a negative value when it lies before the start.
    static int64_t seek_target(LARGE_INTEGER move, DWORD origin, int64_t current, int64_t size) {
        int64_t base = origin == STREAM_SEEK_SET   ? 0
                       : origin == STREAM_SEEK_CUR ? current
                       : origin == STREAM_SEEK_END ? size
                                                   : -1;
        if (base < 0)
            return -1;
        if (move.QuadPart > 0 && base > INT64_MAX - move.QuadPart)
            return -1;
        return base + move.QuadPart;
    }

private:
    std::atomic<ULONG> references_{1};
};

} // namespace tvx::com
