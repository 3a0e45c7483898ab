// Listing a drawing file's links, and renaming them: the file is copied chunk by chunk into a
// new file beside it, which then replaces it in one step; the original is never touched before.
#include "hrefbox/url_update.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "hrefbox/disk_utils.h"
#include "hrefbox/low_level_io.h"
#include "win32/bytes.h"
#include "win32/kernel32.h"

namespace {

// The chunk stack of the running update's destination, from CheckRiffForm to
// FinishChunkStack. Updates do not overlap.
HLIST g_updateStack = nullptr;

constexpr FOURCC kDrawingForms[] = {
    mmioFOURCC('K', 'I', 'R', 'O'), mmioFOURCC('O', 'V', 'X', '7'), mmioFOURCC('O', 'V', 'X', '8'),
    mmioFOURCC('O', 'V', 'X', '9'), mmioFOURCC('O', 'V', 'X', 'A'), mmioFOURCC('o', 'v', 'x', '8'),
};

bool is_drawing_form(FOURCC type) {
    for (FOURCC form : kDrawingForms)
        if (form == type)
            return true;
    return false;
}

// A record opened on a path, closed when it goes out of scope unless closed before.
class OpenedStream {
public:
    OpenedStream() = default;
    OpenedStream(const OpenedStream &) = delete;
    OpenedStream &operator=(const OpenedStream &) = delete;
    ~OpenedStream() { close(); }

    bool open(const char *path, int access) {
        open_ = OpenRiffStream(&record_, 0, path, 0, access);
        return open_;
    }
    bool close() {
        if (!open_)
            return true;
        open_ = false;
        return CloseRiffStream(&record_);
    }
    RiffStream *record() { return &record_; }

private:
    RiffStream record_{};
    bool open_ = false;
};

// A file this update created; deleted when it goes out of scope unless kept.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string name) : name_(std::move(name)) {}
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile() {
        if (!kept_)
            DeleteFileA(name_.c_str());
    }
    const char *name() const { return name_.c_str(); }
    void keep() { kept_ = true; }

private:
    std::string name_;
    bool kept_ = false;
};

// Makes a new empty file with a unique name in the folder of `path`, created exclusively with
// the permissions of the file at `path` (whose attributes are given) but not read-only, so that
// it can be opened again to be written; its name, or nothing.
std::optional<std::string> create_file_beside(const char *path, DWORD attributes) {
    std::string folder = path;
    size_t cut = folder.find_last_of("\\/");
    folder.resize(cut == std::string::npos ? 0 : cut + 1);
    HANDLE model =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (model == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<std::string> made;
    UINT start = GetTickCount() ^ GetCurrentProcessId();
    for (UINT i = 0; i < 0xFFFF && !made; ++i) {
        char name[MAX_PATH];
        if (!GetTempFileNameA(folder.c_str(), "@@@", (start + i) % 0xFFFF + 1, name))
            break;
        HANDLE file =
            CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, model);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            made = name;
        } else if (GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    CloseHandle(model);
    if (made && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !SetFileAttributesA(made->c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY))) {
        DeleteFileA(made->c_str());
        return std::nullopt;
    }
    return made;
}

// Chunks are copied in blocks of up to a megabyte: large enough that a big body costs few
// calls per byte, small enough not to matter next to the file.
constexpr DWORD kCopyBlock = 1u << 20;

// The memory that one update copies its chunks through: as large as the largest block so far,
// grown in doublings up to kCopyBlock.
class CopyBuffer {
public:
    // Room for the first block of a chunk of `size` bytes; nothing when memory is short.
    char *room_for(DWORD size) {
        const size_t want = std::min<size_t>(std::max<DWORD>(size, 1), kCopyBlock);
        if (want <= size_)
            return data_.get();
        const size_t grown = std::max(want, std::min<size_t>(2 * size_, kCopyBlock));
        data_.reset(new (std::nothrow) char[grown]);
        size_ = data_ ? grown : 0;
        return data_.get();
    }
    size_t size() const { return size_; }

private:
    std::unique_ptr<char[]> data_;
    size_t size_ = 0;
};

// Copies one chunk that is not "url " as it stands; an odd chunk gets a 0 pad byte.
bool copy_chunk(RiffStream *source, RiffStream *destination, const ChunkRecord &chunk,
                CopyBuffer &buffer) {
    char *block = buffer.room_for(chunk.cksize);
    if (!block)
        return false;
    ChunkRecord copy{};
    copy.ckid = chunk.ckid;
    copy.cksize = chunk.cksize;
    if (!CreateChunk(destination, &copy, 0))
        return false;
    for (DWORD left = chunk.cksize; left;) {
        DWORD n = left < buffer.size() ? left : DWORD(buffer.size());
        if (!ReadExact(source, block, n) || !WriteExact(destination, block, n))
            return false;
        left -= n;
    }
    return CloseChunk(destination, &copy);
}

// The "url " chunk right after the "vrsn" chunk, if there is one.
bool read_first_url_chunk(RiffStream *source, const RiffForm &form, LinkLists &lists) {
    Visit read = WalkSubChunks(source, form.firstChunk, form.end, [&](const ChunkRecord &) {
        bool ok =
            SeekTo(source, form.firstChunk) &&
            ReadURLChunk(source, &lists.anrs, &lists.urls, &lists.tars, &lists.elbs, &lists.tbgs);
        return ok ? Visit::Stop : Visit::Fail;
    });
    return read != Visit::Fail;
}

