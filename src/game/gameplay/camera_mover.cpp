/*
 * Moves the camera holder in two ways: FixedUpdate drifts it toward a random target once the game
 * has started, and Drag shifts it at once by the player's swipe. A press slows the drift and a
 * release restores it. Construct must precede Initialize, which uses the services to register the
 * gizmo and listen for the start.
 */
#include "game/gameplay/camera_mover.h"
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/render/gizmos.h"
#include "game/gameplay/car_cursor.h"
#include "game/gameplay/move_toward.h"
#include "game/gameplay/swiper.h"
#include "game/services/random_service.h"
#include "game/ui/i_ui_service.h"

namespace game {

void CameraMover::ReadFields(engine::FieldReader& r) {
    r.Field("_swiper", _swiper);
    r.Field("_maxSwiperMoveSpeed", _maxSwiperMoveSpeed);
    r.Field("_swiperDecreaseValue", _swiperDecreaseValue);
    r.Field("_cameraHolder", _cameraHolder);
    r.Field("_maxBordersOffset", _maxBordersOffset);
    r.Field("_moveSpeed", _moveSpeed);
}

void CameraMover::Construct(RandomService& randomService, GizmosService& gizmosService,
                            IUIService& uiService) {
    _randomService = &randomService;
    _gizmosService = &gizmosService;
    _uiService = &uiService;
}

void CameraMover::Initialize(CarCursor* carCursor) {
    _carCursor = carCursor;
    _swiper->Initialize(this);
    _gizmosService->AddGizmo(*this);
    // The offset is the full side of the square: 6 gives a range of -3 to 3 on each axis.
    const float half = _maxBordersOffset * 0.5f;
    _borders = Borders(MinMaxFloat(-half, half), MinMaxFloat(-half, half));
    _gameStartedSubscription = _uiService->AddListener(UIEventType::GameStartedAction,
                                                       [this](Hashtable* p) { OnGameStarted(p); });
}

void CameraMover::OnGameStarted(Hashtable*) {
    CanMove = true;
}

glm::vec2 CameraMover::BoardPosition() const {
    const glm::vec3 p = CameraHolder().Position();
    return {p.x, p.y};
}

glm::vec2 CameraMover::CursorPosition() const {
    const glm::vec3 p = _carCursor->GetTransform().Position();
    return {p.x, p.y};
}

float CameraMover::DistanceToTarget() const {
    return glm::length(BoardPosition() - _targetPosition);
}

void CameraMover::FixedUpdate() {
    if (!CanMove) return;
    // The target starts at the origin and counts as reached within ReachedDelta, so a new point is
    // picked without waiting for exact arrival.
    if (TargetPointReached()) SetNextPoint();
    MoveToPoint();
}

void CameraMover::SetNextPoint() {
    _targetPosition = _randomService->GetValue(_borders);
}

void CameraMover::MoveToPoint() {
    // A speed of 5 and a fixed step of 0.02 s give 0.5 × 0.02 = 0.01 units.
    const float step = _moveSpeed / 10.0f * engine::Time::FixedDeltaTime();
    engine::Transform& holder = CameraHolder();
    holder.SetPosition(MoveToward(holder.Position(), glm::vec3(_targetPosition, 0.0f), step));
}

void CameraMover::PointerDown() {
    // Changes the speed itself, so each press needs one matching release: with a value of 2, 5
    // drops to 2.5 and returns to 5. The value must not be zero.
    _moveSpeed /= _swiperDecreaseValue;
}

void CameraMover::PointerUp() {
    _moveSpeed *= _swiperDecreaseValue;
}

void CameraMover::Drag(const glm::vec2& moveDelta) {
    // A maximum of 5 allows 0.1 units per axis in one call. The axes are clamped separately, so a
    // diagonal drag can cover about 0.14.
    const float c = _maxSwiperMoveSpeed / 50.0f;
    _clampedDelta = {std::clamp(moveDelta.x, -c, c), std::clamp(moveDelta.y, -c, c), 0.0f};
    engine::Transform& holder = CameraHolder();
    // The borders limit the drift's targets, not this move, so a drag can carry the holder outside
    // the square.
    holder.SetPosition(holder.Position() + _clampedDelta);
}

void CameraMover::DrawGizmo() {
    engine::Gizmos::SetColor({0, 0, 1, 1});
    engine::Gizmos::DrawWireCube(glm::vec3(0.0f),
                                 glm::vec3(_maxBordersOffset, _maxBordersOffset, 0.0f));
    engine::Gizmos::DrawSphere(glm::vec3(_targetPosition, 0.0f), 1.0f);
}

}  // namespace game
