#include "game/ui/windows/flow_windows.h"

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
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
    _closeId = _closeButton->OnClick.Add([this] { OnResume(); });
    _restartId = _restartButton->OnClick.Add([this] { OnRestart(); });
    _resumeId = _resumeButton->OnClick.Add([this] { OnResume(); });
}

void PauseWindow::OnDestroy() {
    if (_closeId) _closeButton->OnClick.Remove(_closeId);
    if (_restartId) _restartButton->OnClick.Remove(_restartId);
    if (_resumeId) _resumeButton->OnClick.Remove(_resumeId);
    _closeId = _restartId = _resumeId = 0;
}

void PauseWindow::OnResume() {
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
