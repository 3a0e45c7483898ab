// tvxutl memory blocks: zero-filled moveable blocks named by a handle, locked to a pointer while
// in use. A host frees the blocks handed to it.
#pragma once

#include "win32/types.h"

// The caller's memory context: passed through and kept with the block; 0 is the default.
typedef void *MEMCONTEXT;
// A memory block; 0 means failure.
typedef HANDLE MEMHANDLE;

extern "C" {

// A new zero-filled block of `size` bytes, unlocked; 0 when memory is short.
TVX_EXPORT MEMHANDLE WINAPI MEMMANAlloc(MEMCONTEXT context, DWORD size);
// A new zero-filled block, locked: returns its pointer and stores its handle (0 and null on
// failure; `handle` may not be null).
TVX_EXPORT LPVOID WINAPI MEMMANAllocLock(MEMCONTEXT context, MEMHANDLE *handle, DWORD size);
// Locks a block (locks nest); null for a handle that is no live block.
TVX_EXPORT LPVOID WINAPI MEMMANLock(MEMCONTEXT context, MEMHANDLE handle);
// Undoes one lock; FALSE when the block is not locked or not live.
TVX_EXPORT BOOL WINAPI MEMMANUnlock(MEMCONTEXT context, MEMHANDLE handle);
// Frees a block whether or not it is locked; FALSE for a handle that is no live block.
TVX_EXPORT BOOL WINAPI MEMMANFree(MEMCONTEXT context, MEMHANDLE handle);
// Undoes one lock and frees the block.
TVX_EXPORT BOOL WINAPI MEMMANUnlockFree(MEMCONTEXT context, MEMHANDLE handle);

} // extern "C"
