// The chunk stack of nested writes: each created container chunk is pushed, and popping closes
// it, so that its size is patched once its contents are written.
#include "hrefbox/riff_stream.h"

#include "win32/bytes.h"

// Keeps a list of open container chunks so that they are closed in reverse order of creation.
// StartRiffForm makes the list, pushes the outer RIFF chunk and writes the version chunk into it;
// later containers go through the same push and pop pair. FinishChunkStack closes one last chunk
// and frees the list.
BOOL CreateChunkPush(RiffStream *record, HLIST stack, FOURCC type, DWORD size, UINT flags) {
    ChunkRecord chunk{};
    chunk.cksize = size;
    chunk.fccType = type;
    if (!CreateChunk(record, &chunk, flags))
        return FALSE;
    return LIST_Push(stack, &chunk) != -1;
}

BOOL PopAndCloseChunk(RiffStream *record, HLIST stack) {
    ChunkRecord chunk{};
    if (LIST_Pop(stack, &chunk) == -1)
        return FALSE;
    return CloseChunk(record, &chunk);
}

void DiscardChunkStack(HLIST *stack) {
    if (!stack)
        return;
    LIST_Dtor(*stack);
    *stack = nullptr;
}

BOOL WriteVersionChunk(RiffStream *record, WORD version) {
    uint8_t data[2];
    tvx::bytes::put_u16(data, version);
    ChunkRecord chunk{};
    chunk.ckid = kVersionId;
    chunk.cksize = sizeof data;
    return WriteChunk(record, &chunk, data);
}

BOOL StartRiffForm(RiffStream *record, HLIST *stack, FOURCC formType, WORD version) {
    if (!stack)
        return FALSE;
    HLIST list = LIST_Ctor(sizeof(ChunkRecord));
    if (list && CreateChunkPush(record, list, formType, 0, kCreateRiff) &&
        WriteVersionChunk(record, version)) {
        *stack = list;
        return TRUE;
    }
    // Failure at any step frees the list and leaves the caller a null stack.
    DiscardChunkStack(&list);
    *stack = nullptr;
    return FALSE;
}

// Pops a single record, so nested chunks must be closed beforehand. With ok FALSE nothing is
// closed, the list is just freed and the result stays TRUE.
BOOL FinishChunkStack(RiffStream *record, HLIST *stack, BOOL ok) {
    if (!stack)
        return FALSE;
    BOOL result = TRUE;
    if (ok) {
        result = *stack && PopAndCloseChunk(record, *stack);
        if (!result)
            DiscardChunkStack(stack);
    }
    if (*stack)
        DiscardChunkStack(stack);
    return result;
}
