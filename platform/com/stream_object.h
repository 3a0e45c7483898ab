// What every platform stream shares: its interface query and the checks around Read and Write.
#pragma once

#include "com/objidl.h"
#include "com_object.h"

namespace tvx::com {

class StreamObject : public ComObject<IStream> {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override {
        return answer(riid, object, IID_ISequentialStream, IID_IStream);
    }
    HRESULT STDMETHODCALLTYPE Read(void *buffer, ULONG count, ULONG *read) final {
        ULONG done = 0;
        HRESULT result = !buffer && count ? STG_E_INVALIDPOINTER : read_into(buffer, count, done);
        if (read)
            *read = done;
        return result;
    }
    HRESULT STDMETHODCALLTYPE Write(const void *buffer, ULONG count, ULONG *written) final {
        ULONG done = 0;
        HRESULT result = !buffer && count ? STG_E_INVALIDPOINTER : write_from(buffer, count, done);
        if (written)
            *written = done;
        return result;
    }

protected:
    ~StreamObject() override = default;

    // The transfers behind Read and Write, with a valid buffer; `done` counts the bytes moved.
    virtual HRESULT read_into(void *buffer, ULONG count, ULONG &done) = 0;
    virtual HRESULT write_from(const void *buffer, ULONG count, ULONG &done) = 0;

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
};

} // namespace tvx::com
