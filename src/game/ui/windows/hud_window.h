#pragma once
#include "engine/core/subscription.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

#include "engine/core/field_reader.h"

#include "engine/tween/tweens.h"
#include "game/ui/window_base.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

namespace game {

class ISaveLoadService;

// The window shown while a level is played: the countdown as a number and a draining bar,
// and the running score. Its countdown ending completes the level.
class HUDWindow : public WindowBase {
public:
    void ReadFields(engine::FieldReader& r);
    void Construct(ISaveLoadService& saveLoadService) { _saveLoadService = &saveLoadService; }
    void Initialize() override;
    WindowType GetWindowType() const override { return WindowType::HUD; }
    void OnPlaneRemoved(Hashtable* downedPlanesAmount);
    // Opens the pause window while the level is being played; does nothing before the
    // countdown starts or after it has ended.
    void OpenOptions();
    // Pauses both countdown tweens.
    void OnGameFinished();
    // The player has left the game (another app, a call, a hidden page): the level pauses.
    void OnApplicationPause() override;
    // Whether the level is being played: its countdown runs and no window is over the HUD.
    bool InPlay() const { return _countdownStarted && !_countdownEnded && IsWindowOpened(); }

    float LevelTime() const { return _levelTime; }
    engine::Label* TimerLabel() const { return _timerProgressLabel; }
    engine::Label* ScoreLabel() const { return _downedPlanesLabel; }
    engine::Label* LevelLabel() const { return _levelLabel; }
    engine::Image* TimerImage() const { return _timerProgressImage; }

protected:
    // Starts the countdown the first time the HUD opens; a later opening (after a pause)
    // lets the running countdown go on, so a level completes exactly once.
    void OnOpenedState() override;

private:
    engine::Button* _openOptionsButton = nullptr;
    engine::Image* _timerProgressImage = nullptr;
    engine::Label* _timerProgressLabel = nullptr;
    engine::Label* _downedPlanesLabel = nullptr;
    engine::Label* _levelLabel = nullptr;  // the level's number, from 1
    float _levelTime = 0.0f;
    ISaveLoadService* _saveLoadService = nullptr;
    engine::Tween _progressImageTween;
    engine::Tween _progressLabelTween;
    bool _countdownStarted = false;
    bool _countdownEnded = false;
    // The bus's listeners of this object, removed with it.
    engine::Subscription _carRemovedSubscription;
};

}  // namespace game
