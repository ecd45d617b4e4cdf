/*
 * Holds a component's body settings and velocities and mirrors them onto a Box2D body while one
 * exists. Setters store the value first and then pass it to the body, so they also work while the
 * component is out of the world. Velocity getters read the body when there is one and the stored
 * fields otherwise.
 */
#include "engine/physics2d/rigidbody2d.h"

#include <box2d/box2d.h>

#include <glm/gtc/constants.hpp>

#include "engine/core/engine.h"
#include "engine/core/field_reader.h"
#include "engine/physics2d/physics2d_world.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
    if (_world) _world->Remove(*this);
}

void Rigidbody2D::SetType(BodyType type) {
    _type = type;
    ApplySettings();
}

void Rigidbody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    ApplySettings();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    ApplySettings();
}

glm::vec2 Rigidbody2D::Velocity() const {
    if (!_body) return _velocity;
    const b2Vec2 v = _body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(const glm::vec2& velocity) {
    _velocity = velocity;
    if (_body) _body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::AngularVelocity() const {
    return _body ? glm::degrees(_body->GetAngularVelocity()) : _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    _angularVelocity = degreesPerSecond;
    // Box2D works in radians, so 180 degrees per second reaches the body as about 3.14.
    if (_body) _body->SetAngularVelocity(glm::radians(degreesPerSecond));
}

float Rigidbody2D::Mass() const {
    return _body ? _body->GetMass() : 0.0f;
}

// The match is case-sensitive, and an unknown name leaves `out` unchanged.
bool ParseEnumName(std::string_view name, Rigidbody2D::BodyType& out) {
    if (name == "Dynamic")
        out = Rigidbody2D::BodyType::Dynamic;
    else if (name == "Kinematic")
        out = Rigidbody2D::BodyType::Kinematic;
    else
        return false;
    return true;
}

void Rigidbody2D::ReadFields(FieldReader& r) {
    r.Field("bodyType", _type);
    r.Field("gravityScale", _gravityScale);
    r.Field("freezeRotation", _freezeRotation);
}

void Rigidbody2D::OnEnable() {
    if (auto* world = GetGameObject().GetEngine().GetSystem<Physics2DWorld>()) world->Add(*this);
}

void Rigidbody2D::OnDisable() {
    if (!_world) return;
    // The simulation may have changed the velocities since they were last set, so they are copied
    // out before Remove, while the getters can still read the body.
    _velocity = Velocity();
    _angularVelocity = AngularVelocity();
    _world->Remove(*this);
}

void Rigidbody2D::ApplySettings() {
    if (!_body) return;
    if (_type == BodyType::Dynamic) _world->BodyTurnedDynamic();
    _body->SetType(_type == BodyType::Dynamic ? b2_dynamicBody : b2_kinematicBody);
    _body->SetGravityScale(_gravityScale);
    _body->SetFixedRotation(_freezeRotation);
    // Box2D skips sleeping bodies, so without this a resting body would not respond to a new
    // gravity scale.
    _body->SetAwake(true);
}

}  // namespace engine
