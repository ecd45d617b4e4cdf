/*
 * Prepares the rigidbody once in Awake, then hands it to the attractor on each fixed step; without
 * a rigidbody both do nothing.
 */
#include "game/gameplay/gravity_body.h"

#include "engine/core/game_object.h"
#include "engine/physics3d/rigidbody.h"

namespace game {

void GravityBody::Awake() {
    _rb = GetGameObject().GetComponent<engine::Rigidbody>();
    Init();
}

void GravityBody::Init() {
    if (!_rb) return;
    _rb->SetUseGravity(false);
    // Leaves the body's orientation to Attract, which sets it directly.
    _rb->SetConstraints(engine::Rigidbody::FreezeRotation);
}

void GravityBody::FixedUpdate() {
    if (!_shouldAttract || !_rb) return;
    if (GravityAttractor* attractor = _planetGravity.Get()) attractor->Attract(*_rb);
}

}  // namespace game
