#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// Collision layers of colliders (0..31). A layer mask has bit n set for layer n.
namespace Layers {

constexpr int Default = 0;
constexpr int IgnoreRaycast = 2;
constexpr int UI = 5;
constexpr int Count = 32;

constexpr std::uint32_t Everything = 0xFFFFFFFFu;
// What a ray cast reaches unless told otherwise: every layer but "Ignore Raycast".
constexpr std::uint32_t DefaultRaycastLayers = Everything & ~(1u << IgnoreRaycast);

constexpr std::uint32_t Mask(int layer) {
    return 1u << layer;
}
// The name of a layer ("Default", "Ignore Raycast", "UI"), empty for an unnamed one.
std::string_view Name(int layer);
// The layer with this name, or -1.
int FromName(std::string_view name);

}  // namespace Layers
}  // namespace engine
