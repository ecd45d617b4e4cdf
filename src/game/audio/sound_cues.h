#pragma once

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/core/object.h"
#include "engine/core/subscription.h"

namespace game {

class Attack;
class AudioService;
class ISaveLoadService;

// Ties the game's moments to its sounds: a click for every button, an explosion (one of the
// three attack sounds) and a short vibration (with the sounds on) for every downed target, a jingle
// when a round starts and when a level is complete, the lock cue while the crosshair holds a
// target, and a tick in each of the countdown's last five seconds. It starts the music, and gives
// the audio service the configuration's music and sound switches, at scene start and whenever they
// change. It lives beside the audio service in the scene.
class SoundCues : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool LockCueOn() const { return _locking; }

private:
    void ApplySwitches();

    AudioService* _audio = nullptr;
    engine::Handle<Attack> _attack;
    ISaveLoadService* _saveLoadService = nullptr;
    engine::Subscription _clickSubscription;
    float _lastCheckTimer = 0.0f;
    bool _locking = false;
    // The bus's listeners of this object, removed with it.
    engine::Subscription _gameStartedSubscription;
    engine::Subscription _gameWinSubscription;
    engine::Subscription _carRemovedSubscription;
    engine::Subscription _finalSecondSubscription;
};

}  // namespace game
