#pragma once

#include "engine/core/field_reader.h"
#include "engine/ui/button.h"
#include "game/ui/window_base.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class BestScoreStore;
class ISaveLoadService;
class MotionSettingStore;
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

}  // namespace game
