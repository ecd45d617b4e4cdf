#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/subscription.h"

namespace engine {
class FieldReader;
class Toggle;
}  // namespace engine

namespace game {

class ISaveLoadService;

// Ties a toggle on its object to one of the audio configuration's switches ("Music" or
// "Sounds"): the toggle shows the saved switch, and a press writes the configuration and tells
// whoever listens for data changes (the sound cues). The pause window and the title both carry
// a pair.
class AudioSwitch : public engine::Component {
public:
    void Construct(ISaveLoadService& saveLoadService) { _saveLoadService = &saveLoadService; }
    void ReadFields(engine::FieldReader& r);
    void Awake() override;
    void OnDestroy() override;

    // Whether the switch it stands for is on in the configuration.
    bool SavedOn() const;
    engine::Toggle* GetToggle() const { return _toggle; }

private:
    int32_t* Switch() const;
    void OnChanged(bool on);

    std::string _setting = "Music";
    engine::Toggle* _toggle = nullptr;
    ISaveLoadService* _saveLoadService = nullptr;
    engine::Subscription _changed;
};

}  // namespace game
