#pragma once

#include <string_view>

#include "engine/core/color.h"

namespace game {

struct Constants {
    // Opaque black, for colours that could not be worked out.
    static constexpr engine::Color ErrorColor{0.0f, 0.0f, 0.0f, 1.0f};
};

// Names of the physics layers.
struct Layers {
    static constexpr std::string_view Default = "Default";
    static constexpr std::string_view Ground = "Ground";
    static constexpr std::string_view Water = "Water";
};

// Names of the object tags.
struct Tags {
    static constexpr std::string_view Tank = "Tank";
};

}  // namespace game
