/*
 * Keeps a toggle and one saved audio flag in step: Awake shows the flag and then listens, and a
 * later change is written to the configuration, saved and announced.
 */
#include "game/ui/windows/audio_switch.h"

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/ui/toggle.h"
#include "game/persistence/save_load_service.h"

namespace game {

void AudioSwitch::ReadFields(engine::FieldReader& r) {
    r.Field("_setting", _setting);
    if (_setting != "Music" && _setting != "Sounds")
        r.Fail("_setting", "must be \"Music\" or \"Sounds\"");
}

int32_t* AudioSwitch::Switch() const {
    if (!_saveLoadService) return nullptr;
    GameConfig& config = _saveLoadService->GameConfig();
    // ReadFields reports other names as errors, so here whatever is not "Music" selects the sounds
    // flag.
    return _setting == "Music" ? &config.MusicOn : &config.SoundsOn;
}

bool AudioSwitch::SavedOn() const {
    const int32_t* on = Switch();
    return on && *on != 0;
}

void AudioSwitch::Awake() {
    _toggle = GetGameObject().GetComponent<engine::Toggle>();
    if (!_toggle || !_saveLoadService) return;
    // Set before subscribing, so showing the saved state does not run OnChanged and save it again.
    _toggle->SetIsOn(SavedOn());
    _changed = _toggle->OnValueChanged.Subscribe([this](bool on) { OnChanged(on); });
}

void AudioSwitch::OnDestroy() {
    _changed.Reset();
}

void AudioSwitch::OnChanged(bool on) {
    int32_t* saved = Switch();
    if (!saved) return;
    *saved = on ? 1 : 0;
    _saveLoadService->SaveGameConfig();
    if (const auto& updated = _saveLoadService->OnDataUpdated()) updated();
}

}  // namespace game
