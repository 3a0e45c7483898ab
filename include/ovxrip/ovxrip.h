// ovxrip, the suite's rendering library: raster images and palettes, rectangles, and the
// rasteriser context with its coordinate conversions and curve filling.
#pragma once

#include "ovxrip/rcontext.h"
#include "ovxrip/rimage.h"
#include "ovxrip/rrect.h"
