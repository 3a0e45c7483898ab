// Renaming the links of a 256 MB drawing file in place, against a plain copy of the same file
// through the platform's CopyFileA (the floor for any update that writes a new file).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "hrefbox/hrefbox.h"
#include "mfc/afxcoll.h"
#include "tvxplat/root.h"
#include "win32/bytes.h"
#include "win32/windows.h"

namespace {

constexpr uint32_t kBodyChunks = 256;
constexpr uint32_t kBodyChunkSize = 1u << 20; // 256 chunks of 1 MB
const char kDrawing[] = "C:\\bench\\large.ovx";
const char kCopy[] = "C:\\bench\\copy.ovx";

void put_header(std::ofstream &out, const char *id, uint32_t size) {
    uint8_t b[4];
    tvx::bytes::put_u32(b, size);
    out.write(id, 4);
    out.write(reinterpret_cast<const char *>(b), 4);
}

std::string string_chunk(const char *id, const std::string &text) {
    std::string out(id, 4);
    uint8_t b[4];
    tvx::bytes::put_u32(b, uint32_t(text.size()));
    out.append(reinterpret_cast<const char *>(b), 4);
    out += text;
    if (text.size() & 1)
        out += '\0';
    return out;
}

// The benchmark's platform root, removed with everything in it at exit.
struct BenchRoot {
    std::string folder;
    BenchRoot() {
        char tmpl[] = "/tmp/tvxbench-hrefbox-XXXXXX";
        folder = ::mkdtemp(tmpl);
        TvxSetRoot(folder.c_str());
    }
    ~BenchRoot() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

// Lays out the platform root once, with the drawing file: its links, then the body chunks.
void make_drawing() {
    static BenchRoot bench;
    static bool made = [] {
        const std::string &root = bench.folder;
        std::filesystem::create_directories(root + "/c/bench");
        std::string list = "urll" + string_chunk("urls", "http://a.example/") +
                           string_chunk("urls", "http://b.example/page");
        std::string url = "LIST";
        uint8_t b[4];
        tvx::bytes::put_u32(b, uint32_t(list.size()));
        url.append(reinterpret_cast<const char *>(b), 4);
        url += list;
        std::ofstream out(tvx::native_path(kDrawing), std::ios::binary);
        uint64_t body = uint64_t(kBodyChunks) * (8 + kBodyChunkSize);
        put_header(out, "RIFF", uint32_t(4 + 10 + 8 + url.size() + body));
        out.write("OVX8", 4);
        put_header(out, "vrsn", 2);
        out.write("\x20\x03", 2);
        put_header(out, "url ", uint32_t(url.size()));
        out << url;
        std::string data(kBodyChunkSize, 'd');
        for (uint32_t i = 0; i < kBodyChunks; ++i) {
            put_header(out, "body", kBodyChunkSize);
            out << data;
        }
        return true;
    }();
    (void)made;
}

void BM_UpdateLinksOf256MB(benchmark::State &state) {
    make_drawing();
    CStringList a, b;
    a.AddTail("http://a.example/");
    b.AddTail("http://renamed.example/");
    bool forward = true;
    for (auto _ : state) {
        bool ok = forward ? UpdateURLChunk(kDrawing, &a, &b) : UpdateURLChunk(kDrawing, &b, &a);
        if (!ok)
            state.SkipWithError("update failed");
        forward = !forward;
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kBodyChunks) * kBodyChunkSize);
}
BENCHMARK(BM_UpdateLinksOf256MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainCopyOf256MB(benchmark::State &state) {
    make_drawing();
    for (auto _ : state) {
        if (!CopyFileA(kDrawing, kCopy, FALSE))
            state.SkipWithError("copy failed");
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kBodyChunks) * kBodyChunkSize);
}
BENCHMARK(BM_PlainCopyOf256MB)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
