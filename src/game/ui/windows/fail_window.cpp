/*
 * Makes the continue button of the level-failed window restart the scene through CommonTools.
 */
#include "game/ui/windows/fail_window.h"

#include "engine/ui/button.h"
#include "game/util/common_tools.h"

namespace game {

void FailWindow::Initialize() {
    WindowBase::Initialize();
    _continueButton->OnClick.Add([this] { Continue(); });
}

void FailWindow::Continue() {
    CommonTools::RestartScene();
}

}  // namespace game
