/*
 * Drives the windows around a level: the title that starts it, the pause, and the two endings.
 * Play announces the start, opens the HUD and closes the title. The pause window stops time when
 * it opens and gives it back on resume or destruction. The two endings simply restart the scene.
 */
#include "game/ui/windows/flow_windows.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/persistence/best_score.h"
#include "game/persistence/motion_setting.h"
#include "game/persistence/save_load_service.h"
#include "game/persistence/stars.h"
#include "game/ui/i_ui_service.h"
#include "game/util/common_tools.h"

namespace game {

// Keeps addresses only, so the services must outlive the window. It has to come before Initialize,
// which fills the labels once and skips those whose service is null.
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
    // The saved level counts from 0, so a stored 0 is shown as "Level 1".
    if (_levelLabel && _saveLoadService)
        _levelLabel->SetText("Level " + std::to_string(_saveLoadService->PlayerData().Level() + 1));
    if (_bestLabel && _bestScore)
        _bestLabel->SetText("Best " + std::to_string(_bestScore->Points()));
    if (_starsLabel && _stars) _starsLabel->SetText(std::to_string(_stars->Total()));
}

void TapToPlayWindow::OnOpenedState() {
    engine::Transform& button = _playButton->GetTransform();
    // An earlier pulse is dropped and the scale reset, so each opening swells from exactly 1. With
    // reduced motion the button then simply rests at that size.
    engine::Tweens::KillAll(button);
    button.SetLocalScale(glm::vec3(1.0f));
    if (_motion && _motion->Reduced()) return;
    engine::Tweens::Scale(button, glm::vec3(PulseScale), PulseSeconds)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(engine::InfiniteLoops, engine::LoopType::Yoyo);
}

void TapToPlayWindow::OnClosedState() {
    engine::Transform& button = _playButton->GetTransform();
    // The pulse loops without end, so closing has to stop it and undo whatever scale it had
    // reached.
    engine::Tweens::KillAll(button);
    button.SetLocalScale(glm::vec3(1.0f));
}

void TapToPlayWindow::Play() {
    // The start is announced before the HUD is asked to open, and the title closes last.
    _uiService->TriggerEvent(UIEventType::GameStartedAction);
    _uiService->OpenWindow(WindowType::HUD, false, true, true);
    CloseWindow(false);
}

void PauseWindow::ReadFields(engine::FieldReader& r) {
    r.Field("_closeButton", _closeButton);
    r.Field("_resumeButton", _resumeButton);
    r.Field("_restartButton", _restartButton);
}

void PauseWindow::Initialize() {
    WindowBase::Initialize();
    // The window starts out closed; time stops only once OnOpenedState runs.
    CloseWindow(false);
    _closeClick = _closeButton->OnClick.Subscribe([this] { OnResume(); });
    _restartClick = _restartButton->OnClick.Subscribe([this] { OnRestart(); });
    _resumeClick = _resumeButton->OnClick.Subscribe([this] { OnResume(); });
}

void PauseWindow::OnOpenedState() {
    engine::Time::SetPaused(true);
    _holdsPause = true;
}

void PauseWindow::ReleasePause() {
    // Only a pause this window took is given back. The flag makes a second call harmless, as when
    // OnDestroy follows OnResume.
    if (!_holdsPause) return;
    _holdsPause = false;
    engine::Time::SetPaused(false);
}

void PauseWindow::OnDestroy() {
    // OnRestart does not release the pause itself, so this is where time is given back on that
    // path.
    ReleasePause();
    _closeClick.Reset();
    _restartClick.Reset();
    _resumeClick.Reset();
}

void PauseWindow::OnResume() {
    // Time is released before the HUD opens again; the HUD then carries on its countdown instead
    // of starting a new one.
    ReleasePause();
    _uiService->UnloadWindow(GetWindowType());
    _uiService->OpenWindow(WindowType::HUD, false, true, true);
}

void PauseWindow::OnRestart() {
    CommonTools::RestartScene();
}

void CompleteWindow::Initialize() {
    WindowBase::Initialize();
    _continueButton->OnClick.Add([this] { Continue(); });
}

void CompleteWindow::Continue() {
    CommonTools::RestartScene();
}

void CompleteWindow::OpenOptions() {
    _uiService->OpenWindow(WindowType::Pause, true, true, true);
    CloseWindow(false);
}

void FailWindow::Initialize() {
    WindowBase::Initialize();
    _continueButton->OnClick.Add([this] { Continue(); });
}

// The window changes no saved data of its own before the restart.
void FailWindow::Continue() {
    CommonTools::RestartScene();
}

}  // namespace game
