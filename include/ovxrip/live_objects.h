// Test views of the rendering library: how many images and palettes are alive.
#pragma once

#include <cstddef>

#include "win32/types.h"

extern "C" {
TVX_EXPORT size_t TvxRipLiveImages(void);
TVX_EXPORT size_t TvxRipLivePalettes(void);
}
