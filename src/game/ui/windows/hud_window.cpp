/*
 * Runs the level's clock: it works out how long the level lasts, drives the number and the bar
 * from that one length, and reports the win through the UI event bus when the number's tween
 * completes. Initialize must come first, since it sets the length that the first opening hands to
 * both tweens. Two flags, one for started and one for ended, bound the stretch in which the
 * options button or leaving the game can open the pause window.
 */
#include "game/ui/windows/hud_window.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/persistence/save_load_service.h"
#include "game/settings/data_service.h"
#include "game/ui/i_ui_service.h"
#include "game/ui/windows/ui_tools.h"
#include "game/util/extensions.h"

namespace game {

void HUDWindow::ReadFields(engine::FieldReader& r) {
    r.Field("_openOptionsButton", _openOptionsButton);
    r.Field("_timerProgressImage", _timerProgressImage);
    r.Field("_timerProgressLabel", _timerProgressLabel);
    r.Field("_downedPlanesLabel", _downedPlanesLabel);
    r.Field("_levelLabel", _levelLabel);
}

void HUDWindow::Initialize() {
    WindowBase::Initialize();
    _openOptionsButton->OnClick.Add([this] { OpenOptions(); });
    _timerProgressImage->SetFillAmount(1.0f);
    const WorldSettings* world = _dataService->WorldSettings();
    const float level = static_cast<float>(_saveLoadService->PlayerData().Level());
    // The stored level counts from 0, so the first level gets the base time alone. With a base of
    // 60 and a delta of 5, stored level 3 lasts 60 + 5 * 3 = 75.
    const float added = world->DeltaLevelTime() * level;
    _levelTime = world->LevelTime() + added;
    _timerProgressLabel->SetText(FormatBoxed(BoxedValue(_levelTime)));
    _downedPlanesLabel->SetText("0");
    // This label may be left unassigned; the other fields used here are dereferenced unchecked and
    // must be set.
    if (_levelLabel)
        _levelLabel->SetText("Level " + std::to_string(_saveLoadService->PlayerData().Level() + 1));
    _carRemovedSubscription = _uiService->AddListener(UIEventType::CarRemovedAction,
                                                      [this](Hashtable* t) { OnPlaneRemoved(t); });
}

void HUDWindow::OnOpenedState() {
    if (_countdownStarted) return;
    _countdownStarted = true;
    // The number starts at the whole part but runs for the full length, so it ends together with
    // the bar: 62.5 counts from 62 to 0 over 62.5.
    _progressLabelTween = UITools::CountdownTimer(
        *_timerProgressLabel, static_cast<int>(_levelTime), 0, _levelTime, [this] {
            _countdownEnded = true;
            _uiService->TriggerEvent(UIEventType::GameWinAction);
        });
    _progressImageTween = UITools::CountdownProgress(*_timerProgressImage, _levelTime, nullptr);
}

void HUDWindow::OnPlaneRemoved(Hashtable* table) {
    // A missing table or one without a first value blanks the score.
    const BoxedValue* first = table ? Extensions::GetFirstValue(*table) : nullptr;
    _downedPlanesLabel->SetText(first ? FormatBoxed(*first) : std::string());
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
    // A paused tween does not complete, so the win event cannot fire from here on unless the tween
    // is resumed.
    _progressImageTween.Pause();
    _progressLabelTween.Pause();
}

}  // namespace game
