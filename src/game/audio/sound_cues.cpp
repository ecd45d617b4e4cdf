#include "game/audio/sound_cues.h"

#include "engine/core/container.h"
#include "engine/core/engine.h"
#include "engine/input/vibration.h"
#include "engine/ui/button.h"
#include "game/audio/audio_service.h"
#include "game/gameplay/attack.h"
#include "game/persistence/save_load_service.h"
#include "game/ui/i_ui_service.h"
#include "game/ui/windows/hud_window.h"

namespace game {

namespace {

// The buzz of a downed target in the player's hand: felt, and short enough not to blur
// into the next one.
constexpr int DownedTargetVibrationMs = 30;

}  // namespace

void SoundCues::Start() {
    _audio = GetGameObject().GetComponent<AudioService>();
    if (!_audio) return;
    AudioService* audio = _audio;
    _clickSubscription = engine::Button::AnyClick().Subscribe(
        [audio](engine::Button&) { audio->OnPlaySound(static_cast<int>(AudioClipId::button)); });
    engine::Engine& engine = GetGameObject().GetEngine();
    _attack = engine.FindAnyOfType<Attack>();
    engine::Container* container = engine.SceneContainer();
    if (container && container->IsBound<ISaveLoadService>()) {
        _saveLoadService = &container->Resolve<ISaveLoadService>();
        _saveLoadService->OnDataUpdated() = [this] { ApplySwitches(); };
        ApplySwitches();
    }
    audio->PlayMusic();
    if (HUDWindow* hud = engine.FindAnyOfType<HUDWindow>())
        _finalSecondSubscription = hud->FinalSecond.Subscribe(
            [audio](int) { audio->OnPlaySound(static_cast<int>(AudioClipId::tick)); });
    if (!container || !container->IsBound<IUIService>()) return;
    IUIService& ui = container->Resolve<IUIService>();
    // The buzz follows the sounds switch: a player who silenced the game silenced it all.
    _carRemovedSubscription = ui.AddListener(UIEventType::CarRemovedAction, [audio](Hashtable*) {
        audio->OnPlayRandomSound();
        if (!audio->SoundsMuted()) engine::Vibration::Pulse(DownedTargetVibrationMs);
    });
    _gameStartedSubscription = ui.AddListener(UIEventType::GameStartedAction, [audio](Hashtable*) {
        audio->OnPlaySound(static_cast<int>(AudioClipId::start_round));
    });
    _gameWinSubscription = ui.AddListener(UIEventType::GameWinAction, [audio](Hashtable*) {
        audio->OnPlaySound(static_cast<int>(AudioClipId::level_done));
    });
}

void SoundCues::ApplySwitches() {
    const GameConfig& config = _saveLoadService->GameConfig();
    _audio->SetSwitches(config.MusicOn != 0, config.SoundsOn != 0);
}

void SoundCues::Update() {
    if (!_audio || !_attack) return;
    // The lock is held on every frame that adds time on a target; the cue runs from the first
    // such frame and is cut on the first frame without (target lost, or the hit itself). The
    // lock keeps the time it had when it was lost, so the cue takes up its climb where that
    // time stands: it lasts as long as a whole lock.
    const float timer = _attack->CheckTimer();
    const float before = _lastCheckTimer;
    const bool holding = _attack->State() == AttackState::TimerCheck && timer > before;
    _lastCheckTimer = timer;
    if (holding == _locking) return;
    _locking = holding;
    if (holding)
        _audio->OnPlaySound(static_cast<int>(AudioClipId::lock), before);
    else
        _audio->StopSound(static_cast<int>(AudioClipId::lock));
}

void SoundCues::OnDestroy() {
    _clickSubscription.Reset();
    // The service outlives the scene's objects by a moment; it must not call back here.
    if (_saveLoadService) _saveLoadService->OnDataUpdated() = nullptr;
    _saveLoadService = nullptr;
}

}  // namespace game
