// Feeds arbitrary bytes to the url chunk reader (from a host's memory stream and as a drawing
// file) and to the update, which either succeeds with a file that updates again to the same
// bytes, or fails leaving the original byte for byte as it was and nothing else in its folder.
// The seeds in fuzz/corpus/fuzz_hrefbox were laid out by a few lines of Python (id, little-endian
// size, data, 0 pad after odd data): an OVX8 form with all five link lists and chunks after
// them, a KIRO form without links, and an ovx8 form with an empty "url " chunk.
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "com/objidl.h"
#include "hrefbox/hrefbox.h"
#include "mfc/afxcoll.h"
#include "tvxplat/root.h"
#include "win32/windows.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t entries(const fs::path &folder) {
    return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

void read_from_memory(const uint8_t *data, size_t size) {
    IStream *stream = nullptr;
    if (CreateStreamOnHGlobal(nullptr, TRUE, &stream) != S_OK)
        return;
    stream->Write(data, ULONG(size), nullptr);
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    RiffStream record{};
    record.stream = stream;
    CStringList lists[5];
    ReadURLChunk(&record, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4]);
    stream->Release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const fs::path folder = [] {
        char tmpl[] = "/tmp/tvxfuzz-hrefbox-XXXXXX";
        std::string root = ::mkdtemp(tmpl);
        TvxSetRoot(root.c_str());
        fs::create_directories(root + "/c/docs");
        return fs::path(root) / "c" / "docs";
    }();
    const char *path = "C:\\docs\\draw.ovx";
    for (const auto &entry : fs::directory_iterator(folder))
        fs::remove(entry.path());
    std::string original(reinterpret_cast<const char *>(data), size);
    std::ofstream(folder / "draw.ovx", std::ios::binary) << original;

    read_from_memory(data, size);
    CStringList anrs, links;
    ViewURLChunk(path, &anrs, &links);

    CStringList oldNames, newNames;
    oldNames.AddTail(links.IsEmpty() ? "a" : static_cast<LPCSTR>(links.GetHead()));
    newNames.AddTail("http://renamed.example/");
    if (!UpdateURLChunk(path, &oldNames, &newNames)) {
        if (slurp(folder / "draw.ovx") != original || entries(folder) != 1)
            __builtin_trap(); // a failed update must leave the original alone
        return 0;
    }
    // The new file is a well-formed drawing: updating it with names it does not hold copies it
    // to the same bytes.
    std::string updated = slurp(folder / "draw.ovx");
    CStringList absent, replacement;
    absent.AddTail("\x01 not a link");
    replacement.AddTail("x");
    if (!UpdateURLChunk(path, &absent, &replacement) || slurp(folder / "draw.ovx") != updated ||
        entries(folder) != 1)
        __builtin_trap();
    return 0;
}
