// Fuzzes the texture engine: a packed bitmap header of fuzzed fields (at most 64 x 64
// pixels), fuzzed parameter words, and for command 0x4001 a fuzzed bitmap file. Count,
// length and shape-size words are bounded to 1000, since the engine leaves them unbounded.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "texmill/engine.h"
#include "texmill/recipes.h"
#include "tvxplat/root.h"
#include "win32/bytes.h"
#include "win32/kernel32.h"

namespace {

class Input {
public:
    Input(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(byte()) << (8 * i);
        return v;
    }
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::string rest() {
        return std::string(reinterpret_cast<const char *>(data_ + pos_),
                           size_ - std::min(pos_, size_));
    }

private:
    const uint8_t *data_;
    size_t size_, pos_ = 0;
};

// Shape sizes in percent of the bitmap: bounded too (shapes up to ten times the bitmap), so
// that one input cannot ask for thousands of shapes each far larger than the block.
bool is_shape_size_word(uint32_t id, int k) {
    auto in = [&](uint32_t lo, uint32_t hi) { return id >= lo && id <= hi; };
    if (in(153, 156) || in(160, 163) || in(212, 223))
        return k == 3 || k == 4;
    return in(209, 211) && (k == 5 || k == 6);
}

void set_root() {
    static bool done = false;
    if (done)
        return;
    std::string root = (std::filesystem::temp_directory_path() / "texmill-fuzz-root").string();
    TvxSetRoot(root.c_str());
    done = true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    set_root();
    Input in(data, size);
    const uint32_t w = in.byte() % 65, h = in.byte() % 65;
    const uint8_t shape = in.byte();
    uint32_t biSize = (shape & 1) ? 40 + in.byte() % 32 : 40;
    uint32_t clrUsed = (shape & 2) ? in.byte() % 8 : 0;
    uint16_t bitCount = (shape & 4) ? uint16_t(in.byte()) : 24;
    int32_t slack = int32_t(in.byte() % 16) - 8;
    int32_t height = (shape & 8) ? -int32_t(h) : int32_t(h);
    uint32_t words[26];
    for (uint32_t &word : words)
        word = in.u32();
    if (shape & 16)
        words[0] %= 224;
    for (int k = 1; k < 26; ++k)
        if (texmill::IsCountWord(words[0], uint32_t(k)) || is_shape_size_word(words[0], k))
            words[k] %= 1001;

    uint64_t stride = ((24ull * w + 31) / 32) * 4;
    int64_t bytes = int64_t(biSize + 4 * clrUsed + stride * h) + slack;
    bytes = std::max<int64_t>(bytes, 40);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, SIZE_T(bytes));
    if (!mem)
        return 0;
    auto *p = static_cast<uint8_t *>(GlobalLock(mem));
    tvx::bytes::put_u32(p, biSize);
    tvx::bytes::put_u32(p + 4, w);
    tvx::bytes::put_u32(p + 8, uint32_t(height));
    tvx::bytes::put_u16(p + 12, 1);
    tvx::bytes::put_u16(p + 14, bitCount);
    tvx::bytes::put_u32(p + 32, clrUsed);
    GlobalUnlock(mem);

    if (words[0] == texmill::kCommandFruitFile) {
        std::string file = tvx::native_path(texmill::kFruitFile);
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        HANDLE f = CreateFileA(texmill::kFruitFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        std::string rest = in.rest();
        DWORD written = 0;
        if (f != INVALID_HANDLE_VALUE) {
            WriteFile(f, rest.data(), DWORD(rest.size()), &written, nullptr);
            CloseHandle(f);
        }
    }
    texmill::EngineProc(&mem, words, 26);
    if (mem)
        GlobalFree(mem);
    return 0;
}
