/*
 * Stops time when the window opens and lets it run again on resume or destruction. The _holdsPause
 * flag ties the two together, and the close and resume buttons share one path.
 */
#include "game/ui/windows/pause_window.h"

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "game/ui/i_ui_service.h"
#include "game/util/common_tools.h"

namespace game {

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
    // Without this test, destroying a window that was never opened, or was already resumed, could
    // restart time that something else had stopped.
    if (!_holdsPause) return;
    _holdsPause = false;
    engine::Time::SetPaused(false);
}

void PauseWindow::OnDestroy() {
    // OnRestart does not release the pause itself, so a window destroyed while still open does it
    // here.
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

}  // namespace game
