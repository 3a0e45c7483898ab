// Image assembly of a letter page at 600 dpi (5100 x 6600 RGB, 24 bits) from 64 KB memory
// transfer strips, against a plain memcpy of the same strips into a page buffer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "raster_image.h"
#include "result_codes.h"

namespace {

constexpr TW_INT32 kWidth = 5100;
constexpr TW_INT32 kHeight = 6600;
constexpr TW_UINT32 kBytesPerRow = kWidth * 3;
constexpr TW_UINT32 kStripBytes = 64 * 1024;
constexpr TW_UINT32 kRowsPerStrip = kStripBytes / kBytesPerRow;

std::vector<uint8_t> strip_buffer() {
    std::vector<uint8_t> buffer(kStripBytes);
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = uint8_t(i * 7);
    return buffer;
}

// Calls `take(yOffset, rows)` for each strip of the page, top to bottom.
template <typename Take> void for_each_strip(Take take) {
    for (TW_UINT32 y = 0; y < TW_UINT32(kHeight); y += kRowsPerStrip)
        take(y, std::min(kRowsPerStrip, TW_UINT32(kHeight) - y));
}

void AssembleRgbPage(benchmark::State &state) {
    TW_IMAGEINFO info{};
    info.XResolution = info.YResolution = TW_FIX32{600, 0};
    info.ImageWidth = kWidth;
    info.ImageLength = kHeight;
    info.SamplesPerPixel = 3;
    info.BitsPerPixel = 24;
    info.PixelType = TWPT_RGB;
    WTwnRImage image;
    image.SetImageInfo(info);
    if (image.CreateImage() != twn::kSuccess) {
        state.SkipWithError("no image");
        return;
    }
    std::vector<uint8_t> buffer = strip_buffer();
    TW_IMAGEMEMXFER strip{};
    strip.BytesPerRow = kBytesPerRow;
    strip.Columns = kWidth;
    strip.Memory = TW_MEMORY{TWMF_APPOWNS | TWMF_POINTER, kStripBytes, buffer.data()};
    for (auto _ : state) {
        for_each_strip([&](TW_UINT32 y, TW_UINT32 rows) {
            strip.YOffset = y;
            strip.Rows = rows;
            strip.BytesWritten = rows * kBytesPerRow;
            if (image.AddStrip(buffer.data(), strip) != twn::kSuccess)
                state.SkipWithError("strip refused");
        });
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBytesPerRow * kHeight);
}

void MemcpyRgbPage(benchmark::State &state) {
    std::vector<uint8_t> page(size_t(kBytesPerRow) * kHeight);
    std::vector<uint8_t> buffer = strip_buffer();
    for (auto _ : state) {
        for_each_strip([&](TW_UINT32 y, TW_UINT32 rows) {
            std::memcpy(page.data() + size_t(y) * kBytesPerRow, buffer.data(),
                        size_t(rows) * kBytesPerRow);
        });
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBytesPerRow * kHeight);
}

} // namespace

BENCHMARK(AssembleRgbPage)->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpyRgbPage)->Unit(benchmark::kMillisecond);
