#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/core/template.h"
#include "game/gameplay/building.h"

namespace game {

class RandomService;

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
    engine::Handle<Building> _newBuilding;
    engine::Handle<engine::GameObject> _bg;  // the ground the buildings stand on
};

}  // namespace game
