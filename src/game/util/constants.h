#pragma once

#include <string_view>

#include "engine/core/color.h"

namespace game {

namespace Constants {
// Opaque black, for colours that could not be worked out.
inline constexpr engine::Color ErrorColor{0.0f, 0.0f, 0.0f, 1.0f};
}  // namespace Constants

// Names of the physics layers.
namespace Layers {
inline constexpr std::string_view Default = "Default";
inline constexpr std::string_view Ground = "Ground";
inline constexpr std::string_view Water = "Water";
}  // namespace Layers

// Names of the object tags.
namespace Tags {
inline constexpr std::string_view Tank = "Tank";
}  // namespace Tags

}  // namespace game
