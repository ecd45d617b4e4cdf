/*
 * Steers a group of cars as one body: each fixed step shifts their shared parent a little toward a
 * target point, and once that point is near, a new random one is drawn from a box around the
 * camera. Turning is separate from moving: the cars rotate by tween toward the heading, their
 * tracks faded out for the turn and back in after it. Steps do nothing while CanMove is false; the
 * game-started event sets it. Construct must come before Initialize, which uses the services it
 * stores.
 */
#include "game/gameplay/cars_mover.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/gizmos.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "game/gameplay/camera_mover.h"
#include "game/gameplay/car.h"
#include "game/gameplay/cars.h"
#include "game/gameplay/move_toward.h"
#include "game/services/random_service.h"
#include "game/ui/i_ui_service.h"

namespace game {

void CarsMover::ReadFields(engine::FieldReader& r) {
    r.Field("_moveSpeed", _moveSpeed);
    r.Field("_maxCarsOffsetFromCamera", _maxCarsOffsetFromCamera);
}

void CarsMover::Construct(RandomService& randomService, GizmosService& gizmosService,
                          IUIService& uiService) {
    _randomService = &randomService;
    _gizmosService = &gizmosService;
    _uiService = &uiService;
}

void CarsMover::Initialize(CameraMover* cameraMover, Cars* cars) {
    _cars = cars;
    _cameraMover = cameraMover;
    _gizmosService->AddGizmo(*this);
    _gameStartedSubscription = _uiService->AddListener(UIEventType::GameStartedAction,
                                                       [this](Hashtable* p) { OnGameStarted(p); });
}

void CarsMover::OnGameStarted(Hashtable*) {
    CanMove = true;
}

engine::Transform& CarsMover::Group() const {
    return *_cars->CarsParent();
}

float CarsMover::DistanceToTarget() const {
    const glm::vec3 p = Group().Position();
    return glm::length(glm::vec2(p.x, p.y) - _targetPosition);
}

void CarsMover::FixedUpdate() {
    if (!CanMove) return;
    // The target starts at the origin, so a group farther than ReachedDelta from it heads there
    // first and draws a random point on arrival.
    if (TargetPointReached()) {
        SetBorders();
        SetNextPoint();
    }
    MoveToPoint();
}

void CarsMover::SetBorders() {
    const glm::vec2 b = _cameraMover->BoardPosition();
    const float m = _maxCarsOffsetFromCamera;
    // The box is m wide and 2m / 1.5 tall: with m = 4 and the camera at (0, 0), x runs from -2 to
    // 2 and y from about -2.67 to 2.67.
    _borders = Borders(MinMaxFloat(b.x - m * 0.5f, b.x + m * 0.5f),
                       MinMaxFloat(b.y - m / 1.5f, b.y + m / 1.5f));
}

void CarsMover::SetNextPoint() {
    _targetPosition = _randomService->GetValue(_borders);
}

void CarsMover::MoveToPoint() {
    // The position is set directly below, so a tween still moving the parent would fight it.
    engine::Tweens::KillAll(Group());
    CarsRotationHandler();
    // The division by ten makes a _moveSpeed of 5 mean 0.5 units per second.
    const float step = _moveSpeed / 10.0f * engine::Time::FixedDeltaTime();
    Group().SetPosition(MoveToward(Group().Position(), glm::vec3(_targetPosition, 0.0f), step));
}

float CarsMover::HeadingAngle(const glm::vec2& from, const glm::vec2& to) {
    glm::vec2 h = to - from;
    const float length = glm::length(h);
    // A target at the same spot has no direction: the zero vector avoids a division by zero and
    // gives a result of -90.
    h = length > 0.00001f ? h / length : glm::vec2(0.0f);
    // Straight up is 90 degrees to atan2 and becomes 0; straight right is 0 and becomes -90.
    return std::atan2(h.y, h.x) * 57.29578f + SpriteOffset;
}

void CarsMover::CarsRotationHandler() {
    const glm::vec3 p = Group().Position();
    const float angle = HeadingAngle({p.x, p.y}, _targetPosition);
    for (const engine::Handle<Car>& column : _cars->TempColumn()) {
        Car* car = column.Get();
        if (!car) continue;
        engine::SpriteRenderer* track = car->TrackRenderer();
        // Every step fades the track out again, ending a fade-in; one already fading out goes
        // on, or it would be made anew on every step and never move.
        if (track && !car->IsTrackFadingOut()) {
            engine::Tweens::KillAll(*track);
            car->SetTrackFadeOut(engine::Tweens::Fade(*track, 0.0f, 0.05f));
        }
        // A turn toward this heading goes on; a new heading starts a new turn from where the
        // car faces now.
        if (car->IsTurningTo(angle)) continue;
        engine::Tweens::KillAll(car->GetTransform());
        engine::Tween turn = engine::Tweens::Rotate(car->GetTransform(), {0.0f, 0.0f, angle}, 0.3f,
                                                    engine::RotateMode::Shortest)
                                 .OnComplete([track] {
                                     if (track) engine::Tweens::Fade(*track, 1.0f, 0.2f);
                                 });
        car->SetTurn(turn, angle);
    }
}

void CarsMover::DrawGizmo() {
    engine::Gizmos::SetColor({1, 0, 0, 1});
    const CameraMover* camera = _cameraMover.Get();
    if (!camera || !camera->CanMove) return;
    const glm::vec2 b = camera->BoardPosition();
    const float m = _maxCarsOffsetFromCamera;
    // 1.333 is 2 / 1.5, the height SetBorders uses. This box follows the camera, while _borders
    // dates from the last drawn target.
    engine::Gizmos::DrawWireCube({b.x, b.y, 0.0f}, {m, m * 1.333f, 0.0f});
    engine::Gizmos::DrawSphere(glm::vec3(_targetPosition, 0.0f), 1.0f);
}

}  // namespace game
