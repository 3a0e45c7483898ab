// The stream record's operations: each goes to the record's file object when it works on a
// file, else to the host's IStream.
#include "hrefbox/riff_stream.h"

#include <cstring>
#include <memory>
#include <new>

#include "com/objidl.h"
#include "hrefbox/low_level_io.h"
#include "win32/bytes.h"

namespace {

bool on_file(const RiffStream *record) {
    return record->file != nullptr;
}

// Null for a host stream, but also for a file record that lacks its object. Callers therefore test
// on_file again before they turn to the IStream.
WLowLevelIO *file_object(const RiffStream *record) {
    return on_file(record) ? record->fileObject : nullptr;
}

bool stream_seek(RiffStream *record, int64_t move, DWORD origin, uint64_t *position = nullptr) {
    if (!record->stream)
        return false;
    LARGE_INTEGER by{};
    by.QuadPart = move;
    ULARGE_INTEGER at{};
    if (record->stream->Seek(by, origin, &at) != S_OK)
        return false;
    if (position)
        *position = at.QuadPart;
    return true;
}

} // namespace

BOOL OpenRiffStream(RiffStream *record, LONG_PTR owner, LPCSTR path, int mode, int access) {
    if (!record)
        return FALSE;
    *record = RiffStream{};
    auto file = std::unique_ptr<WLowLevelIO>(new (std::nothrow) WLowLevelIO(owner, mode, access));
    if (!file)
        return FALSE;
    // On failure the unique_ptr deletes the object and the record stays cleared, so there is
    // nothing to close.
    HMMIO handle = file->open(path);
    if (!handle)
        return FALSE;
    record->owner = owner;
    record->file = handle;
    record->mode = DWORD(mode);
    record->fileObject = file.release();
    return TRUE;
}

// Clearing the record at the end makes a second close harmless: it then looks like a host record
// without interfaces, and the result is TRUE.
BOOL CloseRiffStream(RiffStream *record) {
    if (!record)
        return FALSE;
    BOOL ok = TRUE;
    if (on_file(record)) {
        std::unique_ptr<WLowLevelIO> file(record->fileObject);
        ok = file && file->close();
    } else {
        if (record->stream)
            record->stream->Release();
        if (record->secondInterface)
            record->secondInterface->Release();
    }
    *record = RiffStream{};
    return ok;
}

// A short read counts as failure, though the bytes that did arrive have been consumed. For files,
// n must fit a signed LONG, or the cast would turn it negative.
BOOL ReadExact(RiffStream *record, void *buffer, DWORD n) {
    if (auto *file = file_object(record))
        return n <= 0x7FFFFFFF && file->read(buffer, LONG(n)) == LONG(n);
    if (on_file(record) || !record->stream)
        return FALSE;
    ULONG got = 0;
    return record->stream->Read(buffer, n, &got) == S_OK && got == n;
}

BOOL ReadChunkHeader(RiffStream *record, ChunkRecord *header) {
    if (!header)
        return FALSE;
    *header = ChunkRecord{};
    if (auto *file = file_object(record)) {
        if (!file->read_header(header))
            return FALSE;
    } else {
        uint8_t bytes[8];
        if (!ReadExact(record, bytes, 8))
            return FALSE;
        header->ckid = tvx::bytes::get_u32(bytes);
        header->cksize = tvx::bytes::get_u32(bytes + 4);
    }
    // The offset is absolute, and DataEnd and PaddedEnd are computed from it. A header at 12 gives
    // the data offset 20.
    auto at = TellPosition(record);
    if (!at)
        return FALSE;
    header->dwDataOffset = *at;
    return TRUE;
}

BOOL SkipBytes(RiffStream *record, int64_t n) {
    if (auto *file = file_object(record))
        return file->skip(n);
    return !on_file(record) && stream_seek(record, n, STREAM_SEEK_CUR);
}

BOOL SeekTo(RiffStream *record, uint64_t position) {
    if (position > INT64_MAX)
        return FALSE;
    if (auto *file = file_object(record))
        return file->seek(int64_t(position), SEEK_SET);
    return !on_file(record) && stream_seek(record, int64_t(position), STREAM_SEEK_SET);
}

std::optional<DWORD> TellPosition(RiffStream *record) {
    if (auto *file = file_object(record))
        return file->tell();
    uint64_t at = 0;
    // Chunk records keep 32-bit offsets, so a host stream position beyond that is refused rather
    // than cut off.
    if (on_file(record) || !stream_seek(record, 0, STREAM_SEEK_CUR, &at) || at > 0xFFFFFFFFu)
        return std::nullopt;
    return DWORD(at);
}

BOOL WriteExact(RiffStream *record, const void *buffer, DWORD n) {
    if (auto *file = file_object(record))
        return n <= 0x7FFFFFFF && file->write(buffer, LONG(n)) == LONG(n);
    if (on_file(record) || !record->stream)
        return FALSE;
    ULONG put = 0;
    return record->stream->Write(buffer, n, &put) == S_OK && put == n;
}

