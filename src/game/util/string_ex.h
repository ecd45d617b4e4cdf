#pragma once

#include <string_view>

#include "engine/core/color.h"

namespace game {

namespace StringEx {
// "#RRGGBB", "RRGGBB", "#RRGGBBAA" or "RRGGBBAA" as a colour (six digits are opaque). Other
// lengths are read as one number whose low bytes are alpha, blue, green, red ("F80" is
// blue 15/255 at alpha 128/255). Throws std::invalid_argument for text that is not
// hexadecimal and std::out_of_range for a number beyond 32 bits.
engine::Color ToColor(std::string_view color);
}  // namespace StringEx

}  // namespace game
