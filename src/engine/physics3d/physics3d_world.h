#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/touching_pairs.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;

namespace engine {

class Collider3D;
class Rigidbody;
struct Body3D;

// The Bullet world behind the 3D rigid bodies and colliders. Each fixed step it moves bodies
// whose transforms code has changed (and colliders that follow their transforms), applies the
// forces gathered since the last step, steps once, writes the dynamic bodies' poses back to
// their transforms, then tells both objects of every trigger overlap that began or ended.
// A trigger collider gets a body of its own (Bullet's no-response flag is per body), which
// follows its object. A collider that leaves the world ends its overlaps without notifications.
class Physics3DWorld : public EngineSystem {
public:
    Physics3DWorld();
    ~Physics3DWorld() override;

    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    // Called by the components' hooks and setters.
    void Add(Collider3D& collider);
    void Remove(Collider3D& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    // Builds the Bullet bodies of the collider's object again (shape, size or trigger change).
    void Rebuild(Collider3D& collider);
    // Applies a rigid body's mass, gravity switch, kinematic flag and constraints.
    void ApplySettings(Rigidbody& body);

    Rigidbody* RigidbodyOf(const Collider3D& collider) const;
    glm::vec3 VelocityOf(const Rigidbody& body) const;
    void SetVelocityOf(Rigidbody& body, const glm::vec3& velocity);
    glm::vec3 AngularVelocityOf(const Rigidbody& body) const;
    void SetAngularVelocityOf(Rigidbody& body, const glm::vec3& velocity);
    glm::vec3 PositionOf(const Rigidbody& body) const;
    glm::quat RotationOf(const Rigidbody& body) const;
    // Moves the body and its transform at once.
    void SetPoseOf(Rigidbody& body, const glm::vec3& position, const glm::quat& rotation);

    // Moves bodies to transforms that code has changed and rebuilds rescaled shapes.
    void SyncTransforms();

    size_t BodyCount() const { return _records.size(); }
    // Pairs of colliders overlapping a trigger after the last step.
    size_t TriggerPairCount() const { return _touching.size(); }

    void OnFixedStep(float fixedDeltaTime) override;
    void OnObjectDestroyed(GameObject& object) override;

private:
    struct Pair {
        Collider3D* a;  // the one added first
        Collider3D* b;
    };
    void RebuildObject(GameObject& object);
    void DestroyRecords(GameObject& object);
    Body3D& MakeRecord(GameObject& object, Rigidbody* rigidbody, bool trigger,
                       std::vector<Collider3D*>& colliders);
    Body3D* RecordOf(const Rigidbody& body) const;
    void CollectTriggers();
    void DeliverEvents();
    static bool Before(const Pair& x, const Pair& y);

    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _bullet;
    std::vector<std::unique_ptr<Body3D>> _records;
    std::vector<Collider3D*> _colliders;
    std::vector<Rigidbody*> _rigidbodies;
    std::vector<Collider3D*> _scratch;
    std::vector<GameObject*> _rescaled;
    std::vector<Pair> _touching;  // sorted by Before
    std::vector<Pair> _current;
    std::vector<TouchEvent<Pair>> _events;
    std::uint32_t _nextId = 1;
};

}  // namespace engine
