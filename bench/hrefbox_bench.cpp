// Renaming the links of a large drawing file (256 one-megabyte body chunks by default; a smaller
// body with --body_mb=N where the disk is tight), against copies of the same file in the same
// run. The file is made in a fresh temporary platform root before the benchmarks and removed
// with it at the end; every side reads the same file from a warm page cache and writes a file
// of the same size into the same folder, so each pays for one read and one write of the data.
// - UpdateLinks: UpdateURLChunk, which copies the file chunk by chunk into a new file beside it
//   with the "url " chunk renamed and moves that over the original (the links are renamed back
//   and forth, so every iteration does the same work).
// - PlainCopy: the platform's CopyFileA into a second file (read and write in 64 KB blocks).
// - CopyFileRange: copy_file_range(2) of the whole file into the second file, the floor of
//   any update that writes a new file: the kernel copies the data without a trip through user
//   memory.
// The ratios UpdateLinks / CopyFileRange and UpdateLinks / PlainCopy are printed at the end.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_ratio.h"
#include "hrefbox/hrefbox.h"
#include "mfc/afxcoll.h"
#include "tvxplat/root.h"
#include "win32/bytes.h"
#include "win32/windows.h"

namespace {

constexpr uint32_t kDefaultBodyChunks = 256;
constexpr uint32_t kMaxBodyChunks = 1024; // RIFF sizes and mmio positions are 32-bit
constexpr uint32_t kBodyChunkSize = 1u << 20;
const char kDrawing[] = "C:\\bench\\large.ovx";
const char kCopy[] = "C:\\bench\\copy.ovx";

uint32_t g_bodyChunks = kDefaultBodyChunks;

int64_t body_bytes() {
    return int64_t(g_bodyChunks) * kBodyChunkSize;
}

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

// The benchmark's platform root, removed with everything in it when it goes.
class BenchRoot {
public:
    BenchRoot() {
        char tmpl[] = "/tmp/tvxbench-hrefbox-XXXXXX";
        if (const char *made = ::mkdtemp(tmpl)) {
            folder_ = made;
            TvxSetRoot(folder_.c_str());
        }
    }
    ~BenchRoot() {
        std::error_code ec;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ec);
    }
    BenchRoot(const BenchRoot &) = delete;
    BenchRoot &operator=(const BenchRoot &) = delete;

    const std::string &folder() const { return folder_; }

private:
    std::string folder_;
};

// The drawing file: its links, then the body chunks. False when it cannot be written whole.
bool make_drawing(const std::string &root) {
    std::error_code ec;
    std::filesystem::create_directories(root + "/c/bench", ec);
    std::string list = "urll" + string_chunk("urls", "http://a.example/") +
                       string_chunk("urls", "http://b.example/page");
    std::string url = "LIST";
    uint8_t b[4];
    tvx::bytes::put_u32(b, uint32_t(list.size()));
    url.append(reinterpret_cast<const char *>(b), 4);
    url += list;
    std::ofstream out(tvx::native_path(kDrawing), std::ios::binary);
    uint64_t body = uint64_t(g_bodyChunks) * (8 + kBodyChunkSize);
    put_header(out, "RIFF", uint32_t(4 + 10 + 8 + url.size() + body));
    out.write("OVX8", 4);
    put_header(out, "vrsn", 2);
    out.write("\x20\x03", 2);
    put_header(out, "url ", uint32_t(url.size()));
    out << url;
    std::string data(kBodyChunkSize, 'd');
    for (uint32_t i = 0; i < g_bodyChunks; ++i) {
        put_header(out, "body", kBodyChunkSize);
        out << data;
    }
    out.close();
    return bool(out);
}

void label(benchmark::State &state) {
    state.SetLabel(std::to_string(g_bodyChunks) + " MB body");
    state.SetBytesProcessed(state.iterations() * body_bytes());
}

void BM_UpdateLinks(benchmark::State &state) {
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
    label(state);
}
BENCHMARK(BM_UpdateLinks)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainCopy(benchmark::State &state) {
    for (auto _ : state) {
        if (!CopyFileA(kDrawing, kCopy, FALSE))
            state.SkipWithError("copy failed");
    }
    label(state);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole of `from` into `to` (created or truncated) by copy_file_range.
bool kernel_copy(const std::string &from, const std::string &to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    struct stat st;
    bool ok = out >= 0 && ::fstat(in, &st) == 0;
    for (off_t left = ok ? st.st_size : 0; ok && left > 0;) {
        ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(left), 0);
        ok = n > 0;
        left -= ok ? n : 0;
    }
    if (out >= 0 && ::close(out) != 0)
        ok = false;
    ::close(in);
    return ok;
}

void BM_CopyFileRange(benchmark::State &state) {
    const std::string from = tvx::native_path(kDrawing), to = tvx::native_path(kCopy);
    for (auto _ : state) {
        if (!kernel_copy(from, to))
            state.SkipWithError("copy_file_range failed");
    }
    label(state);
}
BENCHMARK(BM_CopyFileRange)->Unit(benchmark::kMillisecond)->UseRealTime();

// Takes --body_mb=N out of the arguments; false when its value is not 1 to kMaxBodyChunks.
bool take_body_flag(int &argc, char **argv) {
    const char kFlag[] = "--body_mb=";
    int kept = 0;
    bool ok = true;
    for (int i = 0; i < argc; ++i) {
        if (i == 0 || std::strncmp(argv[i], kFlag, sizeof kFlag - 1) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        char *end = nullptr;
        unsigned long mb = std::strtoul(argv[i] + sizeof kFlag - 1, &end, 10);
        ok = ok && *end == '\0' && mb >= 1 && mb <= kMaxBodyChunks;
        g_bodyChunks = uint32_t(mb);
    }
    argc = kept;
    argv[argc] = nullptr;
    return ok;
}

} // namespace

int main(int argc, char **argv) {
    if (!take_body_flag(argc, argv)) {
        std::fprintf(stderr, "--body_mb takes a size from 1 to %u\n", kMaxBodyChunks);
        return 1;
    }
    BenchRoot root;
    if (root.folder().empty() || !make_drawing(root.folder())) {
        std::fprintf(stderr, "cannot make the drawing file\n");
        return 1;
    }
    return tvx_bench::RunWithRatios(argc, argv,
                                    {{"BM_UpdateLinks", "BM_CopyFileRange"},
                                     {"BM_UpdateLinks", "BM_PlainCopy"},
                                     {"BM_PlainCopy", "BM_CopyFileRange"}});
}
