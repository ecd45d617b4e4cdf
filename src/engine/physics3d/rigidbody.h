#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace engine {

class FieldReader;
class Physics3DWorld;
struct Body3D;

// How AddForce treats its vector.
enum class ForceMode {
    Force,           // continuous, divided by the mass (for one fixed step)
    Acceleration,    // continuous, regardless of the mass
    Impulse,         // at once, divided by the mass
    VelocityChange,  // at once, regardless of the mass
};

// Makes its object a 3D rigid body moved by the physics world; the colliders on the same
// object are its shape. The body and the transform stay in step: a transform moved by code
// moves the body before the next step, and after each step a dynamic body's pose is written
// back to its transform.
class Rigidbody : public Component {
public:
    // Constraint bits; several combine.
    enum ConstraintBits : int {
        None = 0,
        FreezePositionX = 2,
        FreezePositionY = 4,
        FreezePositionZ = 8,
        FreezeRotationX = 16,
        FreezeRotationY = 32,
        FreezeRotationZ = 64,
        FreezePosition = 14,
        FreezeRotation = 112,
        FreezeAll = 126,
    };

    ~Rigidbody() override;

    float Mass() const { return _mass; }
    // Masses not above zero are refused.
    void SetMass(float mass);
    // Whether the world's gravity pulls this body.
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    // A kinematic body is moved only by code and pushes dynamic bodies.
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    int Constraints() const { return _constraints; }
    void SetConstraints(int constraints);

    // Continuous modes add up until the next fixed step, which applies and clears them.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // A continuous torque until the next fixed step; frozen axes ignore it.
    void AddTorque(const glm::vec3& torque);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Radians per second about each world axis; frozen axes stay at zero.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);
    // World position and rotation of the body; setting them moves the transform too.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);

    // Reads "mass", "useGravity", "isKinematic" and "constraints" (the bits above).
    void ReadFields(FieldReader& r);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics3DWorld;
    float _mass = 1.0f;
    bool _useGravity = true;
    bool _isKinematic = false;
    int _constraints = None;
    glm::vec3 _velocity{0.0f};  // kept while out of the world
    glm::vec3 _angularVelocity{0.0f};
    glm::vec3 _force{0.0f};  // continuous force waiting for the next step
    glm::vec3 _torque{0.0f};

    Physics3DWorld* _world = nullptr;
    Body3D* _body = nullptr;
};

}  // namespace engine
