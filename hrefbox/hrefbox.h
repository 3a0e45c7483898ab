// hrefbox: the hyperlink ("url ") chunk of the suite's RIFF drawing files. Hosts read and write
// the chunk through a stream record, list a file's link strings, and rename links in a file.
#pragma once

#include "tvxutl/list.h"
#include "win32/mmsystem.h"
#include "win32/types.h"

struct IStream;
struct IUnknown;
class CStringList;
class WLowLevelIO;

// The stream record. A host fills it with an IStream (file 0) for ReadURLChunk and
// WriteURLChunk; the library fills it for a file it opens itself.
struct RiffStream {
    LONG_PTR owner;            // a value of the opener's, stored and not used
    HMMIO file;                // the multimedia file when the record works on a file, else 0
    IStream *stream;           // read, written and sought when file is 0; released at close
    IUnknown *secondInterface; // owned by the record with the stream; released at close
    DWORD mode;                // the mode passed at open (0: plain file)
    WLowLevelIO *fileObject;   // owns the file; deleted at close
};

extern "C" {

// Replaces, in the link lists of the drawing file at `path`, the i-th string of `oldNames` by
// the i-th of `newNames` (equal, non-zero counts; the first equal string of each list changes).
// The new file is written beside the original and then replaces it; on any failure the
// original is left as it was. 1 on success, 0 on failure.
TVX_EXPORT BOOL WINAPI UpdateURLChunk(LPCSTR path, CStringList *oldNames, CStringList *newNames);

// Appends the anchor ("anrs") strings of the drawing file at `path` to `anrsOut`, and its other
// link strings to `linksOut`: the urls and tars strings, then the elbs and tbgs strings that
// `linksOut` does not hold yet. 1 on success (also for a file without links), 0 on failure.
TVX_EXPORT BOOL WINAPI ViewURLChunk(LPCSTR path, CStringList *anrsOut, CStringList *linksOut);

// Reads a "url " chunk from the record, which stands at a chunk header, appending its strings
// to the five lists. For any other chunk it returns 1 with the stream after that header; after a
// "url " chunk the stream stands at the chunk's padded end. 1 on success, 0 on a read failure or
// a malformed chunk.
TVX_EXPORT BOOL WINAPI ReadURLChunk(RiffStream *record, CStringList *anrs, CStringList *urls,
                                    CStringList *tars, CStringList *elbs, CStringList *tbgs);

// Writes a "url " chunk holding one LIST per non-empty list at the record's position. The LIST
// chunks are pushed on and popped off the chunk stack that `stack` holds; on a failure the
// stack is discarded and *stack set to 0. 1 on success, 0 on failure.
TVX_EXPORT BOOL WINAPI WriteURLChunk(RiffStream *record, HLIST *stack, CStringList *anrs,
                                     CStringList *urls, CStringList *tars, CStringList *elbs,
                                     CStringList *tbgs);

} // extern "C"
