#pragma once

#include "engine/core/component.h"
#include "engine/core/field_reader.h"

namespace game {

class AudioService;

// Ties the game's moments to its sounds: a click for every button, an explosion (one of the
// three attack sounds) for every downed target, a jingle when a round starts and when a level
// is complete. It lives beside the audio service in the scene.
class SoundCues : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;

private:
    AudioService* _audio = nullptr;
    int _clickSubscription = 0;
};

}  // namespace game
