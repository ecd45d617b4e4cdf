#pragma once

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/core/object.h"
#include "engine/core/template.h"

namespace game {

class DataService;
class PlaneAttack;
class RandomService;

// Drives the demo scene: places a building and bombs it, over and over, and sends a
// projectile up the screen toward a parked target every few seconds.
class DemoDirector : public engine::Component {
public:
    void ReadFields(engine::FieldReader& r);
    void Construct(DataService& dataService, RandomService& randomService);
    void Start() override;
    void Update() override;

private:
    void Launch();

    engine::Handle<PlaneAttack> _planeAttack;
    engine::Handle<engine::GameObject> _background;
    const engine::Template* _projectileTemplate = nullptr;
    float _bombingPeriod = 3.0f;
    float _launchPeriod = 2.5f;
    DataService* _dataService = nullptr;
    RandomService* _randomService = nullptr;
    float _sinceBombing = 0.0f;
    float _sinceLaunch = 0.0f;
    bool _buildingStanding = false;
};

}  // namespace game
