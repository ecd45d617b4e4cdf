/*
 * Creates buildings from one template and drops bombs from another, remembering only the newest
 * building. Initialize stores the ground and checks the building template, CreateBuilding replaces
 * the remembered building, and Attack breaks whichever one is remembered when its bomb finishes.
 */
#include "game/gameplay/plane_attack.h"

#include "engine/core/engine.h"
#include "engine/core/required.h"
#include "engine/tween/tweens.h"
#include "game/services/random_service.h"

namespace game {

namespace Tweens = engine::Tweens;

void PlaneAttack::ReadFields(engine::FieldReader& r) {
    r.Field("_buildingTemplate", _buildingTemplate);
    r.Field("_bombTemplate", _bombTemplate);
}

void PlaneAttack::Initialize(engine::Transform* bg) {
    _bg.Reset(bg ? &bg->GetGameObject() : nullptr);
    engine::Engine& engine = GetGameObject().GetEngine();
    if (_buildingTemplate) {
        // Checked up front because CreateBuilding uses the Building component without testing for
        // null.
        engine::RequireRootComponent<Building>(engine, *_buildingTemplate);
        engine::RequireRootComponent<engine::SpriteRenderer>(engine, *_buildingTemplate);
    }
}

// Needs the building template and the random service to be set. If the ground is gone, the
// building gets no parent.
void PlaneAttack::CreateBuilding(const glm::vec2& at) {
    engine::Engine& engine = GetGameObject().GetEngine();
    engine::GameObject& object = engine.Instantiate(*_buildingTemplate, {at.x, at.y, 0.0f});
    object.GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    auto* building = object.GetComponent<Building>();
    _newBuilding.Reset(building);
    object.GetTransform().SetParent(_bg ? &_bg->GetTransform() : nullptr, true);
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
    engine::Handle<PlaneAttack> self(this);
    // The target is looked up when the 0.3 second scaling ends, so a building created in the
    // meantime is the one that breaks.
    Tweens::Scale(bomb.GetTransform(), glm::vec3(0.5f), 0.3f).OnComplete([&engine, self, bombPtr] {
        engine.Destroy(*bombPtr);
        if (PlaneAttack* attack = self.Get())
            if (Building* building = attack->_newBuilding.Get()) building->Brake();
    });
}

}  // namespace game
