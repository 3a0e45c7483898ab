// Reading and writing the "url " chunk. The reader walks the chunk's LISTs and their string
// chunks bounded by each chunk's size, and leaves the stream at the chunk's padded end.
#include "hrefbox/url_chunk.h"

#include <string>

#include "win32/bytes.h"

namespace {

typedef CStringList *Lists[5];

bool is_list_type(FOURCC type) {
    for (const auto &kind : kLinkListKinds)
        if (kind.listType == type)
            return true;
    return false;
}

CStringList *list_for_string(FOURCC id, const Lists &lists) {
    for (int i = 0; i < 5; ++i)
        if (kLinkListKinds[i].stringId == id)
            return lists[i];
    return nullptr;
}

// The whole text of a string chunk, read in pieces so that memory follows what is really read.
bool read_text(RiffStream *record, DWORD size, std::string &text) {
    constexpr DWORD kPiece = 65536;
    text.clear();
    for (DWORD done = 0; done < size;) {
        DWORD n = size - done < kPiece ? size - done : kPiece;
        text.resize(done + n);
        if (!ReadExact(record, text.data() + done, n))
            return false;
        done += n;
    }
    return true;
}

enum class Walk { Done, Stopped, Malformed };

// The string chunks of one LIST, in [at, end); a chunk that is not a string stops the read.
Walk read_strings(RiffStream *record, uint64_t at, uint64_t end, const Lists &lists) {
    std::string text;
    for (;;) {
        ChunkRecord chunk;
        switch (ReadSubChunkHeader(record, at, end, &chunk)) {
        case SubChunk::End:
            return Walk::Done;
        case SubChunk::Malformed:
            return Walk::Malformed;
        case SubChunk::Found:
            break;
        }
        CStringList *list = list_for_string(chunk.ckid, lists);
        if (!list)
            return Walk::Stopped;
        if (!read_text(record, chunk.cksize, text))
            return Walk::Malformed;
        list->AddTail(text.c_str()); // the text ends at its first NUL
        at = PaddedEnd(chunk, end);
    }
}

// The LIST chunks of a "url " chunk's data, [at, end); anything but a LIST of the five types
// stops the read.
Walk read_link_lists(RiffStream *record, uint64_t at, uint64_t end, const Lists &lists) {
    for (;;) {
        ChunkRecord list;
        switch (ReadSubChunkHeader(record, at, end, &list)) {
        case SubChunk::End:
            return Walk::Done;
        case SubChunk::Malformed:
            return Walk::Malformed;
        case SubChunk::Found:
            break;
        }
        if (list.ckid != kListId)
            return Walk::Stopped;
        if (list.cksize > 0) {
            uint8_t type[4];
            if (list.cksize < 4 || !ReadExact(record, type, 4))
                return Walk::Malformed;
            if (!is_list_type(tvx::bytes::get_u32(type)))
                return Walk::Stopped;
            Walk strings =
                read_strings(record, uint64_t(list.dwDataOffset) + 4, DataEnd(list), lists);
            if (strings != Walk::Done)
                return strings;
        }
        at = PaddedEnd(list, end);
    }
}

bool read_url_chunk(RiffStream *record, const Lists &lists) {
    ChunkRecord url;
    if (!ReadChunkHeader(record, &url))
        return false;
    if (url.ckid != kUrlId)
        return true;
    if (read_link_lists(record, url.dwDataOffset, DataEnd(url), lists) == Walk::Malformed)
        return false;
    return SeekTo(record, DataEnd(url) + (url.cksize & 1));
}

bool write_url_chunk(RiffStream *record, HLIST *stack, const Lists &lists) {
    ChunkRecord url{};
    url.ckid = kUrlId;
    if (!CreateChunk(record, &url, 0))
        return false;
    for (int i = 0; i < 5; ++i) {
        if (lists[i]->IsEmpty())
            continue;
        if (!CreateChunkPush(record, *stack, kLinkListKinds[i].listType, 0, kCreateList) ||
            !WriteStringList(record, kLinkListKinds[i].stringId, *lists[i]) ||
            !PopAndCloseChunk(record, *stack))
            return false;
    }
    return CloseChunk(record, &url);
}

} // namespace

BOOL WriteStringList(RiffStream *record, FOURCC id, const CStringList &list) {
    for (POSITION at = list.GetHeadPosition(); at;) {
        const CString &text = list.GetNext(at);
        ChunkRecord chunk{};
        chunk.ckid = id;
        chunk.cksize = DWORD(text.GetLength());
        if (!WriteChunk(record, &chunk, static_cast<LPCSTR>(text)))
            return FALSE;
    }
    return TRUE;
}

void MergeUniqueStrings(CStringList &destination, const CStringList &source) {
    bool takeAll = destination.IsEmpty();
    for (POSITION at = source.GetHeadPosition(); at;) {
        const CString &text = source.GetNext(at);
        if (takeAll || !destination.Find(text))
            destination.AddTail(text);
    }
}

void ApplyRenameMap(const CStringList &oldNames, const CStringList &newNames, CStringList &list) {
    POSITION from = oldNames.GetHeadPosition(), to = newNames.GetHeadPosition();
    while (from && to) {
        const CString &oldName = oldNames.GetNext(from);
        const CString &newName = newNames.GetNext(to);
        if (POSITION at = list.Find(oldName))
            list.SetAt(at, newName);
    }
}

extern "C" {

TVX_EXPORT BOOL WINAPI ReadURLChunk(RiffStream *record, CStringList *anrs, CStringList *urls,
                                    CStringList *tars, CStringList *elbs, CStringList *tbgs) {
    if (!record || !anrs || !urls || !tars || !elbs || !tbgs)
        return FALSE;
    try {
        return read_url_chunk(record, {anrs, urls, tars, elbs, tbgs});
    } catch (...) {
        return FALSE;
    }
}

TVX_EXPORT BOOL WINAPI WriteURLChunk(RiffStream *record, HLIST *stack, CStringList *anrs,
                                     CStringList *urls, CStringList *tars, CStringList *elbs,
                                     CStringList *tbgs) {
    if (!record || !stack || !anrs || !urls || !tars || !elbs || !tbgs)
        return FALSE;
    bool ok = false;
    try {
        ok = write_url_chunk(record, stack, {anrs, urls, tars, elbs, tbgs});
    } catch (...) {
        ok = false;
    }
    if (!ok)
        DiscardChunkStack(stack);
    return ok;
}

} // extern "C"
