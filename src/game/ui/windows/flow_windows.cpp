#include "game/ui/windows/flow_windows.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/persistence/motion_setting.h"
#include "game/persistence/save_load_service.h"
#include "game/ui/i_ui_service.h"
#include "game/util/common_tools.h"

namespace game {

void TapToPlayWindow::Initialize() {
    WindowBase::Initialize();
    _playButton->OnClick.Add([this] { Play(); });
}

void TapToPlayWindow::OnOpenedState() {
    engine::Transform& button = _playButton->GetTransform();
    engine::Tweens::KillAll(button);
    button.SetLocalScale(glm::vec3(1.0f));
    if (_motion && _motion->Reduced()) return;
    engine::Tweens::Scale(button, glm::vec3(PulseScale), PulseSeconds)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(engine::InfiniteLoops, engine::LoopType::Yoyo);
}

void TapToPlayWindow::OnClosedState() {
    engine::Transform& button = _playButton->GetTransform();
    engine::Tweens::KillAll(button);
    button.SetLocalScale(glm::vec3(1.0f));
}

void TapToPlayWindow::Play() {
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
    if (!_holdsPause) return;
    _holdsPause = false;
    engine::Time::SetPaused(false);
}

void PauseWindow::OnDestroy() {
    ReleasePause();
    _closeClick.Reset();
    _restartClick.Reset();
    _resumeClick.Reset();
}

void PauseWindow::OnResume() {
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

void FailWindow::Continue() {
    CommonTools::RestartScene();
}

}  // namespace game
