// winmm: buffered file I/O with RIFF chunk operations (mmio).
#pragma once

#include "win32/types.h"

extern "C" {

// Four character codes are compared as one 32-bit number, so a chunk id test is a single integer
// comparison.
typedef DWORD FOURCC;
typedef char *HPSTR;
// This names a function type, not a pointer, which is why the next line adds the pointer form that
// MMIOINFO stores.
typedef LRESULT(CALLBACK MMIOPROC)(LPSTR info, UINT message, LPARAM p1, LPARAM p2);
typedef MMIOPROC *LPMMIOPROC;

// The first character lands in the lowest byte, so on a little-endian machine the value has the
// same byte order as the text in the file: 'R', 'I', 'F', 'F' gives 0x46464952. The BYTE casts
// stop a negative char from spreading sign bits over the other three characters.
#define mmioFOURCC(c0, c1, c2, c3)                                                                 \
    ((DWORD)(BYTE)(c0) | ((DWORD)(BYTE)(c1) << 8) | ((DWORD)(BYTE)(c2) << 16) |                   \
     ((DWORD)(BYTE)(c3) << 24))
#define FOURCC_RIFF mmioFOURCC('R', 'I', 'F', 'F')
#define FOURCC_LIST mmioFOURCC('L', 'I', 'S', 'T')

typedef struct _MMIOINFO {
    DWORD dwFlags;
    FOURCC fccIOProc;
    LPMMIOPROC pIOProc;
    UINT wErrorRet;
    HTASK htask;
    LONG cchBuffer;
    HPSTR pchBuffer;
    HPSTR pchNext;
    HPSTR pchEndRead;
    HPSTR pchEndWrite;
    // Both offsets are signed 32-bit, so positions past 2147483647 cannot be represented here.
    LONG lBufOffset;
    LONG lDiskOffset;
    DWORD adwInfo[3];
    DWORD dwReserved1;
    DWORD dwReserved2;
    HMMIO hmmio;
} MMIOINFO, *PMMIOINFO, *LPMMIOINFO;

// One record describes one chunk. In RIFF, the size leaves out the 8-byte id and size header and
// the pad byte after odd-length data; fccType has meaning for RIFF and LIST chunks, whose size
// does count those four bytes.
typedef struct _MMCKINFO {
    FOURCC ckid;
    DWORD cksize;
    FOURCC fccType;
    DWORD dwDataOffset;
    DWORD dwFlags;
} MMCKINFO, *PMMCKINFO, *LPMMCKINFO;

typedef UINT MMRESULT;

#define MMSYSERR_NOERROR 0
#define MMIOERR_BASE 256
#define MMIOERR_FILENOTFOUND (MMIOERR_BASE + 1)
#define MMIOERR_OUTOFMEMORY (MMIOERR_BASE + 2)
#define MMIOERR_CANNOTOPEN (MMIOERR_BASE + 3)
#define MMIOERR_CANNOTCLOSE (MMIOERR_BASE + 4)
#define MMIOERR_CANNOTREAD (MMIOERR_BASE + 5)
#define MMIOERR_CANNOTWRITE (MMIOERR_BASE + 6)
#define MMIOERR_CANNOTSEEK (MMIOERR_BASE + 7)
#define MMIOERR_CANNOTEXPAND (MMIOERR_BASE + 8)
#define MMIOERR_CHUNKNOTFOUND (MMIOERR_BASE + 9)
#define MMIOERR_UNBUFFERED (MMIOERR_BASE + 10)
#define MMIOERR_PATHNOTFOUND (MMIOERR_BASE + 11)
#define MMIOERR_ACCESSDENIED (MMIOERR_BASE + 12)
#define MMIOERR_SHARINGVIOLATION (MMIOERR_BASE + 13)
// The numbering skips MMIOERR_BASE + 14, so the codes are not a gapless range to index a table
// with.
#define MMIOERR_TOOMANYOPENFILES (MMIOERR_BASE + 15)
#define MMIOERR_INVALIDFILE (MMIOERR_BASE + 16)

// Reading is the zero value, so it cannot be tested with a bit mask; it is the absence of the two
// write modes.
#define MMIO_READ 0x00000000
#define MMIO_WRITE 0x00000001
#define MMIO_READWRITE 0x00000002
#define MMIO_COMPAT 0x00000000
// The sharing modes are values of one field, not separate bits: MMIO_DENYREAD (0x30) equals
// MMIO_EXCLUSIVE | MMIO_DENYWRITE. Mask with 0x70 and compare.
#define MMIO_EXCLUSIVE 0x00000010
#define MMIO_DENYWRITE 0x00000020
#define MMIO_DENYREAD 0x00000030
#define MMIO_DENYNONE 0x00000040
#define MMIO_CREATE 0x00001000
#define MMIO_PARSE 0x00000100
#define MMIO_DELETE 0x00000200
#define MMIO_EXIST 0x00004000
#define MMIO_ALLOCBUF 0x00010000
#define MMIO_GETTEMP 0x00020000
#define MMIO_DIRTY 0x10000000

// These values overlap one another and the sharing modes above, so a flag has meaning only
// together with the function it is passed to.
#define MMIO_FHOPEN 0x0010
#define MMIO_EMPTYBUF 0x0010
#define MMIO_TOUPPER 0x0010
#define MMIO_FINDCHUNK 0x0010
#define MMIO_FINDRIFF 0x0020
#define MMIO_FINDLIST 0x0040
#define MMIO_CREATERIFF 0x0020
#define MMIO_CREATELIST 0x0040

#define SEEK_SET_MMIO 0
#ifndef SEEK_SET
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#endif

// A missing MMIOINFO is allowed; on failure its wErrorRet holds the MMIOERR code.
TVX_EXPORT HMMIO WINAPI mmioOpenA(LPSTR name, LPMMIOINFO info, DWORD flags);
#define mmioOpen mmioOpenA
TVX_EXPORT MMRESULT WINAPI mmioClose(HMMIO h, UINT flags);
TVX_EXPORT LONG WINAPI mmioRead(HMMIO h, HPSTR buffer, LONG count);
TVX_EXPORT LONG WINAPI mmioWrite(HMMIO h, const char *buffer, LONG count);
TVX_EXPORT LONG WINAPI mmioSeek(HMMIO h, LONG offset, int origin);
TVX_EXPORT MMRESULT WINAPI mmioFlush(HMMIO h, UINT flags);
TVX_EXPORT MMRESULT WINAPI mmioDescend(HMMIO h, LPMMCKINFO chunk, const MMCKINFO *parent,
                                       UINT flags);
// Takes the same record that mmioDescend or mmioCreateChunk filled in, so the caller keeps it
// until the chunk is left.
TVX_EXPORT MMRESULT WINAPI mmioAscend(HMMIO h, LPMMCKINFO chunk, UINT flags);
TVX_EXPORT MMRESULT WINAPI mmioCreateChunk(HMMIO h, LPMMCKINFO chunk, UINT flags);
TVX_EXPORT FOURCC WINAPI mmioStringToFOURCCA(LPCSTR s, UINT flags);

} // extern "C"
