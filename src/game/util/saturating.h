#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

// a + b, held at the ends of the 32-bit range instead of wrapping round (a score of cars with
// huge points stays the largest score rather than turning negative).
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = int64_t{a} + int64_t{b};
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace game
