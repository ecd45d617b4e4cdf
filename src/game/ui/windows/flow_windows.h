#pragma once

#include "engine/core/field_reader.h"

#include "engine/core/subscription.h"
#include "engine/ui/button.h"
#include "game/ui/window_base.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class MotionSettingStore;

class BestScoreStore;
class ISaveLoadService;
class StarsStore;

// Shown at scene start; its play button starts the level. It shows the level to play, the
// best score and the stars of every level added up, and carries the music and sound switches.
// While the window is open the button pulses gently, unless motion is reduced.
class TapToPlayWindow : public WindowBase {
public:
    // The pulse: the button swells to this scale and back, each way in PulseSeconds.
    static constexpr float PulseScale = 1.06f;
    static constexpr float PulseSeconds = 0.8f;

    void Construct(MotionSettingStore& motion, ISaveLoadService& saveLoadService,
                   BestScoreStore& bestScore, StarsStore& stars);
    void ReadFields(engine::FieldReader& r);
    void Initialize() override;
    WindowType GetWindowType() const override { return WindowType::TapToPlayWindow; }
    void Play();
    engine::Button* PlayButton() const { return _playButton; }
    engine::Button* MainButton() const override { return _playButton; }

protected:
    void OnOpenedState() override;
    void OnClosedState() override;

private:
    engine::Button* _playButton = nullptr;
    MotionSettingStore* _motion = nullptr;
    engine::Label* _levelLabel = nullptr;
    engine::Label* _bestLabel = nullptr;
    engine::Label* _starsLabel = nullptr;
    ISaveLoadService* _saveLoadService = nullptr;
    BestScoreStore* _bestScore = nullptr;
    StarsStore* _stars = nullptr;
};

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

// A level-complete window whose continue button restarts the scene.
class CompleteWindow : public WindowBase {
public:
    void ReadFields(engine::FieldReader& r) { r.Field("_continueButton", _continueButton); }
    void Initialize() override;
    WindowType GetWindowType() const override { return WindowType::CompleteWindow; }
    void Continue();
    void OpenOptions();
    engine::Button* MainButton() const override { return _continueButton; }

private:
    engine::Button* _continueButton = nullptr;
};

// A level-failed window whose continue button restarts the scene.
class FailWindow : public WindowBase {
public:
    void ReadFields(engine::FieldReader& r) { r.Field("_continueButton", _continueButton); }
    void Initialize() override;
    WindowType GetWindowType() const override { return WindowType::FailWindow; }
    void Continue();
    engine::Button* MainButton() const override { return _continueButton; }

private:
    engine::Button* _continueButton = nullptr;
};

}  // namespace game
