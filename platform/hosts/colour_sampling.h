// The editor's colour sampling: the average colour of an image's pixels in a rectangle, as the
// canvas's colour query and the services' image average give it.
#pragma once

#include <optional>

#include "hosts/colour.h"
#include "win32/types.h"

typedef struct _rimage RIMAGE;

namespace tvx::hosts {

// The record of an RGB colour the editor hands out: kind 5, model 5, red, green, blue.
inline constexpr WORD kColourKindRgb = 5;
inline constexpr WORD kColourModelRgb = 5;

// The average of the pixels of `rect` (an ovxrip rectangle, put in order and cut to the image),
// each channel rounded half up; nothing when no pixel of the image lies in it or the image is
// neither RGB nor grey.
std::optional<CLR_COLORSPEC> average_colour(const RIMAGE *image, RECT rect);

} // namespace tvx::hosts
