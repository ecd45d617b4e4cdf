#pragma once

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/render/particle_system.h"

namespace game {

class DataService;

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

}  // namespace game
