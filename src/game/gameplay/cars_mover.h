#pragma once
#include "engine/core/object.h"
#include "engine/core/subscription.h"
#include "engine/core/transform.h"

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "game/services/gizmos_service.h"
#include "game/settings/value_types.h"
#include "game/util/hashtable.h"

namespace game {

class CameraMover;
class Cars;
class GizmosService;
class IUIService;
class RandomService;

// Moves the current column as one group around the area the camera looks at, and turns every
// car of it toward the group's heading.
class CarsMover : public engine::Component, public IGizmos {
public:
    static constexpr float ReachedDelta = 0.2f;
    // The car sprites face up (+y) at rotation 0.
    static constexpr float SpriteOffset = -90.0f;

    void ReadFields(engine::FieldReader& r);
    void Construct(RandomService& randomService, GizmosService& gizmosService,
                   IUIService& uiService);
    void Initialize(CameraMover* cameraMover, Cars* cars);
    void OnGameStarted(Hashtable* param);

    void FixedUpdate() override;
    void SetBorders();
    void SetNextPoint();
    void MoveToPoint();
    // Starts every car of the column turning toward the heading.
    void CarsRotationHandler();
    void DrawGizmo() override;

    // The heading angle, in degrees, for a target seen from the group parent.
    static float HeadingAngle(const glm::vec2& from, const glm::vec2& to);

    bool CanMove = false;
    const Borders& CarsBorders() const { return _borders; }
    glm::vec2 TargetPosition() const { return _targetPosition; }
    float DistanceToTarget() const;
    bool TargetPointReached() const { return DistanceToTarget() <= ReachedDelta; }

private:
    // The parent the spawner moves its column under (the spawner's own).
    engine::Transform& Group() const;

    float _moveSpeed = 5.0f;
    float _maxCarsOffsetFromCamera = 4.0f;
    IUIService* _uiService = nullptr;
    GizmosService* _gizmosService = nullptr;
    RandomService* _randomService = nullptr;
    Borders _borders;
    glm::vec2 _targetPosition{0.0f};
    engine::Handle<CameraMover> _cameraMover;
    engine::Handle<Cars> _cars;
    // The bus's listeners of this object, removed with it.
    engine::Subscription _gameStartedSubscription;
};

}  // namespace game
