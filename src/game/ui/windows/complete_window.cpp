/*
 * Wires the continue button to a scene restart, and can hand over to the pause window, which is
 * asked to open before this one closes.
 */
#include "game/ui/windows/complete_window.h"

#include "engine/ui/button.h"
#include "game/ui/i_ui_service.h"
#include "game/util/common_tools.h"

namespace game {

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

}  // namespace game
