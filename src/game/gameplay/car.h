#pragma once
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "game/services/state_manager.h"
#include "game/settings/value_types.h"
#include "game/util/enum_tools.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class Cars;
class CarSettings;
class DataService;
class RandomService;

#define SKYLOCK_CAR_STATES(X) X(Start, 0) X(Move, 1) X(GetDamage, 2) X(Fail, 3)
SKYLOCK_ENUM(CarState, SKYLOCK_CAR_STATES)

// One target (the game calls its targets cars, and the score counts them as downed planes).
// It never moves by itself: the group moves and turns it; it is drawn as its kind.
// Damage flashes it and runs a fixed two-stage fade (0.6 s), then the car leaves its column
// and explodes, leaving its kind's wreck.
class Car : public engine::Component {
public:
    void ReadFields(engine::FieldReader& r);
    void Construct(DataService& dataService, RandomService& randomService, Cars& cars);
    // Takes on the kind: its points, and its body, lights and track sprites where it names them.
    void Initialize(const CarSettings* settings);
    // Starts the damage sequence; a car is damaged at most once. The flash and the spawner's
    // hit signal come in the same call, so that the hit shows in the frame it happens.
    void GetDamage();
    // Spawns the explosion where the car is and destroys the car.
    void Explode();

    // The flash: full at the hit, gone after FlashSeconds.
    static constexpr float FlashSeconds = 0.18f;

    engine::SpriteRenderer* TrackRenderer() const { return _trackRenderer; }
    engine::SpriteRenderer* BodyRenderer() const { return _spriteRenderer; }
    engine::SpriteRenderer* LightsRenderer() const { return _lightsRenderer; }
    engine::SpriteRenderer* FlashRenderer() const { return _flashRenderer; }
    bool IsKilled() const { return _isKilled; }
    const engine::Template* ExplosionTemplate() const { return _explosionTemplate; }

    // The group's turn of this car, kept so that a turn toward the same heading goes on rather
    // than starting again on every fixed step (a tween first moves on the frame after the one
    // that made it, so a turn restarted on every step would never move).
    bool IsTurningTo(float angle) const;
    void SetTurn(engine::Tween turn, float angle);
    // The group's fade-out of the track, kept for the same reason.
    bool IsTrackFadingOut() const { return _trackFadeOut.IsActive(); }
    void SetTrackFadeOut(engine::Tween fade) { _trackFadeOut = fade; }

    const CarSettings* carSettings = nullptr;

private:
    engine::SpriteRenderer* _spriteRenderer = nullptr;
    const engine::Template* _explosionTemplate = nullptr;
    engine::SpriteRenderer* _lightsRenderer = nullptr;
    engine::SpriteRenderer* _trackRenderer = nullptr;
    engine::SpriteRenderer* _flashRenderer = nullptr;  // the hit's flash, clear until then
    engine::Transform* _transform = nullptr;
    engine::Handle<Cars> _cars;
    bool _isKilled = false;
    engine::Tween _turn;
    float _turnAngle = 0.0f;
    engine::Tween _trackFadeOut;
};

}  // namespace game
