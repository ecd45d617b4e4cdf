#pragma once

#include "engine/core/component.h"

namespace game {

class IUIService;

// The keys of a desktop or a phone with a keyboard. Esc, P or Backspace pause a level in play
// (what the HUD's pause button does); Esc or P again resume it. Enter or Space press the main
// button of the window that has the keys (PLAY, Resume, Continue).
class KeyControls : public engine::Component {
public:
    void Construct(IUIService& uiService) { _uiService = &uiService; }
    void Update() override;

    // What the pause keys do; `resumes` for a key that also resumes.
    void OnPauseKey(bool resumes);
    // What Enter and Space do.
    void PressMainButton();

private:
    IUIService* _uiService = nullptr;
};

}  // namespace game
