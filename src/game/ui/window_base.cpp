#include "game/ui/window_base.h"

#include "engine/tween/tweens.h"
#include "game/settings/data_service.h"

namespace game {

void WindowBase::Construct(DataService& dataService, IUIService& uiService) {
    _uiService = &uiService;
    _dataService = &dataService;
    _uiSettings = dataService.UISettings();
}

void WindowBase::Initialize() {
    _casedTransform = &GetTransform();
    _openWindowDuration = _uiSettings->OpenDuration();
    _closeWindowDuration = _uiSettings->CloseDuration();
}

void WindowBase::OpenWindow(bool isSmooth) {
    _windowState = WindowState::Opened;
    OnOpenedState();
    OpenAnimate(isSmooth);
}

void WindowBase::CloseWindow(bool isSmooth) {
    _windowState = WindowState::Closed;
    OnClosedState();
    CloseAnimate(isSmooth);
}

void WindowBase::OpenAnimate(bool isSmooth) {
    // A window closed or opened while an earlier animation still runs must not be scaled
    // back by it (a play tapped during the start window's opening would bring it back).
    engine::Tweens::KillAll(*_casedTransform);
    if (!isSmooth) {
        _casedTransform->SetLocalScale(glm::vec3(1.0f));
        return;
    }
    // Jumps to EndValue times its size at once, then shrinks into place.
    _casedTransform->SetLocalScale(glm::vec3(EndValue));
    // Windows are shown over the paused game too (the pause window itself).
    engine::Tweens::Scale(*_casedTransform, glm::vec3(1.0f), _openWindowDuration)
        .SetEase(engine::Ease::InOutSine)
        .SetRunWhilePaused();
}

void WindowBase::CloseAnimate(bool isSmooth) {
    engine::Tweens::KillAll(*_casedTransform);
    if (!isSmooth) {
        _casedTransform->SetLocalScale(glm::vec3(0.0f));
        return;
    }
    // Grows towards EndValue times its size; a window still closed at the end is hidden, so a
    // smooth close leaves nothing on the screen.
    engine::Tweens::Scale(*_casedTransform, glm::vec3(EndValue), _closeWindowDuration)
        .SetEase(engine::Ease::InOutSine)
        .SetRunWhilePaused()
        .OnComplete([this] {
            if (IsWindowClosed()) _casedTransform->SetLocalScale(glm::vec3(0.0f));
        });
}

}  // namespace game
