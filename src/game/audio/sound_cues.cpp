#include "game/audio/sound_cues.h"

#include "engine/core/container.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "game/audio/audio_service.h"
#include "game/ui/i_ui_service.h"

namespace game {

void SoundCues::Start() {
    _audio = GetGameObject().GetComponent<AudioService>();
    if (!_audio) return;
    AudioService* audio = _audio;
    _clickSubscription = engine::Button::AnyClick().Add(
        [audio](engine::Button&) { audio->OnPlaySound(static_cast<int>(AudioClipId::button)); });
    engine::Container* container = GetGameObject().GetEngine().SceneContainer();
    if (!container || !container->IsBound<IUIService>()) return;
    IUIService& ui = container->Resolve<IUIService>();
    ui.AddListener(UIEventType::CarRemovedAction,
                   [audio](Hashtable*) { audio->OnPlayRandomSound(); });
    ui.AddListener(UIEventType::GameStartedAction, [audio](Hashtable*) {
        audio->OnPlaySound(static_cast<int>(AudioClipId::start_round));
    });
    ui.AddListener(UIEventType::GameWinAction, [audio](Hashtable*) {
        audio->OnPlaySound(static_cast<int>(AudioClipId::level_done));
    });
}

void SoundCues::OnDestroy() {
    if (_clickSubscription) engine::Button::AnyClick().Remove(_clickSubscription);
    _clickSubscription = 0;
}

}  // namespace game
