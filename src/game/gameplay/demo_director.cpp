/*
 * Runs a scene by itself on two independent timers, both advanced in Update. One alternates
 * between placing a building at a random spot and attacking it; the other sends off projectiles.
 * Construct must run before Start, which already uses the data service. A missing plane attack or
 * projectile template switches off its own half and leaves the other running.
 */
#include "game/gameplay/demo_director.h"

#include "engine/core/engine.h"
#include "engine/core/required.h"
#include "engine/core/time.h"
#include "game/gameplay/building.h"
#include "game/gameplay/plane_attack.h"
#include "game/gameplay/projectile.h"
#include "game/services/random_service.h"
#include "game/settings/data_service.h"

namespace game {

void DemoDirector::ReadFields(engine::FieldReader& r) {
    r.Field("_planeAttack", _planeAttack);
    r.Field("_background", _background);
    r.Field("_projectileTemplate", _projectileTemplate);
    r.Field("_bombingPeriod", _bombingPeriod);
    r.Field("_launchPeriod", _launchPeriod);
}

void DemoDirector::Construct(DataService& dataService, RandomService& randomService) {
    _dataService = &dataService;
    _randomService = &randomService;
}

void DemoDirector::Start() {
    _dataService->CheckRecords();
    if (_projectileTemplate)
        engine::RequireRootComponent<Projectile>(GetGameObject().GetEngine(), *_projectileTemplate);
    if (_planeAttack)
        _planeAttack->Initialize(_background ? &_background->GetTransform() : nullptr);
    _sinceBombing = _bombingPeriod;  // the first building goes up at once
}

void DemoDirector::Update() {
    const float dt = engine::Time::DeltaTime();
    _sinceBombing += dt;
    _sinceLaunch += dt;
    if (_planeAttack && !_buildingStanding && _sinceBombing >= _bombingPeriod) {
        const glm::vec2 at{_randomService->GetValue(-1.5f, 1.5f),
                           _randomService->GetValue(-1.0f, 2.0f)};
        _planeAttack->CreateBuilding(at);
        _buildingStanding = true;
        // The timer restarts at each phase change: with a period of 3 s, a building is attacked 1
        // s after it goes up and the next one follows 3 s later, a cycle of about 4 s.
        _sinceBombing = 0.0f;
    } else if (_planeAttack && _buildingStanding && _sinceBombing >= 1.0f) {
        if (Building* b = _planeAttack->NewBuilding()) {
            const glm::vec3 p = b->GetTransform().Position();
            _planeAttack->Attack({p.x, p.y});
        }
        // Cleared even when no building was found, so the cycle still goes on to the next one.
        _buildingStanding = false;
        _sinceBombing = 0.0f;
    }
    if (_projectileTemplate && _sinceLaunch >= _launchPeriod) {
        Launch();
        // Dropping the excess means a long frame gives one launch, not several.
        _sinceLaunch = 0.0f;
    }
}

void DemoDirector::Launch() {
    engine::Engine& engine = GetGameObject().GetEngine();
    engine::GameObject& shot = engine.Instantiate(*_projectileTemplate, {-1.8f, -4.5f, 0.0f});
    if (auto* projectile = shot.GetComponent<Projectile>()) {
        projectile->Construct(*_dataService);
        projectile->Initialize();
    }
}

}  // namespace game
