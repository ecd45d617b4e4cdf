#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/core/object.h"
#include "engine/core/subscription.h"
#include "game/services/state_manager.h"
#include "game/util/enum_tools.h"
#include "game/util/hashtable.h"

namespace game {

class Car;
class CameraMover;
class CarCursor;
class IUIService;

#define SKYLOCK_ATTACK_STATES(X) X(None, 0) X(Search, 1) X(TimerCheck, 2) X(Attack, 3)
SKYLOCK_ENUM(AttackState, SKYLOCK_ATTACK_STATES)

// The lock-on attack: a four-state machine run once per frame. Time on targets accumulates
// until the retention delay; the car under the crosshair on the next frame is damaged.
class Attack : public engine::Component {
public:
    // The ray from the crosshair: straight down, this long.
    static constexpr float RayLength = 0.1f;

    void ReadFields(engine::FieldReader& r);
    void Construct(IUIService& uiService);
    void Initialize(CameraMover* cameraMover, CarCursor* carCursor);
    void OnGameStarted(Hashtable* param);
    // The level is over: the machine stops and the crosshair comes to rest, so no lock
    // completes behind the end window.
    void OnGameFinished(Hashtable* param);

    // One step of the machine, none while the game is paused or once the level is over.
    void Update() override;
    void StatesHandler();
    // Casts the ray; runs `find` when it hits a car (stored in `car`), `notFind` otherwise.
    void RaycastCheck(const std::function<void()>& find, const std::function<void()>& notFind,
                      Car*& car);

    AttackState State() const { return _attackState.State; }
    float CheckTimer() const { return _checkTimer; }
    float RetentionDelay() const { return _retentionDelay; }

private:
    void ChangeState(AttackState state);

    float _retentionDelay = 0.4f;
    engine::Handle<CameraMover> _cameraMover;
    engine::Handle<CarCursor> _carCursor;
    float _checkTimer = 0.0f;
    StatePair<AttackState> _attackState{AttackState::None, false};
    IUIService* _uiService = nullptr;
    // The bus's listeners of this object, removed with it.
    engine::Subscription _gameStartedSubscription;
    engine::Subscription _gameWinSubscription;
};

}  // namespace game
