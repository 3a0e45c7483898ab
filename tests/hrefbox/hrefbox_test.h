// Shared test helpers for hrefbox: string lists to and from vectors, and a host stream over a
// byte string whose seeks, reads and writes can be made to fail.
#pragma once

#include <string>
#include <vector>

#include "com/objidl.h"
#include "hrefbox/riff_stream.h"
#include "mfc/afxcoll.h"
#include "riff_fixture.h"
#include "tvxplat/testing.h"

namespace hrefbox_test {

inline void fill(CStringList &list, const std::vector<std::string> &strings) {
    for (const auto &s : strings)
        list.AddTail(s.c_str());
}

inline std::vector<std::string> strings_of(const CStringList &list) {
    std::vector<std::string> out;
    for (POSITION at = list.GetHeadPosition(); at;)
        out.emplace_back(static_cast<LPCSTR>(list.GetNext(at)));
    return out;
}

// A host's stream over bytes it keeps. Calls of a kind can fail from the n-th one on.
class HostStream final : public IStream {
public:
    explicit HostStream(std::string bytes = {}) : bytes_(std::move(bytes)) {}

    std::string bytes_;
    uint64_t position_ = 0;
    int failSeekFrom = 0, failWriteFrom = 0, failReadFrom = 0; // 0: never
    int seeks = 0, writes = 0, reads = 0;
    ULONG references = 1;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }

    HRESULT STDMETHODCALLTYPE Read(void *buffer, ULONG count, ULONG *read) override {
        *read = 0;
        if (failReadFrom && ++reads >= failReadFrom)
            return STG_E_READFAULT;
        uint64_t n =
            position_ < bytes_.size() ? std::min<uint64_t>(count, bytes_.size() - position_) : 0;
        if (n)
            bytes_.copy(static_cast<char *>(buffer), size_t(n), size_t(position_));
        position_ += n;
        *read = ULONG(n);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Write(const void *buffer, ULONG count, ULONG *written) override {
        *written = 0;
        if (failWriteFrom && ++writes >= failWriteFrom)
            return STG_E_MEDIUMFULL;
        if (bytes_.size() < position_ + count)
            bytes_.resize(size_t(position_ + count));
        bytes_.replace(size_t(position_), count, static_cast<const char *>(buffer), count);
        position_ += count;
        *written = count;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER *at) override {
        if (failSeekFrom && ++seeks >= failSeekFrom)
            return STG_E_SEEKERROR;
        int64_t base = origin == STREAM_SEEK_SET   ? 0
                       : origin == STREAM_SEEK_CUR ? int64_t(position_)
                                                   : int64_t(bytes_.size());
        if (base + move.QuadPart < 0)
            return STG_E_INVALIDFUNCTION;
        position_ = uint64_t(base + move.QuadPart);
        if (at)
            at->QuadPart = position_;
        return S_OK;
    }
};

// A record working on a host stream that the test keeps (the record does not release it).
inline RiffStream record_on(HostStream &stream) {
    RiffStream record{};
    record.stream = &stream;
    return record;
}

} // namespace hrefbox_test
