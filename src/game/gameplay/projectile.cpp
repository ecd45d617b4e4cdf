/*
 * Moves a projectile up the y axis once Initialize has read its speed from the settings; before
 * that, fixed updates do nothing. Touching an object that carries a Car destroys the projectile's
 * whole game object, and other contacts are ignored.
 */
#include "game/gameplay/projectile.h"

#include "engine/core/engine.h"
#include "engine/physics2d/collider2d.h"
#include "engine/tween/tweens.h"
#include "game/gameplay/car.h"
#include "game/settings/data_service.h"

namespace game {

namespace Tweens = engine::Tweens;

void Projectile::ReadFields(engine::FieldReader& r) {
    r.Field("_trailParticles", _trailParticles);
    r.Field("_generateTrailDelay", _generateTrailDelay);
}

void Projectile::Initialize() {
    _transform = &GetTransform();
    _moveSpeed = _dataService->PlanesSettings()->ProjectileMoveSpeed();
    _initialized = true;
    engine::ParticleSystem* trail = _trailParticles;
    Tweens::Delay(
        _generateTrailDelay, [trail] { trail->Play(); }, true, this);
}

void Projectile::FixedUpdate() {
    if (!_initialized) return;
    // The speed is in units per second: at 10, with a fixed step of 0.02 s, each step adds 0.2 to
    // y.
    _transform->SetPosition(_transform->Position() +
                            glm::vec3(0.0f, _moveSpeed * engine::Time::FixedDeltaTime(), 0.0f));
}

void Projectile::OnContactBegin2D(engine::Collider2D& other) {
    if (other.GetGameObject().GetComponent<Car>()) Explode();
}

void Projectile::Explode() {
    GetGameObject().GetEngine().Destroy(GetGameObject());
}

}  // namespace game
