// A stream over a kernel32 file, so that the platform's share modes and injected write faults
// apply to it as to any other file.
#include <new>

#include "stream_object.h"
#include "win32/kernel32.h"

namespace tvx::com {
namespace {

// Call this straight after the failing call, before another API call can replace the thread's last
// error. An error of 0 becomes E_FAIL, because HRESULT_FROM_WIN32(0) would be S_OK and report
// success.
HRESULT last_error_result() {
    DWORD error = GetLastError();
    if (error == ERROR_DISK_FULL)
        return STG_E_MEDIUMFULL;
    return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

// Owns the file handle from construction and closes it in the destructor, which is private so that
// outside code cannot delete a stream directly.
class FileStream final : public StreamObject {
public:
    explicit FileStream(HANDLE file) : file_(file) {}

    HRESULT read_into(void *buffer, ULONG count, ULONG &done) override {
        DWORD got = 0;
        if (!ReadFile(file_, buffer, count, &got, nullptr))
            return last_error_result();
        // At the end of the file ReadFile succeeds with fewer bytes, or none, so a short read is
        // S_OK and only the count tells.
        done = got;
        return S_OK;
    }

    HRESULT write_from(const void *buffer, ULONG count, ULONG &done) override {
        DWORD put = 0;
        if (!WriteFile(file_, buffer, count, &put, nullptr))
            return last_error_result();
        done = put;
        // A write that succeeds but falls short counts as a full medium; the count still reports
        // what was written.
        return put == count ? S_OK : STG_E_MEDIUMFULL;
    }

    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin,
                                   ULARGE_INTEGER *newPosition) override {
        LARGE_INTEGER zero{}, current{}, size{};
        // Moving by zero from the current position only reads that position. Together with the
        // size it gives seek_target its bases.
        if (!SetFilePointerEx(file_, zero, &current, FILE_CURRENT) || !GetFileSizeEx(file_, &size))
            return STG_E_SEEKERROR;
        int64_t to = seek_target(move, origin, current.QuadPart, size.QuadPart);
        // A negative target is refused before the file pointer moves, so the position stays as it
        // was.
        if (to < 0)
            return STG_E_INVALIDFUNCTION;
        LARGE_INTEGER target{};
        target.QuadPart = to;
        if (!SetFilePointerEx(file_, target, nullptr, FILE_BEGIN))
            return STG_E_SEEKERROR;
        if (newPosition)
            newPosition->QuadPart = uint64_t(to);
        return S_OK;
    }

private:
    ~FileStream() override { CloseHandle(file_); }

    HANDLE file_;
};

DWORD share_of(DWORD mode) {
    // STGM modes name what others are denied, CreateFile flags what they are allowed, so the sense
    // turns round: denying write leaves FILE_SHARE_READ.
    switch (mode & 0x70) {
    case STGM_SHARE_EXCLUSIVE:
        return 0;
    case STGM_SHARE_DENY_WRITE:
        return FILE_SHARE_READ;
    case STGM_SHARE_DENY_READ:
        return FILE_SHARE_WRITE;
    default:
        return FILE_SHARE_READ | FILE_SHARE_WRITE;
    }
}

DWORD access_of(DWORD mode) {
    // STGM_READ is 0, with no bit to test, and so falls to the default.
    switch (mode & 0x3) {
    case STGM_WRITE:
        return GENERIC_WRITE;
    case STGM_READWRITE:
        return GENERIC_READ | GENERIC_WRITE;
    default:
        return GENERIC_READ;
    }
}

} // namespace
} // namespace tvx::com

extern "C" TVX_EXPORT HRESULT WINAPI SHCreateStreamOnFileA(LPCSTR path, DWORD mode,
                                                           IStream **stream) {
    using namespace tvx::com;
    if (!stream)
        return E_INVALIDARG;
    *stream = nullptr;
    if (!path)
        return E_INVALIDARG;
    // STGM_CREATE empties an existing file; without it a missing file is an error.
    DWORD creation = (mode & STGM_CREATE) ? CREATE_ALWAYS : OPEN_EXISTING;
    HANDLE file = CreateFileA(path, access_of(mode), share_of(mode), nullptr, creation,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return last_error_result();
    auto *made = new (std::nothrow) FileStream(file);
    if (!made) {
        // No stream has taken over the handle yet, so it must be closed here or it would leak.
        CloseHandle(file);
        return E_OUTOFMEMORY;
    }
    *stream = made;
    return S_OK;
}
