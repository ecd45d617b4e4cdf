/*
 * Polls the keyboard on each update and turns presses into window actions through the UI service,
 * looking the windows up afresh each time and keeping no key state between calls.
 */
#include "game/ui/windows/key_controls.h"

#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "game/ui/i_ui_service.h"
#include "game/ui/windows/hud_window.h"
#include "game/ui/windows/pause_window.h"

namespace game {

void KeyControls::Update() {
    namespace Input = engine::Input;
    using engine::KeyCode;
    if (!_uiService) return;
    const bool escape = Input::GetKeyDown(KeyCode::Escape);
    const bool p = Input::GetKeyDown(KeyCode::P);
    // The three keys share one call, so pressing two of them in the same frame still pauses or
    // resumes once.
    if (escape || p || Input::GetKeyDown(KeyCode::Backspace)) OnPauseKey(escape || p);
    if (Input::GetKeyDown(KeyCode::Enter) || Input::GetKeyDown(KeyCode::Space)) PressMainButton();
}

void KeyControls::OnPauseKey(bool resumes) {
    auto* pause = dynamic_cast<PauseWindow*>(_uiService->FindWindow(WindowType::Pause));
    if (pause && pause->IsWindowOpened()) {
        // Backspace arrives with false: it leaves an open pause window alone, and the return keeps
        // the press from reaching the HUD.
        if (resumes) pause->OnResume();
        return;
    }
    // The HUD pauses only a level in play: not before PLAY, nor after the countdown's end.
    if (auto* hud = dynamic_cast<HUDWindow*>(_uiService->FindWindow(WindowType::HUD)))
        hud->OpenOptions();
}

void KeyControls::PressMainButton() {
    if (WindowBase* window = _uiService->FocusedWindow())
        if (engine::Button* button = window->MainButton()) button->Click();
}

}  // namespace game
