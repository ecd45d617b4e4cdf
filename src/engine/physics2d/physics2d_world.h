#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/touching_pairs.h"
#include "engine/physics2d/physics2d.h"

class b2World;
class b2Body;
class b2Fixture;
struct b2Transform;

namespace engine {

class Collider2D;
class Rigidbody2D;
struct Placement2D;
class Transform;

// The Box2D world behind the 2D colliders. Each fixed step it moves the bodies that follow
// their transforms (and rigid bodies that code has moved), steps the world, writes the rigid
// bodies' poses back to their transforms, then tells both objects of every contact that began
// or ended. A pair touches when one side is a rigid body: Box2D's contacts for dynamic bodies,
// overlap tests for kinematic ones; colliders that only follow transforms never meet each
// other. Notifications are collected after the step, so a callback may move, disable or
// destroy anything. A collider that leaves the world ends its contacts without notifications.
//
// Colliders that only follow transforms stay out of Box2D's broad phase for as long as the
// world has no dynamic body: the world keeps their poses and shapes itself, with a bound
// around each, and answers queries by testing the shapes whose bounds hold the point or meet
// the ray with Box2D's own shape tests, at the same poses Box2D would hold (the same pose
// updates, the same rotation from the angle), so every answer is the one Box2D's broad phase
// would give. Following a moving group is then a bound written per collider, where Box2D
// would refit and re-insert each one. The first dynamic body, which needs them to bounce off,
// moves them into Box2D as static bodies for the rest of the world's life.
class Physics2DWorld : public EngineSystem {
public:
    Physics2DWorld();
    ~Physics2DWorld() override;

    glm::vec2 Gravity() const;
    void SetGravity(const glm::vec2& gravity);

    // Called by the components' hooks.
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);

    // Brings every body that follows its transform (and every collider whose shape or scale
    // changed) up to date.
    void SyncTransforms();
    RaycastHit2D Raycast(const glm::vec2& origin, const glm::vec2& direction, float length,
                         std::uint32_t layerMask, QueryTriggers triggers);
    Collider2D* OverlapPoint(const glm::vec2& point, std::uint32_t layerMask,
                             QueryTriggers triggers);

    size_t ColliderCount() const { return _colliders.size() - _holes; }
    // Pairs of colliders touching after the last step.
    size_t TouchingPairCount() const { return _touching.size(); }

    void OnFixedStep(float fixedDeltaTime) override;
    void OnObjectDestroyed(GameObject& object) override;

    // Called when a rigid body of the world becomes dynamic.
    void BodyTurnedDynamic();
    // Called when a collider of the world changes its shape.
    void ColliderChanged() { _collidersChanged = true; }

private:
    struct Kept;       // a collider's pose while the world keeps it (see above)
    struct KeptShape;  // and its shape
    class ClosestRay;
    struct Bound {
        glm::vec2 min;
        glm::vec2 max;
    };
    struct Pair {
        Collider2D* a;  // the one added first
        Collider2D* b;
    };
    // `now` is the transform clock's reading for this sync.
    void SyncCollider(Collider2D& collider, std::uint64_t now);
    void KeepCollider(Collider2D& collider, const Placement2D& placement);
    // The kept collider at `index`, its shape built and unchanged, follows its transform.
    void Follow(size_t index, std::uint64_t now);
    // Follow's way for a rescaled object: its shape is built again.
    void Rekeep(size_t index);
    static bool Moved(const Kept& kept, const Placement2D& placement);
    // The kept collider at `index` takes that pose.
    void Place(size_t index, const Placement2D& placement);
    void WriteBound(size_t index);
    bool Keeps(const Collider2D& collider) const;
    static Bound EmptyBound();
    // The first collider from `from` on whose bound meets the box from `low` to `high` (a
    // point where the two are the same), or the count of colliders.
    size_t FirstMeeting(size_t from, const glm::vec2& low, const glm::vec2& high) const;
    // The collider at `index` is no longer kept.
    void Forget(size_t index);
    const b2Transform& KeptTransform(size_t index);
    void MoveKeptIntoBox2D();
    void CreateFixture(Collider2D& collider, b2Body& body, const glm::vec2& scale);
    void CloseHoles();
    void ReserveBox2D();
    // A step of no time: Box2D takes note of the moved shapes and does nothing else.
    void TakeNoteNow();
    void CloseBodyHoles();
    bool HasBodies() const { return _bodies.size() > _bodyHoles; }
    void TakeNoteOfMoves();
    void SyncBody(Rigidbody2D& body);
    void WriteBack(Rigidbody2D& body);
    Collider2D* OverlapPointNow(const glm::vec2& point, std::uint32_t layerMask,
                                QueryTriggers triggers);
    void CollectKeptOverlaps(const b2Fixture& fixture);
    void RaycastKept(const glm::vec2& origin, const glm::vec2& end, ClosestRay& ray);
    void CollectContacts();
    void DeliverEvents();
    static bool Before(const Pair& x, const Pair& y);

    std::unique_ptr<b2World> _box2d;
    std::vector<Collider2D*> _colliders;  // in the order they were added; nullptr: removed
    // Beside each collider of _colliders (same index): its bound and what the world keeps of
    // it. A bound that holds nothing stands for a collider not kept (or not yet placed).
    std::vector<Bound> _bounds;
    std::vector<Kept> _kept;
    std::vector<KeptShape> _shapes;
    bool _keepsColliders = true;  // until the first dynamic body
    size_t _holes = 0;
    std::vector<Rigidbody2D*> _bodies;  // in the order they were added; nullptr: removed
    size_t _bodyHoles = 0;
    std::vector<Pair> _touching;  // sorted by Before
    std::vector<Pair> _current;
    std::vector<TouchEvent<Pair>> _events;
    std::vector<std::pair<Collider2D*, Collider2D*>> _overlaps;
    std::uint32_t _nextId = 1;
    // Whether a collider joined, changed its shape or its body since the last sync, and the
    // transform clock's reading then: with neither that nor a moved transform since, a sync
    // has nothing to look at.
    bool _collidersChanged = true;
    std::uint64_t _lastSync = 0;
    size_t _pendingMoves = 0;  // shapes moved since Box2D last took note of moves
};

}  // namespace engine
