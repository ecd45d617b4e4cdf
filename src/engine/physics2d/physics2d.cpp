/*
 * Forwards ray and point queries to the current engine's 2D physics world. The world is looked up
 * on each call, and an engine without one gives an empty result.
 */
#include "engine/physics2d/physics2d.h"

#include "engine/core/engine.h"
#include "engine/physics2d/physics2d_world.h"

namespace engine::Physics2D {

namespace {
Physics2DWorld* World() {
    return Engine::Current().GetSystem<Physics2DWorld>();
}
}  // namespace

RaycastHit2D Raycast(const glm::vec2& origin, const glm::vec2& direction, float length) {
    // The mask has every bit but bit 2 set, and the default argument leaves triggers out.
    return Raycast(origin, direction, length, Layers::DefaultRaycastLayers);
}

RaycastHit2D Raycast(const glm::vec2& origin, const glm::vec2& direction, float length,
                     std::uint32_t layerMask, QueryTriggers triggers) {
    Physics2DWorld* world = World();
    // An empty hit has no collider and so tests as false.
    return world ? world->Raycast(origin, direction, length, layerMask, triggers) : RaycastHit2D{};
}

Collider2D* OverlapPoint(const glm::vec2& point, std::uint32_t layerMask, QueryTriggers triggers) {
    Physics2DWorld* world = World();
    return world ? world->OverlapPoint(point, layerMask, triggers) : nullptr;
}

}  // namespace engine::Physics2D
