#pragma once
#include "engine/core/object.h"
#include "engine/core/subscription.h"
#include "engine/core/transform.h"

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "game/services/gizmos_service.h"
#include "game/settings/value_types.h"
#include "game/util/hashtable.h"

namespace game {

class CarCursor;
class GizmosService;
class IUIService;
class RandomService;
class Swiper;

// Moves the camera holder, which carries the view and the crosshair: once the game has started
// it drifts toward random points of a square around the origin, and the player's drags shift
// it directly by a clamped step.
class CameraMover : public engine::Component, public IGizmos {
public:
    static constexpr float ReachedDelta = 0.2f;

    void ReadFields(engine::FieldReader& r);
    void Construct(RandomService& randomService, GizmosService& gizmosService,
                   IUIService& uiService);
    void Initialize(CarCursor* carCursor);

    void FixedUpdate() override;
    void SetNextPoint();
    void MoveToPoint();
    void OnGameStarted(Hashtable* param);

    // The swipe operations, reached through the Swiper.
    void PointerDown();
    void PointerUp();
    void Drag(const glm::vec2& moveDelta);

    void DrawGizmo() override;

    bool CanMove = false;
    // Where the holder is, and where the crosshair is (the attack aims there).
    glm::vec2 BoardPosition() const;
    glm::vec2 CursorPosition() const;
    float DistanceToTarget() const;
    bool TargetPointReached() const { return DistanceToTarget() <= ReachedDelta; }

    float MoveSpeed() const { return _moveSpeed; }
    float MaxSwiperMoveSpeed() const { return _maxSwiperMoveSpeed; }
    glm::vec2 TargetPosition() const { return _targetPosition; }
    const glm::vec3& ClampedDelta() const { return _clampedDelta; }
    engine::Transform& CameraHolder() const { return _cameraHolder->GetTransform(); }

private:
    engine::Handle<Swiper> _swiper;
    float _maxSwiperMoveSpeed = 5.0f;
    float _swiperDecreaseValue = 2.0f;
    engine::Handle<engine::GameObject> _cameraHolder;  // what the view moves with
    float _maxBordersOffset = 6.0f;
    float _moveSpeed = 5.0f;
    RandomService* _randomService = nullptr;
    glm::vec2 _targetPosition{0.0f};
    Borders _borders;
    GizmosService* _gizmosService = nullptr;
    IUIService* _uiService = nullptr;
    glm::vec3 _clampedDelta{0.0f};
    engine::Handle<CarCursor> _carCursor;
    // The bus's listeners of this object, removed with it.
    engine::Subscription _gameStartedSubscription;
};

}  // namespace game
