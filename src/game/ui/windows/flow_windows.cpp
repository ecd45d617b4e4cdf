/*
 * Implements the windows that start, pause and end a round. Each hooks up its buttons in
 * Initialize and acts through the UI service, the engine's clock or a scene restart. The pause
 * window also holds the game's pause: it takes it on opening and gives it back on resume or
 * destruction, whichever comes first. Its switches write straight into the stored game config,
 * which is then saved, announced and shown again.
 */
#include "game/ui/windows/flow_windows.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/persistence/save_load_service.h"
#include "game/ui/i_ui_service.h"
#include "game/util/common_tools.h"

namespace game {

void TapToPlayWindow::Initialize() {
    // The base has to come first, as it sets the transform and durations that opening and closing
    // use.
    WindowBase::Initialize();
    _playButton->OnClick.Add([this] { Play(); });
}

void TapToPlayWindow::OnOpenedState() {
    engine::Transform& button = _playButton->GetTransform();
    // Ends an earlier pulse and resets the scale, so that pulses do not pile up and the new one
    // swings between exactly 1 and PulseScale.
    engine::Tweens::KillAll(button);
    button.SetLocalScale(glm::vec3(1.0f));
    engine::Tweens::Scale(button, glm::vec3(PulseScale), PulseSeconds)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(engine::InfiniteLoops, engine::LoopType::Yoyo);
}

void TapToPlayWindow::OnClosedState() {
    engine::Transform& button = _playButton->GetTransform();
    // The pulse loops for ever, so it has to be ended here.
    engine::Tweens::KillAll(button);
    button.SetLocalScale(glm::vec3(1.0f));
}

void TapToPlayWindow::Play() {
    // Listeners hear of the start before the HUD opens. needCreate is false, so this only shows a
    // HUD that is already registered; the start window then vanishes at once.
    _uiService->TriggerEvent(UIEventType::GameStartedAction);
    _uiService->OpenWindow(WindowType::HUD, false, true, true);
    CloseWindow(false);
}

void PauseWindow::ReadFields(engine::FieldReader& r) {
    r.Field("_closeButton", _closeButton);
    r.Field("_resumeButton", _resumeButton);
    r.Field("_restartButton", _restartButton);
    r.Field("_musicButton", _musicButton);
    r.Field("_soundsButton", _soundsButton);
    r.Field("_musicLabel", _musicLabel);
    r.Field("_soundsLabel", _soundsLabel);
}

void PauseWindow::Initialize() {
    WindowBase::Initialize();
    // A window's state starts as Opened, so it is closed here. The opening hook has not run yet,
    // so building the window does not pause the game.
    CloseWindow(false);
    // The subscriptions are kept in members so that OnDestroy can end them. These three buttons
    // must be set, while the two switches below may be absent.
    _closeClick = _closeButton->OnClick.Subscribe([this] { OnResume(); });
    _restartClick = _restartButton->OnClick.Subscribe([this] { OnRestart(); });
    _resumeClick = _resumeButton->OnClick.Subscribe([this] { OnResume(); });
    if (_musicButton) _musicClick = _musicButton->OnClick.Subscribe([this] { OnToggleMusic(); });
    if (_soundsButton)
        _soundsClick = _soundsButton->OnClick.Subscribe([this] { OnToggleSounds(); });
    ShowSwitches();
}

void PauseWindow::OnOpenedState() {
    engine::Time::SetPaused(true);
    _holdsPause = true;
}

void PauseWindow::ReleasePause() {
    // Releases only a pause this window took, and only once: after OnResume, the call from
    // OnDestroy finds _holdsPause false and leaves the clock alone.
    if (!_holdsPause) return;
    _holdsPause = false;
    engine::Time::SetPaused(false);
}

void PauseWindow::OnDestroy() {
    // Covers a window that goes away without a resume, which would otherwise leave the game
    // paused.
    ReleasePause();
    _closeClick.Reset();
    _restartClick.Reset();
    _resumeClick.Reset();
    _musicClick.Reset();
    _soundsClick.Reset();
}

void PauseWindow::OnToggleMusic() {
    if (!_saveLoadService) return;
    // A reference into the config, so the flip changes the stored value itself: 0 becomes 1, and
    // any other value becomes 0.
    int32_t& on = _saveLoadService->GameConfig().MusicOn;
    on = on ? 0 : 1;
    Toggled();
}

void PauseWindow::OnToggleSounds() {
    if (!_saveLoadService) return;
    int32_t& on = _saveLoadService->GameConfig().SoundsOn;
    on = on ? 0 : 1;
    Toggled();
}

void PauseWindow::Toggled() {
    // Both callers have checked the service for null. Saving comes before the callback, so whoever
    // it notifies finds the new value already stored; the callback may be empty.
    _saveLoadService->SaveGameConfig();
    if (const auto& updated = _saveLoadService->OnDataUpdated()) updated();
    ShowSwitches();
}

namespace {

// A switch shows its state in words, and a switch that is off is dimmed.
void ShowSwitch(engine::Button* button, engine::Label* label, bool on, const char* onText,
                const char* offText) {
    if (label) label->SetText(on ? onText : offText);
    if (engine::Image* image =
            button ? button->GetGameObject().GetComponent<engine::Image>() : nullptr)
        image->SetColor(on ? engine::Color{1, 1, 1, 1} : engine::Color{0.55f, 0.55f, 0.6f, 1});
}

}  // namespace

void PauseWindow::ShowSwitches() {
    // Without the service the labels keep the template's text.
    if (!_saveLoadService) return;
    const GameConfig& config = _saveLoadService->GameConfig();
    ShowSwitch(_musicButton, _musicLabel, config.MusicOn != 0, "Music on", "Music off");
    ShowSwitch(_soundsButton, _soundsLabel, config.SoundsOn != 0, "Sound on", "Sound off");
}

void PauseWindow::OnResume() {
    ReleasePause();
    // Unloading destroys this very window, yet _uiService is read once more below, which relies on
    // Destroy only marking the object for now. The next pause has to create the window anew.
    _uiService->UnloadWindow(GetWindowType());
    _uiService->OpenWindow(WindowType::HUD, false, true, true);
}

void PauseWindow::OnRestart() {
    CommonTools::RestartScene();
}

void CompleteWindow::Initialize() {
    WindowBase::Initialize();
    _continueButton->OnClick.Add([this] { Continue(); });
}

void CompleteWindow::Continue() {
    CommonTools::RestartScene();
}

void CompleteWindow::OpenOptions() {
    // Asks for creation, since the pause window is unloaded on each resume. Opening it pauses the
    // game.
    _uiService->OpenWindow(WindowType::Pause, true, true, true);
    CloseWindow(false);
}

void FailWindow::Initialize() {
    WindowBase::Initialize();
    _continueButton->OnClick.Add([this] { Continue(); });
}

void FailWindow::Continue() {
    CommonTools::RestartScene();
}

}  // namespace game
