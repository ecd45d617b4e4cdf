#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/core/object.h"
#include "engine/core/subscription.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace game {

class IUIService;
class MotionSettingStore;

// The title behind the tap-to-play window: the ground drifts slowly around a small loop (it
// stands still while motion is reduced) and the crosshair is hidden (it would show around the
// PLAY button). On play the ground stays where it is and the crosshair appears.
class TitleScreen : public engine::Component {
public:
    void ReadFields(engine::FieldReader& r);
    void Construct(IUIService& uiService, MotionSettingStore& motion) {
        _uiService = &uiService;
        _motion = &motion;
    }
    void Start() override;
    void Update() override;

    bool IsShown() const { return _shown; }
    // Where the loop puts the ground `seconds` after the title appeared, from its start.
    glm::vec3 DriftAt(float seconds) const;

private:
    void OnGameStarted();

    engine::Handle<engine::GameObject> _ground;
    engine::Handle<engine::SpriteRenderer> _crosshair;
    float _driftRadius = 1.0f;   // world units
    float _loopSeconds = 40.0f;  // one round of the loop
    IUIService* _uiService = nullptr;
    MotionSettingStore* _motion = nullptr;
    glm::vec3 _groundStart{0.0f};
    float _elapsed = 0.0f;
    bool _shown = false;
    // The bus's listeners of this object, removed with it.
    engine::Subscription _gameStartedSubscription;
};

}  // namespace game
