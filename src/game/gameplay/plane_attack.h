#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/core/template.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
class Sprite;
}  // namespace engine

namespace game {

class DataService;
class RandomService;

// The whole and broken look of one building variant.
struct BuildingSprites {
    const engine::Sprite* _wholeBuilding = nullptr;
    const engine::Sprite* _brakedBuilding = nullptr;
    const engine::Sprite* WholeBuilding() const { return _wholeBuilding; }
    const engine::Sprite* BrakedBuilding() const { return _brakedBuilding; }
    void ReadFields(engine::FieldReader& r) {
        r.Field("_wholeBuilding", _wholeBuilding);
        r.Field("_brakedBuilding", _brakedBuilding);
    }
};

// A destructible building: fades in, and breaks in three fades (out, broken in with an
// explosion, out) before it removes itself.
class Building : public engine::Component {
public:
    static constexpr float Duration = 0.3f;

    void ReadFields(engine::FieldReader& r);
    void Initialize(RandomService& randomService);
    void Appear();
    void Brake();
    int RandomIndex() const { return _randomIndex; }
    engine::SpriteRenderer* Renderer() const { return _spriteRenderer; }

private:
    std::vector<BuildingSprites> _buildingSprites;
    const engine::Template* _explosionTemplate = nullptr;
    engine::SpriteRenderer* _spriteRenderer = nullptr;
    int _randomIndex = 0;
    RandomService* _randomService = nullptr;
};

// Places buildings on the background and bombs the latest one.
class PlaneAttack : public engine::Component {
public:
    void ReadFields(engine::FieldReader& r);
    void Construct(RandomService& randomService) { _randomService = &randomService; }
    // Throws engine::ResourceError when the building template lacks what a building needs.
    void Initialize(engine::Transform* bg);
    void CreateBuilding(const glm::vec2& at);
    // Drops a bomb at `at`; when it lands, the latest building breaks, wherever it stands.
    void Attack(const glm::vec2& at);
    Building* NewBuilding() const { return _newBuilding.Get(); }

private:
    const engine::Template* _buildingTemplate = nullptr;
    const engine::Template* _bombTemplate = nullptr;
    RandomService* _randomService = nullptr;
    engine::WeakRef<Building> _newBuilding;
    engine::Transform* _bg = nullptr;
};

// Flies straight up the screen, starts its trail after a real-time delay, and removes itself
// when it touches a car.
class Projectile : public engine::Component {
public:
    void ReadFields(engine::FieldReader& r);
    void Construct(DataService& dataService) { _dataService = &dataService; }
    void Initialize();
    void FixedUpdate() override;
    void OnContactBegin2D(engine::Collider2D& other) override;
    void Explode();
    float MoveSpeed() const { return _moveSpeed; }

private:
    engine::ParticleSystem* _trailParticles = nullptr;
    float _generateTrailDelay = 0.2f;
    engine::Transform* _transform = nullptr;
    float _moveSpeed = 0.0f;
    DataService* _dataService = nullptr;
    bool _initialized = false;
};

// Spins its object about its local z axis, a full turn every `_duration` seconds.
class Rotator : public engine::Component {
public:
    void ReadFields(engine::FieldReader& r) { r.Field("_duration", _duration); }
    void Start() override;
    void StopRotate();

private:
    float _duration = 2.0f;
};

}  // namespace game
