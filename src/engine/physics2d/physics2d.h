#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/physics2d/layers.h"

namespace engine {

class Collider2D;

// What a 2D ray found: the first collider along it, or none.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    glm::vec2 point{0.0f};   // where the ray met the collider (the origin when it starts inside)
    glm::vec2 normal{0.0f};  // the surface normal there (against the ray when it starts inside)
    float distance = 0.0f;   // from the origin along the ray

    explicit operator bool() const { return collider != nullptr; }
};

// Whether queries see trigger colliders. Triggers are zones rather than surfaces, so queries
// pass through them unless asked otherwise.
enum class QueryTriggers { Ignore, Collide };

// Queries of the running engine's 2D physics world. Colliders that follow their transforms
// are brought up to date first, so a query sees every object where it is now.
namespace Physics2D {

// The first collider along the ray on the default ray-cast layers. A ray that starts inside a
// collider reports that collider at distance 0.
RaycastHit2D Raycast(const glm::vec2& origin, const glm::vec2& direction, float length);
RaycastHit2D Raycast(const glm::vec2& origin, const glm::vec2& direction, float length,
                     std::uint32_t layerMask, QueryTriggers triggers = QueryTriggers::Ignore);
// A collider that contains the point, or nullptr (the earliest added when several do).
Collider2D* OverlapPoint(const glm::vec2& point,
                         std::uint32_t layerMask = Layers::DefaultRaycastLayers,
                         QueryTriggers triggers = QueryTriggers::Ignore);

}  // namespace Physics2D
}  // namespace engine
