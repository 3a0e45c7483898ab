// COM streams: ISequentialStream and IStream (the slots the suite calls, in slot order), the
// storage mode flags and errors, and the platform's memory- and file-backed streams.
#pragma once

#include "com/unknwn.h"

// {0c733a30-2a1c-11ce-ade5-00aa0044773d}
inline constexpr IID IID_ISequentialStream = {
    0x0c733a30, 0x2a1c, 0x11ce, {0xad, 0xe5, 0x00, 0xaa, 0x00, 0x44, 0x77, 0x3d}};
// {0000000c-0000-0000-C000-000000000046}
inline constexpr IID IID_IStream = {
    0x0000000c, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Seek origins.
#define STREAM_SEEK_SET 0
#define STREAM_SEEK_CUR 1
#define STREAM_SEEK_END 2

// Storage modes.
#define STGM_READ 0x00000000L
#define STGM_WRITE 0x00000001L
#define STGM_READWRITE 0x00000002L
#define STGM_SHARE_DENY_NONE 0x00000040L
#define STGM_SHARE_DENY_READ 0x00000030L
#define STGM_SHARE_DENY_WRITE 0x00000020L
#define STGM_SHARE_EXCLUSIVE 0x00000010L
#define STGM_CREATE 0x00001000L
#define STGM_FAILIFTHERE 0x00000000L

// Storage errors.
#define STG_E_INVALIDFUNCTION ((HRESULT)0x80030001L)
#define STG_E_FILENOTFOUND ((HRESULT)0x80030002L)
#define STG_E_ACCESSDENIED ((HRESULT)0x80030005L)
#define STG_E_INSUFFICIENTMEMORY ((HRESULT)0x80030008L)
#define STG_E_INVALIDPOINTER ((HRESULT)0x80030009L)
#define STG_E_SEEKERROR ((HRESULT)0x80030019L)
#define STG_E_WRITEFAULT ((HRESULT)0x8003001DL)
#define STG_E_READFAULT ((HRESULT)0x8003001EL)
#define STG_E_MEDIUMFULL ((HRESULT)0x80030070L)

struct ISequentialStream : IUnknown {
    // Reads up to `count` bytes; fewer only at the end of the stream.
    virtual HRESULT STDMETHODCALLTYPE Read(void *buffer, ULONG count, ULONG *read) = 0;
    virtual HRESULT STDMETHODCALLTYPE Write(const void *buffer, ULONG count, ULONG *written) = 0;
};

struct IStream : ISequentialStream {
    // Moves the seek pointer; a position before the start fails with STG_E_INVALIDFUNCTION.
    virtual HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin,
                                           ULARGE_INTEGER *newPosition) = 0;
};
typedef IStream *LPSTREAM;

extern "C" {
// A stream over a moveable global memory block that grows as it is written. With a null block
// a new one is allocated; with `deleteOnRelease` the block is freed by the last Release.
TVX_EXPORT HRESULT WINAPI CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease,
                                                LPSTREAM *stream);
// The block under a stream made by CreateStreamOnHGlobal; E_INVALIDARG for any other stream.
TVX_EXPORT HRESULT WINAPI GetHGlobalFromStream(LPSTREAM stream, HGLOBAL *memory);
// A stream over a file opened with the STGM access, share and creation flags.
TVX_EXPORT HRESULT WINAPI SHCreateStreamOnFileA(LPCSTR path, DWORD mode, IStream **stream);
}
