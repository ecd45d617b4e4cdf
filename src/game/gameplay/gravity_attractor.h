#pragma once

#include "engine/core/component.h"
#include "engine/core/field_reader.h"

namespace engine {
class Rigidbody;
}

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

}  // namespace game
