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

// The string chunks of one LIST, in [at, end); a chunk that is not a string stops the read.
Visit read_strings(RiffStream *record, uint64_t at, uint64_t end, const Lists &lists) {
    std::string text;
    return WalkSubChunks(record, at, end, [&](const ChunkRecord &chunk) {
        CStringList *list = list_for_string(chunk.ckid, lists);
        if (!list)
            return Visit::Stop;
        if (!read_text(record, chunk.cksize, text))
            return Visit::Fail;
        list->AddTail(text.c_str()); // the text ends at its first NUL
        return Visit::Next;
    });
}

// The LIST chunks of a "url " chunk's data, [at, end); anything but a LIST of the five types
// stops the read. An empty LIST holds nothing.
Visit read_link_lists(RiffStream *record, uint64_t at, uint64_t end, const Lists &lists) {
    return WalkSubChunks(record, at, end, [&](const ChunkRecord &list) {
        if (list.ckid != kListId)
            return Visit::Stop;
        if (list.cksize == 0)
            return Visit::Next;
        uint8_t type[4];
        if (list.cksize < 4 || !ReadExact(record, type, 4))
            return Visit::Fail;
        if (!is_list_type(tvx::bytes::get_u32(type)))
            return Visit::Stop;
        return read_strings(record, uint64_t(list.dwDataOffset) + 4, DataEnd(list), lists);
    });
}

bool read_url_chunk(RiffStream *record, const Lists &lists) {
    ChunkRecord url;
    if (!ReadChunkHeader(record, &url))
        return false;
    if (url.ckid != kUrlId)
        return true;
    if (read_link_lists(record, url.dwDataOffset, DataEnd(url), lists) == Visit::Fail)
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
