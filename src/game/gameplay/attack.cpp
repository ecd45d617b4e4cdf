/*
 * Runs the lock-on as a state machine that Update steps once per frame. The game-started event
 * moves it from None to TimerCheck, where time adds up while the ray finds a car. A miss leads to
 * Search, which waits for a car, and a full timer leads to Attack, which damages what the ray hits
 * and returns to Search. Construct has to come before Initialize, which subscribes through the UI
 * service.
 */
#include "game/gameplay/attack.h"
#include "engine/physics2d/collider2d.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics2d/physics2d.h"
#include "game/gameplay/camera_mover.h"
#include "game/gameplay/car.h"
#include "game/gameplay/car_cursor.h"
#include "game/ui/i_ui_service.h"

namespace game {

void Attack::ReadFields(engine::FieldReader& r) {
    r.Field("_retentionDelay", _retentionDelay);
}

void Attack::Construct(IUIService& uiService) {
    _uiService = &uiService;
}

void Attack::Initialize(CameraMover* cameraMover, CarCursor* carCursor) {
    _cameraMover = cameraMover;
    _carCursor = carCursor;
    _attackState = {AttackState::None, false};
    _gameStartedSubscription = _uiService->AddListener(UIEventType::GameStartedAction,
                                                       [this](Hashtable* p) { OnGameStarted(p); });
    _gameWinSubscription = _uiService->AddListener(UIEventType::GameWinAction,
                                                   [this](Hashtable* p) { OnGameFinished(p); });
}

void Attack::OnGameStarted(Hashtable*) {
    ChangeState(AttackState::TimerCheck);
}

void Attack::OnGameFinished(Hashtable*) {
    // Drops a partly timed lock, so nothing carries over from this level.
    _checkTimer = 0.0f;
    ChangeState(AttackState::None);
    _carCursor->StopScaleAnimate();
    _carCursor->DeAttack();
}

void Attack::Update() {
    // A paused frame passes no time, but the machine could still fire a lock that had
    // completed just before the pause.
    if (engine::Time::IsPaused()) return;
    StatesHandler();
}

void Attack::ChangeState(AttackState state) {
    StateManager::ChangeState(_attackState, state);
}

void Attack::RaycastCheck(const std::function<void()>& find, const std::function<void()>& notFind,
                          Car*& car) {
    car = nullptr;
    const glm::vec2 origin = _cameraMover->CursorPosition();
    const auto hit = engine::Physics2D::Raycast(origin, {0.0f, -1.0f}, RayLength);
    // A collider whose object has no Car counts as a miss, just like an empty ray.
    if (hit.collider) car = hit.collider->GetGameObject().GetComponent<Car>();
    if (car) {
        if (find) find();
    } else if (notFind) {
        notFind();
    }
}

void Attack::StatesHandler() {
    Car* car = nullptr;
    switch (_attackState.State) {
        case AttackState::None:
            break;
        case AttackState::Search:
            StateManager::EnterAction(_attackState.IsEntered, [this] {
                _carCursor->StopScaleAnimate();
                _carCursor->DeAttack();
            });
            RaycastCheck([this] { ChangeState(AttackState::TimerCheck); }, nullptr, car);
            break;
        case AttackState::TimerCheck:
            StateManager::EnterAction(_attackState.IsEntered, [this] {
                _carCursor->BeginScaleAnimate();
                _carCursor->Attack();
            });
            // A miss changes the state but keeps the timer, so time on several cars adds up: with
            // a delay of 0.4 s, 0.3 s on one car and 0.1 s on the next complete a lock.
            RaycastCheck([this] { _checkTimer += engine::Time::DeltaTime(); },
                         [this] { ChangeState(AttackState::Search); }, car);
            if (_checkTimer >= _retentionDelay) {
                _checkTimer = 0.0f;
                ChangeState(AttackState::Attack);
            }
            break;
        case AttackState::Attack:
            StateManager::EnterAction(_attackState.IsEntered, [this, &car] {
                // The car pointer is local to one step, so the target is looked up again here. If
                // it has moved off the ray by now, nobody is damaged and the time is already
                // spent.
                RaycastCheck(nullptr, nullptr, car);
                if (car) car->GetDamage();
                ChangeState(AttackState::Search);
            });
            break;
    }
}

}  // namespace game
