#include "game/gameplay/title_screen.h"

#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "game/persistence/motion_setting.h"
#include "game/ui/i_ui_service.h"

namespace game {

void TitleScreen::ReadFields(engine::FieldReader& r) {
    r.Field("_ground", _ground);
    r.Field("_crosshair", _crosshair);
    r.Field("_driftRadius", _driftRadius);
    r.Field("_loopSeconds", _loopSeconds);
}

void TitleScreen::Start() {
    if (!_ground || !_uiService) return;
    _groundStart = _ground->GetTransform().Position();
    _shown = true;
    if (_crosshair) _crosshair->SetEnabled(false);
    _gameStartedSubscription = _uiService->AddListener(UIEventType::GameStartedAction,
                                                       [this](Hashtable*) { OnGameStarted(); });
}

glm::vec3 TitleScreen::DriftAt(float seconds) const {
    // A figure of eight through the start point: no jump when it begins, none as it repeats.
    const float a = 2.0f * std::numbers::pi_v<float> * seconds / std::max(_loopSeconds, 1e-3f);
    // With radius 1 and a 40 s loop, 5 s gives a = π/4 and an offset of about (0.71, 0.5); 10 s
    // gives (1, 0).
    return {_driftRadius * std::sin(a), _driftRadius * 0.5f * std::sin(2.0f * a), 0.0f};
}

void TitleScreen::Update() {
    if (!_shown) return;
    // Reduced motion holds the drift where it stands; switched back, it carries on from there.
    if (_motion && _motion->Reduced()) return;
    _elapsed += GetGameObject().GetEngine().Time().deltaTime;
    if (engine::GameObject* ground = _ground.Get())
        ground->GetTransform().SetPosition(_groundStart + DriftAt(_elapsed));
}

void TitleScreen::OnGameStarted() {
    if (!_shown) return;
    _shown = false;
    if (_crosshair) _crosshair->SetEnabled(true);
}

}  // namespace game
