// The stream record's operations, shared by files and host streams: exact reads and writes,
// seeks, chunk headers, chunks created and closed, and the chunk stack of nested writes.
#pragma once

#include <cstdint>
#include <optional>

#include "hrefbox/hrefbox.h"

// A chunk header as the multimedia file functions keep it: id, size, form or list type, the
// offset of the first byte after the 8-byte header, and flags.
typedef MMCKINFO ChunkRecord;

inline constexpr FOURCC kRiffId = mmioFOURCC('R', 'I', 'F', 'F');
inline constexpr FOURCC kListId = mmioFOURCC('L', 'I', 'S', 'T');
inline constexpr FOURCC kVersionId = mmioFOURCC('v', 'r', 's', 'n');
inline constexpr UINT kCreateRiff = MMIO_CREATERIFF; // 0x20
inline constexpr UINT kCreateList = MMIO_CREATELIST; // 0x40

// Stream record operations: 1 on success, 0 on failure.
BOOL OpenRiffStream(RiffStream *record, LONG_PTR owner, LPCSTR path, int mode, int access);
// Closes the file (its result) or releases the record's interfaces (1); the record is cleared.
BOOL CloseRiffStream(RiffStream *record);
// Reads 8 bytes into id and size; the data offset is the position after them.
BOOL ReadChunkHeader(RiffStream *record, ChunkRecord *header);
BOOL ReadExact(RiffStream *record, void *buffer, DWORD n);
BOOL SkipBytes(RiffStream *record, int64_t n);
BOOL SeekTo(RiffStream *record, uint64_t position);
// The position, or nothing when it cannot be told or lies beyond 32 bits.
std::optional<DWORD> TellPosition(RiffStream *record);
BOOL WriteExact(RiffStream *record, const void *buffer, DWORD n);
BOOL SeekToEnd(RiffStream *record);
// Writes the header of a chunk (with its type for kCreateRiff and kCreateList) and notes the
// data offset in the chunk.
BOOL CreateChunk(RiffStream *record, ChunkRecord *chunk, UINT flags);
// Pads an odd chunk with a 0 byte and patches its size when what was written differs.
BOOL CloseChunk(RiffStream *record, ChunkRecord *chunk);

// Reads a chunk's data into a buffer: all of it when it fits, else the buffer's worth and the
// rest skipped; a short chunk leaves the rest of the buffer zeroed. The pad byte is skipped.
BOOL ReadChunkData(RiffStream *record, void *buffer, DWORD bufferSize, DWORD chunkSize);
// A plain chunk with the chunk's id and size holding `data`.
BOOL WriteChunk(RiffStream *record, ChunkRecord *chunk, const void *data);

// The chunk stack: a utility-library list of ChunkRecord entries, last in, first out.
BOOL CreateChunkPush(RiffStream *record, HLIST stack, FOURCC type, DWORD size, UINT flags);
BOOL PopAndCloseChunk(RiffStream *record, HLIST stack);
// Frees the stack and sets the handle to 0.
void DiscardChunkStack(HLIST *stack);
BOOL WriteVersionChunk(RiffStream *record, WORD version);
// Starts a RIFF form with its version chunk; the new stack goes to *stack (0 on failure).
BOOL StartRiffForm(RiffStream *record, HLIST *stack, FOURCC formType, WORD version);
// With ok, closes the outer chunk of the stack (its result); the stack is then freed. Returns 1
// when ok is 0.
BOOL FinishChunkStack(RiffStream *record, HLIST *stack, BOOL ok);

// Bounded walking of a chunk's sub-chunks.
enum class SubChunk { Found, End, Malformed };
// Seeks to `at` and reads the header of the sub-chunk there, of a parent whose data ends at `end`:
// End when `at` has reached the end, Malformed when no whole header fits or the sub-chunk's data
// runs past the parent's end (or the header cannot be read).
SubChunk ReadSubChunkHeader(RiffStream *record, uint64_t at, uint64_t end, ChunkRecord *chunk);
// Where the chunk after `chunk` starts: after its data and pad byte, but not past the parent.
inline uint64_t PaddedEnd(const ChunkRecord &chunk, uint64_t parentEnd) {
    uint64_t end = uint64_t(chunk.dwDataOffset) + chunk.cksize + (chunk.cksize & 1);
    return end < parentEnd ? end : parentEnd;
}
inline uint64_t DataEnd(const ChunkRecord &chunk) {
    return uint64_t(chunk.dwDataOffset) + chunk.cksize;
}

// What a visitor of sub-chunks says after each one, and what a walk comes to.
enum class Visit { Next, Stop, Fail };
// Walks the sub-chunks in [at, end): the visitor sees each header, with the stream after it.
// Fail for a malformed sub-chunk or a failed visit, Stop when the visitor stopped, else Next.
template <class Visitor>
Visit WalkSubChunks(RiffStream *record, uint64_t at, uint64_t end, Visitor &&visit) {
    for (;;) {
        ChunkRecord chunk;
        switch (ReadSubChunkHeader(record, at, end, &chunk)) {
        case SubChunk::End:
            return Visit::Next;
        case SubChunk::Malformed:
            return Visit::Fail;
        case SubChunk::Found:
            break;
        }
        if (Visit next = visit(chunk); next != Visit::Next)
            return next;
        at = PaddedEnd(chunk, end);
    }
}
