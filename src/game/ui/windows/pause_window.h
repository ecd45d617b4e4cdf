#pragma once

#include "engine/core/field_reader.h"
#include "engine/core/subscription.h"
#include "engine/ui/button.h"
#include "game/ui/window_base.h"

namespace game {

// Opened from the HUD's options button, or by the game when the player leaves it: while it
// is shown the level's time stands still. Resumes the level or restarts the scene. Its
// switches turn the music and the sound effects on and off (AudioSwitch), and motion down
// (MotionSwitch).
class PauseWindow : public WindowBase {
public:
    void ReadFields(engine::FieldReader& r);
    void Initialize() override;
    void OnDestroy() override;
    WindowType GetWindowType() const override { return WindowType::Pause; }
    void OnResume();
    void OnRestart();
    engine::Button* ResumeButton() const { return _resumeButton; }
    engine::Button* MainButton() const override { return _resumeButton; }

protected:
    // Stops the level's time.
    void OnOpenedState() override;

private:
    // Lets the level's time run again, if this window stopped it.
    void ReleasePause();

    bool _holdsPause = false;
    engine::Button* _closeButton = nullptr;
    engine::Button* _resumeButton = nullptr;
    engine::Button* _restartButton = nullptr;
    engine::Subscription _closeClick, _restartClick, _resumeClick;
};

}  // namespace game
