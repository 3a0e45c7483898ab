// Demo step: a drawing host writes a small drawing file with hyperlinks through its own file
// stream, lists the links, renames one in place and lists them again.
#include <cstdio>
#include <string>

#include "com/objidl.h"
#include "demo_step.h"
#include "hrefbox/hrefbox.h"
#include "mfc/afxcoll.h"
#include "win32/bytes.h"
#include "win32/windows.h"

namespace {

// A short write counts as failure even when Write returns S_OK, so callers can chain calls on the
// result alone.
bool write_bytes(IStream *stream, const std::string &bytes) {
    ULONG written = 0;
    return stream->Write(bytes.data(), ULONG(bytes.size()), &written) == S_OK &&
           written == bytes.size();
}

// Builds the eight bytes that open a chunk. The id must have at least four characters, and the
// explicit lengths keep zero bytes of the size from ending the string early.
std::string header(const char *id, uint32_t size) {
    uint8_t b[4];
    tvx::bytes::put_u32(b, size);
    return std::string(id, 4) + std::string(reinterpret_cast<const char *>(b), 4);
}

// The host's side: the form and its other chunks are its own; the links go through hrefbox.
bool write_drawing(const std::string &path) {
    IStream *stream = nullptr;
    // STGM_CREATE replaces an existing file, so a repeated run starts from the old link names
    // again.
    if (SHCreateStreamOnFileA(path.c_str(), STGM_WRITE | STGM_CREATE, &stream) != S_OK)
        return false;
    CStringList anrs, urls, tars, elbs, tbgs;
    anrs.AddTail("chapter-1");
    urls.AddTail("http://www.example.com/catalogue.html");
    urls.AddTail("http://www.example.com/old-prices.html");
    tars.AddTail("_blank");
    elbs.AddTail("Catalogue");
    tbgs.AddTail("Prices");
    std::string body = "a drawing's own data";
    // The RIFF size is written as 0 because the total is not known until the links and body are
    // out. From here a failure skips the remaining writes but still reaches the cleanup.
    bool ok = write_bytes(stream, header("RIFF", 0) + "OVX8" + header("vrsn", 2) + "\x20\x03");
    RiffStream record{};
    record.stream = stream; // the host keeps its stream and releases it itself
    HLIST stack = LIST_Ctor(sizeof(MMCKINFO));
    ok = ok && WriteURLChunk(&record, &stack, &anrs, &urls, &tars, &elbs, &tbgs);
    // The body is 20 bytes, an even length, so RIFF needs no pad byte after it.
    ok = ok && write_bytes(stream, header("body", uint32_t(body.size())) + body);
    LARGE_INTEGER zero{}, sizeField{};
    ULARGE_INTEGER end{};
    ok = ok && stream->Seek(zero, STREAM_SEEK_END, &end) == S_OK;
    // The size field follows the four characters "RIFF".
    sizeField.QuadPart = 4;
    ok = ok && stream->Seek(sizeField, STREAM_SEEK_SET, nullptr) == S_OK;
    uint8_t size[4];
    // A RIFF size leaves out its own eight-byte header: a 50-byte file stores 42.
    tvx::bytes::put_u32(size, uint32_t(end.QuadPart - 8));
    ok = ok && write_bytes(stream, std::string(reinterpret_cast<const char *>(size), 4));
    LIST_Dtor(stack);
    stream->Release();
    return ok;
}

void print_links(const char *when, const std::string &path) {
    CStringList anrs, links;
    BOOL ok = ViewURLChunk(path.c_str(), &anrs, &links);
    std::printf("   %s (ViewURLChunk %d):\n", when, ok);
    // GetNext returns the current entry and moves the position on, to null after the last, so an
    // empty list prints nothing.
    for (POSITION at = anrs.GetHeadPosition(); at;)
        std::printf("     anchor %s\n", static_cast<LPCSTR>(anrs.GetNext(at)));
    for (POSITION at = links.GetHeadPosition(); at;)
        std::printf("     link   %s\n", static_cast<LPCSTR>(links.GetNext(at)));
}

bool run(const demo::Context &context) {
    std::string path = context.out + "/links.ovx";
    if (!write_drawing(path)) {
        std::printf("   could not write %s\n", path.c_str());
        return false;
    }
    std::printf("   wrote %s\n", path.c_str());
    print_links("links before", path);
    CStringList oldNames, newNames;
    oldNames.AddTail("http://www.example.com/old-prices.html");
    // The new name is one character longer than the old, so the rename also changes the string's
    // length.
    newNames.AddTail("http://www.example.com/prices-2024.html");
    BOOL renamed = UpdateURLChunk(path.c_str(), &oldNames, &newNames);
    std::printf("   UpdateURLChunk renamed old-prices.html to prices-2024.html: %d\n", renamed);
    print_links("links after", path);
    // Only writing and renaming decide the step's result; the listings are just printed.
    return renamed != FALSE;
}

} // namespace

TVX_DEMO_STEP("hrefbox: links of a drawing file listed and renamed in place", run)
