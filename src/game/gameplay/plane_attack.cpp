#include "game/gameplay/plane_attack.h"

#include "engine/core/engine.h"
#include "engine/core/required.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "game/gameplay/car.h"
#include "game/services/random_service.h"
#include "game/settings/data_service.h"

namespace game {

namespace Tweens = engine::Tweens;

void Building::ReadFields(engine::FieldReader& r) {
    r.Field("_buildingSprites", _buildingSprites);
    r.Field("_explosionTemplate", _explosionTemplate);
}

void Building::Initialize(RandomService& randomService) {
    _randomService = &randomService;
    _spriteRenderer = GetGameObject().GetComponent<engine::SpriteRenderer>();
    _randomIndex = _randomService->GetValue(0, static_cast<int>(_buildingSprites.size()));
    if (!_buildingSprites.empty())
        _spriteRenderer->SetSprite(_buildingSprites[_randomIndex].WholeBuilding());
}

void Building::Appear() {
    _spriteRenderer->SetColor(_spriteRenderer->GetColor().WithAlpha(0.0f));
    Tweens::Fade(*_spriteRenderer, 1.0f, Duration);
}

void Building::Brake() {
    engine::Engine& engine = GetGameObject().GetEngine();
    engine::WeakRef<engine::GameObject> explosion;
    if (_explosionTemplate)
        explosion.Reset(&engine.Instantiate(*_explosionTemplate, GetTransform().Position()));
    Tweens::Fade(*_spriteRenderer, 0.0f, Duration).OnComplete([this, explosion] {
        if (!_buildingSprites.empty())
            _spriteRenderer->SetSprite(_buildingSprites[_randomIndex].BrakedBuilding());
        Tweens::Fade(*_spriteRenderer, 1.0f, Duration).OnComplete([this, explosion] {
            if (explosion) GetGameObject().GetEngine().Destroy(*explosion.Get());
            Tweens::Fade(*_spriteRenderer, 0.0f, Duration).OnComplete([this] {
                GetGameObject().GetEngine().Destroy(GetGameObject());
            });
        });
    });
}

void PlaneAttack::ReadFields(engine::FieldReader& r) {
    r.Field("_buildingTemplate", _buildingTemplate);
    r.Field("_bombTemplate", _bombTemplate);
}

void PlaneAttack::Initialize(engine::Transform* bg) {
    _bg = bg;
    engine::Engine& engine = GetGameObject().GetEngine();
    if (_buildingTemplate) {
        engine::RequireRootComponent<Building>(engine, *_buildingTemplate);
        engine::RequireRootComponent<engine::SpriteRenderer>(engine, *_buildingTemplate);
    }
}

void PlaneAttack::CreateBuilding(const glm::vec2& at) {
    engine::Engine& engine = GetGameObject().GetEngine();
    engine::GameObject& object = engine.Instantiate(*_buildingTemplate, {at.x, at.y, 0.0f});
    object.GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    auto* building = object.GetComponent<Building>();
    _newBuilding.Reset(building);
    object.GetTransform().SetParent(_bg, true);
    building->Initialize(*_randomService);
    building->Appear();
}

void PlaneAttack::Attack(const glm::vec2& at) {
    engine::Engine& engine = GetGameObject().GetEngine();
    engine::GameObject& bomb = engine.Instantiate(*_bombTemplate, {at.x, at.y, 0.0f});
    bomb.GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    engine::GameObject* bombPtr = &bomb;
    // The bombing run may be gone by the time the bomb lands: then the bomb still vanishes,
    // and there is no latest building left to break.
    engine::WeakRef<PlaneAttack> self(this);
    Tweens::Scale(bomb.GetTransform(), glm::vec3(0.5f), 0.3f).OnComplete([&engine, self, bombPtr] {
        engine.Destroy(*bombPtr);
        if (PlaneAttack* attack = self.Get())
            if (Building* building = attack->_newBuilding.Get()) building->Brake();
    });
}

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
    _transform->SetPosition(_transform->Position() +
                            glm::vec3(0.0f, _moveSpeed * engine::Time::FixedDeltaTime(), 0.0f));
}

void Projectile::OnContactBegin2D(engine::Collider2D& other) {
    if (other.GetGameObject().GetComponent<Car>()) Explode();
}

void Projectile::Explode() {
    GetGameObject().GetEngine().Destroy(GetGameObject());
}

void Rotator::Start() {
    Tweens::Rotate(GetTransform(), {0.0f, 0.0f, 360.0f}, _duration, engine::RotateMode::Beyond360)
        .SetEase(engine::Ease::Linear)
        .SetLoops(engine::InfiniteLoops, engine::LoopType::Incremental);
}

void Rotator::StopRotate() {
    Tweens::KillAll(GetTransform());
}

}  // namespace game
