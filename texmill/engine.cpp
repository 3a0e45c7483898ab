// The engine's entries: the bitmap contract, dispatch by texture id or command, and the
// smoothing filter entry.
#include "texmill/engine.h"

#include <algorithm>

#include "texmill/bmp_file.h"
#include "texmill/filters.h"
#include "texmill/pixel_ops.h"
#include "texmill/recipes.h"
#include "texmill/words.h"
#include "texmill/work_bitmap.h"
#include "win32/global_block.h"

namespace texmill {

namespace {

constexpr uint32_t kLastTexture = 223;
// The commands read word 0 and their one setting: the brightness in word 1 for 0x4000, in
// word 2 for 0x4001.
constexpr size_t kBrightnessWords = 2;
constexpr size_t kFruitFileWords = 3;

// Checks a locked packed bitmap: 24 bits, a width and height, rows inside the block.
std::optional<DibGeometry> usable_dib(HGLOBAL handle, const uint8_t *header) {
    uint64_t size = GlobalSize(handle);
    auto g = ReadDibHeader(header, size);
    if (!g || g->bitCount != 24 || g->width == 0 || g->height == 0 || !RowsFit(*g, size))
        return std::nullopt;
    return g;
}

// Locks a packed bitmap and checks it; unlocked again when it is not usable, else the lock
// passes to the caller.
struct LockedDib {
    uint8_t *header = nullptr;
    DibGeometry geometry;
};
std::optional<LockedDib> lock_usable(HGLOBAL handle) {
    tvx::LockedBlock locked(handle);
    if (!locked)
        return std::nullopt;
    auto g = usable_dib(handle, locked.as<uint8_t>());
    if (!g)
        return std::nullopt;
    return LockedDib{locked.release<uint8_t>(), *g};
}

// Command 0x4001: the caller's block is replaced by the fixed file, lit and brightened.
int run_fruit_file(HGLOBAL *handle, const Words &q) {
    GlobalFree(*handle);
    *handle = nullptr;
    LoadedBmp loaded = LoadBmpFile(kFruitFile);
    if (!loaded.handle)
        return 0;
    *handle = loaded.handle;
    // A file that is not a 24-bit bitmap is handed back untouched.
    auto dib = lock_usable(*handle);
    if (!dib)
        return 0;
    // The picture is lit at its own size: a square work bitmap would not re-lay its rows.
    WorkBitmap work(handle, dib->header, dib->geometry);
    const ReliefLight light{50, 50, 50};
    LightingFilter(work.caller(), {light, light, light});
    int32_t v = q.sgn(2);
    AdjustBrightness(work.caller(), v, v, v);
    return 1;
}

} // namespace

size_t WordsRead(uint32_t id) {
    if (id == kCommandBrightness)
        return kBrightnessWords;
    if (id == kCommandFruitFile)
        return kFruitFileWords;
    return RecipeWords(id);
}

int EngineProc(HGLOBAL *handle, const uint32_t *words, size_t count) {
    const uint32_t id = words && count ? words[0] : 0;
    return EngineProc(handle, Words(words, std::min(count, WordsRead(id))));
}

int EngineProc(HGLOBAL *handle, const Words &q) {
    if (!handle || !*handle)
        return 0;
    auto dib = lock_usable(*handle);
    if (!dib)
        return 0;
    const uint32_t id = q[0];
    if (id == kCommandFruitFile) {
        GlobalUnlock(*handle);
        return run_fruit_file(handle, q);
    }
    WorkBitmap work(handle, dib->header, dib->geometry);
    if (id == kCommandBrightness) {
        int32_t v = q.sgn(1);
        AdjustBrightness(work.caller(), v, v, v);
        return 1;
    }
    if (id > kLastTexture)
        return 0;
    return RunRecipe(id, work, q);
}

int FilterProc(uint32_t code, uint8_t *bits, int32_t stride, int32_t width, int32_t height) {
    if (code != kFilterSmooth || !bits || width <= 0 || height <= 0)
        return 1;
    if (int64_t(stride) < 3 * int64_t(width))
        return 1;
    Convolve3x3({bits, stride, width, height}, kSmoothKernel, 127, 127, 127);
    return 1;
}

} // namespace texmill

extern "C" {

TVX_EXPORT int WINAPI TXR_EngineProc(HGLOBAL *phDib, const DWORD *params) {
    return texmill::EngineProc(phDib, params, texmill::Words::kCount);
}

TVX_EXPORT int WINAPI TXR_FilterProc(DWORD code, DWORD reserved, BYTE *bits, int stride, int width,
                                     int height) {
    return texmill::FilterProc(code, bits, stride, width, height);
}

} // extern "C"
