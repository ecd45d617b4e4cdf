/*
 * Each fixed step a body that is switched on passes its rigidbody to its attractor, which pushes
 * it along the line between them and then turns it upright.
 */
#include "game/gameplay/gravity.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/physics3d/rigidbody.h"

namespace game {

void GravityAttractor::Attract(engine::Rigidbody& body) {
    glm::vec3 d = body.Position() - GetTransform().Position();
    const float length = glm::length(d);
    d = length > 0.00001f ? d / length : glm::vec3(0.0f);
    // d points outward, so a negative _gravity pulls inward: at the default, a body straight above
    // gets (0, -9.8, 0), whatever its distance.
    body.AddForce(d * _gravity);
    if (d == glm::vec3(0.0f)) return;
    const glm::quat rotation = body.Rotation();
    const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    body.SetRotation(glm::rotation(glm::normalize(up), d) * rotation);
}

void GravityBody::Awake() {
    _rb = GetGameObject().GetComponent<engine::Rigidbody>();
    Init();
}

void GravityBody::Init() {
    if (!_rb) return;
    _rb->SetUseGravity(false);
    _rb->SetConstraints(engine::Rigidbody::FreezeRotation);
}

void GravityBody::FixedUpdate() {
    if (!_shouldAttract || !_rb) return;
    if (GravityAttractor* attractor = _planetGravity.Get()) attractor->Attract(*_rb);
}

}  // namespace game
