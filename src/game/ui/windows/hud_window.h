#pragma once
#include "engine/core/subscription.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

#include "engine/core/field_reader.h"

#include "engine/core/signal.h"
#include "engine/tween/tweens.h"
#include "game/ui/window_base.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

namespace game {

class ISaveLoadService;
class MotionSettingStore;
class StarProgress;

// The window shown while a level is played: the countdown as a number and a draining bar,
// the running score, and the bar of the level's stars. Its countdown ending completes the
// level. Points added count up on the score, which pulses; in the last five seconds the
// countdown turns red and pulses once a second, and each of those seconds is announced (for
// its tick).
class HUDWindow : public WindowBase {
public:
    static constexpr float ScoreCountSeconds = 0.35f;
    static constexpr float ScorePulseScale = 1.25f;
    static constexpr float PulseSeconds = 0.12f;  // each way
    static constexpr int FinalSeconds = 5;
    static constexpr float CountdownPulseScale = 1.3f;
    static constexpr engine::Color FinalSecondsColor{1.0f, 0.32f, 0.28f, 1.0f};

    void ReadFields(engine::FieldReader& r);
    void Construct(ISaveLoadService& saveLoadService, MotionSettingStore& motion) {
        _saveLoadService = &saveLoadService;
        _motion = &motion;
    }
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
    // The total the score shows, or counts up to.
    int32_t Score() const { return _score; }
    // Whether the countdown is in its last five seconds.
    bool InFinalSeconds() const { return _finalSecondsLeft <= FinalSeconds; }
    // Raised as each of the last five seconds begins, with the whole seconds left (5 to 1).
    engine::Signal<int> FinalSecond;
    engine::Label* TimerLabel() const { return _timerProgressLabel; }
    engine::Label* ScoreLabel() const { return _downedPlanesLabel; }
    engine::Label* LevelLabel() const { return _levelLabel; }
    engine::Image* TimerImage() const { return _timerProgressImage; }
    StarProgress* Stars() const { return _starProgress; }

protected:
    // Starts the countdown the first time the HUD opens; a later opening (after a pause)
    // lets the running countdown go on, so a level completes exactly once.
    void OnOpenedState() override;

private:
    void ShowScore(int32_t value);
    // Schedules the tick of the final second `secondsLeft` (5 to 1) of the countdown.
    void ScheduleFinalSecond(int secondsLeft, float delay);
    void OnFinalSecond(int secondsLeft);
    void Pulse(engine::Transform& target, float scale);
    // The countdown is over: the score shows its total at once.
    void SettleScore();

    engine::Button* _openOptionsButton = nullptr;
    engine::Image* _timerProgressImage = nullptr;
    engine::Label* _timerProgressLabel = nullptr;
    engine::Label* _downedPlanesLabel = nullptr;
    engine::Label* _levelLabel = nullptr;  // the level's number, from 1
    StarProgress* _starProgress = nullptr;
    float _levelTime = 0.0f;
    ISaveLoadService* _saveLoadService = nullptr;
    engine::Tween _progressImageTween;
    engine::Tween _progressLabelTween;
    bool _countdownStarted = false;
    bool _countdownEnded = false;
    MotionSettingStore* _motion = nullptr;
    int32_t _score = 0;
    int32_t _scoreShown = 0;
    engine::Tween _scoreCount;
    engine::Tween _finalSecondCall;
    int _finalSecondsLeft = FinalSeconds + 1;  // above FinalSeconds: not there yet
    engine::Color _timerColor{1, 1, 1, 1};
    // The bus's listeners of this object, removed with it.
    engine::Subscription _carRemovedSubscription;
};

}  // namespace game
