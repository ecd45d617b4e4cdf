/*
 * Fills the title's labels once, in Initialize, and runs the play button's pulse from opening to
 * closing. Construct has to come before Initialize, because a label whose store is still null
 * keeps the text it had. Play then hands the screen over to the HUD.
 */
#include "game/ui/windows/tap_to_play_window.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/persistence/best_score.h"
#include "game/persistence/motion_setting.h"
#include "game/persistence/save_load_service.h"
#include "game/persistence/stars.h"
#include "game/ui/i_ui_service.h"

namespace game {

void TapToPlayWindow::Construct(MotionSettingStore& motion, ISaveLoadService& saveLoadService,
                                BestScoreStore& bestScore, StarsStore& stars) {
    _motion = &motion;
    _saveLoadService = &saveLoadService;
    _bestScore = &bestScore;
    _stars = &stars;
}

void TapToPlayWindow::ReadFields(engine::FieldReader& r) {
    r.Field("_playButton", _playButton);
    r.Field("_levelLabel", _levelLabel);
    r.Field("_bestLabel", _bestLabel);
    r.Field("_starsLabel", _starsLabel);
}

void TapToPlayWindow::Initialize() {
    WindowBase::Initialize();
    _playButton->OnClick.Add([this] { Play(); });
    // The saved level counts from zero, so a new player reads "Level 1".
    if (_levelLabel && _saveLoadService)
        _levelLabel->SetText("Level " + std::to_string(_saveLoadService->PlayerData().Level() + 1));
    if (_bestLabel && _bestScore)
        _bestLabel->SetText("Best " + std::to_string(_bestScore->Points()));
    if (_starsLabel && _stars) _starsLabel->SetText(std::to_string(_stars->Total()));
}

void TapToPlayWindow::OnOpenedState() {
    engine::Transform& button = _playButton->GetTransform();
    // Ending the old tween and restoring the scale first keeps a second opening from stacking two
    // pulses or starting from a half-swollen button. It also comes before the motion test, so
    // reduced motion shows the button at its normal size.
    engine::Tweens::KillAll(button);
    button.SetLocalScale(glm::vec3(1.0f));
    if (_motion && _motion->Reduced()) return;
    // Yoyo plays every second loop backwards: 0.8 seconds up to 1.06 and 0.8 back, 1.6 for a whole
    // pulse. It has no end of its own, so OnClosedState has to kill it.
    engine::Tweens::Scale(button, glm::vec3(PulseScale), PulseSeconds)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(engine::InfiniteLoops, engine::LoopType::Yoyo);
}

void TapToPlayWindow::OnClosedState() {
    engine::Transform& button = _playButton->GetTransform();
    engine::Tweens::KillAll(button);
    button.SetLocalScale(glm::vec3(1.0f));
}

// Enter and Space arrive here too, since KeyControls clicks whatever MainButton returns.
void TapToPlayWindow::Play() {
    _uiService->TriggerEvent(UIEventType::GameStartedAction);
    _uiService->OpenWindow(WindowType::HUD, false, true, true);
    CloseWindow(false);
}

}  // namespace game
