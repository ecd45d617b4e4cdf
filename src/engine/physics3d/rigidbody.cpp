/*
 * Holds a rigid body's settings, velocities and pending forces, and works with the physics world
 * while `_world` is set. A changed setting is stored first and then applied through the world, so
 * it is also kept while the body is outside. Velocity and pose getters ask the world when there is
 * one and otherwise use the stored velocities or the transform. OnEnable joins the world;
 * OnDisable saves the velocities and leaves it.
 */
#include "engine/physics3d/rigidbody.h"

#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/physics3d/physics3d_world.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (_world) _world->Remove(*this);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated test so that NaN is refused too; AddForce divides by this value.
    if (!(mass > 0.0f)) return;
    _mass = mass;
    if (_world) _world->ApplySettings(*this);
}

void Rigidbody::SetUseGravity(bool use) {
    _useGravity = use;
    if (_world) _world->ApplySettings(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    _isKinematic = kinematic;
    if (_world) _world->ApplySettings(*this);
}

void Rigidbody::SetConstraints(int constraints) {
    // Drops bits that name no constraint: 3 is stored as 2.
    _constraints = constraints & FreezeAll;
    if (_world) _world->ApplySettings(*this);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            _force += force;
            break;
        case ForceMode::Acceleration:
            // Multiplied by the mass so that the step's division cancels it: acceleration 3 on
            // mass 2 adds 6 to the force.
            _force += force * _mass;
            break;
        case ForceMode::Impulse:
            // Takes effect without waiting for a step: impulse 10 on mass 2 adds 5 to the current
            // velocity.
            SetVelocity(Velocity() + force / _mass);
            break;
        case ForceMode::VelocityChange:
            SetVelocity(Velocity() + force);
            break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque) {
    _torque += torque;
}

glm::vec3 Rigidbody::Velocity() const {
    return _world ? _world->VelocityOf(*this) : _velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    _velocity = velocity;
    if (_world) _world->SetVelocityOf(*this, velocity);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return _world ? _world->AngularVelocityOf(*this) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    _angularVelocity = velocity;
    if (_world) _world->SetAngularVelocityOf(*this, velocity);
}

glm::vec3 Rigidbody::Position() const {
    return _world ? _world->PositionOf(*this) : GetTransform().Position();
}

void Rigidbody::SetPosition(const glm::vec3& position) {
    if (_world)
        _world->SetPoseOf(*this, position, Rotation());
    else
        GetTransform().SetPosition(position);
}

glm::quat Rigidbody::Rotation() const {
    return _world ? _world->RotationOf(*this) : GetTransform().Rotation();
}

void Rigidbody::SetRotation(const glm::quat& rotation) {
    if (_world)
        _world->SetPoseOf(*this, Position(), rotation);
    else
        GetTransform().SetRotation(rotation);
}

void Rigidbody::ReadFields(FieldReader& r) {
    r.Field("mass", _mass);
    if (!(_mass > 0.0f)) r.Fail("mass", "must be above zero");
    r.Field("useGravity", _useGravity);
    r.Field("isKinematic", _isKinematic);
    r.Field("constraints", _constraints);
    // Stray bits are reported here, where SetConstraints would mask them silently: 1 fails, 126
    // passes.
    if ((_constraints & ~FreezeAll) != 0)
        r.Fail("constraints", "has bits that are not constraints");
}

void Rigidbody::OnEnable() {
    if (auto* world = GetGameObject().GetEngine().GetSystem<Physics3DWorld>()) world->Add(*this);
}

void Rigidbody::OnDisable() {
    if (!_world) return;
    // Must come before Remove, while the getters can still ask the world for the moving body's
    // velocities.
    _velocity = Velocity();
    _angularVelocity = AngularVelocity();
    _world->Remove(*this);
}

}  // namespace engine
