/*
 * Applies a force of fixed size along the line from attractor to body, then rotates the body's up
 * direction onto that line.
 */
#include "game/gameplay/gravity_attractor.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/physics3d/rigidbody.h"

namespace game {

void GravityAttractor::Attract(engine::Rigidbody& body) {
    glm::vec3 d = body.Position() - GetTransform().Position();
    const float length = glm::length(d);
    d = length > 0.00001f ? d / length : glm::vec3(0.0f);
    body.AddForce(d * _gravity);
    // With both at one point there is no outward direction to turn toward, so the rotation stays
    // as it is.
    if (d == glm::vec3(0.0f)) return;
    const glm::quat rotation = body.Rotation();
    const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    body.SetRotation(glm::rotation(glm::normalize(up), d) * rotation);
}

}  // namespace game
