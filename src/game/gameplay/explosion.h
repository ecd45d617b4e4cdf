#pragma once

#include "engine/assets/field_reader.h"
#include "engine/core/component.h"

namespace game {

// A burst where a target was: the fireball swells and fades, then the object removes itself.
class Explosion : public engine::Component {
public:
    void ReadFields(engine::FieldReader& r);
    void Start() override;

private:
    float _duration = 0.6f;
    float _startScale = 0.5f;
    float _endScale = 1.2f;
};

}  // namespace game