BOOL SeekToEnd(RiffStream *record) {
    if (auto *file = file_object(record))
        return file->seek(0, SEEK_END);
    return !on_file(record) && stream_seek(record, 0, STREAM_SEEK_END);
}

// For a host stream this does by hand what mmioCreateChunk does for a file, RIFF and LIST ids
// included.
BOOL CreateChunk(RiffStream *record, ChunkRecord *chunk, UINT flags) {
    if (!chunk)
        return FALSE;
    if (auto *file = file_object(record))
        return file->create_chunk(chunk, flags);
    if (on_file(record))
        return FALSE;
    if (flags & kCreateRiff)
        chunk->ckid = kRiffId;
    else if (flags & kCreateList)
        chunk->ckid = kListId;
    uint8_t header[12];
    tvx::bytes::put_u32(header, chunk->ckid);
    // This size may be provisional, such as 0 for a LIST; CloseChunk replaces it when the written
    // length differs.
    tvx::bytes::put_u32(header + 4, chunk->cksize);
    if (!WriteExact(record, header, 8))
        return FALSE;
    auto at = TellPosition(record);
    if (!at)
        return FALSE;
    // Noted before the type is written, so the type counts as chunk data: a LIST header at 100
    // gives offset 108, and its first sub-chunk starts at 112.
    chunk->dwDataOffset = *at;
    if (!(flags & (kCreateRiff | kCreateList)))
        return TRUE;
    tvx::bytes::put_u32(header + 8, chunk->fccType);
    return WriteExact(record, header + 8, 4);
}

BOOL CloseChunk(RiffStream *record, ChunkRecord *chunk) {
    if (!chunk)
        return FALSE;
    if (auto *file = file_object(record))
        return file->ascend(chunk);
    if (on_file(record))
        return FALSE;
    auto end = TellPosition(record);
    // The size field lies 4 bytes before the data, so a smaller offset would make the seek below
    // wrap.
    if (!end || *end < chunk->dwDataOffset || chunk->dwDataOffset < 4)
        return FALSE;
    // Taken before padding, so the stored size leaves out the pad byte. With data at 20 and the
    // end at 25, the length is 5, a 0 goes to 25 and the size is patched at 16.
    DWORD length = *end - chunk->dwDataOffset;
    // The empty literal supplies its terminating NUL as the pad byte.
    if ((length & 1) && !WriteExact(record, "", 1))
        return FALSE;
    if (length == chunk->cksize)
        return TRUE;
    uint8_t size[4];
    tvx::bytes::put_u32(size, length);
    // The return is to the stream's end, not to a saved position, so the chunk must be the last
    // thing in the stream for the next write to follow it.
    if (!SeekTo(record, chunk->dwDataOffset - 4) || !WriteExact(record, size, 4) ||
        !SeekToEnd(record))
        return FALSE;
    chunk->cksize = length;
    return TRUE;
}

// With a 4-byte buffer, a chunk of 7 is read for 4 bytes, then 3 and the pad byte are skipped.
// With an 8-byte buffer, a chunk of 3 leaves 5 zeroed bytes, and its pad byte is skipped too.
BOOL ReadChunkData(RiffStream *record, void *buffer, DWORD bufferSize, DWORD chunkSize) {
    DWORD n = chunkSize < bufferSize ? chunkSize : bufferSize;
    if (!ReadExact(record, buffer, n))
        return FALSE;
    if (chunkSize > bufferSize && !SkipBytes(record, int64_t(chunkSize) - bufferSize))
        return FALSE;
    if (chunkSize < bufferSize)
        std::memset(static_cast<char *>(buffer) + chunkSize, 0, bufferSize - chunkSize);
    return !(chunkSize & 1) || SkipBytes(record, 1);
}

// `data` must hold cksize bytes. As exactly that many are written, a host stream's header needs no
// patch at close.
BOOL WriteChunk(RiffStream *record, ChunkRecord *chunk, const void *data) {
    return CreateChunk(record, chunk, 0) && WriteExact(record, data, chunk->cksize) &&
           CloseChunk(record, chunk);
}

SubChunk ReadSubChunkHeader(RiffStream *record, uint64_t at, uint64_t end, ChunkRecord *chunk) {
    if (at >= end)
        return SubChunk::End;
    // The test above ensures that at < end, so the subtraction cannot wrap. Seeking here lets a
    // visitor leave the stream anywhere within or after its chunk.
    if (end - at < 8 || !SeekTo(record, at) || !ReadChunkHeader(record, chunk))
        return SubChunk::Malformed;
    // DataEnd adds in 64 bits, so a huge size cannot wrap past the test. The pad byte is not
    // counted: with end 100 and data at 88, a size of 12 is Found and 13 is Malformed.
    return DataEnd(*chunk) <= end ? SubChunk::Found : SubChunk::Malformed;
}
