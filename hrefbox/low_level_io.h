// WLowLevelIO: the file stream behind a record opened on a path, over the multimedia file
// functions, with the free-space limit on what it writes.
#pragma once

#include <cstdint>
#include <optional>

#include "hrefbox/riff_stream.h"

class WLowLevelIO {
public:
    enum Access { kRead = 0, kCreate = 1, kReadWrite = 2 };
    static constexpr uint64_t kNoLimit = UINT64_MAX;

    WLowLevelIO(LONG_PTR owner, int mode, int access);
    virtual ~WLowLevelIO();
    WLowLevelIO(const WLowLevelIO &) = delete;
    WLowLevelIO &operator=(const WLowLevelIO &) = delete;

    // Opens the file; its handle, or 0. Only the plain mode (0) opens.
    HMMIO open(LPCSTR path);
    bool close();
    // Byte counts, or -1 on failure. A write that would take the file past the free space its
    // folder had at open fails.
    LONG read(void *buffer, LONG n);
    LONG write(const void *buffer, LONG n);
    std::optional<DWORD> tell();
    bool skip(int64_t n);
    bool seek(int64_t offset, int origin);
    bool read_header(ChunkRecord *chunk);
    bool create_chunk(ChunkRecord *chunk, UINT flags);
    bool ascend(ChunkRecord *chunk);

    LONG_PTR owner() const { return owner_; }
    uint64_t free_space_limit() const { return limit_; }

private:
    bool usable() const { return mode_ == 0 && file_; }
    bool flush_for_position();

    LONG_PTR owner_;
    HMMIO file_ = nullptr;
    int mode_;
    int access_;
    uint64_t limit_ = kNoLimit;
    uint64_t written_ = 0;
};
