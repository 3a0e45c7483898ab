// The engine's two entries as the library's own code calls them. EngineProc reads at most
// `count` parameter words, and of those only the words its id reads (words beyond them read
// as 0); the exported entry reads exactly the words of its id.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win32/kernel32.h"

namespace texmill {

inline constexpr uint32_t kCommandBrightness = 0x4000;
inline constexpr uint32_t kCommandFruitFile = 0x4001;
inline constexpr uint32_t kFilterSmooth = 0x4002;
inline constexpr const char *kFruitFile = "c:\\fruit.bmp";

class Words;

// The words that texture or command `id` reads: word 0 up to the highest word its recipe or
// command reads, so a caller may supply only those (1 for ids that do nothing).
size_t WordsRead(uint32_t id);
int EngineProc(HGLOBAL *handle, const uint32_t *words, size_t count);
// The same with the words already taken; every word read goes through q.
int EngineProc(HGLOBAL *handle, const Words &q);
int FilterProc(uint32_t code, uint8_t *bits, int32_t stride, int32_t width, int32_t height);

} // namespace texmill

extern "C" {
// Renders the texture (or runs the command) of params[0] into the packed 24-bit bitmap in
// *phDib; returns 1 when done, 0 when it failed or the id has no recipe. *phDib may be
// replaced or set to null (the block was freed). params needs to hold only the words that its
// id reads (texmill::WordsRead); no word past them is read.
TVX_EXPORT int WINAPI TXR_EngineProc(HGLOBAL *phDib, const DWORD *params);
// Code 0x4002 smooths the block of 24-bit pixels; every code returns 1.
TVX_EXPORT int WINAPI TXR_FilterProc(DWORD code, DWORD reserved, BYTE *bits, int stride, int width,
                                     int height);
}
