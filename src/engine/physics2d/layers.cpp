/*
 * Maps the named collision layers to their names and back.
 */
#include "engine/physics2d/layers.h"

namespace engine::Layers {

std::string_view Name(int layer) {
    switch (layer) {
        case Default:
            return "Default";
        case IgnoreRaycast:
            return "Ignore Raycast";
        case UI:
            return "UI";
        default:
            return {};
    }
}

int FromName(std::string_view name) {
    // Unnamed layers have empty names, so without the check "" would match layer 1.
    for (int layer = 0; layer < Count; ++layer)
        if (!name.empty() && Name(layer) == name) return layer;
    return -1;
}

}  // namespace engine::Layers
