// Red and blue exchange: a byte shuffle over 16 pixels at a time where the processor has one,
// else a plain loop. The shuffle reads all 48 bytes of a group before it writes them, so it
// works in place.
#include "channel_swap.h"

#include <array>
#include <utility>

#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

namespace twn {

namespace {

void swap_bytes_24(TW_UINT8 *row, TW_UINT32 columns) {
    for (TW_UINT32 i = 0; i < columns; ++i, row += 3)
        std::swap(row[0], row[2]);
}

void swap_samples_48(TW_UINT8 *row, TW_UINT32 columns) {
    for (TW_UINT32 i = 0; i < columns; ++i, row += 6) {
        std::swap(row[0], row[4]);
        std::swap(row[1], row[5]);
    }
}

#if defined(__x86_64__)

// Byte k of a run of exchanged 24-bit pixels comes from byte k + 2, k or k - 2 of the run.
constexpr int source_of(int k) {
    return k % 3 == 0 ? k + 2 : k % 3 == 2 ? k - 2 : k;
}

// Shuffle masks for 48 bytes held in three 16-byte blocks: mask [out][in] moves the bytes
// that output block `out` takes from input block `in` (0x80 clears the others).
using Masks = std::array<std::array<std::array<int8_t, 16>, 3>, 3>;
constexpr Masks make_masks() {
    Masks m{};
    for (int out = 0; out < 3; ++out)
        for (int in = 0; in < 3; ++in)
            for (int j = 0; j < 16; ++j) {
                int s = source_of(16 * out + j);
                m[out][in][j] = s / 16 == in ? int8_t(s % 16) : int8_t(-128);
            }
    return m;
}
constexpr Masks kMasks = make_masks();

[[gnu::target("ssse3")]] void swap_bytes_24_ssse3(TW_UINT8 *row, TW_UINT32 columns) {
    auto mask = [](int out, int in) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(kMasks[out][in].data()));
    };
    // Output block 0 takes nothing from input block 2, block 2 nothing from block 0.
    const __m128i m00 = mask(0, 0), m01 = mask(0, 1);
    const __m128i m10 = mask(1, 0), m11 = mask(1, 1), m12 = mask(1, 2);
    const __m128i m21 = mask(2, 1), m22 = mask(2, 2);
    TW_UINT32 i = 0;
    for (; i + 16 <= columns; i += 16, row += 48) {
        auto *p = reinterpret_cast<__m128i *>(row);
        __m128i a = _mm_loadu_si128(p), b = _mm_loadu_si128(p + 1), c = _mm_loadu_si128(p + 2);
        __m128i out0 = _mm_or_si128(_mm_shuffle_epi8(a, m00), _mm_shuffle_epi8(b, m01));
        __m128i out1 =
            _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, m10), _mm_shuffle_epi8(b, m11)),
                         _mm_shuffle_epi8(c, m12));
        __m128i out2 = _mm_or_si128(_mm_shuffle_epi8(b, m21), _mm_shuffle_epi8(c, m22));
        _mm_storeu_si128(p, out0);
        _mm_storeu_si128(p + 1, out1);
        _mm_storeu_si128(p + 2, out2);
    }
    swap_bytes_24(row, columns - i);
}

#endif

} // namespace

void SwapRedAndBlue(TW_UINT8 *row, TW_UINT32 columns, int bitsPerPixel) {
    if (bitsPerPixel == 48) {
        swap_samples_48(row, columns);
        return;
    }
    if (bitsPerPixel != 24)
        return;
#if defined(__x86_64__)
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    if (shuffles) {
        swap_bytes_24_ssse3(row, columns);
        return;
    }
#endif
    swap_bytes_24(row, columns);
}

} // namespace twn
