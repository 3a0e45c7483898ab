// Checking a drawing file's RIFF form and copying it chunk by chunk with its "url " chunk
// renamed: the road of UpdateURLChunk and ViewURLChunk.
#pragma once

#include <cstdint>

#include "hrefbox/url_chunk.h"

// A drawing file's form: its type and version, where its data ends and where the chunk after
// the "vrsn" chunk starts.
struct RiffForm {
    FOURCC type = 0;
    WORD version = 0;
    uint64_t end = 0;
    uint64_t firstChunk = 0;
};

// Reads the RIFF header of a drawing file (one of the six form types) and its "vrsn" chunk,
// leaving the source at the chunk after it. With a destination, starts the same form there on
// the update's chunk stack.
BOOL CheckRiffForm(RiffStream *source, RiffStream *destination, RiffForm *form);
// Copies the drawing file in source to destination chunk by chunk, the "url " chunk rewritten
// with the names renamed. The destination's form is left open on the update's stack.
BOOL CopyChunksReplacingURL(RiffStream *source, RiffStream *destination,
                            const CStringList &oldNames, const CStringList &newNames);
// Reads the "url " chunk at the source and writes it renamed (not its anrs list) to the
// destination.
BOOL RewriteURLChunk(RiffStream *source, RiffStream *destination, const CStringList &oldNames,
                     const CStringList &newNames);