bool update_url_chunk(const char *path, const CStringList &oldNames, const CStringList &newNames) {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    OpenedStream source;
    if (!source.open(path, WLowLevelIO::kRead)) {
        ReportFileError(kFileErrorOpen, path);
        return false;
    }
    std::optional<std::string> made = create_file_beside(path, attributes);
    if (!made) {
        ReportFileError(kFileErrorOpen, path);
        return false;
    }
    TemporaryFile temporary(std::move(*made));
    OpenedStream destination;
    // The user knows the document, not its copy: a copy that cannot be written is reported as
    // the document.
    if (!destination.open(temporary.name(), WLowLevelIO::kReadWrite)) {
        ReportFileError(kFileErrorOpen, path);
        return false;
    }
    BOOL copied = CopyChunksReplacingURL(source.record(), destination.record(), oldNames, newNames);
    bool ok = FinishChunkStack(destination.record(), &g_updateStack, copied) && copied;
    ok = source.close() && ok;
    ok = destination.close() && ok;
    // The copy takes the document's read-only attribute once it is written, then its place.
    if (!ok || !SetFileAttributesA(temporary.name(), attributes) ||
        !MoveFileExA(temporary.name(), path, MOVEFILE_REPLACE_EXISTING))
        return false;
    temporary.keep();
    return true;
}

} // namespace

BOOL CheckRiffForm(RiffStream *source, RiffStream *destination, RiffForm *form) {
    ChunkRecord riff;
    uint8_t type[4];
    if (!ReadChunkHeader(source, &riff) || riff.ckid != kRiffId || riff.cksize < 4 ||
        !ReadExact(source, type, 4))
        return FALSE;
    RiffForm found;
    found.type = tvx::bytes::get_u32(type);
    found.end = DataEnd(riff);
    if (!is_drawing_form(found.type))
        return FALSE;
    ChunkRecord version;
    uint8_t value[2];
    if (ReadSubChunkHeader(source, uint64_t(riff.dwDataOffset) + 4, found.end, &version) !=
            SubChunk::Found ||
        version.ckid != kVersionId || version.cksize < 2 || !ReadExact(source, value, 2))
        return FALSE;
    found.version = tvx::bytes::get_u16(value);
    found.firstChunk = PaddedEnd(version, found.end);
    if (!SeekTo(source, found.firstChunk))
        return FALSE;
    if (form)
        *form = found;
    if (!destination)
        return TRUE;
    return StartRiffForm(destination, &g_updateStack, found.type, found.version);
}

BOOL CopyChunksReplacingURL(RiffStream *source, RiffStream *destination,
                            const CStringList &oldNames, const CStringList &newNames) {
    RiffForm form;
    if (!CheckRiffForm(source, destination, &form))
        return FALSE;
    CopyBuffer buffer;
    Visit copied = WalkSubChunks(source, form.firstChunk, form.end, [&](const ChunkRecord &chunk) {
        bool ok = chunk.ckid == kUrlId
                      ? SeekTo(source, chunk.dwDataOffset - 8) &&
                            RewriteURLChunk(source, destination, oldNames, newNames)
                      : copy_chunk(source, destination, chunk, buffer);
        return ok ? Visit::Next : Visit::Fail;
    });
    return copied != Visit::Fail;
}

BOOL RewriteURLChunk(RiffStream *source, RiffStream *destination, const CStringList &oldNames,
                     const CStringList &newNames) {
    LinkLists lists;
    if (!ReadURLChunk(source, &lists.anrs, &lists.urls, &lists.tars, &lists.elbs, &lists.tbgs))
        return FALSE;
    for (CStringList *list : {&lists.urls, &lists.tars, &lists.elbs, &lists.tbgs})
        ApplyRenameMap(oldNames, newNames, *list);
    return WriteURLChunk(destination, &g_updateStack, &lists.anrs, &lists.urls, &lists.tars,
                         &lists.elbs, &lists.tbgs);
}

extern "C" {

TVX_EXPORT BOOL WINAPI UpdateURLChunk(LPCSTR path, CStringList *oldNames, CStringList *newNames) {
    if (!path || !*path || std::strlen(path) >= MAX_PATH || !oldNames || !newNames ||
        oldNames->IsEmpty() || newNames->IsEmpty() || oldNames->GetCount() != newNames->GetCount())
        return FALSE;
    try {
        return update_url_chunk(path, *oldNames, *newNames);
    } catch (...) {
        DiscardChunkStack(&g_updateStack);
        return FALSE;
    }
}

TVX_EXPORT BOOL WINAPI ViewURLChunk(LPCSTR path, CStringList *anrsOut, CStringList *linksOut) {
    if (!path || !*path || std::strlen(path) >= MAX_PATH || !anrsOut || !linksOut)
        return FALSE;
    try {
        OpenedStream file;
        if (!file.open(path, WLowLevelIO::kRead)) {
            ReportFileError(kFileErrorOpen, path);
            return FALSE;
        }
        RiffForm form;
        LinkLists lists;
        bool ok = CheckRiffForm(file.record(), nullptr, &form) &&
                  read_first_url_chunk(file.record(), form, lists);
        if (ok) {
            anrsOut->AddTail(&lists.anrs);
            linksOut->AddTail(&lists.urls);
            linksOut->AddTail(&lists.tars);
            MergeUniqueStrings(*linksOut, lists.elbs);
            MergeUniqueStrings(*linksOut, lists.tbgs);
        }
        return file.close() && ok;
    } catch (...) {
        return FALSE;
    }
}

} // extern "C"
