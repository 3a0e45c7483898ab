// A stream over a moveable global memory block: the block grows as the stream is written past
// its end, and the bytes between the old end and a write beyond it read as zeros.
#include <algorithm>
#include <cstring>
#include <new>

#include "stream_object.h"
#include "win32/kernel32.h"

namespace tvx::com {
namespace {

class MemoryStream final : public StreamObject {
public:
    MemoryStream(HGLOBAL memory, bool deleteOnRelease)
        : memory_(memory), deleteOnRelease_(deleteOnRelease), size_(GlobalSize(memory)) {}

    HRESULT read_into(void *buffer, ULONG count, ULONG &done) override {
        uint64_t available = position_ < size_ ? size_ - position_ : 0;
        ULONG n = ULONG(std::min<uint64_t>(count, available));
        if (n) {
            auto *data = static_cast<const uint8_t *>(GlobalLock(memory_));
            if (!data)
                return STG_E_READFAULT;
            std::memcpy(buffer, data + position_, n);
            GlobalUnlock(memory_);
        }
        position_ += n;
        done = n;
        return S_OK;
    }

    HRESULT write_from(const void *buffer, ULONG count, ULONG &done) override {
        if (count == 0)
            return S_OK;
        uint64_t end = position_ + count;
        if (end > size_ && !grow_to(end))
            return STG_E_MEDIUMFULL;
        auto *data = static_cast<uint8_t *>(GlobalLock(memory_));
        if (!data)
            return STG_E_WRITEFAULT;
        std::memcpy(data + position_, buffer, count);
        GlobalUnlock(memory_);
        position_ = end;
        done = count;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin,
                                   ULARGE_INTEGER *newPosition) override {
        int64_t to = seek_target(move, origin, int64_t(position_), int64_t(size_));
        if (to < 0)
            return STG_E_INVALIDFUNCTION;
        position_ = uint64_t(to);
        if (newPosition)
            newPosition->QuadPart = position_;
        return S_OK;
    }

    HGLOBAL memory() const { return memory_; }

private:
    ~MemoryStream() override {
        if (deleteOnRelease_)
            GlobalFree(memory_);
    }

    // Makes the stream `end` bytes long, zero-filling what lies between the old end and it.
    bool grow_to(uint64_t end) {
        SIZE_T capacity = GlobalSize(memory_);
        if (end > capacity) {
            uint64_t wanted = std::max<uint64_t>(end, uint64_t(capacity) * 2);
            HGLOBAL grown = GlobalReAlloc(memory_, SIZE_T(wanted), GMEM_MOVEABLE);
            if (!grown && wanted > end)
                grown = GlobalReAlloc(memory_, SIZE_T(end), GMEM_MOVEABLE);
            if (!grown)
                return false;
            memory_ = grown;
        }
        auto *data = static_cast<uint8_t *>(GlobalLock(memory_));
        if (!data)
            return false;
        std::memset(data + size_, 0, size_t(end - size_));
        GlobalUnlock(memory_);
        size_ = end;
        return true;
    }

    HGLOBAL memory_;
    bool deleteOnRelease_;
    uint64_t size_;
    uint64_t position_ = 0;
};

} // namespace
} // namespace tvx::com

extern "C" TVX_EXPORT HRESULT WINAPI CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease,
                                                           LPSTREAM *stream) {
    if (!stream)
        return E_INVALIDARG;
    *stream = nullptr;
    if (!memory) {
        memory = GlobalAlloc(GMEM_MOVEABLE, 0);
        if (!memory)
            return E_OUTOFMEMORY;
    }
    auto *made = new (std::nothrow) tvx::com::MemoryStream(memory, deleteOnRelease != 0);
    if (!made)
        return E_OUTOFMEMORY;
    *stream = made;
    return S_OK;
}

extern "C" TVX_EXPORT HRESULT WINAPI GetHGlobalFromStream(LPSTREAM stream, HGLOBAL *memory) {
    if (!memory)
        return E_INVALIDARG;
    *memory = nullptr;
    auto *ours = dynamic_cast<tvx::com::MemoryStream *>(stream);
    if (!ours)
        return E_INVALIDARG;
    *memory = ours->memory();
    return S_OK;
}
