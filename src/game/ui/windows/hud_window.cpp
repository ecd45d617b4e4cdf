/*
 * Runs the level's countdown and running score. Initialize works out the level time and fills the
 * labels; the first opening starts the number, the bar and a chain of calls for the final seconds.
 * Removed planes arrive over the UI event bus as new totals, which the score label counts up to.
 * When the number runs out, the score is settled and GameWinAction is raised. The
 * _countdownStarted and _countdownEnded flags decide whether the pause window may open.
 */
#include "game/ui/windows/hud_window.h"

#include <algorithm>
#include <cstdio>
#include <variant>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/gameplay/star_rating.h"
#include "game/persistence/motion_setting.h"
#include "game/persistence/save_load_service.h"
#include "game/settings/data_service.h"
#include "game/ui/i_ui_service.h"
#include "game/ui/windows/star_progress.h"
#include "game/ui/windows/ui_tools.h"
#include "game/util/extensions.h"

namespace game {

void HUDWindow::ReadFields(engine::FieldReader& r) {
    r.Field("_openOptionsButton", _openOptionsButton);
    r.Field("_timerProgressImage", _timerProgressImage);
    r.Field("_timerProgressLabel", _timerProgressLabel);
    r.Field("_downedPlanesLabel", _downedPlanesLabel);
    r.Field("_levelLabel", _levelLabel);
    r.Field("_starProgress", _starProgress);
}

void HUDWindow::Initialize() {
    WindowBase::Initialize();
    _openOptionsButton->OnClick.Add([this] { OpenOptions(); });
    _timerProgressImage->SetFillAmount(1.0f);
    const WorldSettings* world = _dataService->WorldSettings();
    const float level = static_cast<float>(_saveLoadService->PlayerData().Level());
    // Each level adds the same extra time: with a base of 30, a delta of 5 and a saved level of 2,
    // the countdown lasts 30 + 5 * 2 = 40 seconds.
    const float added = world->DeltaLevelTime() * level;
    _levelTime = world->LevelTime() + added;
    _timerProgressLabel->SetText(FormatBoxed(BoxedValue(_levelTime)));
    _downedPlanesLabel->SetText("0");
    _timerColor = _timerProgressLabel->GetColor();
    if (_starProgress) {
        // The offer is worked out from the same level time the countdown uses, so _levelTime must
        // be set by now.
        _starProgress->SetOffered(StarRating::OfferedPoints(_levelTime));
        _starProgress->Show(0);
    }
    if (_levelLabel)
        _levelLabel->SetText("Level " + std::to_string(_saveLoadService->PlayerData().Level() + 1));
    _carRemovedSubscription = _uiService->AddListener(UIEventType::CarRemovedAction,
                                                      [this](Hashtable* t) { OnPlaneRemoved(t); });
}

void HUDWindow::OnOpenedState() {
    if (_countdownStarted) return;
    _countdownStarted = true;
    _progressLabelTween = UITools::CountdownTimer(
        *_timerProgressLabel, static_cast<int>(_levelTime), 0, _levelTime, [this] {
            // The flag goes up first, so no final second or pause can follow. The score is settled
            // before the event, so its listeners find the full total on the label.
            _countdownEnded = true;
            _finalSecondCall.Kill();
            SettleScore();
            _uiService->TriggerEvent(UIEventType::GameWinAction);
        });
    _progressImageTween = UITools::CountdownProgress(*_timerProgressImage, _levelTime, nullptr);
    // The first of the last five seconds; a level shorter than that starts inside them.
    const int first = std::min(FinalSeconds, static_cast<int>(_levelTime));
    // A 40 second level makes its first call for 5 after 35 seconds. One of 3.5 seconds starts at
    // 3 after 0.5, and one under a second gets none.
    if (first >= 1) ScheduleFinalSecond(first, _levelTime - static_cast<float>(first));
}

void HUDWindow::ScheduleFinalSecond(int secondsLeft, float delay) {
    // One handle is enough, because each call schedules the next only when it runs.
    _finalSecondCall = engine::Tweens::Delay(
        std::max(delay, 0.0f), [this, secondsLeft] { OnFinalSecond(secondsLeft); }, false, this);
}

void HUDWindow::OnFinalSecond(int secondsLeft) {
    if (_countdownEnded) return;
    _finalSecondsLeft = secondsLeft;
    _timerProgressLabel->SetColor(FinalSecondsColor);
    Pulse(_timerProgressLabel->GetTransform(), CountdownPulseScale);
    FinalSecond.Invoke(secondsLeft);
    // The chain runs 5, 4, 3, 2, 1 a second apart and stops there; the end itself belongs to the
    // countdown's callback.
    if (secondsLeft > 1) ScheduleFinalSecond(secondsLeft - 1, 1.0f);
}

void HUDWindow::Pulse(engine::Transform& target, float scale) {
    // Score changes can come faster than a pulse lasts. Without the reset, a new pulse would start
    // from a half-swollen size and return to that instead of 1.
    engine::Tweens::KillAll(target);
    target.SetLocalScale(glm::vec3(1.0f));
    if (_motion && _motion->Reduced()) return;
    engine::Tweens::Scale(target, glm::vec3(scale, scale, 1.0f), PulseSeconds)
        .SetEase(engine::Ease::OutQuad)
        .SetLoops(2, engine::LoopType::Yoyo);
}

void HUDWindow::ShowScore(int32_t value) {
    // Remembered so that the next count starts from the number on screen, even when it interrupts
    // an earlier one.
    _scoreShown = value;
    // The longest value, -2147483648, needs 12 characters with its terminator, so 16 are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    _downedPlanesLabel->SetText(text);
}

void HUDWindow::SettleScore() {
    // With no count running the label is left alone, which also preserves text that was not a
    // total.
    if (!_scoreCount.IsActive()) return;
    _scoreCount.Kill();
    ShowScore(_score);
}

void HUDWindow::OnPlaneRemoved(Hashtable* table) {
    const BoxedValue* first = table ? Extensions::GetFirstValue(*table) : nullptr;
    // The old count stops before anything is written, or its next step would overwrite the new
    // text.
    _scoreCount.Kill();
    const auto* total = first ? std::get_if<int32_t>(first) : nullptr;
    if (!total) {
        // Not a total (an empty table): the label shows what the table holds, as ever.
        _score = 0;
        _downedPlanesLabel->SetText(first ? FormatBoxed(*first) : std::string());
        return;
    }
    _score = *total;
    if (_starProgress) _starProgress->Show(_score);
    // Counted up from what the label shows, in whole numbers between the two (a float cannot
    // hold every total); the last step writes the exact total.
    const int64_t from = _scoreShown;
    // The difference of two 32-bit totals may not fit 32 bits, so it is taken in 64. Going from 10
    // to 30, t at 0.5 shows 20 and t at 0.99 shows 29, as fractions are cut off; OnComplete then
    // writes 30.
    const int64_t span = static_cast<int64_t>(_score) - from;
    _scoreCount = engine::Tweens::Float(
                      0.0f, 1.0f, ScoreCountSeconds,
                      [this, from, span](float t) {
                          ShowScore(static_cast<int32_t>(
                              from + static_cast<int64_t>(static_cast<double>(span) * t)));
                      },
                      this)
                      .SetEase(engine::Ease::OutQuad)
                      .OnComplete([this] { ShowScore(_score); });
    Pulse(_downedPlanesLabel->GetTransform(), ScorePulseScale);
}

void HUDWindow::OpenOptions() {
    // Only a level in play can pause: after the end the level's numbers are final.
    if (!_countdownStarted || _countdownEnded || IsWindowClosed()) return;
    _uiService->OpenWindow(WindowType::Pause, true, true, true);
    CloseWindow(false);
}

void HUDWindow::OnApplicationPause() {
    OpenOptions();
}

void HUDWindow::OnGameFinished() {
    // The bar and the number are separate tweens, so both must be held for them to stop together.
    _progressImageTween.Pause();
    _progressLabelTween.Pause();
}

}  // namespace game
