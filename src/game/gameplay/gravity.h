#pragma once

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/core/object.h"

namespace engine {
class Collider3D;
class Rigidbody;
}  // namespace engine

namespace game {

// Pulls rigid bodies toward itself, like a small planet, and turns each so that its up
// direction points away from it.
class GravityAttractor : public engine::Component {
public:
    void ReadFields(engine::FieldReader& r) { r.Field("_gravity", _gravity); }
    // Pulls and orients one body once (a force, so heavier bodies accelerate less).
    void Attract(engine::Rigidbody& body);
    float Gravity() const { return _gravity; }

private:
    float _gravity = -9.8f;
};

// The body side: no engine gravity, rotation frozen, pulled by its attractor every fixed step
// while attraction is on.
class GravityBody : public engine::Component {
public:
    void Construct(GravityAttractor& gravityAttractor) { _planetGravity.Reset(&gravityAttractor); }
    void Awake() override;
    void Init();
    void FixedUpdate() override;
    void ChangeAttractActivation(bool isActive) { _shouldAttract = isActive; }
    bool IsAttractActive() const { return _shouldAttract; }

private:
    // The scene may destroy its planet before its bodies: they then drift on unpulled.
    engine::WeakRef<GravityAttractor> _planetGravity;
    engine::Rigidbody* _rb = nullptr;
    bool _shouldAttract = true;
};

// Receives the trigger events a SimpleObserver relays.
class ITriggable {
public:
    virtual ~ITriggable() = default;
    virtual void TriggerEnter(engine::Collider3D& other) = 0;
    virtual void TriggerExit(engine::Collider3D& other) = 0;
};

// Relays its trigger's enter and leave events to an owner.
class SimpleObserver : public engine::Component {
public:
    void Setup(ITriggable* parent) { _parent = parent; }
    void OnTriggerEnter(engine::Collider3D& other) override {
        if (_parent) _parent->TriggerEnter(other);
    }
    void OnTriggerExit(engine::Collider3D& other) override {
        if (_parent) _parent->TriggerExit(other);
    }

private:
    ITriggable* _parent = nullptr;
};

}  // namespace game
